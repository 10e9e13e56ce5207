// One simple action for many hives at one date, stored into each hive's visit of that date.
#include "FakeVisitHotes.h"
#include "TestEdition.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uActSimpleModele.h"
#include "uApiBox.h"
#include "uApiTypes.h"
#include "uDicoVisite.h"
#include "uRichInfo.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a box with hives A1 to A4 and today fixed at 15 June 2025, five days after the
// action's date. The box, the visit space and the host callbacks are members, so a test can
// prepare them before Applique and inspect them afterwards.
struct ActionSimple : testing::Test {
    void SetUp() override
    {
        FixToday(15, 6, 2025);
        for (const char *n : {"A1", "A2", "A3", "A4"})
            RucheEquipee(box, QString::fromLatin1(n));
    }
    // The pointer from GetByName is dereferenced unchecked, so nom must be a hive of the box.
    TFigure &R(const char *nom) { return *box.Ruches.GetByName(QString::fromLatin1(nom)); }
    // The visit of hive nom on the action's date; a cleared one when none.
    TVisite Visite(const char *nom)
    {
        TVisite v;
        if (R(nom).Visits.vGet(jour, v) == AucunIndex)
            v.Clear(true);
        return v;
    }
    // Each line pairs a hive name with the text of its box, plus an optional number of supers. By
    // default no product is chosen (-1) and the test duration is 7 days.
    TBilanAction Applique(std::uint8_t q, std::vector<TLigneAction> lignes, int produit = -1, const char *jours = "7")
    {
        TParamsAction p;
        p.quoi = q;
        p.date = jour;
        p.produit = produit;
        p.jours = QString::fromLatin1(jours);
        return AppliqueAction(box, p, lignes, espace, hotes);
    }

    const PackedDate jour = PackedOf(10, 6, 2025);
    TOBox box;
    FakeEspaceVisite espace;
    THotesAction hotes;
};

TEST_F(ActionSimple, OneValueInSeveralBoxesReachesEachVisit)
{
    // A visit of that day already there keeps what it held.
    TVisite avant;
    avant.Clear(true);
    avant.VisData.dw[dwDate] = jour;
    avant.VisData.db[dbPopu] = 3;
    R("A2").Visits.vSet(jour, avant);

    // A3 has an empty box and gets no visit, and Z9 is not in the box of hives. Both are passed
    // over without turning the action into a refusal.
    const TBilanAction b = Applique(asPoids, {{"A1", "12,5"}, {"A2", "12,5"}, {"A3", ""}, {"A4", "12,5"}, {"Z9", "3"}});
    EXPECT_FALSE(b.refus);
    EXPECT_EQ(b.affectees, (QStringList{"A1", "A2", "A4"}));
    // Decimals are packed as whole part in the low byte and tenths in the high byte: "12,5" gives
    // 0x0C and 0x05, hence 0x050C.
    for (const char *n : {"A1", "A2", "A4"})
        EXPECT_EQ(Visite(n).VisData.dw[dwPoids], 0x050C) << n;
    EXPECT_EQ(R("A3").Visits.Count(), 0);
    EXPECT_EQ(Visite("A2").VisData.db[dbPopu], 3);
    // The whole action counts as one step and one notice, however many hives it reached.
    EXPECT_EQ(Pas({&box}), 1);
    EXPECT_EQ(espace.avis.Nombre(), 1);
    EXPECT_TRUE(box.Modified());
    EXPECT_NE(box.DatesVisit.DateToId(jour), AucunIndex);
}

TEST_F(ActionSimple, EachActionWritesItsFields)
{
    struct Cas {
        std::uint8_t q;
        const char *valeur;
        int produit;
        int mot, valeurMot;   // word and its value
        int octet, valeurOctet; // a byte and its value (-1: none)
        int octet2, valeurOctet2;
    };
    // Quantities use the packed form with an extra flag for hundredths: "2,5" gives 0x0502, while
    // "1,05" gives 0x8501, where 0x80 in the high byte marks the 5 as hundredths. The same bit is
    // set on the product stored in dbMedic (0x80 | 3) and on the duration in dbJourVar (0x80 | 7,
    // from the default "7").
    const Cas cas[] = {
        {asRecolte, "20", -1, dwRecMiel, 20, dbMiels, 0, -1, 0},
        {asRecolte, "20", 4, dwRecMiel, 20, dbMiels, 4, -1, 0},
        {asSiropLeger, "2,5", -1, dwNourQuant, 0x0502, dbNourSuc, 0, -1, 0},
        {asSiropLourd, "3", -1, dwNourQuant, 3, dbNourSuc, 6, -1, 0},
        {asCandi, "1,05", -1, dwNourQuant, 0x8501, dbNourSuc, 1, -1, 0},
        {asTraitement, "2", 3, dwDoseTrait, 2, dbMaladie, 5, dbMedic, 0x83},
        {asComptage, "37", -1, dwVarroas, 37, dbJourVar, 0x80 | 7, -1, 0},
    };
    for (const Cas &c : cas) {
        // An action merges into an existing visit of the day, so without this the fields of the
        // previous case would still be there.
        R("A1").Visits.Clear();
        EXPECT_EQ(Applique(c.q, {{"A1", c.valeur}}, c.produit).affectees, QStringList{"A1"}) << int(c.q);
        const TVisite v = Visite("A1");
        EXPECT_EQ(v.VisData.dw[std::size_t(c.mot)], c.valeurMot) << int(c.q);
        EXPECT_EQ(v.VisData.db[std::size_t(c.octet)], c.valeurOctet) << int(c.q);
        if (c.octet2 >= 0) {
            EXPECT_EQ(v.VisData.db[std::size_t(c.octet2)], c.valeurOctet2) << int(c.q);
        }
    }
}

