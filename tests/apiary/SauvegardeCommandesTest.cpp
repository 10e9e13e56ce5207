#include "uPartage.h"
#include "DossierDonneesTemp.h"
#include "ArchiveTestOutils.h"
#include "TestFichiers.h"
#include "PanneEcriture.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uSauvegarde.h"
#include "uApiFichier.h"

#include "uClock.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "FakeTrash.h"
#include "TestBoxes.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

using ArchiveTest::Ecrit;
using ArchiveTest::Empreinte;

void repond(std::initializer_list<std::uint8_t> codes)
{
    for (const std::uint8_t c : codes)
        TestBoxes::Answer(c);
}

// Records what the commands asked of the main window.
class HoteTest final : public THoteSauvegarde {
public:
    HoteTest() { SetHoteSauvegarde(this); }
    ~HoteTest() override { SetHoteSauvegarde(nullptr); }
    void SauvegarderLesRuchers() override { journal << QStringLiteral("sauve"); }
    void SetStatus(char code, const QString &texte) override { journal << QString(QLatin1Char(code)) + texte; }
    bool SetFolder(int niveau, QString &dossier) override
    {
        journal << QStringLiteral("prefs%1").arg(niveau);
        dossier = dossierPrefs;
        return !dossierPrefs.isEmpty();
    }
    bool ChoisirArchive(const QString &depart, QString &a) override
    {
        journal << QStringLiteral("ouvre ") + depart;
        a = archive;
        return !archive.isEmpty();
    }
    void Redemarre() override { journal << QStringLiteral("redemarre"); }

    QStringList journal;
    QString dossierPrefs;
    QString archive;
};

class SauvegardeCommandes : public testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetNowProvider([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); });
        Ecrit(DossierDonnees + QStringLiteral("Melvado.ini"), "[x]\r\n");
        Ecrit(DossierDonnees + QStringLiteral("Ruchers/2026/Été/Actuel"), "cette année");
        Ecrit(DossierDonnees + QStringLiteral("Ruchers/2025/Été/Actuel"), "l'an dernier");
        Ecrit(DossierDonnees + QStringLiteral("Atelier/Contenu"), "atelier");
        niveau1 = tmp.path() + QStringLiteral("/N1");
        niveau2 = tmp.path() + QStringLiteral("/N2");
        QDir().mkpath(niveau1);
        QDir().mkpath(niveau2);
        Reglages.SCount = 2;
        Reglages.SaveFolder = {niveau1, niveau2};
    }

    QString archiveDe(const QString &dossier) const { return dossier + QStringLiteral("/Melvado_14122026.mdk"); }

    DossierDonneesTemp tmp{QStringLiteral("Données/")};
    HoteTest hote;
    QString niveau1, niveau2;
};

TEST_F(SauvegardeCommandes, BackupWritesOneArchivePerLevelAndAsksBeforeOverwriting)
{
    repond({mrOk, mrOk});
    Exporter2Click(1);
    EXPECT_TRUE(QFile::exists(archiveDe(niveau1)));
    EXPECT_TRUE(QFile::exists(archiveDe(niveau2)));
    EXPECT_EQ(QStringList({QStringLiteral("sauve"), QStringLiteral("pla compression des données"), QStringLiteral("q"),
                           QStringLiteral("pla compression des données"), QStringLiteral("q")}),
              hote.journal);
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("L'archive compressée de niveau 2 : \r\"") + archiveDe(niveau2)
                  + QStringLiteral("\"\rcontient toutes les données de Melvado\r(4 fichiers)"),
              TestBoxes::Shown()[1].texte);

    // The same day again: each level asks, No keeps the earlier archive.
    Ecrit(archiveDe(niveau1), "ancienne");
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrNon);
    Exporter2Click(1);
    ASSERT_EQ(4u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Archivage de niveau 1:\r\rVous avez déjà sauvegardé toutes les données aujourd'hui.\r"
                             "Cette action écraserait l'archive précédente...\r\rContinuer ?"),
              TestBoxes::Shown()[2].texte);
    QFile f(archiveDe(niveau1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("ancienne"), f.readAll());
}

