// The hive record and its rules: nibble pairs, defaults, outlines, rotation, supers history.
#include "ApiTestOutils.h"
#include "AvisEdition.h"
#include "TestCourant.h"
#include "FakeHoteRucher.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

using namespace ApiTest;

namespace {

// One octet holds two numbers: the current one in its low half and the one before it in its high
// half.
struct P4Cas {
    std::uint8_t id, octet;
    std::uint8_t actuel, avant; // getP4(id, 0), getP4(id, 1)
};

TEST(Figure, GetP4ReadsNibblesAndNoneAsDefault)
{
    // A half equal to F means no number and reads as the default of its pair: 1 for pair 1, 0 for
    // pairs 3 and 7. So 0x3F in pair 1 reads as 1 now and 3 before, and 0xF4 in pair 3 as 4 now
    // and 0 before.
    const P4Cas cas[] = {
        {1, 0xFF, 1, 1}, {3, 0xFF, 0, 0}, {7, 0xFF, 0, 0}, {3, 0x12, 2, 1},
        {1, 0x3F, 1, 3}, {3, 0xF4, 4, 0}, {1, 0x00, 0, 0}, {7, 0x21, 1, 2},
    };
    for (const P4Cas &c : cas) {
        TFigure f;
        f.PropRuche[c.id] = c.octet;
        EXPECT_EQ(c.actuel, f.getP4(c.id, 0)) << int(c.id) << " " << int(c.octet);
        EXPECT_EQ(c.avant, f.getP4(c.id, 1)) << int(c.id) << " " << int(c.octet);
    }
}

TEST(Figure, SetP4AndCopyToOldShiftTheCurrentNumber)
{
    struct Cas {
        std::uint8_t id, avant;
        int n;
        std::uint8_t apres;
    } const cas[] = {{3, 0x01, 2, 0x12}, {1, 0x25, 8, 0x58}, {7, 0x00, 14, 0x0E}, {3, 0x03, -2, 0x30}};
    for (const Cas &c : cas) {
        TFigure f;
        f.PropRuche[c.id] = c.avant;
        EXPECT_TRUE(f.setP4(c.id, c.n));
        EXPECT_EQ(c.apres, f.PropRuche[c.id]) << c.n;
    }
    TFigure f;
    f.PropRuche[3] = 0x12;
    // Copies the current number over the old one and keeps it as current, so 0x12 becomes 0x22.
    f.CopyToOld(3);
    EXPECT_EQ(0x22, f.PropRuche[3]);
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

// 15 cannot be stored, because a half equal to F already means no number; 14 is the largest value
// accepted above. A refusal leaves the octet as it was.
TEST(Figure, SetP4RefusesFifteenWithTheWordOfThePair)
{
    const std::pair<std::uint8_t, QString> cas[] = {
        {1, QStringLiteral("corps")}, {3, QStringLiteral("hausses")}, {7, QStringLiteral("grilles à reine")}};
    for (const auto &[id, mot] : cas) {
        TFigure f;
        f.PropRuche[id] = 0x21;
        Attend();
        EXPECT_FALSE(f.setP4(id, 15));
        EXPECT_EQ(0x21, f.PropRuche[id]);
        ASSERT_FALSE(TestBoxes::Shown().empty());
        EXPECT_EQ(QStringLiteral("Le nombre de ") + mot + QStringLiteral("est limité à 8\r\rImpossible d'en ajouter.."),
                  TestBoxes::Shown().back().texte);
        EXPECT_EQ(ibErreur, TestBoxes::Shown().back().genre);
    }
    TFigure f;
    EXPECT_FALSE(f.setP4(2, 20)); // no word, no box
    // The boxes pile up over the loop: three from the named pairs and none from octet 2, which is
    // refused silently.
    EXPECT_EQ(3u, TestBoxes::Shown().size());
}

TEST(Figure, GetCadReplacesZeroOrTooManyByTheDefault)
{
    struct Cas {
        bool hausse;
        std::uint8_t stocke, lu;
    } const cas[] = {{false, 0, 10}, {false, 13, 10}, {false, 12, 12}, {true, 0, 9}, {true, 200, 9}, {true, 5, 5}};
    for (const Cas &c : cas) {
        TFigure f;
        f.PropRuche[c.hausse ? 14 : 2] = c.stocke;
        EXPECT_EQ(c.lu, f.getCad(c.hausse));
        // Reading also repairs: a stored 0 or an excessive count is overwritten with the default,
        // 10 for a body (octet 2) or 9 for a super (octet 14). A getter call may therefore change
        // the hive.
        EXPECT_EQ(c.lu, f.PropRuche[c.hausse ? 14 : 2]);
    }
}

TEST(Figure, ReSetGivesTheDefaults)
{
    FixeAujourdhui();
    // Must match the defaults octet by octet: 255 marks a value not given, while octets 1, 2 and
    // 14 start with the one body, ten body frames and nine super frames used as defaults
    // elsewhere.
    const Tp attendu = {255, 1, 10, 0, 255, 255, 255, 0, 0, 255, 255, 255, 0, 0, 9};
    TFigure f;
    EXPECT_EQ(attendu, f.PropRuche);
    EXPECT_EQ(0xFFFF, f.Reine[3]);
    EXPECT_EQ(0u, f.Reine[0]);
    EXPECT_EQ(0xC0C0C0u, f.ColRuche);
    EXPECT_EQ(75, f.Width);
    EXPECT_EQ(83, f.Height);

    f.cTyp = 'R';
    f.PropRuche[0] = 24;
    f.PropRuche[6] = 3;
    f.Reine[2] = 12;
    f.Cadres[5] = 7;
    f.OldNames = QStringLiteral("A1");
    f.Hausses = QStringLiteral("x");
    Visite(f, J(2025, 5, 1));
    // With no bit set, the queen, frame, old name and super data are cleared, but the visit and
    // the model survive. The outline is emptied, which shows as a 0 in its first byte.
    f.reSet(0);
    EXPECT_EQ(24, f.PropRuche[0]); // model kept without bit 2
    EXPECT_EQ(255, f.PropRuche[6]);
    EXPECT_EQ(0u, f.Reine[2]);
    EXPECT_EQ(0, f.Cadres[5]);
    EXPECT_TRUE(f.OldNames.isEmpty() && f.Hausses.isEmpty());
    EXPECT_EQ(1, f.Visits.Count());
    EXPECT_EQ(0, f.Dessin[0]);

    // With the three low bits set, the model and the visits go too, and the outline is drawn again
    // from the template of the hive's kind.
    f.reSet(0x07);
    EXPECT_EQ(255, f.PropRuche[0]);
    EXPECT_EQ(0, f.Visits.Count());
    EXPECT_EQ(TFigure::Gabarit('R'), f.Dessin);

    f.Reine[5] = 3;
    f.clearReine();
    EXPECT_EQ(6u, f.Reine[3]);
    EXPECT_EQ(0u, f.Reine[5]);
}

// An outline is a run of x, y byte pairs closed by an x of 0. For 'R', seven points fill bytes 0
// to 13 and byte 14 is the closing 0, so no point may itself have x equal to 0.
TEST(Figure, OutlineTemplatesAndTheirSouthernFlip)
{
    struct Cas {
        char typ;
        std::uint8_t x0, y0, nPoints;
    } const cas[] = {{'R', 14, 60, 7}, {'T', 23, 60, 7}, {'N', 24, 53, 14}, {'D', 2, 60, 7}, {'G', 49, 60, 7}};
    TOBox sud;
    sud.Lat = -20;
    for (const Cas &c : cas) {
        const Td t = TFigure::Gabarit(c.typ);
        EXPECT_EQ(c.x0, t[0]) << c.typ;
        EXPECT_EQ(c.y0, t[1]) << c.typ;
        EXPECT_EQ(0, t[2 * c.nPoints]) << c.typ; // ended by a 0 x-byte
        EXPECT_NE(0, t[2 * c.nPoints - 2]) << c.typ;

        TFigure f;
        // With no current apiary the template is used as it stands.
        TCourantPourTests::Rucher(nullptr);
        f.SetDessin(c.typ);
        EXPECT_EQ(t, f.Dessin);
        TCourantPourTests::Rucher(&sud);
        f.SetDessin(c.typ);
        for (int i = 0; i < c.nPoints; ++i) {
            EXPECT_EQ(t[2 * i], f.Dessin[2 * i]);
            // Under a southern latitude y is mirrored and x is kept: the first point of 'R', (14,
            // 60), becomes (14, 10).
            EXPECT_EQ(70 - t[2 * i + 1], f.Dessin[2 * i + 1]);
        }
    }
    // The southern apiary is still the current one here, so 'G' starts at y = 10 instead of 60.
    TFigure g;
    g.SetDessin('G');
    EXPECT_EQ(49, g.Dessin[0]);
    EXPECT_EQ(10, g.Dessin[1]);
    const Td avant = g.Dessin;
    // A kind without a template leaves the outline alone instead of emptying it.
    g.SetDessin('X');
    EXPECT_EQ(avant, g.Dessin);
}

TEST(Figure, TournerStartsFromTheTemplateOfTheKind)
{
    FakeHoteRucher hote;
    TOBox box;
    TCourantPourTests::Rucher(&box);
    TFigure *f = box.NouvelleFigure();
    const AvisEdition avis;
    // (first point of the result) for R, whose first point is (14, 60)
    struct Cas {
        int angle;
        std::uint8_t x, y;
    } const cas[] = {{0, 14, 16}, {30, 60, 16}, {60, 60, 62}, {-30, 14, 62}};
    for (const Cas &c : cas) {
        f->cTyp = 'R';
        f->Tourner(c.angle);
        EXPECT_EQ(c.x, f->Dessin[0]) << c.angle;
        EXPECT_EQ(c.y, f->Dessin[1]) << c.angle;
        const Td une = f->Dessin;
        // The turn starts from the template and not from the present outline, so asking for the
        // same angle twice gives the same drawing and rounding errors cannot build up.
        f->Tourner(c.angle);
        EXPECT_EQ(une, f->Dessin);
    }
    EXPECT_TRUE(box.Modified());
    // Four angles, each applied twice, make eight notices: the second turn is announced even
    // though the outline stays the same.
    ASSERT_EQ(8u, avis.De(box).size()); // each turn tells, the hive named
    for (const AvisEdition::Un &u : avis.recus) {
        EXPECT_EQ(f, u.f);
        EXPECT_EQ(TChamp::Dessin, u.champ);
    }

    // These two kinds do not turn, so their outline must come back byte for byte.
    for (char k : {'D', 'G'}) {
        f->cTyp = k;
        f->SetDessin(k);
        const Td avant = f->Dessin;
        f->Tourner(10);
        EXPECT_EQ(avant, f->Dessin);
    }
}

// A hive of kind 'G' can be turned only after becoming a 'T'. Refusing keeps the kind and returns
// false; accepting changes both kind and outline before returning true.
TEST(Figure, OrientableTurnsADoubleHalfIntoASmallHiveOnYes)
{
    TFigure f;
    f.cTyp = 'G';
    TestBoxes::Answer(mrNon);
    EXPECT_FALSE(f.Orientable());
    EXPECT_EQ('G', f.cTyp);
    TestBoxes::Answer(mrOui);
    EXPECT_TRUE(f.Orientable());
    EXPECT_EQ('T', f.cTyp);
    EXPECT_EQ(TFigure::Gabarit('T'), f.Dessin);
    EXPECT_EQ(QStringLiteral("Les biruches ne sont pas orientables.\rJuxtaposer 2 symboles de ruchette.\r\rUtiliser le symbole de ruchette ?"),
              TestBoxes::Shown().back().texte);
    EXPECT_TRUE(f.Orientable()); // no further question
    EXPECT_EQ(2u, TestBoxes::Shown().size());
}

TEST(Figure, DivisibleAndWarreByKindAndModel)
{
    struct Cas {
        char typ;
        std::uint8_t modele;
        bool divisible, warre;
    } const cas[] = {{'R', 9, true, false}, {'R', 17, true, false}, {'R', 23, true, false}, {'R', 24, true, true},
                     {'R', 10, false, false}, {'T', 24, false, false}, {'N', 9, false, false}};
    for (const Cas &c : cas) {
        TFigure f;
        f.cTyp = c.typ;
        f.PropRuche[0] = c.modele;
        EXPECT_EQ(c.divisible, f.isDivisible()) << c.typ << int(c.modele);
        EXPECT_EQ(c.warre, f.isWarre()) << c.typ << int(c.modele);
    }
    TFigure r;
    r.NomR = QStringLiteral("R12");
    EXPECT_EQ(QStringLiteral("~R12"), r.namR());
    // A hive with a name and nothing else still counts as empty.
    EXPECT_TRUE(r.vide());
}

TEST(Figure, CodeHausseCodesTheFourPhrases)
{
    // "pose" becomes '+' and "dépose" becomes '-', with a '*' added for a haussette. The quote
    // before a name goes with the phrase and the one before a line end is removed, while a quote
    // that closes the whole text stays. Text without a phrase is stored unchanged.
    const std::pair<QString, QString> cas[] = {
        {QStringLiteral(" 12/05 pose hausse A3"), QStringLiteral(" 12/05+A3")},
        {QStringLiteral(" 12/05 dépose hausse A3"), QStringLiteral(" 12/05-A3")},
        {QStringLiteral(" 1/6 pose haussette H2"), QStringLiteral(" 1/6+*H2")},
        {QStringLiteral(" 1/6 dépose haussette H2"), QStringLiteral(" 1/6-*H2")},
        {QStringLiteral(" 2/6 pose hausse \"A3\"\r\n 3/6 dépose hausse \"A3\""), QStringLiteral(" 2/6+A3\r\n 3/6-A3\"")},
        {QStringLiteral("sans code"), QStringLiteral("sans code")},
    };
    for (const auto &[texte, code] : cas) {
        TFigure f;
        f.CodeHausse(texte);
        EXPECT_EQ(code, f.Hausses);
    }
}

TEST(Figure, DeCodeHausseShowsTheHistoryLineByLine)
{
    FakeHoteRucher hote;
    TFigure f;
    f.CodeHausse(QStringLiteral(" 12/05 pose hausse A3"));
    // Decoding is not the exact reverse of coding: the name gets an opening quote that the entered
    // text did not have.
    EXPECT_EQ(QStringLiteral("12/05 pose hausse \"A3\r\n"), f.DeCodeHausse());

    f.Hausses = QStringLiteral("--- Sommets de piles ---\r\nH1  5/4/2024+*B1\r\nH2 7/6/2025   -A3\r\n----- Autres hausses -----");
    // The first heading leaves an empty line and the closing one disappears. Hive names are padded
    // to a column, and days and months to two digits, so 5/4/2024 shows as 05/04/2024.
    EXPECT_EQ(QStringLiteral("\r\n"
                             "H1        05/04/2024 pose haussette \"B1\r\n"
                             "H2        07/06/2025 dépose hausse \"A3\r\n"),
              f.DeCodeHausse());
    // The host's year works as a filter: the 2024 line is dropped, and the empty line of the
    // heading with it.
    hote.anneeHausses = 2025;
    EXPECT_EQ(QStringLiteral("H2        07/06/2025 dépose hausse \"A3\r\n"), f.DeCodeHausse());
}

TEST(Figure, ListeHaussesNamesEachSuperOnce)
{
    TFigure f;
    // A name is what follows '+' or '-', without quotes and up to the next blank. A3 is put on and
    // taken off but listed once, and the line without a code gives nothing.
    f.Hausses = QStringLiteral(" 1/5+A3\r\n 2/5+\"B7\" posée\r\n 3/5-A3\r\n 4/5 rien\r\n 5/6-C1 x");
    EXPECT_EQ(QStringLiteral("A3\rB7\rC1"), f.listeHausses());
    f.Hausses.clear();
    EXPECT_TRUE(f.listeHausses().isEmpty());
}

} // namespace