TEST_F(ActionSimple, AHarvestTakesTheSupersOff)
{
    R("A1").setP4(ppHausses, 3);
    R("A2").setP4(ppHausses, 1);
    // The third value is the number of supers taken off. A1 goes from 3 to 1. A2 has only 1 and
    // stays at 1, though its visit still records 2. A3 gives honey but no super, so its dbHausse
    // holds 255 rather than 0.
    Applique(asRecolte, {{"A1", "18", 2}, {"A2", "5", 2}, {"A3", "7", 0}});
    EXPECT_EQ(R("A1").getP4(ppHausses, 0), 1);
    EXPECT_EQ(Visite("A1").VisData.db[dbHausse], 2);
    EXPECT_EQ(R("A2").getP4(ppHausses, 0), 1);
    EXPECT_EQ(Visite("A2").VisData.db[dbHausse], 2);
    EXPECT_EQ(R("A3").getP4(ppHausses, 0), 1);
    EXPECT_EQ(Visite("A3").VisData.db[dbHausse], 255);
}

TEST_F(ActionSimple, AValueOutOfRangeWritesNothing)
{
    struct Cas {
        std::uint8_t q;
        const char *valeur, *jours, *message;
    };
    // A number that cannot be parsed, such as "12,5,3", gets the same message as one out of range.
    // In the third case the count of 40 is fine and the duration of 0 is what fails.
    const Cas cas[] = {
        {asPoids, "300", "7", "Ce nombre doit être compris entre 0 et 254"},
        {asRecolte, "12,5,3", "7", "Ce nombre doit être compris entre 0 et 254"},
        {asComptage, "40", "0", "Ce nombre doit être compris entre 1 et 127"},
        {asComptage, "40000", "7", "Ce nombre doit être compris entre 0 et 32767"},
    };
    for (const Cas &c : cas) {
        TestBoxes::Install();
        TestBoxes::Answer(mrOk);
        // A1 is valid and comes before the bad value, so its empty visit list below shows that all
        // lines are checked before any is stored.
        const TBilanAction b = Applique(c.q, {{"A1", "10"}, {"A2", c.valeur}}, -1, c.jours);
        EXPECT_TRUE(b.refus) << c.valeur;
        EXPECT_TRUE(b.affectees.isEmpty()) << c.valeur;
        ASSERT_EQ(TestBoxes::Shown().size(), 1u) << c.valeur;
        EXPECT_EQ(TestBoxes::Shown()[0].texte, QString::fromUtf8(c.message));
        EXPECT_EQ(R("A1").Visits.Count(), 0) << c.valeur;
    }
    EXPECT_EQ(Pas({&box}), 0);
    EXPECT_FALSE(box.Modified());
}

TEST_F(ActionSimple, SupersPlacedUpToTheLimitAndNamed)
{
    // 14 is the limit: one more super is refused for this hive alone, and the others still receive
    // theirs.
    R("A2").setP4(ppHausses, 14);
    QStringList nommees;
    hotes.reperage = [&](TFigure &f, PackedDate d) {
        EXPECT_EQ(d, jour);
        nommees << f.NomR;
        // The name has just been appended, so the size is already 1 and this returns false at the
        // first call. That stops the questions but not the action: A3 gets its super without being
        // asked about.
        return nommees.size() < 1; // the first answer is empty: no further question
    };
    TestBoxes::Answer(mrOk); // the hive's own refusal
    const QString plus = ValeurProposee(asHausses, false);
    const TBilanAction b = Applique(asHausses, {{"A1", plus}, {"A2", plus}, {"A3", plus}});
    EXPECT_EQ(b.affectees, (QStringList{"A1", "A3"}));
    EXPECT_EQ(b.sansEffet, QStringList{"A2"});
    EXPECT_EQ(R("A2").Visits.Count(), 0);
    EXPECT_EQ(R("A2").getP4(ppHausses, 0), 14);
    EXPECT_EQ(R("A1").getP4(ppHausses, 0), 2);
    EXPECT_EQ(R("A3").getP4(ppHausses, 0), 2);
    EXPECT_EQ(Visite("A3").VisData.db[dbHausse], 0);
    EXPECT_EQ(nommees, QStringList{"A1"});
}