// Each write-type call of a backup failing in turn (the archive's writes, its data sync, its
// close, its rename, its folder's sync): the error names the archive and why, the older
// archive of that name stays, no temporary file is left, and the next backup writes a whole
// archive that restores the data.
TEST_F(SauvegardeCommandes, AnArchiveThatCannotBeWrittenKeepsTheOlderOne)
{
    Reglages.SCount = 1;
    const QString archive = archiveDe(niveau1);
    for (const TPanne &p : kPannes) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "errno " << p.err << (p.courte ? " court" : "") << ", appel " << n);
            Ecrit(archive, "ancienne");
            TestBoxes::Install();
            PanneEcriture panne;
            panne.Arme(n, p.err, p.courte);
            repond({mrOui, mrOk}); // overwrite today's archive; then the error or the success
            Exporter2Click(1);
            ASSERT_EQ(2u, TestBoxes::Shown().size());
            const TestBoxes::Box &dit = TestBoxes::Shown()[1];
            if (!panne.Venue()) {
                EXPECT_EQ(ibInformation, dit.genre);
                EXPECT_GT(n, 8);
                break;
            }
            EXPECT_EQ(ibErreur, dit.genre);
            EXPECT_EQ(dit.texte, QStringLiteral("Impossible de créer l'archive\r") + archive + QStringLiteral("\r\rCause : ")
                                     + RaisonAttendue(panne.errVenue));
            if (panne.echoue != PanneEcriture::Appel::SyncDossier) {
                EXPECT_EQ(QByteArray("ancienne"), TestFichiers::LitTout(archive));
            }
            EXPECT_EQ(QStringList{QStringLiteral("Melvado_14122026.mdk")},
                      QDir(niveau1).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot));

            panne.Desarme();
            TestBoxes::Install();
            repond({mrOui, mrOk});
            Exporter2Click(1);
            ASSERT_EQ(2u, TestBoxes::Shown().size());
            EXPECT_EQ(ibInformation, TestBoxes::Shown()[1].genre);
            const QString copie = tmp.path() + QStringLiteral("/copie%1/").arg(n);
            ASSERT_TRUE(ExtraitArchive(archive, copie));
            EXPECT_EQ(Empreinte(DossierDonnees), Empreinte(copie));
            QDir(copie).removeRecursively();
        }
    }
}

TEST_F(SauvegardeCommandes, ExportAsksAFolderForEachLevelAndNeverAboutOverwriting)
{
    Ecrit(archiveDe(niveau1), "ancienne");
    QStringList demandes;
    SetBrowseFolderHandler([&](QString &dossier, const QString &) {
        demandes << dossier;
        return true;
    });
    repond({mrOk, mrOk});
    Exporter2Click(0);
    EXPECT_EQ(QStringList({niveau1, niveau2}), demandes);
    EXPECT_EQ(2u, TestBoxes::Shown().size()); // the two information boxes only
    EXPECT_NE(QFileInfo(archiveDe(niveau1)).size(), 8);

    // Cancelling the picker ends the command before anything is written.
    SetBrowseFolderHandler([](QString &, const QString &) { return false; });
    QFile::remove(archiveDe(niveau1));
    Exporter2Click(0);
    EXPECT_FALSE(QFile::exists(archiveDe(niveau1)));
}

// "Exporter" for a level without a folder of its own starts the picker in the data folder, or
// in the home folder when there is none.
// A level without a folder starts in the documents (the home when there are none), never
// where the program was started from; a level with a folder starts there.
TEST_F(SauvegardeCommandes, ExportWithoutALevelFolderStartsInTheDocuments)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QString maison = tmp.path() + QStringLiteral("/maison");
    QDir().mkpath(maison + QStringLiteral("/Documents"));
    qputenv("HOME", QFile::encodeName(maison));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(maison + QStringLiteral("/.config")));
    Reglages.SaveFolder = {QString(), tmp.path() + QStringLiteral("/parti")};
    QStringList demandes;
    SetBrowseFolderHandler([&](QString &dossier, const QString &) {
        demandes << dossier;
        return false;
    });
    Exporter2Click(0);
    ASSERT_TRUE(QDir(maison + QStringLiteral("/Documents")).removeRecursively());
    Exporter2Click(0);
    Reglages.SaveFolder[0] = niveau1;
    Exporter2Click(0);
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    EXPECT_EQ(QStringList({maison + QStringLiteral("/Documents"), maison, niveau1}), demandes);
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

// An archive made while no backup folder was chosen brings back a settings file without one:
// the restore keeps the folders chosen since, so the next backup still finds them.
TEST_F(SauvegardeCommandes, ARestoreKeepsTheBackupFoldersChosenAfterTheArchive)
{
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    Reglages.SCount = 1;
    Reglages.SaveFolder = {QString(), QString()};
    SaveConfig();
    SetBrowseFolderHandler([this](QString &dossier, const QString &) {
        dossier = niveau1;
        return true;
    });
    repond({mrOk});
    Exporter2Click(0);
    ASSERT_TRUE(QFile::exists(archiveDe(niveau1)));

    Reglages.SaveFolder = {niveau1, niveau2};
    SaveConfig();
    hote.archive = archiveDe(niveau1);
    repond({mrOk});
    Importer1Click();
    ASSERT_EQ(QStringLiteral("redemarre"), hote.journal.back());
    Reglages = TS();
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(niveau1, Reglages.SaveFolder[0]);
    EXPECT_EQ(niveau2, Reglages.SaveFolder[1]);
}

