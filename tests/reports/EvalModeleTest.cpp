/*
 * Checks how a hive's rating is packed into a byte, scored, ranked, changed and explained. Three
 * marks, for production, gentleness and cleanliness, share the byte PropRuche[OctetEvaluation].
 * Classement reads that byte for the hives of an apiary and builds the ranking, while
 * TSeanceEvaluation and PoseEvaluation write it. Guide does not start from the byte: it searches
 * the visits that AjouteVisite adds to a hive, so those tests need no apiary. The ranking and
 * session tests share a fixture, whose box is new for each test.
 */
#include "uEvalModele.h"
#include "TestEdition.h"

#include "../colony/FakeVisitHotes.h"
#include "EvalVisites.h"

#include <gtest/gtest.h>

namespace {

class EvalRucher : public ::testing::Test {
protected:
    TOBox box;
    // The byte is stored raw, without going through EcritEvaluation, so a test can also plant
    // values that are no valid rating, such as 0x2D.
    TFigure *ruche(const QString &nom, std::uint8_t octet)
    {
        TFigure *f = box.NouvelleFigure();
        f->NomR = nom;
        f->PropRuche[OctetEvaluation] = octet;
        box.Ruches.PlaceEnOrdre(f);
        return f;
    }
    static QStringList textes(const TClassement &c)
    {
        QStringList l;
        for (const TLigneClassement &x : c.lignes)
            l.append(x.texte);
        return l;
    }
};

} // namespace

// Production takes bits 0 to 2, gentleness bits 3 to 5 and cleanliness bits 6 and 7: {3, 3, 2}
// gives 3 + 3*8 + 2*64 = 155. The score sums mark times weight, here 3*3 + 3*2 + 2*1 = 17. The
// perfect score uses the highest marks 4, 4 and 3, so the weights {3, 2, 1} give 12 + 8 + 3 = 23.
TEST(EvalScore, WeightsGiveThePerfectScoreAndARatingItsScoreAndByte)
{
    struct Cas {
        TPoids poids;
        TEvaluation e;
        int parfait, score;
        std::uint8_t octet;
    };
    const Cas cas[] = {
        {{3, 2, 1}, {3, 3, 2}, 23, 17, 155}, // "Deux hausses", "Douce", "Propre"
        {{3, 3, 3}, {4, 4, 3}, 33, 33, 228}, // all "crucial.", the best rating
        {{0, 0, 0}, {4, 4, 3}, 0, 0, 228},
        {{1, 0, 3}, {0, 2, 1}, 13, 3, 80},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.parfait);
        EXPECT_EQ(c.parfait, ScoreParfait(c.poids));
        EXPECT_EQ(c.score, Score(c.e, c.poids));
        EXPECT_EQ(c.octet, EcritEvaluation(c.e));
        EXPECT_EQ(c.e, LitEvaluation(c.octet));
    }
    EXPECT_EQ(QStringLiteral("Avec les critères choisis,\rune ruche parfaite\robtiendrait 23 points"),
              TexteParfaite(23));
}

// The values 5, 7 and 0xC5 have a production of 5 or 7, and 0x28 and 0x38 a gentleness of 5 or 7.
// Cleanliness cannot be out of range, since its two bits hold just 0 to 3.
TEST(EvalScore, AByteWithAFieldOutOfRangeIsNotRated)
{
    // 255 is the stored "not rated"; production or gentleness above 4 is no rating either.
    for (int octet : {255, 5, 7, 0x28, 0x38, 0xC5})
        EXPECT_FALSE(LitEvaluation(std::uint8_t(octet)).has_value()) << octet;
    EXPECT_EQ((TEvaluation{4, 4, 3}), LitEvaluation(0xE4));
    // Zero is a real rating with the lowest mark three times, and has to stay distinct from a hive
    // that was not rated.
    EXPECT_EQ((TEvaluation{0, 0, 0}), LitEvaluation(0));

    TFigure f;
    f.PropRuche[OctetEvaluation] = 155;
    // The result tells whether the byte changed: writing the value already there returns false.
    EXPECT_FALSE(PoseEvaluation(f, 155));
    EXPECT_TRUE(PoseEvaluation(f, NonEvalue));
    EXPECT_EQ(NonEvalue, f.PropRuche[OctetEvaluation]);
    EXPECT_FALSE(EvaluationRuche(f).has_value());
}

