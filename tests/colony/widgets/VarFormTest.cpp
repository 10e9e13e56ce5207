// The tray count form: clicks, mark sizes, the grid menu, loading and the count sent at close.
#include "HttpTestServer.h"
#include "LimiteImages.h"
#include "TestBoxes.h"
#include "UVarrCount.h"
#include "uChoixFichiers.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a TVarForm with simulated mouse clicks, key presses and direct calls, then checks the
// caption, the marks' model and the pixels drawn. Each test gets a new form and its own temporary
// folder. Go opens a counting session and ChargeImage gives it the photo that the clicks then
// mark; closing sends the count to the line edit handed to Go. Answers to message boxes are queued
// with TestBoxes::Answer before the action that shows them. The grid and the mark size are read
// through static calls of TVarrComptage, not from the form.
struct VarFenetre : testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<TVarForm> form = std::make_unique<TVarForm>();
    QLineEdit varroas;

    // A grey tray photo of w x h with dark dots, written as JPEG.
    QString photo(int w = 400, int h = 300)
    {
        // The photo is one plain grey, so a red pixel found later in a grab comes from a mark.
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(QColor(200, 200, 200));
        // The name is fixed: a second call in the same test overwrites the first photo and returns
        // the same path.
        const QString nf = dir.filePath(QStringLiteral("lange.jpg"));
        EXPECT_TRUE(i.save(nf, "jpg"));
        return nf;
    }
    // The caption is spread over two labels, so the tests compare their texts joined.
    QString compte() const { return form->LabVarr->text() + form->NbVarr->text(); }
    void clic(QPoint p) { QTest::mouseClick(form->imVarr, Qt::LeftButton, {}, p); }
};

// Encodes the photo in memory, since the HTTP server needs its bytes and the download test needs
// their count to cut the transfer halfway.
QByteArray Jpeg(int w, int h)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(Qt::darkGray);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "jpg");
    return b;
}

} // namespace

TEST_F(VarFenetre, ClicksCountAndTheGridMenuFollowsTheMarks)
{
    form->Go(&varroas);
    ASSERT_TRUE(form->ChargeImage(photo()));
    EXPECT_EQ(QSize(400, 300), form->imVarr->size());
    EXPECT_TRUE(form->mQuadrillage->isEnabled());
    // The marks go at x = 20, 45, ... 295, inside the 400 pixels and far enough apart that no
    // click lands on an earlier mark and removes it.
    for (int k = 0; k < 12; ++k)
        clic(QPoint(20 + 25 * k, 100));
    EXPECT_EQ(QStringLiteral("Varroas localisés : 12"), compte());
    EXPECT_FALSE(form->mQuadrillage->isEnabled());
    clic(QPoint(21, 101)); // on the first mark: it goes
    EXPECT_EQ(QStringLiteral("Varroas localisés : 11"), compte());
    // The photo shows the marks in red.
    const QImage vue = form->imVarr->grab().toImage();
    // x = 45 is the second mark, still there; x = 20 is the first one, removed just above, where
    // the grey must show again.
    EXPECT_EQ(QColor(255, 0, 0), vue.pixelColor(45, 100));
    EXPECT_NE(QColor(255, 0, 0), vue.pixelColor(20, 100));
    // "Enlever tous" asks first: No keeps the count, Yes clears it and gives the grid back.
    TestBoxes::Answer(mrNon);
    form->mEnleverTous->trigger();
    EXPECT_EQ(QStringLiteral("Varroas localisés : 11"), compte());
    TestBoxes::Answer(mrOui);
    form->mEnleverTous->trigger();
    // One box for the No and one for the Yes; index 1 is the second asking.
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Abandonner le comptage précédent ?"), TestBoxes::Shown()[1].texte);
    EXPECT_EQ(QStringLiteral("Varroas localisés : 0"), compte());
    EXPECT_TRUE(form->mQuadrillage->isEnabled());
    form->mQuadrillage->findChild<QAction *>(QStringLiteral("mQuad5"))->trigger();
    EXPECT_EQ(5, TVarrComptage::Quad());
}

// A photo over the image reader's limit (lowered here to 1 MB) is counted on a scaled reading; a
// missing one says so.
TEST_F(VarFenetre, ABigPhotoIsReadScaledAndAMissingOneSaysSo)
{
    // Decoded at 4 bytes a pixel, 1200 x 900 takes 4,320,000 bytes, well over the limit of 1 MB
    // set on the next line.
    const QString grande = photo(1200, 900);
    LimiteImages limite(1);
    form->Go();
    ASSERT_TRUE(form->ChargeImage(grande));
    // The scaled reading happens without telling the user.
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_TRUE(form->mQuadrillage->isEnabled());
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(form->ChargeImage(dir.filePath(QStringLiteral("partie.jpg"))));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Impossible de lire la photo\r") + dir.filePath(QStringLiteral("partie.jpg"))
                  + QStringLiteral("\r\rLe fichier est introuvable."),
              TestBoxes::Shown()[0].texte);
}

