// Opening and saving apiary files in a temporary data folder: the name correction, the
// ".bak" step, read-only data, write failures, the workshop and archived compositions.
#include "ApiTestOutils.h"
#include "TestEdition.h"
#include "ApiaryFileBuilder.h"
#include "FakeHoteRucher.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>

using namespace ApiTest;
namespace AF = ApiaryFile;

namespace {

// A new data folder and a new host for each test, with today's date fixed. The archive names
// expected below show that day to be 15 June 2025.
struct Disque : testing::Test {
    DossierDonneesTemp donnees;
    // Stands in for the program around an apiary: it records the status lines, the openings and
    // the refused writes, and lectureSeule makes the data read-only.
    FakeHoteRucher hote;

    void SetUp() override { FixeAujourdhui(); }

    // An apiary file named nom with the given hives, in version v, at rel.
    QString Pose(const QString &rel, const QString &nom, const QStringList &ruches, int v = 17)
    {
        AF::Rucher a;
        a.nom = nom;
        for (const QString &n : ruches) {
            AF::Ruche r;
            r.nom = n;
            // The empty visits are built for the same version as the record that will hold them.
            r.visites = AF::VisitesVides(v);
            a.ruches.push_back(AF::Record(r, v));
        }
        return PoseOctets(rel, AF::Fichier(a, v));
    }
    // The apiary "Bas" of four hives R10..R13 (over 400 bytes: an old composition to archive).
    QString PoseQuatre()
    {
        QStringList ruches;
        for (int i = 10; i < 14; ++i)
            ruches << QStringLiteral("R%1").arg(i);
        return Pose(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Bas"), ruches);
    }
    // Writes the bytes at rel in the data folder, making the folders on the way and replacing a
    // file already there. The file closes on return, so the caller can read it at once by the path
    // given back.
    QString PoseOctets(const QString &rel, const QByteArray &octets)
    {
        const QString chemin = donnees.chemin(rel);
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return chemin;
    }
};

// The folder says "Bas" and the file "Haut": the folder wins. Opening saves the correction by
// itself, which is why a \".bak\" with the first bytes exists without any call to SaveToFile.
TEST_F(Disque, OpeningCorrectsTheNameFromTheFolderAndSaves)
{
    const QString chemin = Pose(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Haut"), {QStringLiteral("R1")});
    const QByteArray original = LitTout(chemin);
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.LoadFromFile(chemin, 0, 0));
    EXPECT_EQ(QStringLiteral("Bas"), box.Nom);
    EXPECT_EQ(QStringList{QStringLiteral("Non concordance du Dossier (Bas) et du nom du rucher (Haut) corrigée")}, hote.statuts);
    EXPECT_EQ(original, LitTout(chemin + QStringLiteral(".bak")));
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(chemin));
    EXPECT_EQ(QStringLiteral("Bas"), relu.Nom);
    // Year and folder name both come from the path, Ruchers/2025/Bas/Actuel; the colour takes the
    // year's last two digits, 25.
    EXPECT_EQ(QStringLiteral("2025"), box.Annee);
    EXPECT_EQ(QStringLiteral("Bas"), box.DirNam);
    EXPECT_EQ(CouleurAnnee(25), box.ColYear);
    EXPECT_EQ(1, hote.ouverts);
    // The correction is already in the file, so nothing is left to save.
    EXPECT_FALSE(box.Modified());
}

// The same mismatch read with ChargeDiscret: the name is corrected in the box, but there is no
// status line, no opening told to the host, no write and no backup.
TEST_F(Disque, AQuietReadChangesNothingOutsideTheBox)
{
    const QString chemin = Pose(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Haut"), {QStringLiteral("R1")});
    const QByteArray original = LitTout(chemin);
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.ChargeDiscret(chemin));
    EXPECT_EQ(QStringLiteral("Bas"), box.Nom);
    EXPECT_TRUE(hote.statuts.isEmpty());
    EXPECT_EQ(0, hote.ouverts);
    EXPECT_EQ(original, LitTout(chemin));
    EXPECT_FALSE(QFileInfo::exists(chemin + QStringLiteral(".bak")));
}

// A file of version 12 loads, and counts as modified without any edit so that it gets written in
// the current version.
TEST_F(Disque, AnOlderFileIsMarkedToBeSavedAgain)
{
    const QString chemin = Pose(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Bas"), {QStringLiteral("R1")}, 12);
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.LoadFromFile(chemin, 0, 0));
    EXPECT_TRUE(box.Modified());
    ASSERT_TRUE(box.SaveToFile(chemin));
    // The first byte of an apiary file is its version: 17 after the save, still 12 in the backup.
    EXPECT_EQ(17, LitTout(chemin)[0]);
    EXPECT_EQ(12, LitTout(chemin + QStringLiteral(".bak"))[0]);
}

// The backup must hold the file as it was when opened. A second save that renewed it would put the
// state with R2 there and lose the original.
TEST_F(Disque, SavingTwiceKeepsTheFirstOriginalAndMortesHasNoBackup)
{
    const QString chemin = Pose(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Bas"), {QStringLiteral("R1")});
    const QByteArray original = LitTout(chemin);
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.LoadFromFile(chemin, 0, 0));
    Ruche(box, QStringLiteral("R2"));
    ASSERT_TRUE(box.SaveToFile(chemin));
    Ruche(box, QStringLiteral("R3"));
    ASSERT_TRUE(box.SaveToFile(chemin));
    EXPECT_EQ(original, LitTout(chemin + QStringLiteral(".bak")));
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(chemin));
    EXPECT_EQ(3, relu.Ruches.Count());

