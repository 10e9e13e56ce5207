// The hive photo form over a fake camera: the checks before a picture, the picture written off
// the interface thread, its failure, and what the form keeps.
#include "FakeCamera.h"
#include "TestBoxes.h"
#include "../FakeVisitHotes.h"
#include "uApiBox.h"
#include "uFichiersOutils.h"
#include "uPhoto.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uTacheFond.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImageReader>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the photo form with a fake camera and a job launcher that only stores jobs, so each test
// decides when a picture gets written. A test sets Reglages, calls Go with an apiary and a hive or
// with nulls, clicks, queues the answer to the coming box, then calls execute() to run the stored
// jobs and deliver their results. It then checks the boxes shown, the files, the counter in
// Reglages.PhotoNum, and the state of the preview timer and the photo button.
QImage Cadre()
{
    QImage i(320, 240, QImage::Format_RGB32);
    i.fill(QColor(30, 90, 160));
    return i;
}

// Members are destroyed in reverse order: the form goes first, while the apiary, the job list and
// the folder it was given still exist.
struct PhotoFenetre : testing::Test {
    QTemporaryDir dir;
    TOBox box;
    std::vector<TacheFond::Job> jobs;
    std::unique_ptr<TPhotoForm> form = std::make_unique<TPhotoForm>();

    void SetUp() override
    {
        box.Nom = QStringLiteral("Rucher A");
        RucheDeTest(box, QStringLiteral("R3"));
        // Jobs are kept here instead of being started, which gives the tests a moment when a
        // snapshot is pending.
        TacheFond::SetLanceur([this](TacheFond::Job j) { jobs.push_back(std::move(j)); });
        Reglages.PhotoPath = dir.path();
    }
    TFigure *r3() { return box.Ruches.GetByName(QStringLiteral("R3")); }
    // Runs the kept snapshot jobs, then lets their results reach the interface thread.
    void execute()
    {
        // The list is moved out before the loop, so a job that launches another one does not
        // change the vector being walked.
        auto j = std::move(jobs);
        jobs.clear();
        for (auto &f : j)
            f();
        // No event loop runs in a test, so results posted to the interface thread are delivered by
        // hand.
        QCoreApplication::sendPostedEvents();
    }
};

} // namespace

TEST_F(PhotoFenetre, FolderIsCheckedBeforeTheCameraAndNoDeviceSaysSo)
{
    FakeCamera camera;
    // This folder is never created, so the folder check fails before any device is looked for.
    Reglages.PhotoPath = dir.filePath(QStringLiteral("absent"));
    form->Go(&box, r3());
    EXPECT_EQ(QStringLiteral("Melvado - Photo"), form->windowTitle());
    EXPECT_EQ(0, form->cbAppareils->count());
    EXPECT_EQ(QStringLiteral("OFF"), form->EtatLab->text());
    TestBoxes::Answer(mrOk);
    form->bPhotoClick();
    // With a valid folder the missing device becomes the obstacle. Three clicks give two boxes in
    // all, so one of the two clicks below stays silent.
    form->edDossier->setText(dir.path());
    TestBoxes::Answer(mrOk);
    form->bDemarrerClick();
    EXPECT_FALSE(form->fActivated);
    form->bPhotoClick();
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Dossier des photos non valide"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(QStringLiteral("Aucun appareil photo n'est disponible"), TestBoxes::Shown()[1].texte);
    EXPECT_TRUE(jobs.empty());
}