TEST_F(EvalRucher, BestScoresFirstThenTheSeparatorThenScoreZeroAndUnratedInPlanOrder)
{
    ruche(QStringLiteral("R1"), 155);                      // 17
    ruche(QStringLiteral("R2"), NonEvalue);
    ruche(QStringLiteral("R3"), 0);                        // rated, 0 points
    ruche(QStringLiteral("R4"), EcritEvaluation({4, 4, 1})); // 12 + 8 + 1 = 21
    ruche(QStringLiteral("Le 5"), 155)->ColRuche = 0x00FF00; // 17, a name with a blank
    ruche(QStringLiteral("R6"), 0x2D);                     // production 5: not rated

    const TClassement c = Classement(box, {3, 2, 1});
    // Rated names are padded on the left to four characters, and unrated ones stand bare without a
    // score. R1 and "Le 5" both have 17 points and keep their order in the apiary. R3 is rated,
    // but its score of 0 puts it below the separator, between the unrated hives.
    EXPECT_EQ((QStringList{"  R4 21", "  R1 17", "Le 5 17", "-------", "R2", "  R3 0", "R6"}), textes(c));
    // The best score plus 5: 21 gives 26 here, and 33 gives 38 in the next test.
    EXPECT_EQ(26, c.LeMax);
    EXPECT_TRUE(c.Histogramme);
    EXPECT_EQ(2, c.Ligne(QStringLiteral("Le 5")));
    EXPECT_EQ(QStringLiteral("Le 5"), c.lignes[2].ruche);
    EXPECT_TRUE(c.lignes[3].Separateur());
    EXPECT_FALSE(c.lignes[4].score.has_value());

    const std::vector<TLigneClassement> m = c.Meilleures();
    // Meilleures stops at the separator, so R3 is not among the best although it has a score. The
    // assertion ends the test here on a wrong size, before the entries are indexed.
    ASSERT_EQ(3u, m.size());
    EXPECT_EQ(QStringLiteral("R4"), m[0].ruche);
    EXPECT_EQ(21, m[0].score);
    // The chart's bars: index x weight of each criterion, in the hive's colour.
    EXPECT_EQ((std::array<int, 3>{12, 8, 1}), m[0].parts);
    // R1 is rated {3, 3, 2} with weights {3, 2, 1}, so its bars are 9, 6 and 2, which add up to
    // its score of 17.
    EXPECT_EQ((std::array<int, 3>{9, 6, 2}), m[1].parts);
    EXPECT_EQ(0x00FF00u, m[2].couleur);
}

TEST_F(EvalRucher, HistogramNeedsMoreThanTwoLinesAndTheChartTakesAtMostSix)
{
    TFigure *r1 = ruche(QStringLiteral("R1"), 155);
    TClassement c = Classement(box, {3, 2, 1});
    EXPECT_EQ((QStringList{"  R1 17", "-------"}), textes(c));
    // The separator counts as a line: one rated hive makes two lines, which is not enough, and two
    // rated hives make three.
    EXPECT_FALSE(c.Histogramme);

    // The lines are counted when the separator comes: the unrated hives below it do not count.
    ruche(QStringLiteral("R2"), NonEvalue);
    c = Classement(box, {3, 2, 1});
    EXPECT_EQ((QStringList{"  R1 17", "-------", "R2"}), textes(c));
    EXPECT_FALSE(c.Histogramme);
    ruche(QStringLiteral("R3"), EcritEvaluation({1, 0, 0}));
    c = Classement(box, {3, 2, 1});
    EXPECT_EQ((QStringList{"  R1 17", "  R3 3", "-------", "R2"}), textes(c));
    EXPECT_TRUE(c.Histogramme);

    // "Effacer": the hive goes below the separator.
    PoseEvaluation(*r1, NonEvalue);
    c = Classement(box, {3, 2, 1});
    EXPECT_EQ((QStringList{"  R3 3", "-------", "R1", "R2"}), textes(c));
    EXPECT_FALSE(c.Histogramme);

    // Nothing rated: no separator above the list.
    for (TFigure *f : box.Ruches.Items)
        PoseEvaluation(*f, NonEvalue);
    // Without a rated hive the separator is left out, and the list is just the names in the order
    // of the apiary.
    EXPECT_EQ((QStringList{"R1", "R2", "R3"}), textes(Classement(box, {3, 2, 1})));

    // Seven hives with the same 33 points, one more than the chart takes. Ties keep the order of
    // the apiary, so R4 to R9 are returned and R10 is left out.
    for (int i = 4; i <= 10; ++i)
        ruche(QStringLiteral("R%1").arg(i), EcritEvaluation({4, 4, 3}));
    c = Classement(box, {3, 3, 3});
    EXPECT_EQ(QStringLiteral("  R4 33"), c.lignes[0].texte);
    EXPECT_EQ(38, c.LeMax);
    const std::vector<TLigneClassement> m = c.Meilleures();
    ASSERT_EQ(6u, m.size());
    EXPECT_EQ(QStringLiteral("R9"), m.back().ruche);
}

