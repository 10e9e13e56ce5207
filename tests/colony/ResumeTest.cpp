// The French summary of one visit, compared with texts written out by hand.
#include "FakeVisitHotes.h"
#include "TestCourant.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uVisitResume.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

namespace {

// Default date of the visits built below. It falls ten days before the day fixed in SetUp, so the
// visit is always in the past unless a test passes its own date.
const std::uint16_t kJour = PackedOf(5, 6, 2024); // a Wednesday

// Fixture for Decode: an apiary "Bois" holding R1, the hive visited, and R2, a possible partner,
// plus a fake visit space that supplies the apiary name of outside partners. Each test builds a
// raw visit with visite(), passes it through resume() and compares the complete list of lines, so
// spacing, order and trailing blanks all count.
struct Resume : testing::Test {
    TOBox box;
    TFigure *r1 = nullptr;
    FakeEspaceVisite espace;

    void SetUp() override
    {
        FixToday(15, 6, 2024);
        box.Nom = QStringLiteral("Bois");
        r1 = box.NouvelleFigure();
        r1->NomR = QStringLiteral("R1");
        box.Ruches.PlaceEnOrdre(r1);
        TFigure *r2 = box.NouvelleFigure();
        r2->NomR = QStringLiteral("R2");
        box.Ruches.PlaceEnOrdre(r2);
        TCourantPourTests::Ruche(r1);
        // The blanks on both sides belong to the text: it is appended directly to the partner's
        // name, so N9 gives "~N9 (Haut) ".
        espace.nomRucherPartenaire = QStringLiteral(" (Haut) ");
    }

    // Builds a visit from (index, value) pairs for the byte and word tables, then the token pool
    // and the remarks. The date goes in first and the pairs afterwards, so a test sets just the
    // fields it is about and the others keep their cleared state.
    TVisite visite(std::vector<std::pair<int, int>> octets, std::vector<std::pair<int, int>> mots = {},
                   const QString &pool = QString(), const QString &rem = QString(), std::uint16_t date = kJour)
    {
        TVisite v;
        v.Clear(true);
        // Set apart from Clear so that a visit starts with nothing in this byte; BeesGroup is the
        // test that fills it.
        v.VisData.db[31] = 0;
        v.VisData.dw[0] = date;
        for (auto [i, b] : octets)
            v.VisData.db[i] = static_cast<std::uint8_t>(b);
        for (auto [i, w] : mots)
            v.VisData.dw[i] = static_cast<std::uint16_t>(w);
        v.Pool = pool;
        v.Rem = rem;
        return v;
    }