TEST_F(PhotoFenetre, SnapshotIsWrittenOffTheInterfaceThreadAndConfirmed)
{
    FakeCamera camera({QStringLiteral("Webcam A"), QStringLiteral("Webcam B")}, Cadre());
    // The second device is chosen on purpose: a form that ignored the setting and took the first
    // entry would fail.
    Reglages.WebCam = QStringLiteral("Webcam B");
    Reglages.PhotoNum = 7;
    form->Go(&box, r3());
    EXPECT_EQ(QStringLiteral("Webcam B"), form->cbAppareils->currentText());
    EXPECT_EQ(0, form->cbLegende->currentIndex());
    form->bDemarrerClick();
    EXPECT_EQ(QStringList{QStringLiteral("Webcam B")}, camera.demarres);
    EXPECT_EQ(QStringLiteral("ON"), form->EtatLab->text());
    // The timer's slot is called directly, so a preview frame arrives without waiting for the
    // interval.
    form->Timer1Timer();
    EXPECT_FALSE(form->imPhoto->pixmap().isNull());
    form->bPhotoClick();
    // While the job runs: no second one, the preview stopped, nothing counted yet.
    ASSERT_EQ(1u, jobs.size());
    EXPECT_FALSE(form->bPhoto->isEnabled());
    EXPECT_FALSE(form->Timer1->isActive());
    form->bPhotoClick();
    EXPECT_EQ(1u, jobs.size());
    EXPECT_EQ(7, Reglages.PhotoNum);
    TestBoxes::Answer(mrOk);
    execute();
    // Apiary, hive and counter joined by hyphens: "Rucher A", "R3" and 7 give Rucher A-R3-7.jpg.
    const QString nf = QDir(dir.path()).filePath(QStringLiteral("Rucher A-R3-7.jpg"));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Fichier créé :\r") + nf, TestBoxes::Shown()[0].texte);
    // The size is read back from the file, which shows that a readable image with the frame's 320
    // x 240 was written.
    EXPECT_EQ(QSize(320, 240), QImageReader(nf).size());
    EXPECT_EQ(8, Reglages.PhotoNum);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(form->bPhoto->isEnabled());
    // Closing stops the camera and keeps the device chosen.
    form->cbAppareils->setCurrentIndex(0);
    form->close();
    EXPECT_FALSE(camera.enMarche);
    EXPECT_EQ(QStringLiteral("Webcam A"), Reglages.WebCam);
}

TEST_F(PhotoFenetre, NoApiaryNamesThePictureByItsCounter)
{
    FakeCamera camera({QStringLiteral("Webcam")}, Cadre());
    Reglages.PhotoNum = 7;
    // Without apiary or hive the prefix and its hyphens vanish, leaving 7.jpg.
    form->Go(nullptr, nullptr);
    form->bDemarrerClick();
    form->bPhotoClick();
    TestBoxes::Answer(mrOk);
    execute();
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("7.jpg"))));
}

TEST_F(PhotoFenetre, FailedWriteSaysSoKeepsTheCounterAndRestartsThePreview)
{
    FakeCamera camera({QStringLiteral("Webcam")}, Cadre());
    // Every name of the counter taken by a folder: nothing can be written, root or not.
    for (int n = 0; n < 256; ++n)
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Rucher A-R3-%1.jpg").arg(n)));
    // 5 lies inside the blocked range 0 to 255, so moving on to the next numbers finds folders
    // too.
    Reglages.PhotoNum = 5;
    form->Go(&box, r3());
    form->bDemarrerClick();
    form->bPhotoClick();
    TestBoxes::Answer(mrOk);
    execute();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("La photo n'a pas pu être écrite :\r")));
    EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(5, Reglages.PhotoNum);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(form->bPhoto->isEnabled());
}

TEST_F(PhotoFenetre, ResultOfASnapshotNeverReachesAClosedForm)
{
    FakeCamera camera({QStringLiteral("Webcam")}, Cadre());
    form->Go(&box, r3());
    form->bDemarrerClick();
    form->bPhotoClick();
    form->close();
    // The same form is opened again with the first job still stored, so its result comes back to a
    // later opening.
    form->Go(&box, r3());
    EXPECT_FALSE(form->bPhoto->isEnabled()); // the earlier one still runs
    execute();                              // no box: the opening it belonged to is gone
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_TRUE(form->bPhoto->isEnabled());
    EXPECT_EQ(1, Reglages.PhotoNum);
    // The form itself freed: nothing is handed at all.
    form->bDemarrerClick();
    form->bPhotoClick();
    // The job outlives the form here, so running it must not need the form.
    form.reset();
    execute();
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(PhotoFenetre, ApiaryClosedClosesTheForm)
{
    FakeCamera camera({QStringLiteral("Webcam")}, Cadre());
    // A separate apiary on the heap, so that it can be destroyed while the form still shows it.
    auto autre = std::make_unique<TOBox>();
    autre->Nom = QStringLiteral("Pré");
    RucheDeTest(*autre, QStringLiteral("P1"));
    form->Go(autre.get(), autre->Ruches.GetByName(QStringLiteral("P1")));
    form->bDemarrerClick();
    // No close() is called: destroying the apiary alone must hide the form and stop the camera.
    autre.reset();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(camera.enMarche);
}