    // Saved twice because the first save finds no file to back up; the second one does, and still
    // must make no backup.
    const QString mortes = donnees.chemin(QStringLiteral("Ruchers/2025/Bas/Mortes"));
    ASSERT_TRUE(box.SaveToFile(mortes));
    ASSERT_TRUE(box.SaveToFile(mortes));
    EXPECT_FALSE(QFileInfo::exists(donnees.chemin(QStringLiteral("Ruchers/2025/Bas/Mortes.bak"))));
}

TEST_F(Disque, ReadOnlyDataAndWriteFailuresWriteNothing)
{
    const QString chemin = Pose(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Haut"), {QStringLiteral("R1")});
    const QByteArray original = LitTout(chemin);
    // The name mismatch would normally make the opening write the file, so the load is tested
    // against read-only data as well as the save.
    hote.lectureSeule = true;
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.LoadFromFile(chemin, 0, 0));
    EXPECT_EQ(QStringLiteral("Bas"), box.Nom); // corrected in memory only
    EXPECT_FALSE(box.SaveToFile(chemin));
    // One refusal for the load and the save together: the correction given up during the load is
    // not reported as one.
    EXPECT_EQ(1, hote.refusEcriture);
    EXPECT_EQ(original, LitTout(chemin));
    EXPECT_FALSE(QFileInfo::exists(chemin + QStringLiteral(".bak")));

    // From here the data can be written again, and the failure comes from the path, whose folders
    // do not exist.
    hote.lectureSeule = false;
    MarqueModifiee(box);
    const QString impossible = donnees.chemin(QStringLiteral("absent/dossier/Actuel"));
    // The answer must be queued before the save, which asks its question while it runs.
    TestBoxes::Answer(mrNon);
    EXPECT_FALSE(box.SaveToFile(impossible));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Quelques difficultés pour écrire le fichier :\r") + impossible));
    EXPECT_TRUE(box.Modified()); // the edits are not in any file yet
}

// A save whose ".bak" cannot be made stops before the file is touched, with its message.
TEST_F(Disque, AFailedBakStepStopsTheSave)
{
    // The longest name a file may have: its ".bak" name is too long to exist.
    const QString chemin = Pose(QStringLiteral("Ruchers/2025/Bas/") + QString(253, u'x'), QStringLiteral("Bas"), {QStringLiteral("R1")});
    // A name of 253 characters fits the usual limit of 255; with \".bak\" it has 257 and does not.
    const QByteArray original = LitTout(chemin);
    // Makes sure the long name could be created at all; otherwise the comparison below would hold
    // between two empty reads.
    ASSERT_FALSE(original.isEmpty());
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.ChargeDiscret(chemin));
    Ruche(box, QStringLiteral("R2"));
    MarqueModifiee(box);
    Attend();
    EXPECT_FALSE(box.SaveToFile(chemin));
    EXPECT_EQ(original, LitTout(chemin));
    // The new hive exists only in memory, so the box must still ask to be saved.
    EXPECT_TRUE(box.Modified());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La copie de sécurité\r") + CheminBak(chemin) + QStringLiteral("\rn'a pas pu être faite (nom trop long).\r\rLe fichier\r")
                  + chemin + QStringLiteral("\rn'a pas été enregistré."),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
}

