// The data upkeep without a window: dates without visits removed and undoable, the apiary
// information, and the copy of the apiaries to the installed program's folder in each of its
// sharing modes; a tab that stays open stops what would remove its files.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "FakeFenetreRuchers.h"
#include "FakeTrash.h"
#include "TestBoxes.h"
#include "TestFichiers.h"
#include "uApiBox.h"
#include "uClock.h"
#include "uDatesOutils.h"
#include "uEntretien.h"
#include "uEspaceTravail.h"
#include "uOuverture.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

namespace {

struct Entretien : testing::Test {
    DossierDonneesTemp dir;
    // The process's one workspace, emptied before each test.
    TEspaceTravail &espace = Espace();
    FakeFenetreRuchers fenetre{espace};

    static PackedDate J(int y, int m, int d) { return DateToPacked(QDate(y, m, d)); }

    void SetUp() override
    {
        QDir().mkpath(CheminRucher(QString(), QStringLiteral("2026")));
        Clock::SetNowProvider([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
    }
    static TFigure *ruche(TOBox &box, const QString &nom)
    {
        TFigure *f = box.NouvelleFigure();
        f->NomR = nom;
        f->cTyp = 'R';
        box.Ruches.PlaceEnOrdre(f);
        return f;
    }
    static void Ecrit(const QString &chemin, const QByteArray &octets)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // The file of box written to this season's folder dossier.
    static void Ecrit(const TOBox &box, const QString &dossier)
    {
        QByteArray ms;
        box.Pack(ms);
        Ecrit(CheminRucher(dossier) + QStringLiteral("Actuel"), ms);
    }
    static void EcritVide(const QString &nom)
    {
        TOBox box;
        box.Nom = nom;
        Ecrit(box, nom);
    }
    // Apiary nom (written with hives noms) opened.
    void ouvre(const QString &nom, const QStringList &noms = {})
    {
        TOBox box;
        box.Nom = nom;
        for (const QString &n : noms)
            ruche(box, n);
        Ecrit(box, nom);
        EXPECT_TRUE(Charge(espace, fenetre, nom, QString(), 0, true));
    }
};

TEST_F(Entretien, RemovingDatesWithoutVisitsTellsEachAndCanBeUndone)
{
    TOBox box;
    box.Nom = QStringLiteral("Le Bois");
    TFigure *a1 = ruche(box, QStringLiteral("A1"));
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = J(2026, 6, 3);
    a1->Visits.PlaceEnOrdre(v);
    box.DatesVisit.Items = {J(2026, 5, 1), J(2026, 6, 3), J(2026, 6, 9)};
    Ecrit(box, QStringLiteral("Le Bois"));
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Le Bois"), QString(), 0, true));
    TestBoxes::Answer(mrOk);
    TestBoxes::Answer(mrOk);
    RetireDatesInvalides(*RucherCourant);
    const std::vector<QString> attendus = {QStringLiteral("Aucun évênement le 1er Mai 2026.\r\rDate supprimée."),
                                           QStringLiteral("Aucun évênement le 9 Juin 2026.\r\rDate supprimée.")};
    ASSERT_EQ(attendus.size(), TestBoxes::Shown().size());
    for (std::size_t i = 0; i < attendus.size(); ++i)
        EXPECT_EQ(attendus[i], TestBoxes::Shown()[i].texte);
    EXPECT_EQ(std::vector<std::uint16_t>{J(2026, 6, 3)}, RucherCourant->DatesVisit.Items);
    EXPECT_TRUE(RucherCourant->Modified());
    RucherCourant->Undo();
    EXPECT_EQ(3, RucherCourant->DatesVisit.Count());
}

// The cleaning over other date lists: dates outside the valid years go with their own message,
// an empty date without any, a list whose every date has a visit stays as it is.
TEST_F(Entretien, InvalidDatesAreCleanedEachAsItsKindSays)
{
    const PackedDate visite = J(2026, 6, 3);
    const struct {
        const char *quoi;
        std::vector<std::uint16_t> dates;
        QStringList messages;
    } cas[] = {
        {"every date has a visit", {visite}, {}},
        {"a date of 2019, out of the valid years", {J(2019, 6, 1), visite}, {QStringLiteral("1/6/2019 n'est pas une date correcte")}},
        {"an empty date", {0, visite}, {}},
        {"an empty date and a day without a visit", {0, visite, J(2026, 6, 20)},
         {QStringLiteral("Aucun évênement le 20 Juin 2026.\r\rDate supprimée.")}},
    };
    int i = 0;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        const QString nom = QStringLiteral("Cas%1").arg(i++);
        TOBox box;
        box.Nom = nom;
        TFigure *a1 = ruche(box, QStringLiteral("A1"));
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = visite;
        a1->Visits.PlaceEnOrdre(v);
        box.DatesVisit.Items = c.dates;
        Ecrit(box, nom);
        ASSERT_TRUE(Charge(espace, fenetre, nom, QString(), 0, true));
        ASSERT_EQ(c.dates, RucherCourant->DatesVisit.Items);
        const std::size_t avant = TestBoxes::Shown().size();
        for (int k = 0; k < c.messages.size(); ++k)
            TestBoxes::Answer(mrOk);
        RetireDatesInvalides(*RucherCourant);
        QStringList vus;
        for (std::size_t k = avant; k < TestBoxes::Shown().size(); ++k)
            vus << TestBoxes::Shown()[k].texte;
        EXPECT_EQ(c.messages, vus);
        EXPECT_EQ(std::vector<std::uint16_t>{visite}, RucherCourant->DatesVisit.Items);
        EXPECT_EQ(c.dates.size() > 1, RucherCourant->Modified());
    }
}

TEST_F(Entretien, ThePortableCopysApiariesGoToTheInstalledProgramsFolder)
{
    QTemporaryDir maison;
    qputenv("XDG_DATA_HOME", maison.path().toUtf8());
    EcritVide(QStringLiteral("Le Bois"));
    const QString cible = DossierDonneesInstalle();
    EXPECT_EQ(maison.path() + QStringLiteral("/Melvado/"), cible);
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    CopieRuchersVersPC(espace);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Recopier le dossier:\r") + DossierDonnees));
    EXPECT_EQ(QStringLiteral("Ruchers recopiés vers le PC"), TestBoxes::Shown().back().texte);
    EXPECT_TRUE(QFileInfo::exists(cible + QStringLiteral("Ruchers/2026/Le Bois/Actuel")));
    qunsetenv("XDG_DATA_HOME");
}

// The installed program's folder in each sharing mode its settings name; the apiaries go to the
// shared folder when that is the mode.
TEST_F(Entretien, TheInstalledProgramsFolderFollowsItsSharingMode)
{
    QTemporaryDir maison, partage;
    qputenv("XDG_DATA_HOME", maison.path().toUtf8());
    const QString ini = maison.path() + QStringLiteral("/Melvado/Partage.ini");
    const QString p = partage.path();
    const struct {
        const char *quoi;
        QString contenu; // empty: no settings file
        QString dossier;
    } cas[] = {
        {"no sharing settings: this user", QString(), maison.path() + QStringLiteral("/Melvado/")},
        {"this user", QStringLiteral("Mode=0\r\nDossierPartagé="), maison.path() + QStringLiteral("/Melvado/")},
        {"every user of the computer", QStringLiteral("Mode=1\r\nDossierPartagé="), QStringLiteral("/var/lib/Melvado/")},
        {"a shared folder", QStringLiteral("Mode=2\r\nDossierPartagé=") + p, p + QStringLiteral("/Melvado/")},
        {"a shared folder named with the program", QStringLiteral("Mode=2\r\nDossierPartagé=") + p + QStringLiteral("/Melvado/"),
         p + QStringLiteral("/Melvado/")},
        {"a shared mode without its folder: this user", QStringLiteral("Mode=2\r\nDossierPartagé="),
         maison.path() + QStringLiteral("/Melvado/")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        QFile::remove(ini);
        if (!c.contenu.isEmpty())
            Ecrit(ini, c.contenu.toUtf8());
        EXPECT_EQ(c.dossier, DossierDonneesInstalle());
    }
    Ecrit(ini, (QStringLiteral("Mode=2\r\nDossierPartagé=") + p).toUtf8());
    EcritVide(QStringLiteral("Le Bois"));
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    CopieRuchersVersPC(espace);
    EXPECT_EQ(QStringLiteral("Ruchers recopiés vers le PC"), TestBoxes::Shown().back().texte);
    EXPECT_TRUE(QFileInfo::exists(p + QStringLiteral("/Melvado/Ruchers/2026/Le Bois/Actuel")));
    EXPECT_FALSE(QFileInfo::exists(maison.path() + QStringLiteral("/Melvado/Ruchers")));
    // The lock taken for the copy is given back.
    EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("/user.txt")));