TEST_F(EvalRucher, ARatingNeedsTheThreeGroupsAndOnlyTheFirstChangeTakesASnapshot)
{
    TFigure *r1 = ruche(QStringLiteral("R1"), NonEvalue);
    TFigure *r2 = ruche(QStringLiteral("R2"), 155);
    // The counter is read before any rating, so that the check further down measures just the step
    // added by the first change.
    const std::uint8_t undo0 = box.iUndo();
    FakeEspaceVisite espace;
    TSeanceEvaluation s(espace);

    // Opening and looking changes nothing; production alone stores nothing.
    EXPECT_FALSE(s.Note(box, *r1, 3, -1, -1));
    // None of the three refusals may leave a trace: no changed byte, no modified flag, no notice
    // and no undo step.
    EXPECT_FALSE(s.Note(box, *r1, 5, 3, 2)); // out of range
    EXPECT_FALSE(s.Note(box, *r2, 3, 3, 2)); // the byte it holds already
    EXPECT_EQ(NonEvalue, r1->PropRuche[OctetEvaluation]);
    EXPECT_FALSE(box.Modified());
    EXPECT_EQ(0, espace.avis.Nombre());
    EXPECT_EQ(0, Pas({&box}));

    EXPECT_TRUE(s.Note(box, *r1, 3, 3, 2));
    EXPECT_EQ(155, r1->PropRuche[OctetEvaluation]);
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(1, Pas({&box}));
    EXPECT_EQ(undo0 + 1, box.iUndo());

    // Clearing R2 is the second change of the same session: it sends another notice but adds no
    // undo step, so Pas stays at 1.
    EXPECT_TRUE(s.Efface(box, *r2));
    EXPECT_EQ(NonEvalue, r2->PropRuche[OctetEvaluation]);
    EXPECT_EQ(1, Pas({&box}));
    EXPECT_EQ(2, espace.avis.Nombre());
    // R2 is already unrated, so clearing it again changes nothing and sends no notice.
    EXPECT_FALSE(s.Efface(box, *r2));
    EXPECT_EQ(2, espace.avis.Nombre());

    // The snapshot holds the apiary as it was before the first rating.
    box.Undo();
    // The hives are looked up by name again, so the check does not rely on r1 and r2 outliving
    // Undo. One Undo takes back both changes of the session, and R2 has its 155 again.
    EXPECT_EQ(NonEvalue, box.Ruches.GetByName(QStringLiteral("R1"))->PropRuche[OctetEvaluation]);
    EXPECT_EQ(155, box.Ruches.GetByName(QStringLiteral("R2"))->PropRuche[OctetEvaluation]);
}

TEST(EvalGuide, GentlenessGivesRemarkExcerptsThenBehaviourLines)
{
    FixToday(1, 9, 2026);
    TFigure f;
    f.NomR = QStringLiteral("R1");
    AjouteVisite(f, {12, 5, 2025, QStringLiteral("Abeilles très agressives"), {}, {{dbComport, 4}}, {}});
    AjouteVisite(f, {2, 4, 2026, QStringLiteral("Visite rapide²ras²les abeilles sont calmes et douces ce jour"), {},
                     {}, {}});

    const TGuide g = Guide(f, crDouceur);
    // An excerpt comes from the remark in lower case without accents, with ² turned into a blank,
    // and ends with a backquote. It starts 20 characters before the word found and is at most 40
    // long. The second visit has two matches, "calmes" and "douces", hence two overlapping
    // excerpts. The observation line, drawn from dbComport, has the date without its year.
    EXPECT_EQ((QStringList{"12/5/2025 abeilles tres agressives`", "12/5 Abeilles très agressives",
                           "2/4/2026 s les abeilles sont calmes et douces ce `",
                           "2/4/2026 lles sont calmes et douces ce jour`", "",
                           "{Clic sur ligne datée pour plus de détails}"}),
              g.Textes());
    EXPECT_EQ(TGenreGuide::Extrait, g.lignes[0].genre);
    EXPECT_EQ(PackedOf(12, 5, 2025), g.lignes[0].date);
    EXPECT_EQ(TGenreGuide::Observation, g.lignes[1].genre);
    EXPECT_EQ(PackedOf(12, 5, 2025), g.lignes[1].date);
    EXPECT_EQ(PackedOf(2, 4, 2026), g.lignes[3].date);
    // The closing hint belongs to no visit, which the date 0 shows.
    EXPECT_EQ(0, g.lignes.back().date);
    // The date of a line leads back to the whole remark, with its capitals and accents.
    EXPECT_EQ(QStringLiteral("Abeilles très agressives"), RemarqueVisite(f, PackedOf(12, 5, 2025)));
}