TEST_F(SauvegardeCommandes, MissingLevelFolderIsAskedForOrEndsTheCommand)
{
    Reglages.SaveFolder[0] = tmp.path() + QStringLiteral("/absent");
    const QString question = QStringLiteral("Dossier de sauvegarde de niveau 1 non défini ou inexistant\r\rLe choisir maintenant ?");
    TestBoxes::Answer(mrNon);
    Exporter2Click(1);
    EXPECT_EQ(question, TestBoxes::Shown().back().texte);
    EXPECT_FALSE(QFile::exists(archiveDe(niveau2)));

    hote.dossierPrefs = niveau1;
    repond({mrOui, mrOk, mrOk});
    Exporter2Click(1);
    EXPECT_TRUE(hote.journal.contains(QStringLiteral("prefs1")));
    EXPECT_TRUE(QFile::exists(archiveDe(niveau1)));
    EXPECT_TRUE(QFile::exists(archiveDe(niveau2)));
}

TEST_F(SauvegardeCommandes, BackupFolderInsideTheDataStaysOutOfTheArchive)
{
    Reglages.SCount = 1;
    Reglages.SaveFolder[0] = DossierDonnees + QStringLiteral("Sauvegardes");
    Ecrit(Reglages.SaveFolder[0] + QStringLiteral("/Melvado_01012026.mdk"), "ancienne");
    repond({mrOk});
    Exporter2Click(1);
    const QString copie = tmp.path() + QStringLiteral("/copie/");
    ASSERT_TRUE(ExtraitArchive(archiveDe(Reglages.SaveFolder[0]), copie));
    EXPECT_FALSE(QFileInfo::exists(copie + QStringLiteral("Sauvegardes")));
    EXPECT_EQ(4, Empreinte(copie).size());
}

// A backup folder that is the data folder, or lies in it: the archive holds every file of the
// data but the archives, says how many, and a restore brings them all back.
TEST_F(SauvegardeCommandes, ABackupIntoTheDataFolderHoldsEveryFileButTheArchives)
{
    struct Cas {
        const char *nom;
        int tag;
        QString dossier;
    };
    Ecrit(DossierDonnees + QStringLiteral("Sauvegardes/note.txt"), "pas une archive");
    const QStringList donnees = Empreinte(DossierDonnees);
    Reglages.SCount = 1;
    for (const Cas &c : {Cas{"données, niveau", 1, DossierDonnees}, Cas{"données, Exporter", 0, DossierDonnees},
                         Cas{"sous-dossier, niveau", 1, DossierDonnees + QStringLiteral("Sauvegardes")}}) {
        SCOPED_TRACE(c.nom);
        TestBoxes::Install();
        const QString dossier = WithoutBackslash(c.dossier);
        Reglages.SaveFolder[0] = dossier;
        SetBrowseFolderHandler([&](QString &d, const QString &) {
            d = dossier;
            return true;
        });
        Ecrit(dossier + QStringLiteral("/Melvado_01012026.mdk"), "ancienne");
        repond({mrOk});
        Exporter2Click(c.tag);
        const QString archive = archiveDe(dossier);
        ASSERT_EQ(1u, TestBoxes::Shown().size());
        EXPECT_EQ(QStringLiteral("L'archive compressée de niveau 1 : \r\"") + archive
                      + QStringLiteral("\"\rcontient toutes les données de Melvado\r(5 fichiers)"),
                  TestBoxes::Shown()[0].texte);
        const QString copie = tmp.path() + QStringLiteral("/copie/");
        QString refus;
        ASSERT_TRUE(ExtraitArchive(archive, copie, {}, &refus)) << refus.toStdString();
        EXPECT_EQ(donnees, Empreinte(copie));
        QDir(copie).removeRecursively();

        // The restore command over changed data puts every file back.
        const QStringList avant = Empreinte(DossierDonnees);
        Ecrit(DossierDonnees + QStringLiteral("Ruchers/2026/Été/Actuel"), "changé");
        QFile::remove(DossierDonnees + QStringLiteral("Sauvegardes/note.txt"));
        hote.archive = archive;
        TestBoxes::Install();
        repond({mrOk});
        Importer1Click();
        EXPECT_EQ(avant, Empreinte(DossierDonnees));
        QFile::remove(archive);
        QFile::remove(dossier + QStringLiteral("/Melvado_01012026.mdk"));
    }
}