    // Another computer holds the shared folder: nothing is written there.
    QDir(p + QStringLiteral("/Melvado")).removeRecursively();
    Ecrit(p + QStringLiteral("/user.txt"), "50433275736572\r\n");
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    CopieRuchersVersPC(espace);
    EXPECT_EQ(QStringLiteral("Les données du PC sont actuellement modifiables\rpar un autre utilisateur..\r\rCopie refusée.."),
              TestBoxes::Shown().back().texte);
    EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("/Melvado/Ruchers")));
    EXPECT_EQ(QByteArray("50433275736572\r\n"), TestFichiers::LitTout(p + QStringLiteral("/user.txt")));
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(Entretien, TheApiaryInformationBoxIsTitled)
{
    ouvre(QStringLiteral("Le Bois"), {QStringLiteral("A1")});
    TestBoxes::Answer(mrOk);
    MontreInfoRucher(*RucherCourant);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("sur le rucher"), TestBoxes::Shown()[0].titre);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Rucher \"Le Bois\"\r")));
}

TEST_F(Entretien, TheRecycleBinMovesAreRefusedWhileReadOnly)
{
    ouvre(QStringLiteral("Le Bois"));
    Ecrit(CheminAtelier() + QStringLiteral("Contenu"), QByteArray());
    FakeTrash corbeille;
    DonneesEnLectureSeule = true;
    TestBoxes::Answer(mrOk);
    TestBoxes::Answer(mrOk);
    SupprimeRucher(espace, fenetre, QStringLiteral("Le Bois"));
    VideAtelier(espace, fenetre);
    EXPECT_TRUE(corbeille.trashed.isEmpty());
    EXPECT_EQ(1, espace.Nombre());
    EXPECT_EQ(2u, TestBoxes::Shown().size());
    DonneesEnLectureSeule = false;
}

TEST_F(Entretien, ATabThatStaysOpenStopsWhatWouldRemoveItsFiles)
{
    ouvre(QStringLiteral("Le Bois"));
    MarqueModifiee(*RucherCourant);
    Ecrit(CheminAtelier() + QStringLiteral("Contenu"), "x");
    FakeTrash corbeille;
    TestBoxes::Answer(mrAnnuler); // "Sauver ?" before the deletion
    TestBoxes::Answer(mrAnnuler); // before the workshop is emptied
    TestBoxes::Answer(mrOui);     // "Continuer ?" of the lightening
    TestBoxes::Answer(mrAnnuler); // and its close
    SupprimeRucher(espace, fenetre, QStringLiteral("Le Bois"));
    VideAtelier(espace, fenetre);
    AllegeHistoriqueHausses(fenetre);
    EXPECT_TRUE(corbeille.trashed.isEmpty());
    EXPECT_EQ(1, espace.Nombre());
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Le Bois")) + QStringLiteral("Actuel")));
    EXPECT_EQ(QStringLiteral("Sauver \"Le Bois\" ?"), TestBoxes::Shown().back().texte);
}

} // namespace
