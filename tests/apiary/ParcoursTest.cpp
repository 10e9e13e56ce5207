// The walk over the season's apiaries and the checks and edits made along it.
#include "ApiTestOutils.h"
#include "TestEdition.h"
#include "TestCourant.h"
#include "FakeHoteRucher.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uRichInfo.h"
#include "uRucherParcours.h"

#include <gtest/gtest.h>

using namespace ApiTest;

namespace {

// A data folder holding the workshop and the apiaries Bas, Haut and Milieu of 2025.
struct Saison : testing::Test {
    // GoogleTest builds a new Saison for each test, so one test's edits to these files do not
    // reach the next. Members die in reverse order: the host goes before the folder.
    DossierDonneesTemp donnees;
    FakeHoteRucher hote;

    void SetUp() override
    {
        // Today is pinned before the files are written, because the tests count on 2025 being the
        // present season, both in the folder names and in the list of sold swarms.
        FixeAujourdhui();
        // Two overlaps are planted here: C1 is in the workshop and in Milieu, A2 is in Bas and in
        // Haut. The duplicate tests rely on exactly these two.
        Ecrit(QStringLiteral("Atelier/Contenu"), QStringLiteral("-Atelier-"), {QStringLiteral("C1")});
        Ecrit(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Bas"), {QStringLiteral("A1"), QStringLiteral("A2")});
        Ecrit(QStringLiteral("Ruchers/2025/Haut/Actuel"), QStringLiteral("Haut"), {QStringLiteral("B1"), QStringLiteral("A2")});
        Ecrit(QStringLiteral("Ruchers/2025/Milieu/Actuel"), QStringLiteral("Milieu"), {QStringLiteral("C1"), QStringLiteral("M1")});
    }
    // Replaces the whole file of one apiary, so a test may call it again to change the hives set
    // up above. A failed ASSERT in here only leaves this helper; the calling test carries on.
    void Ecrit(const QString &rel, const QString &nom, const QStringList &ruches)
    {
        TOBox box;
        box.Nom = nom;
        for (const QString &r : ruches)
            Ruche(box, r);
        const QString chemin = donnees.chemin(rel);
        QDir().mkpath(QFileInfo(chemin).path());
        ASSERT_TRUE(EcritFichierDonnees(chemin, Paquet(box)));
    }
    static QByteArray Paquet(const TOBox &box)
    {
        QByteArray ms;
        box.Pack(ms);
        return ms;
    }
};

// First takes the index in sListe to start from: 0 is the workshop, 1 the first apiary. Calling it
// again on the same list restarts the walk.
TEST_F(Saison, TheWalkGoesWorkshopFirstThenTheFoldersInOrder)
{
    TrrList liste;
    EXPECT_EQ((QStringList{QStringLiteral("Atelier"), QStringLiteral("Bas"), QStringLiteral("Haut"), QStringLiteral("Milieu")}),
              liste.sListe);
    QStringList vus;
    for (TOBox *b = liste.First(0); b; b = liste.Next())
        vus << b->Nom;
    // These names come from inside the boxes, those of sListe from the folders, hence "-Atelier-"
    // here and "Atelier" above.
    EXPECT_EQ((QStringList{QStringLiteral("-Atelier-"), QStringLiteral("Bas"), QStringLiteral("Haut"), QStringLiteral("Milieu")}), vus);
    vus.clear();
    for (TOBox *b = liste.First(1); b; b = liste.Next())
        vus << b->Nom;
    EXPECT_EQ((QStringList{QStringLiteral("Bas"), QStringLiteral("Haut"), QStringLiteral("Milieu")}), vus);
    EXPECT_TRUE(hote.statuts.isEmpty());
    EXPECT_EQ(0, hote.ouverts);
}

TEST_F(Saison, AnApiaryOpenInATabIsHandedOverNotReadNorFreed)
{
    auto ouvert = std::make_unique<TOBox>();
    ouvert->Nom = QStringLiteral("Haut");
    Ruche(*ouvert, QStringLiteral("Z9"));
    hote.Ouvre(QStringLiteral("Haut"), ouvert.get());
    {
        // The inner scope destroys the list before the last check. If the walk freed a box
        // belonging to a tab, reading ouvert afterwards would show it.
        TrrList liste;
        QList<TOBox *> vus;
        for (TOBox *b = liste.First(1); b; b = liste.Next())
            vus << b;
        ASSERT_EQ(3, vus.size());
        // The walk from index 1 gives Bas, Haut, Milieu, so Haut is at 1. Comparing addresses
        // proves that the tab's own box was handed over, not a copy read from the file.
        EXPECT_EQ(ouvert.get(), vus[1]);
    }
    EXPECT_EQ(QStringList{QStringLiteral("Z9")}, Noms(ouvert->Ruches)); // still alive, untouched
}

// Aaa sorts before Bas and First moves past it. Bz sorts between Bas and Haut, and there Next
// returns null, which ends the loop: Haut and Milieu are not visited.
TEST_F(Saison, AFolderWithoutFileIsSteppedOverOnlyFirst)
{
    donnees.creeDossier(QStringLiteral("Ruchers/2025/Aaa"));
    TrrList liste;
    TOBox *b = liste.First(1);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(QStringLiteral("Bas"), b->Nom);
    donnees.creeDossier(QStringLiteral("Ruchers/2025/Bz"));
    TrrList autre;
    QStringList vus;
    for (TOBox *x = autre.First(1); x; x = autre.Next())
        vus << x->Nom;
    EXPECT_EQ((QStringList{QStringLiteral("Bas")}), vus);
}

TEST_F(Saison, AFileOfANewerVersionIsPassedByInTheWalk)
{
    const QString haut = donnees.chemin(QStringLiteral("Ruchers/2025/Haut/Actuel"));
    QByteArray octets = LitTout(haut);
    // The first byte of the file carries the version. Only that byte changes, so nothing else can
    // be the reason for passing Haut by.
    octets[0] = 18;
    QFile f(haut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    // Closing flushes the buffered bytes; the walk would otherwise read an incomplete file.
    f.close();
    TrrList liste;
    QStringList vus;
    for (TOBox *b = liste.First(0); b; b = liste.Next())
        vus << b->Nom;
    // Unlike a folder without a file, an unreadable version does not end the walk: Milieu still
    // follows.
    EXPECT_EQ((QStringList{QStringLiteral("-Atelier-"), QStringLiteral("Bas"), QStringLiteral("Milieu")}), vus);
    EXPECT_EQ(octets, LitTout(haut));
}

TEST_F(Saison, DuplicateNamesAreRefusedAndReported)
{
    TResDoublons res;
    // Three of the four calls below show a message: M1, C1 and the full check. Q7 is in no box and
    // stays silent, which is why the number shown is still 2 after it.
    Attend(3);
    ControleDoublons(0, QStringLiteral("M1"), QString(), res);
    EXPECT_EQ(1, res.count);
    EXPECT_EQ(QStringLiteral("Le nom M1 est aussi utilisé dans :\r\"Milieu\"\r\rPour la traçabilité, il ne faut pas avoir\r"
                             "un même nom de ruche à plusieurs endroits."),
              TestBoxes::Shown().back().texte);
    EXPECT_EQ(QStringLiteral(": Doublons interdits"), TestBoxes::Shown().back().titre);

    ControleDoublons(0, QStringLiteral("C1"), QString(), res);
    // This message names the workshop with spaces where the box name has dashes; the full check
    // further down keeps "-Atelier-".
    EXPECT_TRUE(TestBoxes::Shown().back().texte.contains(QStringLiteral("\" Atelier \"")));

    ControleDoublons(0, QStringLiteral("Q7"), QString(), res);
    // The same res serves every call, so the 0 also shows that the count starts afresh each time.
    EXPECT_EQ(0, res.count);
    EXPECT_EQ(2u, TestBoxes::Shown().size());

    // Mode 3 takes no name and compares all boxes with one another. A2 and C1 are each held twice,
    // which makes 2.
    ControleDoublons(3, QString(), QString(), res);
    EXPECT_EQ(2, res.count);
    EXPECT_EQ(QStringLiteral("Doublons trouvés:\r\rA2 dans \"Bas\" et \"Haut\"\rC1 dans \"-Atelier-\" et \"Milieu\"\r"),
              TestBoxes::Shown().back().texte);
}

TEST_F(Saison, NoDuplicateBetweenBA1AndA1)
{
    // BA1 ends in A1, so a search for part of a name would report a duplicate here. All three
    // apiaries are rewritten to remove the A2 and C1 overlaps of SetUp, which would be found too.
    Ecrit(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Bas"), {QStringLiteral("BA1")});
    Ecrit(QStringLiteral("Ruchers/2025/Haut/Actuel"), QStringLiteral("Haut"), {QStringLiteral("A1")});
    Ecrit(QStringLiteral("Ruchers/2025/Milieu/Actuel"), QStringLiteral("Milieu"), {QStringLiteral("M1")});
    TResDoublons res;
    Attend();
    ControleDoublons(3, QString(), QString(), res);
    EXPECT_EQ(0, res.count);
    EXPECT_EQ(QStringLiteral("Aucun doublon n'a été trouvé"), TestBoxes::Shown().back().texte);
    EXPECT_EQ(ibInformation, TestBoxes::Shown().back().genre);
}

// With true the name comes wrapped as " (Haut) ", ready to be inserted in a text. A2 is in two
// apiaries and the first in walk order wins; C1 gives Milieu because the workshop is not an
// answer. Case counts, and an unknown hive gives an empty text without parentheses.
TEST_F(Saison, WhereIsAHive)
{
    EXPECT_EQ(QStringLiteral(" (Haut) "), RucherDeRuche(QStringLiteral("B1"), true));
    EXPECT_EQ(QStringLiteral("Bas"), RucherDeRuche(QStringLiteral("A2"), false));
    EXPECT_EQ(QStringLiteral("Milieu"), RucherDeRuche(QStringLiteral("C1"), false));
    EXPECT_TRUE(RucherDeRuche(QStringLiteral("a1"), true).isEmpty());
}

TEST_F(Saison, AWorkshopBoxMayBeReused)
{
    TOBox courant;
    // Mode 2 asks whether the current hive can move into the named box, so N7 must be made current
    // first; the question quotes it.
    TCourantPourTests::Ruche(Ruche(courant, QStringLiteral("N7")));
    TResDoublons res;
    TestBoxes::Answer(mrOui);
    ControleDoublons(2, QStringLiteral("C1"), QString(), res);
    EXPECT_EQ(2, res.count);
    // C1 is also in Milieu, yet the user is asked about the workshop box. B1 below stands only in
    // Haut and is refused without a question.
    EXPECT_EQ(QStringLiteral("La caisse \"C1\" existe à l'atelier.\r\rL'utiliser maintenant\ret y ranger la caisse N7 ?"),
              TestBoxes::Shown().back().texte);
    Attend();
    ControleDoublons(2, QStringLiteral("B1"), QString(), res);
    EXPECT_EQ(1, res.count);
    EXPECT_EQ(QStringLiteral("Impossible de placer cette colonie dans la caisse B1\rcar elle existe déjà dans \"Haut\""),
              TestBoxes::Shown().back().texte);
}

TEST_F(Saison, ARenameFollowsInTheVisitsOfEveryApiary)
{
    // Haut's B1 and Milieu's M1 refer to A1 in a visit; Milieu is open in a tab.
    const QString haut = donnees.chemin(QStringLiteral("Ruchers/2025/Haut/Actuel"));
    {
        TOBox box;
        ASSERT_EQ(TLecture::Reussie, box.ChargeDiscret(haut));
        // A12² begins like A1 and must survive the rename; only the whole name A1 becomes A9.
        Visite(*box.Ruches.GetByName(QStringLiteral("B1")), J(2025, 5, 5), QStringLiteral("A:~A1,~A12²~"));
        ASSERT_TRUE(EcritFichierDonnees(haut, Paquet(box)));
    }
    TOBox milieu;
    ASSERT_EQ(TLecture::Reussie, milieu.ChargeDiscret(donnees.chemin(QStringLiteral("Ruchers/2025/Milieu/Actuel"))));
    Visite(*milieu.Ruches.GetByName(QStringLiteral("M1")), J(2025, 5, 6), QStringLiteral("B:~A1²~"));
    Ecrite(milieu);
    hote.Ouvre(QStringLiteral("Milieu"), &milieu);
    // Taken before the rename, to prove that the file of an apiary open in a tab is left alone.
    // There the change is made in the box in memory, which becomes Modified; Haut, which is
    // closed, is changed in its file.
    const QByteArray milieuFichier = LitTout(donnees.chemin(QStringLiteral("Ruchers/2025/Milieu/Actuel")));

    TResDoublons res;
    QString pane = QStringLiteral("Renommées : ");
    ControleDoublons(1, QStringLiteral("A1"), QStringLiteral("A9"), res, &pane);
    EXPECT_EQ(2, res.count);
    // The names of the hives touched are appended to the text already in pane, each followed by a
    // space. When no visit mentions the name, as with Q1 below, the text is "Aucune".
    EXPECT_EQ(QStringLiteral("Renommées : B1 M1 "), pane);
    EXPECT_TRUE(milieu.Modified());
    EXPECT_EQ(milieuFichier, LitTout(donnees.chemin(QStringLiteral("Ruchers/2025/Milieu/Actuel"))));
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(haut));
    EXPECT_EQ(QStringLiteral("A:~A9,~A12²~"), relu.Ruches.GetByName(QStringLiteral("B1"))->Visits.Items[0].Texte());

    QString rien;
    ControleDoublons(1, QStringLiteral("Q1"), QStringLiteral("Q2"), res, &rien);
    EXPECT_EQ(QStringLiteral("Aucune"), rien);
}

TEST_F(Saison, OldSupersHistoryLinesAreDropped)
{
    const QString bas = donnees.chemin(QStringLiteral("Ruchers/2025/Bas/Actuel"));
    {
        TOBox box;
        ASSERT_EQ(TLecture::Reussie, box.ChargeDiscret(bas));
        // The lines of 2023 and 2022 go, those of 2024 and 2025 stay. Two go and two stay, so the
        // count alone would not tell which were dropped; the text read back does.
        box.Ruches.GetByName(QStringLiteral("A1"))->Hausses =
            QStringLiteral("H1 1/5/2023+A\r\nH1 1/5/2024+B\r\nH2 2/5/2025-B\r\nH3 3/5/2022+C");
        ASSERT_TRUE(EcritFichierDonnees(bas, Paquet(box)));
    }
    TResDoublons res;
    ControleDoublons(5, QString(), QString(), res);
    EXPECT_EQ(2, res.count);
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(bas));
    EXPECT_EQ(QStringLiteral("H1 1/5/2024+B\r\nH2 2/5/2025-B\r\n"), relu.Ruches.GetByName(QStringLiteral("A1"))->Hausses);
}

TEST_F(Saison, ApiariesHoldingABackupAreCounted)
{
    EXPECT_EQ(0, NbRuchersAvecBak());
    // Milieu gets no copy, so the result 2 counts the apiaries with an Actuel.bak and not all
    // three.
    QFile::copy(donnees.chemin(QStringLiteral("Ruchers/2025/Bas/Actuel")), donnees.chemin(QStringLiteral("Ruchers/2025/Bas/Actuel.bak")));
    QFile::copy(donnees.chemin(QStringLiteral("Ruchers/2025/Haut/Actuel")), donnees.chemin(QStringLiteral("Ruchers/2025/Haut/Actuel.bak")));
    EXPECT_EQ(2, NbRuchersAvecBak());
}

TEST_F(Saison, SoldSwarmsOfFiveSeasons)
{
    const QString mortes = donnees.chemin(QStringLiteral("Ruchers/2024/Bas/Mortes"));
    // SetUp creates only the folders of 2025, so the one for 2024 has to be made here.
    QDir().mkpath(QFileInfo(mortes).path());
    {
        TOBox box;
        box.Nom = QStringLiteral("Bas");
        TFigure *f = Ruche(box, QStringLiteral("E3"));
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = J(2024, 7, 2);
        // The remark has two lines and only the first is listed. The upper case of VENDU does not
        // keep it from being found.
        v.SetRem(QStringLiteral("Essaim VENDU à Paul\rrien d'autre"));
        f->Visits.PlaceEnOrdre(v);
        ASSERT_TRUE(EcritFichierDonnees(mortes, Paquet(box)));
    }
    ListeEssaimsVendus();
    ASSERT_EQ(1, hote.memos.size());
    // The years run from the pinned one down to 2021, and a year without a sale still gets its
    // heading, with ";Aucun". The visit's date, 2 July 2024, puts E3 under 2024.
    EXPECT_EQ(QStringLiteral("6:\tEssaims vendus\r"
                             "\r //2025\r;Aucun \r"
                             "\r //2024\r2 Juillet  \tE3\tEssaim VENDU à Paul\r"
                             "\r //2023\r;Aucun \r\r //2022\r;Aucun \r\r //2021\r;Aucun \r"),
              hote.memos[0]);
}

} // namespace