// Links: an apiary folder that is one, or the whole "Ruchers", is carried as a folder; a link
// leading nowhere or back to a folder already taken is named, and the box does not say "all".
TEST_F(SauvegardeCommandes, LinkedFoldersAreCarriedAndWhatCannotBeIsNamed)
{
    Reglages.SCount = 1;
    const QString ailleurs = tmp.path() + QStringLiteral("/ailleurs/");
    Ecrit(ailleurs + QStringLiteral("Colline/Actuel"), "colline");
    const QString annee = DossierDonnees + QStringLiteral("Ruchers/2026/");
    ASSERT_TRUE(QFile::link(ailleurs + QStringLiteral("Colline"), annee + QStringLiteral("Colline")));
    ASSERT_TRUE(QFile::link(tmp.path() + QStringLiteral("/nulle-part"), annee + QStringLiteral("Perdu")));
    ASSERT_TRUE(QFile::link(DossierDonnees + QStringLiteral("Ruchers"), annee + QStringLiteral("Boucle")));
    repond({mrOk});
    Exporter2Click(1);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(QStringLiteral("L'archive compressée de niveau 1 : \r\"") + archiveDe(niveau1)
                  + QStringLiteral("\"\rcontient 5 fichiers mais pas ceux-ci, qu'elle ne peut pas emporter :\r")
                  + QStringLiteral("Ruchers/2026/Boucle (lien vers le dossier \"") + DossierDonnees
                  + QStringLiteral("Ruchers\", déjà sauvegardé)\rRuchers/2026/Perdu (lien symbolique vers \"") + tmp.path()
                  + QStringLiteral("/nulle-part\", introuvable)"),
              TestBoxes::Shown()[0].texte);
    const QString copie = tmp.path() + QStringLiteral("/copie/");
    ASSERT_TRUE(ExtraitArchive(archiveDe(niveau1), copie));
    EXPECT_EQ(QByteArray("colline"), TestFichiers::LitTout(copie + QStringLiteral("Ruchers/2026/Colline/Actuel")));
    EXPECT_EQ(5, Empreinte(copie).size());
    QDir(copie).removeRecursively();

    // The whole "Ruchers" a link: all of it is carried, and the box says all.
    QFile::remove(annee + QStringLiteral("Perdu"));
    QFile::remove(annee + QStringLiteral("Boucle"));
    ASSERT_TRUE(QFile::rename(DossierDonnees + QStringLiteral("Ruchers"), ailleurs + QStringLiteral("Ruchers")));
    ASSERT_TRUE(QFile::link(ailleurs + QStringLiteral("Ruchers"), DossierDonnees + QStringLiteral("Ruchers")));
    TestBoxes::Install();
    repond({mrOui, mrOk});
    Exporter2Click(1);
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("L'archive compressée de niveau 1 : \r\"") + archiveDe(niveau1)
                  + QStringLiteral("\"\rcontient toutes les données de Melvado\r(5 fichiers)"),
              TestBoxes::Shown()[1].texte);
    ASSERT_TRUE(ExtraitArchive(archiveDe(niveau1), copie));
    EXPECT_EQ(QByteArray("l'an dernier"), TestFichiers::LitTout(copie + QStringLiteral("Ruchers/2025/Été/Actuel")));
    EXPECT_EQ(5, Empreinte(copie).size());
}

// A data folder without any file still gives an archive, which a restore reads back.
TEST_F(SauvegardeCommandes, AnEmptyDataFolderGivesAnEmptyArchiveThatRestores)
{
    ASSERT_TRUE(QDir(DossierDonnees).removeRecursively());
    QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers"));
    Reglages.SCount = 1;
    repond({mrOk});
    Exporter2Click(1);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("L'archive compressée de niveau 1 : \r\"") + archiveDe(niveau1)
                  + QStringLiteral("\"\rcontient toutes les données de Melvado\r(0 fichier)"),
              TestBoxes::Shown()[0].texte);
    QString refus;
    QStringList ecrits;
    EXPECT_TRUE(ExtraitArchive(archiveDe(niveau1), DossierDonnees, {}, &refus, &ecrits)) << refus.toStdString();
    EXPECT_TRUE(ecrits.isEmpty());
}