TEST(EvalGuide, CleanlinessGivesOneLineAPlaceAndTheTickedDeadBeesItems)
{
    TFigure f;
    f.NomR = QStringLiteral("R1");
    // "nett" and "nettoy" start at the same place: one line for it.
    AjouteVisite(f, {3, 6, 2024, QStringLiteral("Ruche nettoyée²propre"), {}, {{dbMortes, 5}}, {}});
    const TGuide g = Guide(f, crProprete);
    // "nettoyee" and "propre" are matches at two places, so the short remark appears twice in
    // full. The value 5 in dbMortes has bits 0 and 2 set, and the ticked items are joined on one
    // line.
    EXPECT_EQ((QStringList{"3/6/2024 ruche nettoyee propre`", "3/6/2024 ruche nettoyee propre`",
                           "3/6 Abeilles mortes sur planche d'envol nombreuses devant la ruche", "",
                           "{Clic sur ligne datée pour plus de détails}"}),
              g.Textes());
    // Here ² becomes a line break, whereas the excerpts show a blank in its place.
    EXPECT_EQ(QStringLiteral("Ruche nettoyée\r\npropre"), RemarqueVisite(f, PackedOf(3, 6, 2024)));
    EXPECT_TRUE(RemarqueVisite(f, PackedOf(4, 6, 2024)).isEmpty());
}

TEST(EvalGuide, ProductionSumsWhatTheHiveGaveAndReceived)
{
    TFigure f;
    f.NomR = QStringLiteral("R1");
    // Two honey frames to R2, one half super with 12,5 kg, the population seen.
    AjouteVisite(f, {1, 7, 2025, QString(), {{QChar(tkCPdest), QStringLiteral("~R2")}},
                     {{dbCPenlev, 2}, {dbHausse, 0x81}, {dbPopu, 3}}, {{dwRecMiel, 0x050C}, {dwRecPollen, 300}}});
    // Frames removed without their token, supers out of range: not counted. One honey frame in,
    // four royal cells accepted.
    AjouteVisite(f, {15, 7, 2025, QString(),
                     {{QChar(tkCPsource), QStringLiteral("~R3")}, {QChar(tkElevage), QStringLiteral("_ _ _ _ _ 4 _ _ ")}},
                     {{dbCPenlev, 3}, {dbCPajout, 1}, {dbHausse, 5}}, {{dwRecPropo, 40}}});

    const TGuide g = Guide(f, crProduction);
    // In 0x050C the low byte is 12 and the high byte the decimal 5, hence 12,5 kg. The frames
    // given and received are counted when the token naming the other hive is present, so the 3
    // frames removed on the second visit are missing from the total. The 40 in dwRecPropo brings
    // no line.
    EXPECT_EQ((QStringList{"1/7 Population: Normale", "", "R1 a déjà fourni :", "  2 cadres de provisions",
                           "  1 hausse soit 12,5 kg de miel", "  300 g de pollen", "  4 cellules royales", "",
                           "R1 a déjà reçu :", "  1 cadre de provisions", "",
                           "{Clic sur ligne datée pour plus de détails}"}),
              g.Textes());
    EXPECT_TRUE(g.abAussi);
    EXPECT_EQ(TGenreGuide::Observation, g.lignes[0].genre);
    EXPECT_EQ(TGenreGuide::Total, g.lignes[3].genre);
}

TEST(EvalGuide, AHiveWithoutVisitsSaysThereIsNoInformation)
{
    TFigure f;
    f.NomR = QStringLiteral("R1");
    // The answer is the same for the three criteria: two empty lines and then the message, without
    // the hint about dated lines.
    for (std::uint8_t crit : {crProduction, crDouceur, crProprete})
        EXPECT_EQ((QStringList{"", "", "{Aucune information}"}), Guide(f, crit).Textes()) << int(crit);
}