// The stored name differs from the folder here too, so a load that went on to correct it would
// write over the file. After a failed read the box must be empty and the file unchanged, without a
// backup.
TEST_F(Disque, AFailedReadIsNeverSavedOverTheFile)
{
    const QString bon = Pose(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Haut"), {QStringLiteral("R1")});
    const QByteArray tronque = LitTout(bon).left(300);
    PoseOctets(QStringLiteral("Ruchers/2025/Bas/Actuel"), tronque);
    TOBox box;
    EXPECT_EQ(TLecture::Illisible, box.LoadFromFile(bon, 0, 0));
    EXPECT_EQ(0, box.Ruches.Count());
    EXPECT_TRUE(hote.statuts.isEmpty());
    EXPECT_EQ(tronque, LitTout(bon));
    EXPECT_FALSE(QFileInfo::exists(bon + QStringLiteral(".bak")));

    QByteArray v18 = LitTout(Pose(QStringLiteral("Ruchers/2025/Neuf/Actuel"), QStringLiteral("Neuf"), {QStringLiteral("R1")}));
    // Only the version byte changes, to one above the current 17, so the refusal comes from the
    // version and not from damaged contents.
    v18[0] = 18;
    const QString neuf = PoseOctets(QStringLiteral("Ruchers/2025/Neuf/Actuel"), v18);
    EXPECT_EQ(TLecture::VersionPosterieure, box.LoadFromFile(neuf, 0, 0));
    EXPECT_EQ(0, box.Ruches.Count());
    EXPECT_EQ(v18, LitTout(neuf));
    // A file that does not exist has its own result, apart from one that cannot be read.
    EXPECT_EQ(TLecture::Manquant, box.LoadFromFile(donnees.chemin(QStringLiteral("Ruchers/2025/Rien/Actuel")), 0, 0));
    EXPECT_TRUE(TexteVersionPosterieure(neuf).startsWith(QStringLiteral("Vous tentez de charger le rucher\r\r\"") + neuf));
}

TEST_F(Disque, TheWorkshopCountsItsStoredSupers)
{
    // The stored name \"x\" gives way to \"-Atelier-\" without the status line or the backup that
    // a corrected apiary name brings.
    const QString contenu = Pose(QStringLiteral("Atelier/Contenu"), QStringLiteral("x"), {QStringLiteral("C1")});
    QFile m(donnees.chemin(QStringLiteral("Atelier/Materiel.txt")));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    // Only the lines under the heading Hausses count, and its spaces do not matter. H901 gives 5
    // and H902 gives 3, its number set off by a space and followed by a word: 8 in all. The
    // heading Toits ends the section, so the 9 of H903 is left out, as are the 40 frames before
    // it.
    m.write("Materiel\r\nArticle\tNombre\r\nCadres\t40\r\n  Hausses  \r\n H901\t5\r\n\tH902 3 Dadant\r\nToits\t7\r\n H903\t9\r\n");
    m.close();
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.LoadFromFile(contenu, 0, 0));
    EXPECT_EQ(QStringLiteral("-Atelier-"), box.Nom);
    EXPECT_EQ(8, box.nbHausses);
    EXPECT_TRUE(hote.statuts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(contenu + QStringLiteral(".bak")));
}