TEST_F(SauvegardeCommandes, SweepIsOfferedBeforeTheBackup)
{
    Reglages.SCount = 1;
    Ecrit(DossierDonnees + QStringLiteral("Export.txt"), "x");
    FakeTrash corbeille;
    repond({mrOui, mrOk});
    Exporter2Click(1);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("1 fichiers obsolète trouvé :\rtxt")));
    EXPECT_EQ(QStringList(DossierDonnees + QStringLiteral("Export.txt")), corbeille.trashed);
}

TEST_F(SauvegardeCommandes, ReadOnlyDataRefuseBackupAndRestore)
{
    TpartageForm &p = CreePartageForm();
    p.rOnly = true;
    TestBoxes::Answer(mrOk);
    TestBoxes::Answer(mrOk);
    hote.archive = archiveDe(niveau1);
    Exporter2Click(1);
    Importer1Click();
    EXPECT_TRUE(hote.journal.isEmpty());
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"), TestBoxes::Shown()[1].texte);
    EXPECT_FALSE(QFile::exists(archiveDe(niveau1)));
}

// The restore: an archive of an earlier year over data already changed this year.
class Restauration : public SauvegardeCommandes {
protected:
    void SetUp() override
    {
        SauvegardeCommandes::SetUp();
        Reglages.SCount = 1;
        repond({mrOk});
        Exporter2Click(1);
        TestBoxes::Install();
        hote.journal.clear();
        // Made at the end of June last year.
        hote.archive = niveau1 + QStringLiteral("/Melvado_30062025.mdk");
        ASSERT_TRUE(QFile::rename(archiveDe(niveau1), hote.archive));
        Ecrit(DossierDonnees + QStringLiteral("Ruchers/2026/Été/Actuel"), "changé");
        Ecrit(DossierDonnees + QStringLiteral("Ruchers/2026/Été/Actuel.bak"), "avant");
        Ecrit(DossierDonnees + QStringLiteral("Atelier/Contenu"), "atelier changé");
    }
    FakeTrash corbeille;
};

const QString kCausalite = QStringLiteral(
    "Cette archive ne contient aucune donnée de l'année 2026 mais,\rdans Melvado, 1 rucher a été modifié en 2026.\r\r"
    "Modifier le passé en conservant le présent pose un problème de causalité.\r\r"
    "Si vous n'avez rien modifié du 30/06/2025 au 31/12/2025,\rvous pouvez conserver les données de 2026.\r\r"
    "Effacer les données de 2026 ?");