    // Takes the visit by value because Decode can edit the one it receives. A test that needs to
    // see that edit has to call Decode itself, as FramesMovedWithTheirPartners does. The default
    // mode 'h' prints no heading, which keeps the group tests down to their own lines.
    QStringList resume(TVisite v, char mode = 'h', bool saisie = true)
    {
        TContexteResume ctx;
        ctx.Ruche = r1;
        ctx.Rucher = &box;
        ctx.Espace = &espace;
        ctx.Saisie = saisie;
        return Decode(v, mode, ctx);
    }
};

TEST_F(Resume, AnEmptyNewVisitIsItsHeadingAndAnEmptyLine)
{
    // Modes 'e' and 'm' differ in their heading but both put an empty line after it, even with
    // nothing to report. In mode 'h' the same visit gives no line at all.
    EXPECT_EQ((QStringList{QStringLiteral("Colonie ~R1 visitée le mercredi  5/6/2024"), QString()}), resume(visite({}), 'e'));
    EXPECT_EQ((QStringList{QStringLiteral("Modification de la visite de ~R1 le mercredi  5/6/2024"), QString()}),
              resume(visite({}), 'm'));
    EXPECT_EQ(QStringList{}, resume(visite({}), 'h'));
}

TEST_F(Resume, BeesGroup)
{
    const QStringList attendu = {
        QStringLiteral(":Abeilles"),
        QStringLiteral("    Reine vue, marquée  n°12    "),
        QStringLiteral("    Ponte fraiche vue, CR  vues"),
        QStringLiteral("    Population: Normale"),
        QStringLiteral("    Abeilles calmes"),
        QStringLiteral("    Abeilles mortes: sur planche d'envol, sur le fond de ruche"),
        QStringLiteral("    Gros essaim primaire enruché"),
    };
    // The last line comes from the pool, not from the tables: the text of the "N:" token, up to
    // its closing ², is printed as it stands.
    EXPECT_EQ(attendu, resume(visite({{31, 0x03}, {25, 3}, {26, 1}, {27, 3}}, {{1, 0x0006}, {2, 12}},
                                     QStringLiteral("N:Gros essaim primaire enruché²"))));
}

TEST_F(Resume, HiveGroupWithHarvestAndWintering)
{
    const QStringList attendu = {
        QStringLiteral(":Ruche"),
        QStringLiteral("    Poids: 32,5 kg"),
        QStringLiteral("    Ruche tournée"),
        QStringLiteral("    2 corps ajoutés"),
        QStringLiteral("    Miel  d'acacia récolté: 12,5 kg"),
        QStringLiteral("    Pollen récolté: 300 g"),
        QStringLiteral("    Gelée royale récoltée: 20 g"),
        QStringLiteral("    GAR ignorée"),
        QStringLiteral("    Grille d'entrée placée"),
        QStringLiteral("    Isolation allégée"),
        QStringLiteral("    Mort constatée, causée par \"Trop peu d'abeilles\""),
    };
    // Weights with a decimal are packed in one word, the whole part in the low byte and the tenths
    // in the high byte: 0x0520 is 32 and 5, hence 32,5 kg, and 0x050C is 12 and 5, hence 12,5 kg.
    // Pollen is a plain number of grams, 300.
    EXPECT_EQ(attendu, resume(visite({{24, 2}, {15, 0x81}, {11, 4}, {18, 20}, {17, 0}, {30, 0x39}},
                                     {{6, 0x0520}, {8, 0x050C}, {4, 300}})));
    // Word 8 alone is enough for a harvest line. Its high byte is zero, so no decimal is written,
    // and without a honey kind the line says just "Miel".
    EXPECT_EQ((QStringList{QStringLiteral(":Ruche"), QStringLiteral("    Miel récolté: 4 kg")}),
              resume(visite({}, {{8, 4}})));
}

TEST_F(Resume, SupersLineNamesTheSupersOfTheHistory)
{
    r1->PropRuche[ppHausses] = 0x11;
    // The history is matched on the day of the visit: H12 and H13 are named, H14 of 15/6 is not.
    // The star before H13 is dropped from the name. The dates need the same form as in the
    // summary, with two blanks after the day name.
    r1->Hausses = QStringLiteral("mercredi  5/6/2024\t+H12\r\nmercredi  5/6/2024\t+*H13\r\n"
                                 "samedi  15/6/2024\t+H14\r\n");
    EXPECT_EQ((QStringList{QStringLiteral(":Ruche"), QStringLiteral("    2  hausses ajoutées : \"H12,H13\"  (1 avant)")}),
              resume(visite({{16, 6}})));
    // Outside the entry modes no "before" count.
    EXPECT_EQ((QStringList{QStringLiteral(":Ruche"), QStringLiteral("    2  hausses ajoutées : \"H12,H13\" ")}),
              resume(visite({{16, 6}}), 'h', false));

    // A removal and an addition on the same day are the two sides of a replacement, shown as "H3"
    // => "H9".
    r1->Hausses = QStringLiteral("mercredi  5/6/2024\t-H3\r\nmercredi  5/6/2024\t+H9\r\n");
    EXPECT_EQ((QStringList{QStringLiteral(":Ruche"), QStringLiteral("    1  hausse remplacée : \"H3\"  => \"H9\" ")}),
              resume(visite({{16, 8}})));
    // With no history the line is still written, without names: the number and the kind of change
    // come from byte 16, and the history adds only the names.
    r1->Hausses.clear();
    EXPECT_EQ((QStringList{QStringLiteral(":Ruche"), QStringLiteral("    1  haussette ajoutée (1 avant)")}),
              resume(visite({{16, 0x80}})));
    EXPECT_EQ((QStringList{QStringLiteral(":Ruche"), QStringLiteral("    Toutes  hausses retirées")}),
              resume(visite({{16, 5}})));
}

TEST_F(Resume, FramesGroup)
{
    const QStringList attendu = {
        QStringLiteral(":Cadres"),
        QStringLiteral("    7 cadres occupés par les abeilles"),
        QStringLiteral("    Partition gauche placée en position 2"),
        QStringLiteral("    Partition droite enlevée"),
        QStringLiteral("    5 cadres avec amorce et jambage ajoutés en position 2,8"),
        QStringLiteral("    1 cadre construit ajouté en position 2,8"),
        QStringLiteral("    2 x 1/4 de cadres de couvain vus"),
        QStringLiteral("    6 cadres de miel vus"),
    };
    // The positions of the "G:" token serve both lines of added frames. Byte 9 mixes a count with
    // flags: 0xC5 holds 5 frames in its low bits, and its high bits choose the starter and wiring
    // wording.
    EXPECT_EQ(attendu, resume(visite({{8, 7}, {0, 2}, {1, 0}, {9, 0xC5}, {10, 1}, {2, 14}, {5, 6}}, {},
                                     QStringLiteral("G:2,8²"))));
    // In byte 2 the values 14 and 15 are codes for parts of a frame, two quarters and one half,
    // while a small value such as 3 is a number of frames. One frame or less puts the whole line
    // in the singular.
    EXPECT_EQ((QStringList{QStringLiteral(":Cadres"), QStringLiteral("    1/2 cadre de couvain vu"),
                           QStringLiteral("    1 cadre de miel vu")}),
              resume(visite({{2, 15}, {5, 1}})));
}

TEST_F(Resume, NoBroodSeenIsSaidOnlyAfterFebruary2020)
{
    // A zero here means "looked and found none", which differs from a field left unset: a cleared
    // visit of 2024 prints neither line. The dates below pin the limit, 22/2/2020 being the first
    // day on which the zeros are reported.
    const QStringList apres = {QStringLiteral(":Cadres"), QStringLiteral(".   Aucun couvain vu.."),
                               QStringLiteral(".   Aucune provision vue..")};
    EXPECT_EQ(apres, resume(visite({{2, 0}, {5, 0}}, {}, {}, {}, PackedOf(10, 5, 2023))));
    EXPECT_EQ(apres, resume(visite({{2, 0}, {5, 0}}, {}, {}, {}, PackedOf(22, 2, 2020))));
    EXPECT_EQ(QStringList{}, resume(visite({{2, 0}, {5, 0}}, {}, {}, {}, PackedOf(21, 2, 2020))));
    EXPECT_EQ(QStringList{}, resume(visite({{2, 0}, {5, 0}}, {}, {}, {}, PackedOf(10, 5, 2019))));
}

TEST_F(Resume, FramesMovedWithTheirPartners)
{
    // Each count is joined to the partner of its own token: byte 3 with "A:", byte 4 with "C:",
    // byte 6 with the "M:" whose partner is rejected. In 0x83 the low bits are the 3 frames and
    // the high bit adds the line about all the bees. "B:" has no count, so its line falls back on
    // the "(s)" wording.
    TVisite v = visite({{3, 2}, {4, 0x83}, {6, 1}}, {},
                       QStringLiteral("A:R5²C:R2²M:R 7²B:N9²"));
    const QStringList attendu = {
        QStringLiteral(":Cadres"),
        QStringLiteral("    2 cadres de couvain importés de ~R5"),
        QStringLiteral("    3 cadres de couvain exportés vers ~R2"),
        QStringLiteral("    Toutes les abeilles sont retirées"),
        QStringLiteral("    1 cadre de provision importé"),
        QStringLiteral("    Cadres(s) de provision exporté(s) vers ~N9 (Haut) "),
    };
    // Decode is called directly, on a named visit, so that the change it makes to the pool can be
    // checked afterwards.
    TContexteResume ctx;
    ctx.Ruche = r1;
    ctx.Rucher = &box;
    ctx.Espace = &espace;
    EXPECT_EQ(attendu, Decode(v, 'h', ctx));
    // The partner holding a blank is no name: it left the visit.
    EXPECT_EQ(QStringLiteral("A:R5²C:R2²B:N9²"), v.Pool);
    // The visit space is asked once, for N9 alone; R2 is found in the box.
    EXPECT_EQ(QStringList{QStringLiteral("N9")}, espace.demandes);
    // A partner of this apiary needs no apiary name.
    EXPECT_EQ((QStringList{QStringLiteral(":Cadres"), QStringLiteral("    Cadres(s) de couvain importé(s) de ~R2")}),
              resume(visite({}, {}, QStringLiteral("A:R2²"))));
}

TEST_F(Resume, PlansUpToTheSupersOfTheHive)
{
    r1->PropRuche[ppHausses] = 0x11;
    const QStringList attendu = {
        QStringLiteral(":Plans de ruche"),
        QStringLiteral("       Corps 1: \"|ccmm     \""),
        QStringLiteral("    Hausse 1: \"mmm      \""),
    };
    // The plans are separated by "+", and the first super comes after eight of them. The last
    // plan, "mm", would be a second super; the hive has one, so it is left out. Short plans are
    // padded to nine places, the bar not counting as one.
    EXPECT_EQ(attendu, resume(visite({}, {}, QStringLiteral("P:|ccmm++++++++mmm+mm²"))));
    // A plan made of bars and blanks counts as empty, and the group title goes with it.
    EXPECT_EQ(QStringList{}, resume(visite({}, {}, QStringLiteral("P:|  |++++²"))));
}

TEST_F(Resume, FeedingTreatmentsAndVarroa)
{
    const QStringList attendu = {
        QStringLiteral(":Apport"),
        QStringLiteral("    2 kg de candi"),
        QStringLiteral("    Traitement Varroase avec 2 lanière(s) contenant amitraze. Reine encagée"),
        QStringLiteral("    35 varroas tombés en 7 jours  (5 var. par jour)"),
    };
    // The daily rate is the fall divided by the days: 35 over 7 gives 5. The days are the low bits
    // of byte 28, so 0x87 reads as 7.
    EXPECT_EQ(attendu, resume(visite({{12, 1}, {14, 5}, {13, 4}, {32, 1}, {28, 0x87}}, {{9, 2}, {7, 2}, {3, 35}})));
    // High bits carry the variants: 0x85 is disease 5 with the treatment stopped, and 0x8001 is
    // one mite counted after a treatment. One mite in 3 days is rounded to 0,3.
    EXPECT_EQ((QStringList{QStringLiteral(":Apport"),
                           QStringLiteral("    Arret du traitement Varroase (2 lanière(s) contenant amitraze)"),
                           QStringLiteral("    1 varroa tombé en 3 jours  (0,3 var. par jour), suite à traitement")}),
              resume(visite({{14, 0x85}, {13, 4}, {28, 0x83}}, {{7, 2}, {3, 0x8001}})));
    // A feeding without food kind, a disease without medicine: no line.
    EXPECT_EQ(QStringList{}, resume(visite({{14, 5}}, {{9, 2}})));
}

TEST_F(Resume, RearingDatesFromTheGraft)
{
    const QStringList attendu = {
        QStringLiteral(":Elevage #4"),
        QStringLiteral("    Transfert de larves pour cellules royales mercredi  5/6/2024"),
        QStringLiteral("    Protection des CR lundi  10/6/2024"),
        QStringLiteral("    Récolte des CR samedi  15/6/2024"),
        QStringLiteral("    Naissance prévue lundi  17/6/2024"),
        QStringLiteral("    Souche \"12\""),
        QStringLiteral("    30 cellules greffées"),
        QStringLiteral("    25 cellules acceptées"),
        QStringLiteral("    Destination des CR :   "),
        QStringLiteral("       R1,R2"),
        QStringLiteral("       2 vendues"),
    };
    // The fields of "E:" are separated by blanks, and "_" stands for an empty one. The third is
    // the graft day, from which the other dates follow: 5 days later for protection, 10 for
    // harvest, 12 for emergence. In the destinations "£" starts a new line.
    EXPECT_EQ(attendu, resume(visite({}, {}, QStringLiteral("E:0 4 12485 12 30 25 _ R1,R2£2 vendues²"))));
    const QStringList couveuse = {
        QStringLiteral(":Elevage #"),
        QStringLiteral("    Souche \"12\""),
    };
    // With a graft day of 0 no date can be worked out, so the four dated lines disappear, and the
    // heading loses its number although the token holds 4.
    EXPECT_EQ(couveuse, resume(visite({}, {}, QStringLiteral("E:0 4 0 12 _ _ X _²"))));
    // "X" in the seventh field changes the wording to the incubator and to the use of the cells;
    // the dates stay those of the first case.
    EXPECT_EQ((QStringList{QStringLiteral(":Elevage #5"),
                           QStringLiteral("    Transfert de larves pour cellules royales mercredi  5/6/2024"),
                           QStringLiteral("    Placement en incubateur lundi  10/6/2024"),
                           QStringLiteral("    Utilisation des CR samedi  15/6/2024"),
                           QStringLiteral("    Naissance prévue lundi  17/6/2024")}),
              resume(visite({}, {}, QStringLiteral("E:0 5 12485 _ _ _ X _²"))));
}

TEST_F(Resume, RemarksWeatherAndDivision)
{
    const QStringList attendu = {
        QStringLiteral(":Remarques"),
        QStringLiteral("    Calme"),
        QStringLiteral("    Couvain compact"),
        QStringLiteral(":Météo"),
        QStringLiteral("    Température  -5 ° Celsius"),
        QStringLiteral("    Ciel couvert"),
        QStringLiteral("    Vent modéré de nord"),
        QStringLiteral("    Sol mouillé"),
        QStringLiteral(":Division ou EA"),
        QStringLiteral("       N3 reçoit 2CC, 1CP, "),
        QStringLiteral("       N4 reçoit 1CV, "),
    };
    // The temperature is a sign bit and a magnitude, not two's complement: 0x85 is minus 5.
    // Remarks are split into lines at "²", whereas the nuclei of "D:" are split at "£" because "²"
    // ends the token.
    EXPECT_EQ(attendu, resume(visite({{19, 0x85}, {20, 2}, {21, 3}, {23, 1}, {22, 3}}, {},
                                     QStringLiteral("D:N3: 2CC, 1CP, £N4: 1CV, ²"), QStringLiteral("Calme²Couvain compact"))));
    // 128 is the sign bit with a magnitude of zero and must print as 0, without a minus. A nil
    // wind names no direction, though its line keeps the trailing blank.
    EXPECT_EQ((QStringList{QStringLiteral(":Météo"), QStringLiteral("    Température 0 ° Celsius"),
                           QStringLiteral("    Vent nul ")}),
              resume(visite({{19, 128}, {21, 0}, {23, 2}})));
}

TEST_F(Resume, AWholeVisitInItsGroupOrder)
{
    const QStringList attendu = {
        QStringLiteral("Modification de la visite de ~R1 le mercredi  5/6/2024"),
        QString(),
        QStringLiteral(":Abeilles"),
        QStringLiteral("    Population: Normale"),
        QStringLiteral(":Ruche"),
        QStringLiteral("    1 GAR ajoutée"),
        QStringLiteral(":Cadres"),
        QStringLiteral("    3 cadres de couvain vus"),
        QStringLiteral(":Apport"),
        QStringLiteral("    1,5 l de sirop léger (Ex. 1:1)"),
        QStringLiteral(":Remarques"),
        QStringLiteral("    Bien"),
        QStringLiteral(":Météo"),
        QStringLiteral("    Ciel dégagé"),
    };
    // The fields are given in no particular order, since the order of the groups is Decode's own.
    // Word 9 packs its decimal like the weights: 0x0501 is 1 and 5, hence 1,5 l.
    EXPECT_EQ(attendu, resume(visite({{25, 3}, {17, 1}, {2, 3}, {12, 0}, {20, 0}}, {{9, 0x0501}}, {}, QStringLiteral("Bien")), 'm'));
}

} // namespace