TEST_F(Disque, SingleHiveFilesOfTheCellar)
{
    TOBox courant;
    courant.LargeurVue = 600;
    TFigure *f = Ruche(courant, QStringLiteral("N4"), 'N');
    Visite(*f, J(2025, 6, 1), QStringLiteral("~en cave"));
    const QString rue = donnees.chemin(QStringLiteral("Cave/N4.Rue"));
    QDir().mkpath(QFileInfo(rue).path());
    // Given a hive, SaveToFile writes that hive alone instead of the whole apiary.
    ASSERT_TRUE(courant.SaveToFile(rue, f));
    // One hive record, no header.
    EXPECT_EQ(154 + 57 + 8, LitTout(rue).size());
    // The file does not state its version, so the reader has to be told it: 17 here and in the
    // load below.
    const std::unique_ptr<TFigure> record = LitRucheSeule(LitTout(rue), 17);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(QStringLiteral("N4"), record->NomR);

    TOBox box;
    box.LargeurVue = 600;
    ASSERT_EQ(TLecture::Reussie, box.LoadFromFile(rue, 2, 17));
    ASSERT_EQ(1, box.Ruches.Count());
    // The hive read from the file also becomes the current one.
    EXPECT_EQ(QStringLiteral("N4"), box.Courante()->NomR);
    EXPECT_EQ(500, box.Courante()->Left);
    EXPECT_EQ(QStringLiteral("~en cave"), box.Courante()->Visits.Items[0].Texte());
    // The first save found no file; this one does, and so makes the backup. Its name replaces the
    // extension: N4.Rue gives N4.bak, not N4.Rue.bak.
    ASSERT_TRUE(courant.SaveToFile(rue, f));
    EXPECT_TRUE(QFileInfo::exists(donnees.chemin(QStringLiteral("Cave/N4.bak"))));
}

TEST_F(Disque, TheOldCompositionIsArchivedUnderItsDates)
{
    // 0 archives without a question; 1, set further down, asks first.
    Reglages.archivOldCompos = 0;
    const QString actuel = PoseQuatre();
    // Checks that the fixture's file is large enough for its composition to be archived.
    ASSERT_GE(QFileInfo(actuel).size(), 400);
    const QByteArray original = LitTout(actuel);
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.LoadFromFile(actuel, 0, 0));
    // The archive's name runs from this date to today: 1 March and 15 June give \"du 1-3 au
    // 15-6\".
    box.DepuisLe = J(2025, 3, 1);
    EXPECT_FALSE(box.SaveOldConfig()); // the composition did not change
    MarqueComposition(box);
    ASSERT_TRUE(box.SaveOldConfig());
    const QString archive = donnees.chemin(QStringLiteral("Ruchers/2025/Bas/du 1-3 au 15-6"));
    EXPECT_EQ(original, LitTout(archive));
    EXPECT_EQ(original, LitTout(actuel)); // until the new composition is written over it
    EXPECT_FALSE(box.NewStruct());
    // The new composition starts on the day the old one was archived.
    EXPECT_EQ(DateCourante, box.DepuisLe);
    EXPECT_TRUE(MobilAInformer);
    EXPECT_EQ(QStringLiteral("Ancien rucher archivé sous \"") + archive + u'"', hote.statuts.last());

    // Asked and declined: nothing archived, the phone must still hear of it.
    ASSERT_TRUE(box.SaveToFile(actuel));
    // Cleared so that the check below shows the declined call setting it again.
    MobilAInformer = false;
    MarqueComposition(box);
    Reglages.archivOldCompos = 1;
    TestBoxes::Answer(mrNon);
    EXPECT_FALSE(box.SaveOldConfig());
    EXPECT_TRUE(QFileInfo::exists(actuel));
    EXPECT_TRUE(MobilAInformer);
    EXPECT_EQ(QStringLiteral("La composition du rucher \"Bas\" a changé.\r\rArchiver l'ancienne composition est\r"
                             "nécessaire pour le bilan des récoltes.\r\rArchiver ?"),
              TestBoxes::Shown().back().texte);

    // Closed without an answer: archived, a copy that loses nothing.
    MarqueComposition(box);
    // Closing the box counts as a yes, unlike mrNon above.
    TestBoxes::Answer(mrFerme);
    EXPECT_TRUE(box.SaveOldConfig());
    EXPECT_FALSE(box.NewStruct());
    // Both queued answers were used, so each of the two calls did ask.
    EXPECT_EQ(0, TestBoxes::Pending());
}

