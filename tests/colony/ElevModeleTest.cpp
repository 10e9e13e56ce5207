// One queen-rearing cycle: days, stages, tasks, state, options, calendar and visit token.
#include "FakeVisitHotes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uElevModele.h"
#include "uReglages.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

namespace {

// Checks a queen-rearing cycle from its settings to the visit it leaves behind. The graft date
// sits in word 5 of the queen block Reine and the options in word 6; free functions turn the date,
// the day and the incubation length into stages, tasks, state, labels and calendar lines.
// ValideElevage and ArreteElevage open and close the cycle on a TFigure, and IntegreElevage
// records it in the hive's visits as a token. The fixture fixes today's date before each test, so
// results do not depend on the clock.
struct CycleElevage : testing::Test {
    void SetUp() override { FixToday(15, 6, 2025); }
};

TEST_F(CycleElevage, StagesAndTasksOnBothIncubationLengths)
{
    struct Cas {
        // Stage numbers stay on the 15-day scale for both incubation lengths. The rows agree with
        // jour * 15 / incub cut to an integer: with 12 days, day 8 gives 10 and day 13 gives 16
        // (from 16.25).
        int incub, jour, stade;
        const char *phase;
        // The text starts with "\r" even when there is nothing to do, so a day without a task
        // gives "\r" and not an empty string.
        const char *tache;
    };
    const Cas cas[] = {
        {15, 1, 1, "Stade embryonnaire : Ponte de l'oeuf", "\r"},
        {15, 3, 3, "Stade embryonnaire : Incubation de l'oeuf", "\rInsérer barette et cupules pour familiarisation"},
        {15, 4, 4, "Stade larvaire : Nourrissement des larves", "\rTransfert de larves"},
        {15, 7, 7, "Stade larvaire : Nourrissement des larves", "\rRécolte possible de C3J"},
        {15, 9, 9, "Stade de prépupe (nymphose) : Filage du cocon",
         "\rVérifier l'operculation\rPoser éventuellement les cages (bigoudis)"},
        {15, 12, 12, "Stade nymphal : Transformation larve -> nymphe", "\rCellule fragile, éviter tout déplacement"},
        {15, 15, 15, "Stade nymphal : Nymphe", "\rLes cellules sont mûres: \rRécolte C10J ou C11J possible"},
        {15, 16, 16, "Emergence : Naissance de la reine", "\r"},
        {15, 0, 0, "Stade  : ", "\r"},
        {12, 4, 5, "Stade larvaire : Nourrissement des larves", "\r"},
        {12, 8, 10, "Stade de prépupe (nymphose) : Repos", "\rCellule fragile, éviter tout déplacement"},
        {12, 13, 16, "Emergence : Naissance de la reine", "\r"},
        {12, 3, 3, "Stade embryonnaire : Incubation de l'oeuf", "\rInsérer barette et cupules pour familiarisation"},
    };
    for (const Cas &c : cas) {
        EXPECT_EQ(StadeDuJour(c.jour, c.incub), c.stade) << c.incub << "/" << c.jour;
        EXPECT_EQ(GetPhase(c.jour, c.incub), QString::fromUtf8(c.phase)) << c.incub << "/" << c.jour;
        EXPECT_EQ(GetAFaire(c.jour, c.incub, false), QString::fromUtf8(c.tache)) << c.incub << "/" << c.jour;
    }
    // The last argument is the incubator: on day 9 it replaces the cages by the move of the cell
    // to the incubator.
    EXPECT_EQ(GetAFaire(9, 15, true), QStringLiteral("\rVérifier l'operculation\rPlacer la cellule en couveuse"));
    // J is the graft, day 4 of the cycle, so the offset shown is the day minus 4: day 1 is J-3 and
    // day 16 is J+12.
    EXPECT_EQ(LibelleJour(PackedOf(12, 5, 2025), 4), QStringLiteral("J : Lundi 12 Mai 2025"));
    EXPECT_EQ(LibelleJour(PackedOf(12, 5, 2025), 1), QStringLiteral("J-3 : Vendredi 9 Mai 2025"));
    EXPECT_EQ(LibelleJour(PackedOf(12, 5, 2025), 16), QStringLiteral("J+12 : Samedi 24 Mai 2025"));
}

TEST_F(CycleElevage, StateAgainstTheWorkingDate)
{
    TFigure f;
    EXPECT_EQ(GetActuel(f, PackedOf(1, 6, 2025)), 0);
    // A second way to have no cycle, beside the unset date. Compared as an ordinary date it would
    // yield one of the other states.
    f.Reine[5] = ElevageSansDate;
    EXPECT_EQ(GetActuel(f, PackedOf(1, 6, 2025)), 0);
    f.Reine[5] = PackedOf(20, 5, 2025);
    // State 1 lies before the graft, 2 runs from the graft day through 5 June, 16 days later, and
    // 3 starts the day after.
    const std::pair<PackedDate, int> cas[] = {
        {PackedOf(19, 5, 2025), 1}, {PackedOf(20, 5, 2025), 2}, {PackedOf(5, 6, 2025), 2}, {PackedOf(6, 6, 2025), 3}};
    for (const auto &[d, attendu] : cas)
        EXPECT_EQ(GetActuel(f, d), attendu) << d;
    EXPECT_EQ(TexteActuel(2), QStringLiteral("Elevage en cours"));
    EXPECT_EQ(TexteActuel(0), QStringLiteral("Aucun élevage n'est planifié"));
}

TEST_F(CycleElevage, OpeningRefusals)
{
    // The result is the message to show, and an empty string means that the rearing can open. A
    // length of 11 passes, while 10 and 16 are refused.
    EXPECT_EQ(RefusElevage(false, 15), QStringLiteral("Aucune ruche n'est sélectionnée pour l'élevage\r\rImpossible de continuer"));
    EXPECT_EQ(RefusElevage(true, 10),
              QStringLiteral("La durée d'incubation est incorrecte: 10 jours\rRevoir les préférences\r\rImpossible de continuer"));
    EXPECT_EQ(RefusElevage(true, 1),
              QStringLiteral("La durée d'incubation est incorrecte: 1 jour\rRevoir les préférences\r\rImpossible de continuer"));
    EXPECT_TRUE(RefusElevage(true, 11).isEmpty());
    EXPECT_FALSE(RefusElevage(true, 16).isEmpty());
}

TEST_F(CycleElevage, OptionsReadBackWithoutTouchingTheQueenBits)
{
    TFigure f;
    // These five low bits, 0x1B, belong to the queen. The options share word 6 with them and must
    // be written without disturbing them.
    const std::uint16_t heredite = 3 | 0x08 | 0x10; // F2, virgin, anticipate
    // 0xA005 looks like options in the older word 11 form (incubator, objective 2) and 0xFFFF like
    // an erased block. What EcritOptions puts in word 6 must win over both when LitOptions reads
    // it back.
    for (std::uint16_t reserve : {std::uint16_t(0), std::uint16_t(0xA005), std::uint16_t(0xFFFF)})
        for (int objectif = 0; objectif < 4; ++objectif)
            for (bool incubateur : {false, true}) {
                f.Reine[6] = heredite;
                f.Reine[11] = reserve;
                EcritOptions(f, {incubateur, objectif});
                const TOptionsElevage o = LitOptions(f);
                EXPECT_EQ(o.objectif, objectif);
                EXPECT_EQ(o.incubateur, incubateur);
                EXPECT_EQ(f.Reine[6] & 0x1F, heredite);
                // Word 11 is the queen block's reserve: written back as read.
                EXPECT_EQ(f.Reine[11], reserve);
            }
    // Options kept in word 11 by earlier builds: incubator bit 0, objective bits 1-2.
    TFigure avant;
    avant.Reine[6] = 2;
    // This makes 0xA007: 0xA000 marks the word as holding options, bit 0 is the incubator and bits
    // 1-2 give objective 3. Word 6 read by the oldest layout would give objective 0 instead.
    avant.Reine[11] = 0xA000 | 1 | (3 << 1);
    EXPECT_TRUE(LitOptions(avant).incubateur);
    EXPECT_EQ(LitOptions(avant).objectif, 3);
    // A block written before the marker: incubator bit 1, objective bit 2 of word 6.
    TFigure ancien;
    ancien.Reine[6] = 2 | 4;
    ancien.Reine[11] = 0;
    EXPECT_TRUE(LitOptions(ancien).incubateur);
    EXPECT_EQ(LitOptions(ancien).objectif, 1);
    ancien.Reine[11] = 0xFFFF; // an erased block
    ancien.Reine[6] = 0;
    // Taken bit by bit, 0xFFFF would give the incubator and objective 3. It must not pass for the
    // marker, so the reading falls back on word 6.
    EXPECT_FALSE(LitOptions(ancien).incubateur);
    EXPECT_EQ(LitOptions(ancien).objectif, 0);

    struct Cas {
        bool incubateur;
        int objectif;
        const char *nom;
    };
    // The incubator changes the model for objective 1, GR.txt against GRC.txt, while objectives 2
    // and 3 share G.txt.
    for (const Cas &c : {Cas{false, 0, "GA.txt"}, Cas{false, 1, "GR.txt"}, Cas{true, 1, "GRC.txt"}, Cas{true, 2, "G.txt"},
                         Cas{false, 3, "G.txt"}})
        EXPECT_EQ(NomModele({c.incubateur, c.objectif}), QString::fromUtf8(c.nom));
}

TEST_F(CycleElevage, ValidatingAndStoppingACycle)
{
    TFigure f;
    f.Reine[3] = 2;
    // With true as last argument the hive keeps its state in word 3; with false, further down, the
    // state becomes etOrpheline.
    ValideElevage(f, PackedOf(12, 5, 2025), {true, 2}, true);
    EXPECT_EQ(f.Reine[5], PackedOf(12, 5, 2025));
    EXPECT_EQ(f.Reine[3], 2);
    EXPECT_EQ(f.PropRuche[ppContourVert], 1);
    ArreteElevage(f);
    EXPECT_EQ(f.Reine[5], 0);
    EXPECT_EQ(f.PropRuche[ppContourVert], 0);
    EXPECT_EQ(f.Reine[3], 2);

    ValideElevage(f, PackedOf(12, 5, 2025), {false, 1}, false);
    EXPECT_EQ(f.Reine[3], etOrpheline);
    // The state is put back to 2 by hand so that etOrpheline below can come from ArreteElevage
    // alone. That call left it at 2 in the first half, so its outcome depends on how the cycle was
    // validated.
    f.Reine[3] = 2;
    ArreteElevage(f);
    EXPECT_EQ(f.Reine[3], etOrpheline);
}

TEST_F(CycleElevage, MarkersGiveTheDatesOfTheCycle)
{
    const PackedDate lundi = PackedOf(12, 5, 2025);
    EXPECT_EQ(RemplaceMarqueurs(QStringLiteral("J+5 : x"), lundi, 15), QStringLiteral("Samedi 17 Mai : x"));
    // Offsets shrink with the incubation: 5 * 12 / 15 = 4 gives 16 May, and 3 * 12 / 15 = 2.4 is
    // cut to 2, giving 10 May below.
    EXPECT_EQ(RemplaceMarqueurs(QStringLiteral("J+5 : x"), lundi, 12), QStringLiteral("Vendredi 16 Mai : x"));
    EXPECT_EQ(RemplaceMarqueurs(QStringLiteral("J-3 : y"), lundi, 15), QStringLiteral("Vendredi 9 Mai : y"));
    EXPECT_EQ(RemplaceMarqueurs(QStringLiteral("J-3 : y"), lundi, 12), QStringLiteral("Samedi 10 Mai : y"));
    // n at or above Incub: shifted by Incub - 15.
    EXPECT_EQ(RemplaceMarqueurs(QStringLiteral("J+14 z"), lundi, 12), QStringLiteral("Vendredi 23 Mai z"));
    // The date text ends with a space that takes the place of the one after the marker, so a
    // marker at the very end leaves a trailing space.
    EXPECT_EQ(RemplaceMarqueurs(QStringLiteral("J+20"), PackedOf(11, 5, 2025), 15), QStringLiteral("Samedi 31 Mai "));
    EXPECT_EQ(RemplaceMarqueurs(QStringLiteral("J+x et J+1 "), PackedOf(31, 5, 2025), 15),
              QStringLiteral("J+x et Dimanche 1er Juin "));
}

TEST_F(CycleElevage, CalendarModelRendersLinesAndWholeWordAbbreviations)
{
    // Six lines give five, as the one starting with "*" is dropped. A leading space makes a title,
    // and "5C" expands while the same characters inside 35C do not.
    const QString modele = QStringLiteral("* commentaire\r\n Titre\r\nJ+5 : poser 5C et GR\r\n\r\nC10J, 35C, CRs.\r\nRP:fin");
    const std::vector<TLigneCalendrier> l = RendCalendrier(modele, PackedOf(12, 5, 2025), 15);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].style, TLigneCalendrier::Titre);
    EXPECT_EQ(l[0].texte, QStringLiteral("\t\t\t Titre"));
    EXPECT_EQ(l[1].texte, QStringLiteral("Samedi 17 Mai : poser 5 cadres et gelée royale"));
    // gras counts the characters before the colon in the finished text, after the replacements:
    // "Samedi 17 Mai " is 14 long. A line without a colon gets 0.
    EXPECT_EQ(l[1].gras, 14);
    EXPECT_EQ(l[2].style, TLigneCalendrier::Vide);
    EXPECT_EQ(l[3].texte, QStringLiteral("C10J, 35C, cellules royales."));
    EXPECT_EQ(l[3].gras, 0);
    // The last line has no line break and shows.
    EXPECT_EQ(l[4].texte, QStringLiteral("reine en ponte:fin"));
    EXPECT_EQ(l[4].gras, 14);
}

