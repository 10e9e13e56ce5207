// The search in visits: the thirteen kinds over one small apiary, the word options, the
// extract of a remark, unknown hive names and the visit each result line comes from.
#include "ApiTestOutils.h"
#include "TestBoxes.h"
#include "uRechercheVisites.h"

#include <gtest/gtest.h>

using namespace ApiTest;

namespace {

// Closes the lists whose lines can open a visit, and also an empty result's neighbour kinds are
// told apart by it: the four lists of royal cells end on a blank line without this hint.
const QString kAstuce = QStringLiteral("Cliquer éventuellement sur un résultat puis sur le bouton \"voir la visite\"");
const QString kAucune = QStringLiteral("Aucune référence n'a été trouvée..");

// A1: 3 June a rearing (strain 12345, three cells) and frames given away; 10 June frames
// received. A2: 5 June a remark only.
struct Rucher : testing::Test {
    // Google Test builds a new fixture for every test, so a test may add visits or rename a hive
    // without disturbing the next one.
    TOBox box;
    void SetUp() override
    {
        FixeAujourdhui();
        // The box was made before today was fixed.
        box.Annee = CurrentYearText();
        TFigure *a1 = Ruche(box, QStringLiteral("A1"));
        TFigure *a2 = Ruche(box, QStringLiteral("A2"));
        // "²" ends a field, "£" separates the destinations of the cells and "~" opens the remark.
        // By the results expected below, B holds honey frames given and C brood frames given.
        Visite(*a1, J(2025, 6, 3),
               QStringLiteral("E:0 12 12000 12345 20 15 X cellule vendue Paul£pour rucher Haut£gardée ici²B:R2²C:R3,R4²"
                              "~reine calme abeilles douces"));
        // Here A is brood received and M honey received, so the search for received frames shows
        // "~R5 R6": the brood part carries the "~", the honey part does not.
        Visite(*a1, J(2025, 6, 10), QStringLiteral("A:R5²M:R6²~Cadres ajoutés, cadre neuf"));
        Visite(*a2, J(2025, 6, 5), QStringLiteral("~Abeilles calmes et reine vue"));
    }
    // Default options ignore case and accents and accept a word inside a longer one. Only the text
    // lines are returned; tests that need the visit behind a line call ChercheVisites themselves.
    QStringList cherche(std::uint8_t sorte, const QString &mots = QString(), TOptionsRecherche o = {},
                        const QString &ruches = QStringLiteral("A1,A2"))
    {
        return ChercheVisites(box, ruches, sorte, mots, o).Lignes;
    }
};

struct CasSorte {
    std::uint8_t sorte;
    const char *mots;
    QStringList attendu;
};

TEST_F(Rucher, EveryKindListsItsOwnLines)
{
    // The three cells are sorted by their wording: "vendue" makes a sale, "pour rucher" another
    // apiary, and "gardée ici" counts as used here. A strain search lists the same three cells
    // without a heading.
    const std::vector<CasSorte> cas = {
        {rvRemarques, "calme",
         {"  A1 3/6 ..calme abeilles douces..", "  A2 5/6 ..calmes et reine vue..", "", kAstuce}},
        {rvCRProduites, "",
         {"Cellules royales  produites ( Visite du 3/6 )", "  A1 cellule vendue Paul", "  A1 pour rucher Haut",
          "  A1 gardée ici", ""}},
        {rvCRVendues, "", {"Cellules royales vendues ( Visite du 3/6 )", "  A1 cellule vendue Paul", ""}},
        {rvCRCeRucher, "", {"Cellules royales utilisées dans ce rucher ( Visite du 3/6 )", "  A1 gardée ici", ""}},
        {rvCRAutreRucher, "",
         {"Cellules royales utilisées dans un autre rucher ( Visite du 3/6 )", "  A1 pour rucher Haut", ""}},
        {rvSouche, "12345",
         {"  A1 cellule vendue Paul", "  A1 pour rucher Haut", "  A1 gardée ici", "", kAstuce}},
        {rvCadresExportes, "",
         {" Source\tDate\tDestination et/ou opération", "  A1 \t 3/6\t~R2 ~R3,~R4", "", kAstuce}},
        {rvCouvainExporte, "", {" Source\tDate\tDestination et/ou opération", "  A1 \t 3/6\t~R3,~R4", "", kAstuce}},
        {rvMielExporte, "", {" Source\tDate\tDestination et/ou opération", "  A1 \t 3/6\t~R2", "", kAstuce}},
        {rvCadresImportes, "", {" Cible\tDate\tSource", "  A1 \t 10/6\t~R5 R6", "", kAstuce}},
        {rvCouvainImporte, "", {" Cible\tDate\tSource", "  A1 \t 10/6\t~R5", "", kAstuce}},
        {rvMielImporte, "", {" Cible\tDate\tSource", "  A1 \t 10/6\tR6", "", kAstuce}},
        {rvAucune, "", {"", kAucune}},
    };
    for (const CasSorte &c : cas)
        EXPECT_EQ(c.attendu, cherche(c.sorte, QString::fromUtf8(c.mots))) << "sorte " << int(c.sorte);
    // Ties the list of kinds offered to the user to the thirteen cases above; a new kind needs a
    // case here as well.
    EXPECT_EQ(13, ItemsSorteRecherche().size());
}

struct CasMots {
    const char *mots;
    TOptionsRecherche o;
    QStringList attendu;
};

TEST_F(Rucher, WordOptionsDecideWhatMatches)
{
    TOptionsRecherche chaine;
    chaine.ChaineEntiere = true;
    TOptionsRecherche entiers;
    entiers.MotsEntiers = true;
    TOptionsRecherche casse;
    casse.Casse = true;
    TOptionsRecherche accents;
    accents.Accents = true;
    // Lines come hive by hive, then word by word. An early match starts its own extract: in A2
    // "reine" is at offset 19 and the text shown begins with "reine vue". "calmes" fails as a
    // whole word for "calme", which leaves A1 alone, and an empty search finds nothing.
    const std::vector<CasMots> cas = {
        // Any word counts, one line per word found.
        {"reine calme", {},
         {"  A1 3/6 ..reine calme abeilles douces..", "  A1 3/6 ..calme abeilles douces..",
          "  A2 5/6 ..reine vue..", "  A2 5/6 ..calmes et reine vue..", "", kAstuce}},
        {"reine calme", chaine, {"  A1 3/6 ..reine calme abeilles douces..", "", kAstuce}},
        // Only the first occurrence is tried for a whole word: "Cadres" hides the later "cadre".
        {"cadre", entiers, {"", kAucune}},
        {"cadre", {}, {"  A1 10/6 ..Cadres ajoutés, cadre neuf..", "", kAstuce}},
        {"calme", entiers, {"  A1 3/6 ..calme abeilles douces..", "", kAstuce}},
        {"Abeilles", casse, {"  A2 5/6 ..Abeilles calmes et reine vue..", "", kAstuce}},
        {"Abeilles", {},
         {"  A1 3/6 ..abeilles douces..", "  A2 5/6 ..Abeilles calmes et reine vue..", "", kAstuce}},
        {"ajoutes", {}, {"  A1 10/6 ..ajoutés, cadre neuf..", "", kAstuce}},
        {"ajoutes", accents, {"", kAucune}},
        {"", {}, {"", kAucune}},
    };
    for (const CasMots &c : cas)
        EXPECT_EQ(c.attendu, cherche(rvRemarques, QString::fromUtf8(c.mots), c.o)) << c.mots;
}

TEST_F(Rucher, ALateMatchIsShownFromThirtyCharactersBefore)
{
    // "cible" starts at character 40: the extract starts at character 10, 70 characters long.
    const QString rem = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCcible") + QString(60, QLatin1Char('z'));
    // The visit is added beside the one of 5 June, whose remark lacks the word, so a single line
    // is expected.
    Visite(*box.Ruches.GetByName(QStringLiteral("A2")), J(2025, 6, 20), QStringLiteral("~") + rem);
    // Counting from 1, character 10 is the digit 9. The text from there through "cible" is 35
    // characters, and 35 of the 60 "z" fill the extract up to 70.
    const QString extrait = QStringLiteral("9abcdefghijklmnopqrstuvwxyzABCcible") + QString(35, QLatin1Char('z'));
    EXPECT_EQ((QStringList{QStringLiteral("  A2 20/6 ..") + extrait + QStringLiteral(".."), "", kAstuce}),
              cherche(rvRemarques, QStringLiteral("cible")));
}

TEST_F(Rucher, LineBreaksOfARemarkShowAsBlanks)
{
    // Inside a remark "²" is the stored form of a line break; shown as it is, it would split or
    // clutter a result line.
    Visite(*box.Ruches.GetByName(QStringLiteral("A2")), J(2025, 6, 21), QStringLiteral("~essaim²parti"));
    EXPECT_EQ((QStringList{"  A2 21/6 ..essaim parti..", "", kAstuce}), cherche(rvRemarques, QStringLiteral("essaim")));
}

TEST_F(Rucher, SoldCellsGetOneHeadingPerVisit)
{
    TFigure *a2 = box.Ruches.GetByName(QStringLiteral("A2"));
    // "_" holds the place of an empty value, so the destinations stay in their position. Two sales
    // in one visit must share a heading, and the capital of "Vendue" must not matter.
    Visite(*a2, J(2025, 6, 12), QStringLiteral("E:0 13 12100 _ _ _ _ gardée£Vendue à Luc£vendue à Max²~"));
    Visite(*a2, J(2025, 6, 14), QStringLiteral("E:0 14 12200 _ _ _ _ gardée²~"));
    // The visit of 14 June has a cell but no sale, so it gets no heading either.
    EXPECT_EQ((QStringList{"Cellules royales vendues ( Visite du 3/6 )", "  A1 cellule vendue Paul",
                           "Cellules royales vendues ( Visite du 12/6 )", "  A2 Vendue à Luc", "  A2 vendue à Max", ""}),
              cherche(rvCRVendues));
    // A rearing without destinations ("_") gives no cell.
    Visite(*a2, J(2025, 6, 16), QStringLiteral("E:0 15 12300 _ _ _ _ _²~"));
    // Within a hive the latest visit comes first, 14 June before 12 June. The visit of 16 June
    // leaves no trace, not even a heading.
    EXPECT_EQ((QStringList{"Cellules royales  produites ( Visite du 14/6 )", "  A2 gardée",
                           "Cellules royales  produites ( Visite du 12/6 )", "  A2 gardée", "  A2 Vendue à Luc",
                           "  A2 vendue à Max", ""}),
              cherche(rvCRProduites, QString(), {}, QStringLiteral("A2")));
}

TEST_F(Rucher, AnUnknownHiveIsToldAndTheSearchGoesOn)
{
    // The reply has to be ready before the search, because the message comes up while the list of
    // hives is being read. That list accepts ";" and a blank as well as a plain comma.
    TestBoxes::Answer(mrOk);
    EXPECT_EQ((QStringList{"  A2 5/6 ..calmes et reine vue..", "", kAstuce}),
              cherche(rvRemarques, QStringLiteral("calme"), {}, QStringLiteral("ZZ9; A2")));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La colonie \"ZZ9\" n'a pas été trouvée dans ce rucher..\r "), TestBoxes::Shown()[0].texte);
}