// A composition changed again the same day: the day's archive "-le" made by the first change
// is kept, the save goes on without a box, and the next change of that day does the same.
TEST_F(Disque, OneArchiveADayIsKeptWhenTheCompositionChangesAgain)
{
    Reglages.archivOldCompos = 0;
    const QString actuel = PoseQuatre();
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.LoadFromFile(actuel, 0, 0));
    // The composition began today, so the name has one day with its year, \"-le 15-6-2025\",
    // instead of a span.
    box.DepuisLe = DateCourante;
    const QString archive = donnees.chemin(QStringLiteral("Ruchers/2025/Bas/-le 15-6-2025"));
    // Contents no real archive would have: if the code wrote over the file, the comparison with
    // \"x\" would fail.
    PoseOctets(QStringLiteral("Ruchers/2025/Bas/-le 15-6-2025"), "x");
    for (int fois = 0; fois < 2; ++fois) {
        MarqueComposition(box);
        MobilAInformer = false;
        EXPECT_TRUE(box.SaveOldConfig()) << fois;
        EXPECT_EQ(QByteArray("x"), LitTout(archive));
        EXPECT_FALSE(box.NewStruct());
        EXPECT_EQ(DateCourante, box.DepuisLe);
        EXPECT_TRUE(MobilAInformer);
        ASSERT_FALSE(hote.statuts.isEmpty()) << fois;
        // The status line is the same as for a new archive, although the existing file was kept.
        EXPECT_EQ(QStringLiteral("Ancien rucher archivé sous \"") + archive + u'"', hote.statuts.last());
        // Writes the changed composition, so that the second round starts from a saved apiary as a
        // later change that day would.
        ASSERT_TRUE(box.SaveToFile(actuel));
    }
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

// Texts of the plan beyond what the record holds: saved without them, with a warning naming them.
TEST_F(Disque, TextsLeftOutOfTheFileAreNamed)
{
    TOBox box;
    box.Nom = QStringLiteral("Bas");
    // Each text is 250 characters long: three digits, a space and 246 \"x\". The number in front
    // shows which ones were left out.
    for (int i = 0; i < 300; ++i)
        box.Pbx.Txt._add(std::uint32_t(i), QStringLiteral("%1 ").arg(i, 3, 10, QLatin1Char('0')) + QString(246, u'x'));
    MarqueModifiee(box);
    const QString chemin = donnees.chemin(QStringLiteral("Actuel"));
    Attend();
    ASSERT_TRUE(box.SaveToFile(chemin));
    // The save counts as done in spite of the texts left out; the user hears of them through the
    // warning alone.
    EXPECT_FALSE(box.Modified());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    const QString texte = TestBoxes::Shown()[0].texte;
    EXPECT_TRUE(texte.startsWith(QStringLiteral("Les textes du plan de \"Bas\" dépassent la place d'un fichier de rucher.\r\r"
                                                "40 textes non enregistrés :\r260 x")))
        << texte.toStdString();
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(chemin));
    // Texts 0 to 259 are kept, which makes 260. The other 40 begin with number 260, the first one
    // the message names.
    EXPECT_EQ(260, relu.Pbx.Txt.Count());
}

// Archiving the old composition, then a refused save: the apiary stays in its season.
TEST_F(Disque, ARefusedSaveAfterTheArchiveKeepsTheApiaryInItsSeason)
{
    Reglages.archivOldCompos = 0;
    const QString actuel = PoseQuatre();
    const QByteArray original = LitTout(actuel);
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.LoadFromFile(actuel, 0, 0));
    box.DepuisLe = J(2025, 3, 1);
    MarqueComposition(box);
    // A fifth hive, in memory only; the refused save must not let it reach the file.
    Ruche(box, QStringLiteral("R20"));
    ASSERT_TRUE(box.SaveOldConfig());
    // Turned on between the two steps, so the archive succeeds and the save that should follow it
    // fails.
    hote.lectureSeule = true;
    EXPECT_FALSE(box.SaveToFile(actuel));
    EXPECT_EQ(original, LitTout(actuel));
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(actuel));
    // The four hives of the old composition: archiving copied Actuel and did not move it, so the
    // apiary still has its file.
    EXPECT_EQ(4, relu.Ruches.Count());
}

