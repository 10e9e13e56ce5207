/*
 * Checks the installation of a portable copy of the program and its data on a removable volume.
 * The fixture lays out program, data, volumes and home in one temporary folder and points the
 * global folders and the volume list at them. An installation goes through scrute, which fills the
 * list of volumes, then cbAmovClick, which sets the destination and whether installing is
 * possible, then bInstallClick, which copies. These steps report through lines added to Memo, and
 * errors through message boxes whose answers must be queued before the call. The last test covers
 * the question AjoutIcone asks about a desktop link.
 */
#include "uPortab.h"
#include "ArchiveTestOutils.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include "uDialogues.h"
#include "uRichInfo.h"
#include "TestBoxes.h"
#include "TestDialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

namespace {

using ArchiveTest::Ecrit;

// diff -r's exit code and its output.
std::pair<int, std::string> diffR(const QStringList &args)
{
    QProcess diff;
    diff.start(QStringLiteral("diff"), QStringList(QStringLiteral("-r")) + args);
    // A diff that does not end within ten seconds gives -1, which can't be mistaken for 0, the
    // exit code for identical trees.
    if (!diff.waitForFinished(10000))
        return {-1, "diff did not end"};
    return {diff.exitCode(), diff.readAllStandardOutput().toStdString()};
}

constexpr std::int64_t Mo = 1048576;

// A program folder with its "Bin", a data folder, two volumes (E roomy, F with a copy
// already) and HOME (so the desktop) in the temporary folder.
class Portab : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp also keeps the test body from running, so nothing is installed
        // from or to a path that does not exist.
        ASSERT_TRUE(tmp.isValid());
        // The environment belongs to the whole process, so the old HOME is kept for TearDown to
        // put back.
        home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(tmp.filePath(QStringLiteral("home"))));
        // The folder globals end with a slash because file names are appended to them directly.
        DossierProgramme = tmp.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        Ecrit(DossierProgramme + QStringLiteral("Bin/melvado"), QByteArray(3000, 'x'));
        // The space and accent here, and those in the data folder below, check that such names
        // survive the copy.
        Ecrit(DossierProgramme + QStringLiteral("Aide/Page é.html"), "<p>aide</p>");
        DossierDonnees = tmp.filePath(QStringLiteral("donnees")) + QLatin1Char('/');
        Ecrit(DossierDonnees + QStringLiteral("Melvado.ini"), "[General]\r\n");
        Ecrit(DossierDonnees + QStringLiteral("Ruchers/2026/Été/Actuel"), QByteArray(5000, 'a'));
        volE = tmp.filePath(QStringLiteral("volE")) + QLatin1Char('/');
        volF = tmp.filePath(QStringLiteral("volF")) + QLatin1Char('/');
        QDir().mkpath(volE);
        // An empty "Melvado" folder is enough for the volume to count as already holding a copy.
        QDir().mkpath(volF + QStringLiteral("Melvado"));
        SetVolumesPortabProvider([this] {
            return QList<TVolumePortab>{{QLatin1Char('E'), volE, QString(), 102400 * Mo}, {QLatin1Char('F'), volF, QString(), 500 * Mo}};
        });
    }
    void TearDown() override { qputenv("HOME", home); }

    QString bureau() const { return tmp.filePath(QStringLiteral("home/Desktop/")); }

    QTemporaryDir tmp;
    QByteArray home;
    QString volE, volF;
    TPortab p;
};

TEST(PortabVolumes, ItemNamesTheLabelOrDisque)
{
    // A label that is empty or holds a control character is replaced by "Disque"; accents and
    // spaces are accepted.
    const struct {
        QString lab;
        QString item;
    } cas[] = {
        {QString(), QStringLiteral("E: Disque")},
        {QStringLiteral("CLE\x01"), QStringLiteral("E: Disque")},
        {QStringLiteral("CLÉ USB"), QStringLiteral("E: CLÉ USB")},
    };
    for (const auto &c : cas)
        EXPECT_EQ(c.item, ItemVolume({QLatin1Char('E'), QStringLiteral("/media/x/"), c.lab, 0}));
}

