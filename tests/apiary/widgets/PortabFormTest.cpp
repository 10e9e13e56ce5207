/*
 * Drives the form that copies the program and its data to another drive, using a temporary
 * directory in place of the real folders and volume. The fixture creates a small program and data
 * tree and supplies a single drive E whose free space each test can set. Go opens the form,
 * choosing the drive checks its space and enables or refuses the install button, and a click on
 * that button makes the copy.
 */
#include "uPortabForm.h"
#include "ArchiveTestOutils.h"
#include "uRucherOutils.h"

#include "uRichInfo.h"
#include "TestBoxes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

using ArchiveTest::Ecrit;

class PortabFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The folder paths end with a slash because file names are appended to them directly.
        DossierProgramme = tmp.filePath(QStringLiteral("prog/"));
        Ecrit(DossierProgramme + QStringLiteral("Bin/melvado"), "exe");
        DossierDonnees = tmp.filePath(QStringLiteral("donnees/"));
        Ecrit(DossierDonnees + QStringLiteral("Melvado.ini"), "[General]\r\n");
        vol = tmp.filePath(QStringLiteral("vol/"));
        QDir().mkpath(vol);
        // The lambda reads vol and libre when it is called, so a test can still change the free
        // space after SetUp, provided it does so before the form asks for the drives.
        SetVolumesPortabProvider([this] {
            return QList<TVolumePortab>{{QLatin1Char('E'), vol, QStringLiteral("CLE"), libre}};
        });
    }

    QTemporaryDir tmp;
    QString vol;
    std::int64_t libre = std::int64_t(500) * 1048576;
};

TEST_F(PortabFormTest, ChosenDriveEnablesInstallAndTheCopyDisablesItAgain)
{
    TPortabForm &f = PortabForm();
    f.Go();
    auto *cb = f.findChild<QComboBox *>(QStringLiteral("cbAmov"));
    auto *install = f.findChild<QPushButton *>(QStringLiteral("bInstall"));
    auto *memo = f.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    ASSERT_TRUE(cb && install && memo);
    EXPECT_EQ(QStringLiteral("Création d'une version portable sur un autre disque"), f.windowTitle());
    EXPECT_TRUE(f.findChild<QFrame *>(QStringLiteral("Panel1"))->isVisible());
    EXPECT_EQ(QStringLiteral("?"), cb->currentText());
    EXPECT_FALSE(install->isEnabled());
    EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("Choisir le disque dans la liste déroulante")));

    cb->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the signal
    // is sent by hand to run the form's handler.
    Q_EMIT cb->activated(0);
    EXPECT_TRUE(install->isEnabled());
    EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("500 Mo libres sur le disque E:")));

    QTest::mouseClick(install, Qt::LeftButton);
    EXPECT_FALSE(install->isEnabled());
    EXPECT_TRUE(QFile::exists(vol + QStringLiteral("Melvado/AppData/Melvado.ini")));
    EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("\n\nInstallation terminée..")));
    f.close();
}

TEST_F(PortabFormTest, SmallDriveKeepsInstallDisabled)
{
    // Set before Go so that the drive is listed with 31 * 1048576 bytes, which the form reports as
    // 31 Mo and finds too small.
    libre = std::int64_t(31) * 1048576;
    TPortabForm &f = PortabForm();
    f.Go();
    f.cbAmov->setCurrentIndex(0);
    f.cbAmovClick();
    EXPECT_FALSE(f.bInstall->isEnabled());
    EXPECT_TRUE(f.Memo->toPlainText().endsWith(QStringLiteral("Pas assez d'espace libre (31 Mo) sur le disque E")));
    f.close();
}

} // namespace