TEST_F(VarFenetre, KeysGrowAndShrinkTheMarks)
{
    form->Go();
    ASSERT_TRUE(form->ChargeImage(photo()));
    // The magnifier follows a click and a change of size at once (120 pixels for 40: a mark of
    // 8 pixels is 24 wide there, of 12 pixels 36 wide).
    const auto rougeLoupe = [this](int d) {
        // Looks at a point d pixels right of and below the magnifier's centre. A 24 wide mark
        // reaches 12 from the centre, so 8 is red and 15 is not; a 36 wide one reaches 18, so 15
        // turns red.
        const QImage l = form->ImLoup->pixmap().toImage();
        return l.pixelColor(l.width() / 2 + d, l.height() / 2 + d) == QColor(255, 0, 0);
    };
    clic(QPoint(100, 100));
    EXPECT_TRUE(rougeLoupe(8));
    EXPECT_FALSE(rougeLoupe(15));
    QTest::keyClick(form.get(), '+');
    EXPECT_EQ(6, TVarrComptage::Rayon());
    EXPECT_TRUE(rougeLoupe(15));
    QTest::keyClick(form.get(), '-');
    QTest::keyClick(form.get(), '-');
    // Each key changes the radius by 2: 4 to 6 with "+", then 6 to 4 to 2 with the two "-". The
    // mark's centre must not move with its size.
    EXPECT_EQ(2, TVarrComptage::Rayon());
    EXPECT_EQ(QPoint(100, 100), form->Modele().Centre(0));
}

TEST_F(VarFenetre, ClosingWritesTheCountOnlyIntoTheVisitStillEdited)
{
    // toujours is what the callback given to Go answers at close: false stands for another visit
    // being edited by then, and the box keeps its "3".
    struct Cas {
        const char *quoi;
        int clics;
        bool toujours;
        const char *boite;
    } cas[] = {
        {"no mark leaves the box", 0, true, "3"},
        {"12 marks write 12", 12, true, "12"},
        {"another visit edited meanwhile", 12, false, "3"},
    };
    for (const Cas &c : cas) {
        varroas.setText(QStringLiteral("3"));
        // The lambda refers to an element of cas, which lives until the end of the test, longer
        // than the session that calls it.
        form->Go(&varroas, [&c] { return c.toujours; });
        ASSERT_TRUE(form->ChargeImage(photo()));
        for (int k = 0; k < c.clics; ++k)
            clic(QPoint(20 + 25 * k, 150));
        form->close();
        EXPECT_EQ(QString::fromLatin1(c.boite), varroas.text()) << c.quoi;
    }
    // The box gone with its form: the count goes nowhere.
    auto perdu = std::make_unique<QLineEdit>();
    form->Go(perdu.get());
    ASSERT_TRUE(form->ChargeImage(photo()));
    clic(QPoint(50, 50));
    // The edit is destroyed before the form closes. Nothing is asserted afterwards: the check is
    // that close() runs without touching it.
    perdu.reset();
    form->close();
}

TEST_F(VarFenetre, UnreadablePhotoSaysSoAndKeepsTheCount)
{
    form->Go(&varroas);
    ASSERT_TRUE(form->ChargeImage(photo()));
    clic(QPoint(50, 50));
    const QString faux = dir.filePath(QStringLiteral("faux.jpg"));
    QFile f(faux);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pas une photo");
    f.close();
    TestBoxes::Answer(mrOui); // give up the count? yes
    TestBoxes::Answer(mrOk);
    // Stands in for the file dialog, returning the false photo and checking the filter asked for.
    SetChoixFichiersHandler([faux](const TDemandeFichiers &d) {
        EXPECT_EQ(QStringLiteral("Photos|*.jpg;*.jpeg"), d.Filtre);
        return QStringList{faux};
    });
    form->bChargerClick();
    // The handler is taken away so that it does not answer for later tests.
    SetChoixFichiersHandler({});
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Impossible de lire la photo\r") + faux + QStringLiteral("\r\rLe fichier n'est pas une image lisible."), TestBoxes::Shown()[1].texte);
    // The user agreed to give up the count, yet a failed load leaves the mark and the old photo's
    // size in place.
    EXPECT_EQ(QStringLiteral("Varroas localisés : 1"), compte());
    EXPECT_EQ(QSize(400, 300), form->imVarr->size());
}

TEST_F(VarFenetre, ExamplePhotoKeptOnlyAfterACompleteDownload)
{
    const QString exemple = TempFileName(QStringLiteral("ExemplePhotoLange.jpg"));
    ASSERT_FALSE(exemple.isEmpty());
    // A copy left by an earlier run would make the later exists() checks say nothing about this
    // download.
    QFile::remove(exemple);
    HttpTestServer serveur;
    const QByteArray jpeg = Jpeg(320, 200);
    // The server breaks off after half of the bytes: the form must report it and leave neither a
    // file nor a loaded photo.
    serveur.cut(QStringLiteral("/images/varroa1.jpg"), jpeg.size() / 2);
    SiteEditeur = serveur.url(QStringLiteral("/"));
    form->Go();
    TestBoxes::Answer(mrOk);
    form->bExempleClick();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("L'exemple de photo n'a pas pu être téléchargé")));
    EXPECT_FALSE(QFile::exists(exemple));
    EXPECT_FALSE(form->Modele().AUnePhoto());
    HttpTestServer entier;
    entier.serve(QStringLiteral("/images/varroa1.jpg"), 200, jpeg, QDateTime(), "image/jpeg");
    SiteEditeur = entier.url(QStringLiteral("/"));
    // A count on a 5 x 5 grid given up: the example comes with a 3 x 3 grid.
    form->Quadrillage(5);
    ASSERT_TRUE(form->ChargeImage(photo()));
    clic(QPoint(50, 50));
    TestBoxes::Answer(mrOui);
    form->bExempleClick();
    EXPECT_TRUE(QFile::exists(exemple));
    // 320 x 200 is the served image's size; the photo loaded just before was 400 x 300, so the
    // example really took its place.
    EXPECT_EQ(QSize(320, 200), form->imVarr->size());
    EXPECT_EQ(3, TVarrComptage::Quad());
    QFile::remove(exemple);
}