TEST_F(Restauration, CancelledChoiceOrQuestionLeavesTheDataUntouched)
{
    const QStringList avant = Empreinte(DossierDonnees);
    const QString archive = hote.archive;
    hote.archive.clear();
    Importer1Click();
    EXPECT_EQ(QStringList(QStringLiteral("ouvre ") + niveau1), hote.journal);
    hote.archive = archive;
    repond({mrAnnuler});
    Importer1Click();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(kCausalite, TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibOuiNonAnnuler, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(avant, Empreinte(DossierDonnees));
    EXPECT_TRUE(corbeille.trashed.isEmpty());
}

TEST_F(Restauration, NoKeepsThisYearAndRestoresTheRest)
{
    repond({mrNon, mrOk});
    Importer1Click();
    EXPECT_EQ(QStringLiteral("Données  antérieures à 2026 importées\r\rDonnées  de 2026 conservées.\r\rMelvado va redémarrer."),
              TestBoxes::Shown().back().texte);
    QFile f(DossierDonnees + QStringLiteral("Atelier/Contenu"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("atelier"), f.readAll());
    EXPECT_TRUE(corbeille.trashed.isEmpty());
    // The tabs and settings in memory are older than the restored files: never written again.
    EXPECT_EQ(QStringLiteral("redemarre"), hote.journal.back());
}

TEST_F(Restauration, YesTrashesThisYearRebuildsItAndRestarts)
{
    repond({mrOui, mrOk});
    Importer1Click();
    const QString annee = DossierDonnees + QStringLiteral("Ruchers/2026/");
    // The archive brings this year's "Actuel" back (made in 2026, renamed as of 2025): only the
    // file it did not bring goes to the trash, after the restore.
    EXPECT_EQ(QStringList(QDir::cleanPath(annee + QStringLiteral("Été/Actuel.bak"))), corbeille.trashed);
    EXPECT_EQ(QStringLiteral("Données  antérieures à 2026 importées\r\rDonnées  de 2026 placées dans la corbeille\rDossier \"") + annee
                  + QStringLiteral("\".\r\rMelvado va redémarrer."),
              TestBoxes::Shown().back().texte);
    EXPECT_EQ(QStringLiteral("redemarre"), hote.journal.back());

    // An archive holding nothing of this year: the whole folder goes, once the archive is in.
    corbeille.trashed.clear();
    ArchiveTest::EcritZip(hote.archive, {"Ruchers/2025/Été/Actuel", "Atelier/Contenu"});
    repond({mrOui, mrOk});
    Importer1Click();
    EXPECT_EQ(QStringList(WithoutBackslash(annee)), corbeille.trashed);
    EXPECT_EQ(QByteArray("ok"), TestFichiers::LitTout(DossierDonnees + QStringLiteral("Ruchers/2025/Été/Actuel")));
}

// A trash that refuses leaves this year where it was, and the last message says so.
TEST_F(Restauration, ATrashThatRefusesIsSaidAndThisYearStays)
{
    corbeille.accept = false;
    const QString annee = DossierDonnees + QStringLiteral("Ruchers/2026/");
    // One file the archive does not bring (the ".bak"), then a whole year.
    for (const bool entiere : {false, true}) {
        TestBoxes::Install();
        if (entiere)
            ArchiveTest::EcritZip(hote.archive, {"Ruchers/2025/Été/Actuel", "Atelier/Contenu"});
        repond(entiere ? std::initializer_list<std::uint8_t>{mrOui, mrOk} : std::initializer_list<std::uint8_t>{mrOui, mrOk, mrOk});
        Importer1Click();
        EXPECT_EQ(QStringLiteral("Données  antérieures à 2026 importées\r\rDonnées  de 2026 : la corbeille les a refusées,\r"
                                 "elles restent dans le dossier \"")
                      + annee + QStringLiteral("\".\r\rMelvado va redémarrer."),
                  TestBoxes::Shown().back().texte)
            << entiere;
        EXPECT_TRUE(QFile::exists(annee + QStringLiteral("Été/Actuel.bak"))) << entiere;
        EXPECT_EQ(0, TestBoxes::Pending()) << entiere;
    }
}

TEST_F(Restauration, NoQuestionForThisYearsArchiveOrUnchangedYearOrNewYearsEve)
{
    const QString archive = hote.archive;
    struct Cas {
        const char *nom;
        bool bak;
    };
    for (const Cas c : {Cas{"Melvado_01122026.mdk", true}, Cas{"Melvado_30062025.mdk", false}, Cas{"Melvado_31122025.mdk", true}}) {
        TestBoxes::Install();
        repond({mrOk});
        const QString a = niveau1 + QLatin1Char('/') + QString::fromLatin1(c.nom);
        if (a != archive) {
            ASSERT_TRUE(QFile::copy(archive, a));
        }
        hote.archive = a;
        if (!c.bak)
            QFile::remove(DossierDonnees + QStringLiteral("Ruchers/2026/Été/Actuel.bak"));
        Importer1Click();
        ASSERT_EQ(1u, TestBoxes::Shown().size()) << c.nom;
        EXPECT_EQ(QStringLiteral("Données  importées.\r\rMelvado va redémarrer."), TestBoxes::Shown()[0].texte) << c.nom;
        EXPECT_EQ(QStringLiteral("redemarre"), hote.journal.back()) << c.nom;
    }
}

TEST_F(Restauration, RefusedArchiveSaysSoAndChangesNothing)
{
    ArchiveTest::EcritZip(hote.archive, {"../evade"});
    QFile::remove(DossierDonnees + QStringLiteral("Ruchers/2026/Été/Actuel.bak"));
    const QStringList avant = Empreinte(tmp.path());
    repond({mrOk});
    Importer1Click();
    EXPECT_EQ(QStringLiteral("Cette sauvegarde ne peut pas être chargée :\rl'entrée \"../evade\" est refusée (élément \"..\").\r\r"
                             "Aucune donnée n'a été modifiée."),
              TestBoxes::Shown().back().texte);
    EXPECT_EQ(ibErreur, TestBoxes::Shown().back().genre);
    EXPECT_EQ(avant, Empreinte(tmp.path()));
    EXPECT_FALSE(hote.journal.contains(QStringLiteral("redemarre")));
}

// The data folder's every file with its hash, and its every folder.
QStringList arbre(const QString &dossier)
{
    QStringList r = Empreinte(dossier);
    QDirIterator it(dossier, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next().mid(dossier.size()) + QLatin1Char('/');
    r.sort();
    return r;
}

// Each write-type call of a restore failing in turn (a staged file's writes, data sync, close
// and rename, its staging folder's sync, the moves into the data folder and the sync of their
// folders), on a disk full or failing: the data folder stays byte for byte, the message says
// why with the file, nothing restarts; without the fault the same restore goes through.
TEST_F(Restauration, AFailingWriteLeavesTheDataFolderAsItWasAndSaysWhy)
{
    // This year's archive (no question): it replaces files, brings a folder the data lack now
    // and the workshop back.
    const QString archive = niveau1 + QStringLiteral("/Melvado_01122026.mdk");
    ASSERT_TRUE(QFile::rename(hote.archive, archive));
    hote.archive = archive;
    const auto prepare = [&] {
        Ecrit(DossierDonnees + QStringLiteral("Ruchers/2026/Été/Actuel"), "changé");
        Ecrit(DossierDonnees + QStringLiteral("Atelier/Contenu"), "atelier changé");
        Ecrit(DossierDonnees + QStringLiteral("Partage.ini"), "Mode=0\r\nDossierPartagé=\r\n");
        QDir(DossierDonnees + QStringLiteral("Ruchers/2025")).removeRecursively();
    };
    const QString debut = QStringLiteral("Droits insuffisants pour charger cette sauvegarde.\r\r"
                                         "Essayer de lancer Melvado en tant qu'administrateur.\r\r"
                                         "Impossible d'implanter ces données..\r\rImpossible d'écrire le fichier\r")
                          + QDir::toNativeSeparators(DossierDonnees);
    for (const TPanne &p : kPannes) {
        prepare();
        const QStringList avant = arbre(DossierDonnees);
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "errno " << p.err << (p.courte ? " court" : "") << ", appel " << n);
            TestBoxes::Install();
            hote.journal.clear();
            PanneEcriture panne;
            panne.Arme(n, p.err, p.courte);
            repond({mrOk});
            Importer1Click();
            ASSERT_EQ(1u, TestBoxes::Shown().size());
            const TestBoxes::Box &dit = TestBoxes::Shown()[0];
            if (!panne.Venue()) {
                EXPECT_EQ(QStringLiteral("Données  importées.\r\rMelvado va redémarrer."), dit.texte);
                EXPECT_EQ(QByteArray("l'an dernier"), TestFichiers::LitTout(DossierDonnees + QStringLiteral("Ruchers/2025/Été/Actuel")));
                EXPECT_EQ(QByteArray("atelier"), TestFichiers::LitTout(DossierDonnees + QStringLiteral("Atelier/Contenu")));
                EXPECT_EQ(QStringLiteral("redemarre"), hote.journal.back());
                // Four files staged and moved: more calls than a single file's five.
                EXPECT_GT(n, 20);
                break;
            }
            EXPECT_EQ(ibErreur, dit.genre);
            EXPECT_TRUE(dit.texte.startsWith(debut)) << dit.texte.toStdString();
            EXPECT_TRUE(dit.texte.endsWith(QStringLiteral("\r\rCause : ") + RaisonAttendue(panne.errVenue)
                                           + QStringLiteral("\r\rAucune donnée n'a été modifiée.")))
                << dit.texte.toStdString();
            EXPECT_EQ(avant, arbre(DossierDonnees));
            EXPECT_FALSE(hote.journal.contains(QStringLiteral("redemarre")));
        }
    }
}

// The disk goes at one call and stays gone (every later write, rename and removal fails): a
// restore stopped while it staged says nothing changed, and the folder is as it was; stopped
// while it moved files in, its roll-back cannot put them back, and it says so, file by file,
// instead of claiming nothing changed: every old file is in its place or in the staging
// folder the message names, and the program restarts over what is on disk.
TEST_F(Restauration, ARollBackThatCannotPutBackSaysWhatItLeft)
{
    const QString archive = niveau1 + QStringLiteral("/Melvado_01122026.mdk");
    ASSERT_TRUE(QFile::rename(hote.archive, archive));
    hote.archive = archive;
    const QList<QPair<QString, QByteArray>> anciens = {{QStringLiteral("Ruchers/2026/Été/Actuel"), "changé"},
                                                      {QStringLiteral("Atelier/Contenu"), "atelier changé"},
                                                      {QStringLiteral("Melvado.ini"), "[y]\r\n"}};
    const auto prepare = [&] {
        for (const QDir &d : {QDir(DossierDonnees)})
            for (const QString &e : d.entryList({QStringLiteral(".restauration-*")}, QDir::Dirs | QDir::Hidden))
                QDir(DossierDonnees + e).removeRecursively();
        for (const auto &[rel, octets] : anciens)
            Ecrit(DossierDonnees + rel, octets);
        QDir(DossierDonnees + QStringLiteral("Ruchers/2025")).removeRecursively();
    };
    int partiels = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "appel " << n);
        prepare();
        const QStringList avant = arbre(DossierDonnees);
        TestBoxes::Install();
        hote.journal.clear();
        PanneEcriture panne;
        panne.persiste = true;
        panne.Arme(n, EIO);
        repond({mrOk});
        Importer1Click();
        ASSERT_EQ(1u, TestBoxes::Shown().size());
        const QString dit = TestBoxes::Shown()[0].texte;
        if (!panne.Venue()) {
            EXPECT_EQ(QStringLiteral("Données  importées.\r\rMelvado va redémarrer."), dit);
            break;
        }
        EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
        if (dit.endsWith(QStringLiteral("\r\rAucune donnée n'a été modifiée."))) {
            EXPECT_EQ(avant, arbre(DossierDonnees));
            EXPECT_FALSE(hote.journal.contains(QStringLiteral("redemarre")));
            continue;
        }
        ++partiels;
        EXPECT_TRUE(dit.contains(QStringLiteral("\r\rCe qui n'a pas pu être remis comme avant :\r"))) << dit.toStdString();
        EXPECT_TRUE(dit.endsWith(QStringLiteral("\r\rMelvado va redémarrer."))) << dit.toStdString();
        EXPECT_EQ(QStringLiteral("redemarre"), hote.journal.back());
        for (const auto &[rel, octets] : anciens) {
            if (TestFichiers::LitTout(DossierDonnees + rel) == octets)
                continue;
            const QString marque = rel + QStringLiteral(" : l'ancien fichier est resté dans \"");
            const qsizetype i = dit.indexOf(marque);
            ASSERT_GE(i, 0) << rel.toStdString() << "\n" << dit.toStdString();
            const qsizetype debut = i + marque.size();
            EXPECT_EQ(octets, TestFichiers::LitTout(dit.mid(debut, dit.indexOf(u'"', debut) - debut))) << rel.toStdString();
        }
        // The next start keeps what the roll-back could not put back, and names it.
        EXPECT_EQ(1, RetireEtapesRestauration(DossierDonnees).size());
        DonneesRemplacees = false;
    }
    EXPECT_GT(partiels, 0);
}