TEST_F(ActionSimple, TheInspectionsWorkingVisitIsLeftAlone)
{
    // VisiteTravail is shared with the inspection and may hold unsaved entries. It carries the
    // same date as the action here, so a mix-up between the two visits would show in the weight or
    // the remark.
    VisiteTravail.Clear(true);
    VisiteTravail.VisData.dw[dwDate] = jour;
    VisiteTravail.VisData.dw[dwPoids] = 40;
    VisiteTravail.SetRem(QStringLiteral("pas encore enregistrée"));
    Applique(asPoids, {{"A1", "12"}});
    EXPECT_EQ(VisiteTravail.VisData.dw[dwPoids], 40);
    EXPECT_EQ(VisiteTravail.GetRem(), QStringLiteral("pas encore enregistrée"));
    EXPECT_EQ(Visite("A1").VisData.dw[dwPoids], 12);
}

TEST_F(ActionSimple, TheTruckTakesAndGivesHives)
{
    QStringList charges;
    // The callback runs once the movement is stored, so it can already read the day's visit with
    // dbMouv at 4. Its result decides whether the hive leaves.
    hotes.charge = [&](TFigure &f) {
        TVisite v;
        EXPECT_NE(f.Visits.vGet(jour, v), AucunIndex);
        EXPECT_EQ(v.VisData.db[dbMouv], 4);
        charges << f.NomR;
        return f.NomR != QLatin1String("A2"); // A2 cannot leave (its file cannot be written)
    };
    const TBilanAction b = Applique(asCharger, {{"A1", "à charger"}, {"A2", "à charger"}});
    EXPECT_EQ(charges, (QStringList{"A1", "A2"}));
    EXPECT_EQ(b.affectees, QStringList{"A1"});
    EXPECT_EQ(b.sansEffet, QStringList{"A2"});
    // A2's visit existed while the callback ran, so a refusal has to take it back out and not
    // merely list the hive under sansEffet.
    EXPECT_EQ(R("A2").Visits.Count(), 0) << "a hive that stays has no movement to the truck";

    QStringList dechargees;
    // Unloading passes a name instead of a TFigure, as T1 is not among the box's hives. T2 has an
    // empty value and is skipped, and the others are handed over in line order.
    hotes.decharge = [&](const QString &nom, PackedDate d) {
        EXPECT_EQ(d, jour);
        dechargees << nom;
        return true;
    };
    EXPECT_EQ(Applique(asDecharger, {{"T1", "Décharger"}, {"T2", ""}, {"A1", "Décharger"}}).affectees,
              (QStringList{"T1", "A1"}));
    EXPECT_EQ(dechargees, (QStringList{"T1", "A1"}));
}

TEST(ActionPrete, TheApplyButtonRuleAndWhatTheFormSaysOfIt)
{
    FixToday(15, 6, 2025);
    const PackedDate d = PackedOf(10, 6, 2025);
    struct Cas {
        std::uint8_t q;
        bool valeur; // a box holds a value, selected or not
        PackedDate date;
        int produit;
        const char *jours;
        const char *raison; // "" when ready
    };
    // The order of the checks shows in the fourth case: with both value and date lacking, the
    // value is asked for first. Product 0 is a real choice and only -1 means none. Product and
    // duration matter just to the actions that use them, so a weighing is ready without either.
    const Cas cas[] = {
        {asPoids, true, d, -1, "", ""},
        {asPoids, false, d, -1, "", "Cliquer la case d'une ruche et taper sa valeur"},
        {asPoids, true, 0, -1, "", "Choisir la date (jour et mois)"},
        {asPoids, false, 0, -1, "", "Cliquer la case d'une ruche et taper sa valeur"},
        {asTraitement, true, d, -1, "", "Choisir le produit de traitement"},
        {asTraitement, true, d, 0, "", ""},
        {asComptage, true, d, -1, "", "Indiquer la durée du test"},
        {asComptage, true, d, -1, "7", ""},
        {asHausses, false, d, -1, "", "Cliquer la case des ruches concernées"},
        {asDecharger, true, d, -1, "", ""},
    };
    for (const Cas &c : cas) {
        const QString jours = QString::fromLatin1(c.jours);
        EXPECT_EQ(RaisonNonPrete(c.q, c.valeur, c.date, c.produit, jours), QString::fromUtf8(c.raison)) << int(c.q);
        // ActionPrete must agree with RaisonNonPrete: *c.raison == 0 holds for the empty string,
        // that is, when there is no reason to wait.
        EXPECT_EQ(ActionPrete(c.q, c.valeur, c.date, c.produit, jours), *c.raison == 0) << int(c.q);
    }
}

} // namespace