TEST_F(Portab, FreeSpaceDecidesTheInstallButton)
{
    // The first case is one byte short of 32 Mo. It is refused, and the message rounds it down to
    // 31; exactly 32 is accepted.
    const struct {
        std::int64_t libre;
        bool possible;
        QString ligne;
    } cas[] = {
        {31 * Mo + Mo - 1, false, QStringLiteral("Pas assez d'espace libre (31 Mo) sur le disque E")},
        {32 * Mo, true, QStringLiteral("32 Mo libres sur le disque E:")},
        {102400 * Mo, true, QStringLiteral("102400 Mo libres sur le disque E:")},
    };
    for (const auto &c : cas) {
        SetVolumesPortabProvider([&] { return QList<TVolumePortab>{{QLatin1Char('E'), volE, QString(), c.libre}}; });
        // A new object for each case, so the lines and the button state of the previous one can't
        // carry over.
        TPortab t;
        t.scrute();
        ASSERT_EQ(QStringList(QStringLiteral("E: Disque")), t.items);
        t.cbAmovClick(t.items[0]);
        EXPECT_EQ(c.possible, t.installPossible) << c.libre;
        EXPECT_EQ(c.ligne, t.Memo.back());
        // The destination is set even when the volume is refused for lack of space.
        EXPECT_EQ(volE + QStringLiteral("Melvado/"), t.Dest);
    }
}

TEST_F(Portab, CopyPassesDiffAndPutsTheDesktopLink)
{
    p.scrute();
    EXPECT_EQ(QStringList({QStringLiteral("E: Disque"), QStringLiteral("F: Disque")}), p.items);
    EXPECT_EQ(QStringLiteral("Choisir le disque dans la liste déroulante"), p.Memo.back());
    p.cbAmovClick(p.items[0]);
    ASSERT_TRUE(p.installPossible);
    ASSERT_TRUE(p.bInstallClick(p.items[0], true));
    // A finished installation turns the button off again.
    EXPECT_FALSE(p.installPossible);

    const QString dest = volE + QStringLiteral("Melvado/");
    // The copy holds the data in AppData, which the program folder lacks, so this comparison
    // leaves it out; the next one compares it with the data folder.
    const auto programme = diffR({QStringLiteral("-x"), QStringLiteral("AppData"), DossierProgramme, dest});
    EXPECT_EQ(0, programme.first) << programme.second;
    const auto donnees = diffR({DossierDonnees, dest + QStringLiteral("AppData/")});
    EXPECT_EQ(0, donnees.first) << donnees.second;

    QFile lien(bureau() + QStringLiteral("Melvado portable.desktop"));
    ASSERT_TRUE(lien.open(QIODevice::ReadOnly));
    const QByteArray texte = lien.readAll();
    // The link stores the destination as an encoded file URL without the closing slash, which
    // chopped(1) takes off.
    const QByteArray url = "URL=" + QUrl::fromLocalFile(dest.chopped(1)).toEncoded();
    EXPECT_TRUE(texte.contains(url)) << texte.constData();
    EXPECT_TRUE(texte.contains("Icon=melvado")) << texte.constData();

    // The text names the executable that is running, which here is the test program.
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Compares from the line that announces the installation to the end, so the lines written
    // while choosing the volume don't count but a missing or extra line afterwards does.
    EXPECT_EQ(QStringList({QStringLiteral("\r\nInstallation en cours, patienter..."), QStringLiteral("Programme et ressources installés"),
                           QStringLiteral("Données recopiées sur ") + dest + QStringLiteral("AppData/"),
                           QStringLiteral("\r\nRaccourci placé sur le bureau"), QStringLiteral("Sur les autres PC, la 1ère fois, il faudra"),
                           QStringLiteral("lancer \"/Melvado/Bin/") + exe + QStringLiteral("\".\r\n"),
                           QStringLiteral("\r\nInstallation terminée..")}),
              p.Memo.mid(p.Memo.indexOf(QStringLiteral("\r\nInstallation en cours, patienter..."))));
}