// A restore killed while it staged leaves its staging folder: the next start removes it, but
// not one that holds files it had taken away from the data.
TEST(EtapesRestauration, OnlyTheStagingFoldersWithoutKeptFilesGo)
{
    DossierDonneesTemp tmp;
    Ecrit(DossierDonnees + QStringLiteral(".restauration-Ab12Zx/n/Ruchers/2026/Bas/Actuel"), "mis en attente");
    Ecrit(DossierDonnees + QStringLiteral(".restauration-Cd34Ef/n/Atelier/Contenu"), "mis en attente");
    Ecrit(DossierDonnees + QStringLiteral(".restauration-Cd34Ef/a/Atelier/Contenu"), "mis de côté");
    Ecrit(DossierDonnees + QStringLiteral(".restauration/Actuel"), "pas une étape");
    Ecrit(DossierDonnees + QStringLiteral("Ruchers/2026/Bas/Actuel"), "donnée");
    EXPECT_EQ(QStringList(DossierDonnees + QStringLiteral(".restauration-Cd34Ef")), RetireEtapesRestauration(DossierDonnees));
    EXPECT_EQ((QStringList{QStringLiteral(".restauration-Cd34Ef/a/Atelier/Contenu ") + ArchiveTest::Hash("mis de côté"),
                           QStringLiteral(".restauration-Cd34Ef/n/Atelier/Contenu ") + ArchiveTest::Hash("mis en attente"),
                           QStringLiteral(".restauration/Actuel ") + ArchiveTest::Hash("pas une étape"),
                           QStringLiteral("Ruchers/2026/Bas/Actuel ") + ArchiveTest::Hash("donnée")}),
              Empreinte(DossierDonnees));
}

// "Yes" to the question, then an archive that cannot be taken: this year stays where it was.
TEST_F(Restauration, YesThenARefusedArchiveKeepsThisYear)
{
    ArchiveTest::EcritZip(hote.archive, {"Ruchers/2025/Été/Actuel", "../evade"});
    const QStringList avant = Empreinte(DossierDonnees);
    repond({mrOui, mrOk});
    Importer1Click();
    EXPECT_EQ(kCausalite, TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(corbeille.trashed.isEmpty());
    EXPECT_EQ(avant, Empreinte(DossierDonnees));
    EXPECT_FALSE(hote.journal.contains(QStringLiteral("redemarre")));
}

} // namespace