TEST_F(Rucher, TheSearchLeavesTheWorkingVisitAlone)
{
    // VisiteTravail is shared with whatever is being typed. A search that unpacked visits into it
    // would overwrite the unsaved remark and date, so both are filled with values that no visit of
    // the box has.
    VisiteTravail.Clear(true);
    VisiteTravail.Rem = QStringLiteral("en cours de saisie");
    VisiteTravail.VisData.dw[0] = J(2025, 6, 15);
    cherche(rvRemarques, QStringLiteral("calme"));
    EXPECT_EQ(QStringLiteral("en cours de saisie"), VisiteTravail.Rem);
    EXPECT_EQ(J(2025, 6, 15), VisiteTravail.VisData.dw[0]);
}

// Each line names the visit it comes from, whole date included: the day and month it shows
// do not tell a visit of last season kept in the hive from one of this season.
TEST_F(Rucher, EachResultLineNamesTheHiveAndTheVisitItComesFrom)
{
    // A hive whose name starts with "C", as headings and the closing hint do.
    TFigure *c1 = Ruche(box, QStringLiteral("C1"));
    Visite(*c1, J(2025, 6, 4), QStringLiteral("~reine vue"));
    // Same day and month as the visit of 2025, so both lines show 3/6 and only the stored date can
    // tell them apart.
    Visite(*box.Ruches.GetByName(QStringLiteral("A1")), J(2024, 6, 3), QStringLiteral("~ancienne reine"));
    struct Ligne {
        const char *ruche; // nullptr: no hive
        PackedDate date;
    };
    struct Cas {
        std::uint8_t sorte;
        const char *mots;
        std::vector<Ligne> attendu;
    };
    // Expected for headings, blank lines and the hint: no hive and a zero date.
    const Ligne rien{nullptr, 0};
    // Several lines may point to one visit, as the three cells of the strain do. Matches on A1 run
    // from 2025 back to 2024 before C1 comes.
    const std::vector<Cas> cas = {
        {rvRemarques, "reine", {{"A1", J(2025, 6, 3)}, {"A1", J(2024, 6, 3)}, {"C1", J(2025, 6, 4)}, rien, rien}},
        {rvCRVendues, "", {rien, {"A1", J(2025, 6, 3)}, rien}},
        {rvSouche, "12345", {{"A1", J(2025, 6, 3)}, {"A1", J(2025, 6, 3)}, {"A1", J(2025, 6, 3)}, rien, rien}},
        {rvCadresImportes, "", {rien, {"A1", J(2025, 6, 10)}, rien, rien}},
        {rvAucune, "", {rien, rien}},
    };
    for (const Cas &c : cas) {
        const TResultatRecherche r = ChercheVisites(box, QStringLiteral("A1,C1"), c.sorte, QString::fromUtf8(c.mots), {});
        // The sizes must agree before the loop, since it uses the result's own count to index the
        // expected lines.
        ASSERT_EQ(qsizetype(c.attendu.size()), r.Lignes.size()) << int(c.sorte) << " " << r.Lignes.join(u'|').toStdString();
        // The bound is deliberately inclusive: the last turn asks for an index past the end, which
        // must give no hive and no message.
        for (qsizetype i = 0; i <= r.Lignes.size(); ++i) {
            const Ligne l = i < r.Lignes.size() ? c.attendu[size_t(i)] : rien; // and one past the end
            const TCibleResultat t = CibleResultat(box, r, i);
            EXPECT_EQ(l.ruche ? QString::fromUtf8(l.ruche) : QString(), t.Ruche ? t.Ruche->NomR : QString())
                << int(c.sorte) << " line " << i;
            EXPECT_EQ(l.date, t.Date) << int(c.sorte) << " line " << i;
        }
    }
    // The two visits of 3/6 show alike and open each their own.
    const TResultatRecherche r = ChercheVisites(box, QStringLiteral("A1"), rvRemarques, QStringLiteral("reine"), {});
    EXPECT_EQ(QStringLiteral("  A1 3/6 ..reine calme abeilles douces.."), r.Lignes[0]);
    EXPECT_EQ(QStringLiteral("  A1 3/6 ..reine.."), r.Lignes[1]);
    // An empty list of messages also proves that no heading was looked up as if it began with a
    // hive name.
    EXPECT_TRUE(TestBoxes::Shown().empty());

    // A hive renamed since the search is not found any more: told, and nothing to open.
    const TResultatRecherche avant = ChercheVisites(box, QStringLiteral("C1"), rvRemarques, QStringLiteral("vue"), {});
    // The earlier result still carries the name C1 while the box now holds C9, so the lookup by
    // name has to fail.
    c1->NomR = QStringLiteral("C9");
    TestBoxes::Answer(mrOk);
    const TCibleResultat perdu = CibleResultat(box, avant, 0);
    EXPECT_EQ(nullptr, perdu.Ruche);
    EXPECT_EQ(0, perdu.Date);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La colonie \"C1\" n'a pas été trouvée dans ce rucher..\r "), TestBoxes::Shown()[0].texte);
}

TEST(RechercheVisites, OnlyRemarksStrainAndFrameKindsOpenAVisit)
{
    // The test leans on the order of the kinds: strain to honey received must stay one unbroken
    // range, with the cell kinds outside it.
    for (std::uint8_t s = 0; s <= rvAucune; ++s)
        EXPECT_EQ(s == rvRemarques || (s >= rvSouche && s <= rvMielImporte), SorteOuvreVisite(s)) << int(s);
    // A short name is padded on the left so the results line up; a longer one is kept whole. Both
    // end with a blank.
    EXPECT_EQ(QStringLiteral("  A1 "), EtiquetteRecherche(QStringLiteral("A1")));
    EXPECT_EQ(QStringLiteral("Essaim7 "), EtiquetteRecherche(QStringLiteral("Essaim7")));
}

} // namespace