TEST_F(CycleElevage, TheVisitTokenRecordsTheCycleOnce)
{
    // Spaces separate the token's fields and "_" stands for an empty one; the second is the
    // rearing number, the third the packed date, the seventh the incubator. 12972 is 25 * 512 + 5
    // * 32 + 12, so packed dates sort in order but their differences are not days.
    EXPECT_EQ(JetonElevage(QString(), 1, PackedOf(12, 5, 2025), {true, 1}),
              QStringLiteral("0 1 12972 _ _ _ X Remérer des colonies"));

    TOBox box;
    TFigure *f = RucheDeTest(box, QStringLiteral("E1"));
    TFigure *g = RucheDeTest(box, QStringLiteral("E2"));
    const PackedDate d = PackedOf(12, 5, 2025);
    // A rearing of another hive earlier in the season counts.
    TVisite autre;
    autre.Clear(true);
    autre.VisData.dw[dwDate] = PackedOf(2, 5, 2025);
    autre.SetToken(tkElevage, QStringLiteral("0 1 12962 _ _ _ _ A vendre"));
    g->Visits.vSet(PackedOf(2, 5, 2025), autre);

    EXPECT_EQ(IntegreElevage(box, *f, d, {true, 1}), QStringLiteral("créée"));
    TVisite v;
    ASSERT_NE(f->Visits.vGet(d, v), AucunIndex);
    EXPECT_EQ(v.GetToken(tkElevage), QStringLiteral("0 2 12972 _ _ _ X Remérer des colonies"));
    // Reopened: the same number, no second visit.
    EXPECT_EQ(IntegreElevage(box, *f, d, {true, 1}), QStringLiteral("complétée"));
    // v must be read again after the second call, or the check would look at the earlier reading.
    f->Visits.vGet(d, v);
    EXPECT_EQ(v.GetToken(tkElevage), QStringLiteral("0 2 12972 _ _ _ X Remérer des colonies"));
    EXPECT_EQ(f->Visits.Count(), 1);

    // Counts and destinations typed in the inspection form stay.
    v.SetToken(tkElevage, QStringLiteral("0 2 12972 R5 20 15 X R1,R2"));
    f->Visits.vSet(d, v);
    // The incubator and the objective both change here: X becomes "_", but the destinations R1,R2
    // are not replaced by the objective's text.
    IntegreElevage(box, *f, d, {false, 2});
    f->Visits.vGet(d, v);
    EXPECT_EQ(v.GetToken(tkElevage), QStringLiteral("0 2 12972 R5 20 15 _ R1,R2"));
}

TEST_F(CycleElevage, ThePlanningServerFollowsTheWorkingDateAndTheSettings)
{
    TFigure f;
    f.Reine[5] = PackedOf(20, 5, 2025);
    THotePlanningElevage h;
    DateCourante = PackedOf(25, 5, 2025);
    EXPECT_EQ(h.EtatElevage(f), 2);
    DateCourante = PackedOf(6, 6, 2025);
    EXPECT_EQ(h.EtatElevage(f), 3);
    Reglages.DureeIncub = 0; // out of range: 15 days
    EXPECT_EQ(h.TacheElevage(4), QStringLiteral("\rTransfert de larves"));
    Reglages.DureeIncub = 12;
    // Day 4 of 12 is stage 5, which has no task, so the changed setting shows at the next call.
    EXPECT_EQ(h.TacheElevage(4), QStringLiteral("\r"));
    EXPECT_EQ(retrouveDate(f), PackedOf(20, 5, 2025));
}

} // namespace