// Truck and cellar files of an older program are read in the version the settings name. The
// first write of one (the cellar check's) writes every unmarked truck and cellar file again in
// the current version and the setting with them; a marked file keeps its mark. While the
// settings cannot be written, nothing is written headerless and every file still reads whole.
TEST_F(Disque, ACellarFileRewrittenByTheCheckTakesTheTruckAndCellarToTheCurrentVersion)
{
    AF::Ruche n3;
    n3.nom = QStringLiteral("N3");
    n3.typ = 'N';
    // One day before the fixed date, with the state of a royal cell: the check reports one day and
    // the queen as born.
    n3.reine[0] = J(2025, 6, 14);
    n3.reine[3] = etCellule;
    n3.visites = AF::VisitesVides(12);
    AF::Ruche r7;
    r7.nom = QStringLiteral("R7");
    r7.visites = AF::VisitesVides(12);
    AF::Ruche r8;
    r8.nom = QStringLiteral("R8");
    r8.visites = AF::VisitesVides(16);
    // A marked file carries its own version: seven bytes of mark, one byte for the version, here
    // 16, then the record.
    const QByteArray marque16 = QByteArray(MarqueFichierRuche, 7) + char(16) + AF::Record(r8, 16);
    const struct {
        const char *quoi;
        bool reglagesEcrits;
    } cas[] = {{"settings written", true}, {"settings not written", false}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        // Set again for each case, because the first one raises it to 17. The files below are
        // written again for the same reason.
        Reglages.VersCamCav = 12;
        // A folder where the settings file goes: it cannot be written.
        FichierConfig = donnees.chemin(c.reglagesEcrits ? QStringLiteral("Melvado.ini") : QStringLiteral("Bloque"));
        QDir().mkpath(donnees.chemin(QStringLiteral("Bloque")));
        const QString rue = PoseOctets(QStringLiteral("Cave/N3.Rue"), AF::Record(n3, 12));
        const QString camion = PoseOctets(QStringLiteral("Camion/R7.Rue"), AF::Record(r7, 12));
        const QString marque = PoseOctets(QStringLiteral("Camion/R8.Rue"), marque16);
        if (!c.reglagesEcrits)
            TestBoxes::Answer(mrNon); // the write-failure question
        TOBox cave;
        EXPECT_TRUE(cave.InfoCave(0).contains(QStringLiteral("N3 : Eclosion cellule royale depuis 1 jour  : Reine née.")));
        EXPECT_EQ(0, TestBoxes::Pending());
        // The setting must name the version the unmarked files are really in: 17 once they and the
        // settings are written, 12 when neither could be.
        EXPECT_EQ(c.reglagesEcrits ? 17 : 12, Reglages.VersCamCav);
        EXPECT_EQ(marque16, LitTout(marque));
        if (c.reglagesEcrits) {
            EXPECT_TRUE(LitTout(FichierConfig).contains("VersionCamionCave=17"));
            // The rewritten files stay without a mark, so the setting is what tells their version.
            for (const QString &f : {rue, camion})
                EXPECT_FALSE(LitTout(f).startsWith(QByteArray(MarqueFichierRuche, 4))) << f.toStdString();
            // Written again in the current version: the queen born in the cellar.
            const std::unique_ptr<TFigure> lue = LitRucheSeule(LitTout(rue), 17);
            ASSERT_NE(nullptr, lue);
            EXPECT_EQ(0u, lue->Reine[3]); // 2025 mod 5
        } else {
            // The queen's birth is not written.
            const std::unique_ptr<TFigure> lue = LireFichierRuche(rue, Reglages.VersCamCav);
            ASSERT_NE(nullptr, lue);
            EXPECT_EQ(etCellule, lue->Reine[3]);
        }
        // Read back as the program reads them, each whole.
        for (const auto &[f, nom] : {std::pair{rue, "N3"}, std::pair{camion, "R7"}, std::pair{marque, "R8"}}) {
            // R8 reads whole although the setting says 17 or 12, because its mark gives 16.
            const std::unique_ptr<TFigure> lu = LireFichierRuche(f, Reglages.VersCamCav);
            ASSERT_NE(nullptr, lu) << nom;
            EXPECT_EQ(QLatin1String(nom), lu->NomR);
        }
        if (!c.reglagesEcrits)
            TestBoxes::Answer(mrNon); // asked again by the second check
        EXPECT_TRUE(cave.InfoCave(0).contains(QStringLiteral("N3 : ")));
    }
}

} // namespace