TEST_F(Portab, WithoutTheBoxNoLinkIsMade)
{
    p.scrute();
    p.cbAmovClick(p.items[0]);
    ASSERT_TRUE(p.bInstallClick(p.items[0], false));
    // Without the link, the closing line is still written.
    EXPECT_EQ(QStringLiteral("\r\nInstallation terminée.."), p.Memo.back());
    EXPECT_FALSE(QFileInfo::exists(bureau() + QStringLiteral("Melvado portable.desktop")));
}

TEST_F(Portab, VolumeWithACopyIsRefusedAndInstallingThereFails)
{
    p.scrute();
    p.cbAmovClick(p.items[0]);
    ASSERT_TRUE(p.installPossible);
    // The number of lines is noted so that the refusal below can be shown to add none.
    const int lignes = int(p.Memo.size());
    TestBoxes::Answer(mrOk);
    p.cbAmovClick(p.items[1]);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Ce disque contient déjà une version de Melvado..\r\r"
                             "En installer une nouvelle risquerait d'écraser des données.\r\rImpossible de continuer"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
    // Choosing the refused volume leaves the earlier choice of E as it was: the button stays on.
    EXPECT_TRUE(p.installPossible);
    EXPECT_EQ(lignes, p.Memo.size());

    TestBoxes::Answer(mrOk);
    // Installing on F is asked for directly, without a successful choice. bInstallClick makes its
    // own check and does not rely on the button's state.
    EXPECT_FALSE(p.bInstallClick(p.items[1], true));
    EXPECT_EQ(QStringLiteral("Erreur d'écriture sur \"F: Disque\""), TestBoxes::Shown().back().texte);
    EXPECT_EQ(QStringLiteral("\r\nEchec de l'installation"), p.Memo.back());
    EXPECT_FALSE(p.installPossible);
    EXPECT_FALSE(QFileInfo::exists(bureau() + QStringLiteral("Melvado portable.desktop")));
    // The folder that was already there is still empty: the failure came before any file was
    // copied into it.
    EXPECT_TRUE(QDir(volF + QStringLiteral("Melvado")).isEmpty());
}

TEST_F(Portab, StartOfAPortableCopyOffersTheLinkUntilToldNever)
{
    const QString question = QStringLiteral("\rCeci est une version portable de Melvado.\r\rAjouter une icône de lancement sur le bureau ?");
    // The answer is the index in the list of items: 0 is OUI, 1 NON, 2 "Ne plus demander".
    TestDialogs::AnswerChoix(1); // NON: asked again next time
    AjoutIcone();
    TestDialogs::AnswerChoix(2); // Ne plus demander
    AjoutIcone();
    // The third call shows nothing because the answer before it set Reglages.noRac; two questions
    // are counted for three calls.
    AjoutIcone();
    ASSERT_EQ(2u, TestDialogs::Choix().size());
    EXPECT_EQ(question, TestDialogs::Choix()[0].desc);
    EXPECT_EQ(QStringList({QStringLiteral("OUI"), QStringLiteral("NON"), QStringLiteral("Ne plus demander")}), TestDialogs::Choix()[0].items);
    EXPECT_EQ(QStringLiteral("Comment lancer le programme ?"), TestDialogs::Choix()[0].titre);
    EXPECT_TRUE(Reglages.noRac);
    EXPECT_FALSE(QFileInfo::exists(bureau() + QStringLiteral("Melvado portable.desktop")));

    // The refusal is kept in the global settings, so it has to be cleared before the question can
    // come up again.
    Reglages.noRac = false;
    TestDialogs::AnswerChoix(0);
    AjoutIcone();
    EXPECT_TRUE(QFileInfo::exists(bureau() + QStringLiteral("Melvado portable.desktop")));
    AjoutIcone(); // the link is there ("Portable" in any case): nothing asked
    // The count runs over the whole test: the two earlier questions and the one answered OUI.
    EXPECT_EQ(3u, TestDialogs::Choix().size());
}

} // namespace
