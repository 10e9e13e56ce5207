// The form's immediate rules without the form: refusals, brood ticks, varroa verdicts, the end
// of a treatment, rearing helpers, population causes and the plans page.
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uPlans.h"
#include "uRichInfo.h"
#include "uVisitControles.h"
#include "uVisitSaisie.h"

#include <gtest/gtest.h>

namespace {

TEST(Refus, CountChangesTheHiveCannotTake)
{
    // One row is one requested change on a hive with the given counts. An empty erreur means that
    // the change is accepted.
    struct Cas {
        const char *nom;
        // The low nibble is the present count and the high one the previous count: 0x20 means none
        // now and two before.
        int corps, hausses, grilles; // nibble pairs
        char quoi;                    // 'c' bodies, 'h' supers, 'g' excluders
        int item, haus;
        QString erreur;
    };
    const QString pasDeHausse = QStringLiteral("Vous tentez de retirer une\rHausse qui n'existe pas...");
    // A hive keeps at least one body: 2 off 3 passes, while 2 off 2 and 1 off 1 are refused.
    // Supers and excluders may go down to none, so 2 supers off 2 is allowed and 3 off 2 is not.
    // With 0x20 the two earlier supers still count, and taking 2 off is accepted.
    const Cas cas[] = {
        {"2 bodies off 2", 0x22, 0, 0, 'c', 5, 0, QStringLiteral("Impossible de retirer\r2 corps à R1")},
        {"2 bodies off 3", 0x33, 0, 0, 'c', 5, 0, QString()},
        {"1 body off 1", 0x11, 0, 0, 'c', 4, 0, QStringLiteral("Impossible de retirer\r1 corps à R1")},
        {"bodies added", 0x11, 0, 0, 'c', 3, 0, QString()},
        {"all supers off none", 0x11, 0x00, 0, 'h', 5, 0, pasDeHausse},
        {"one replaced on none", 0x11, 0x00, 0, 'h', 8, 1,
         QStringLiteral("Vous tentez de remplacer une\rHaussette qui n'existe pas...")},
        {"3 off 2", 0x11, 0x22, 0, 'h', 3, 0, pasDeHausse},
        {"2 off 2", 0x11, 0x22, 0, 'h', 2, 0, QString()},
        {"the previous count counts", 0x11, 0x20, 0, 'h', 2, 0, QString()},
        {"added to none", 0x11, 0x00, 0, 'h', 0, 0, QString()},
        {"all excluders off one", 0x11, 0, 0x11, 'g', 3, 0, QString()},
        {"all excluders off none", 0x11, 0, 0x00, 'g', 3, 0,
         QStringLiteral("Vous tentez de retirer une\rgrille à reine qui n'existe pas...")},
        {"one excluder off none", 0x11, 0, 0x00, 'g', 2, 0,
         QStringLiteral("Vous tentez de retirer une\rgrille à reine qui n'existe pas...")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh hive for each row, so the counts of one case cannot leak into the next.
        TFigure f;
        f.NomR = QStringLiteral("R1");
        f.PropRuche[ppCorps] = static_cast<std::uint8_t>(c.corps);
        f.PropRuche[ppHausses] = static_cast<std::uint8_t>(c.hausses);
        f.PropRuche[ppGrilles] = static_cast<std::uint8_t>(c.grilles);
        // Only the super rule takes haus, which selects the wording: 0 speaks of a "Hausse" and 1
        // of a "Haussette".
        const QString e = c.quoi == 'c' ? RefusCorps(f, c.item)
                          : c.quoi == 'h' ? RefusHausse(f, c.item, c.haus)
                                          : RefusGAR(f, c.item);
        EXPECT_EQ(c.erreur, e);
    }
}

TEST(Refus, OlderVisitsAskBeforeTheirCountsChange)
{
    // True means that the change must be stopped. Mode 'e', or a true second argument, lets it
    // through with no question, so no answer is queued for these two calls.
    EXPECT_FALSE(SecuEvol('e', false, QStringLiteral("R1"), QStringLiteral("corps")));
    EXPECT_FALSE(SecuEvol('m', true, QStringLiteral("R1"), QStringLiteral("corps")));
    // Answers are queued before the call that opens the box. Only an explicit yes lets the change
    // through; no and a closed box both stop it.
    TestBoxes::Answer(mrNon);
    EXPECT_TRUE(SecuEvol('m', false, QStringLiteral("R1"), QStringLiteral("corps")));
    EXPECT_EQ(QStringLiteral("Cette action risque de perturber l'historique des corps de \"R1\".\r"
                             "Il faudra peut-être rectifier le nombre de corps dans les propriétés de \"R1\".\r\r"
                             "Continuer quand-même ?"),
              TestBoxes::Shown().at(0).texte);
    TestBoxes::Answer(mrOui);
    EXPECT_FALSE(SecuEvol('m', false, QStringLiteral("R1"), QStringLiteral("hausses")));
    TestBoxes::Answer(mrFerme); // closed without an answer: the count does not change
    EXPECT_TRUE(SecuEvol('m', false, QStringLiteral("R1"), QStringLiteral("hausses")));
}

TEST(Couvain, TicksStayConsistent)
{
    struct Cas {
        int avant, apres;
        bool change;
    };
    // Each bit is one tick. In 0x2F, bits 5, 3, 2, 1 and 0 are set: bit 5 removes the lower kind
    // at bit 3, and bit 2 removes bit 1, which leaves bits 5, 2 and 0, or 0x25. In 0xB8, bit 5
    // wins over bits 4 and 3 and also clears bit 7. In 0x83 no kind is ticked, so bit 7 may stay.
    const Cas cas[] = {
        {0x41, 0x40, true},  // no brood unticks fresh eggs
        {0x06, 0x04, true},  // cells removed untick cells seen
        {0x30, 0x20, true},  // swarm cells win over emergency cells
        {0x18, 0x10, true},  // emergency cells win over supersedure cells
        {0xB8, 0x20, true},  // the highest kind stays, "CR grignotée(s)" goes
        {0x2F, 0x25, true},  // with fresh eggs and cells removed: the allowed ticks stay
        {0x20, 0x20, false}, // one kind alone
        {0x83, 0x83, false},
        {0x00, 0x00, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.avant);
        // The flag starts at the opposite of the expected value, so the test fails if RegleCouvain
        // leaves it unwritten, also when nothing changes.
        bool change = !c.change;
        EXPECT_EQ(c.apres, RegleCouvain(static_cast<std::uint8_t>(c.avant), change));
        EXPECT_EQ(c.change, change);
    }
}

TEST(Varroa, VerdictByMonth)
{
    // Count and days are text, as typed in the form, and the month is passed separately because
    // the same daily rate is judged differently through the year.
    struct Cas {
        const char *compte;
        const char *jours;
        int mois;
        QString texte;
        int hauteur;
        std::uint32_t couleur;
    };
    const QString tolerable = QStringLiteral("Infestation tolérable");
    const QString traiter = QStringLiteral("Trop de varroas\rIl faut traiter");
    // The rate is count divided by days: 35 over 7 gives 5 a day, tolerable in July but too many
    // in May. In August 20 a day still passes, while 2 a day in November is already the gravest
    // verdict. 9 over 4 is shown as 2,25, but 88 over 5, which is 17.6, is shown as 18. The height
    // follows the number of text lines: 35 for two, 55 for three and 69 for four.
    const Cas cas[] = {
        {"35", "7", 7, QStringLiteral("5 varroa(s) par jour\r") + tolerable, 35, 0x00FF00},
        {"35", "7", 5, QStringLiteral("5 varroa(s) par jour\r") + traiter, 55, 0x00FFFF},
        {"140", "7", 8, QStringLiteral("20 varroa(s) par jour\r") + tolerable, 35, 0x00FF00},
        {"9", "4", 4, QStringLiteral("2,25 varroa(s) par jour\r") + tolerable, 35, 0x00FF00},
        {"88", "5", 6, QStringLiteral("18 varroa(s) par jour\r") + traiter + QStringLiteral(" d'urgence\rRisque d'effondrement"), 69, 0x8080FF},
        {"7", "7", 1, QStringLiteral("1 varroa(s) par jour\r") + traiter, 55, 0x00FFFF},
        {"8", "7", 12, QStringLiteral("1,14 varroa(s) par jour\r") + traiter + QStringLiteral(" d'urgence"), 55, 0x88C4FF},
        {"14", "7", 11, QStringLiteral("2 varroa(s) par jour\r") + traiter + QStringLiteral(" d'urgence\rRisque d'effondrement"), 69, 0x8080FF},
        {"7", "7", 2, QStringLiteral("1 varroa(s) par jour\r") + tolerable, 35, 0x00FF00},
        {"21", "7", 10, QStringLiteral("3 varroa(s) par jour\r") + traiter + QStringLiteral(" d'urgence\rRisque d'effondrement"), 69, 0x8080FF},
        {"14", "7", 3, QStringLiteral("2 varroa(s) par jour\r") + traiter, 55, 0x00FFFF},
        {"28", "7", 9, QStringLiteral("4 varroa(s) par jour\r") + traiter + QStringLiteral(" d'urgence"), 55, 0x88C4FF},
    };
    for (const Cas &c : cas) {
        // The month and count name the failing row, since several rows share the same count.
        SCOPED_TRACE(std::to_string(c.mois) + " " + c.compte);
        const TVerdictVarroa v = VerdictVarroa(QString::fromLatin1(c.compte), QString::fromLatin1(c.jours), c.mois, false, 'e', true);
        EXPECT_TRUE(v.Montre);
        EXPECT_EQ(c.texte, v.Texte);
        EXPECT_EQ(c.hauteur, v.Hauteur);
        EXPECT_EQ(c.couleur, v.Couleur);
        EXPECT_FALSE(v.CouleurParent);
    }
}

TEST(Varroa, NoVerdictAfterATreatmentOrWithoutDaysOrCount)
{
    // The fourth argument says that a treatment took place. The rate is still shown, but with no
    // verdict, and with the parent's colour instead of a warning one.
    const TVerdictVarroa apres = VerdictVarroa(QStringLiteral("35"), QStringLiteral("7"), 5, true, 'e', true);
    EXPECT_TRUE(apres.Montre);
    EXPECT_EQ(QStringLiteral("\r5 varroa(s) par jour\r"), apres.Texte);
    EXPECT_TRUE(apres.CouleurParent);
    // In mode 'm' the advice is put in the past tense, as the visit is already behind; the
    // judgement itself is the same as in mode 'e'.
    EXPECT_EQ(QStringLiteral("5 varroa(s) par jour\rTrop de varroas\rIl a fallu traiter"),
              VerdictVarroa(QStringLiteral("35"), QStringLiteral("7"), 5, false, 'm', true).Texte);
    // The last argument switches the verdict off, even with a valid count and number of days.
    EXPECT_FALSE(VerdictVarroa(QStringLiteral("35"), QStringLiteral("7"), 5, false, 'e', false).Montre);
    EXPECT_FALSE(VerdictVarroa(QString(), QStringLiteral("7"), 5, false, 'e', true).Montre);
    EXPECT_FALSE(VerdictVarroa(QStringLiteral("35"), QString(), 5, false, 'e', true).Montre);
    // Zero days would mean a division by zero, so it is handled like a missing number and nothing
    // is shown.
    EXPECT_FALSE(VerdictVarroa(QStringLiteral("35"), QStringLiteral("0"), 5, false, 'e', true).Montre);
}

TEST(FinTraitement, FindsTheSlowTreatmentStillRunning)
{
    // The date is fixed so that the result does not depend on the day the tests run; all the
    // visits below fall in the May before it.
    FixToday(15, 6, 2024);
    struct V {
        int jour, maladie, medic;
        std::uint16_t dose;
    };
    // Builds a hive from short rows. It is returned through a unique_ptr, so the hive stays at one
    // address while the search reads it.
    const auto ruche = [](std::vector<V> visites) {
        auto f = std::make_unique<TFigure>();
        f->NomR = QStringLiteral("R1");
        for (const V &x : visites) {
            TVisite v;
            // Clear comes first so that fields not set below have known values; called later, it
            // would wipe the ones just written.
            v.Clear(true);
            v.VisData.dw[0] = PackedOf(x.jour, 5, 2024);
            v.VisData.db[14] = static_cast<std::uint8_t>(x.maladie);
            v.VisData.db[13] = static_cast<std::uint8_t>(x.medic);
            v.VisData.dw[7] = x.dose;
            f->Visits.PlaceEnOrdre(v);
        }
        return f;
    };
    // The visit of 1 May starts the treatment. Neither the 255 values of 10 May nor the entry of
    // 20 May with medicine 0 ends it or takes its place, so the first visit is the one found.
    auto a = ruche({{1, 5, 4, 2}, {10, 255, 255, 0}, {20, 5, 0, 3}});
    TFinTraitement t = ChercheFinTraitement(*a);
    ASSERT_TRUE(t.Trouve);
    EXPECT_EQ(0, t.Index);
    EXPECT_EQ(QStringLiteral("Traitement lent Varroase trouvé le 1/5/2024"), t.Texte);
    TVisitInput in;
    // The illness, medicine and dose of the visit found are carried into the new entry, so its end
    // is recorded against the same treatment. The dose becomes text, as the entry field holds a
    // string.
    AppliqueFinTraitement(t, in);
    EXPECT_EQ(5, in.Maladie);
    EXPECT_EQ(4, in.Medic);
    EXPECT_EQ(QStringLiteral("2"), in.DoseTrait);

    // 0x85 is illness 5 with the high bit added. This later visit closes the treatment begun on 1
    // May, so nothing is left running.
    auto b = ruche({{1, 5, 4, 2}, {12, 0x85, 4, 2}});
    EXPECT_FALSE(ChercheFinTraitement(*b).Trouve);

    auto c = ruche({{3, 5, 17, 1}});
    // With this hive a question about the frame's colour is added to the text after a blank line,
    // and Decolorer tells the caller that it was asked.
    c->idRempliss = 4;
    const TFinTraitement tc = ChercheFinTraitement(*c);
    EXPECT_TRUE(tc.Decolorer);
    EXPECT_EQ(QStringLiteral("Traitement lent Varroase trouvé le 3/5/2024\r\rDécolorer l'encadrement de R1 maintenant ?"), tc.Texte);
}

TEST(Elevage, YieldAndNumber)
{
    // 25 out of 30 is 83.3 %, shown without decimals. An empty or zero number gives an empty text,
    // which also avoids dividing by zero.
    EXPECT_EQ(QStringLiteral("( 83% )"), RendementElevage(QStringLiteral("30"), QStringLiteral("25")));
    EXPECT_EQ(QString(), RendementElevage(QStringLiteral("0"), QStringLiteral("0")));
    EXPECT_EQ(QString(), RendementElevage(QStringLiteral("30"), QString()));
    // The accepted range is 1 to 250, both ends included; the four calls test each limit and its
    // neighbour outside.
    EXPECT_TRUE(isOk8(1));
    EXPECT_TRUE(isOk8(250));
    EXPECT_FALSE(isOk8(0));
    EXPECT_FALSE(isOk8(251));
}

TEST(Population, CausesBecomeRemarks)
{
    // A row gives the answers to queue and the result expected from them. The codes 0 and -2 mean
    // that the question must not come up at all.
    struct Cas {
        int popu;
        int oui;     // answer to "Abeilles mortes trouvées ?" (0 none asked)
        int choix;   // clicked item (-2 none asked)
        QString remarque;
        bool reine;
        int infos;   // information boxes shown
    };
    // Population 0 first asks about dead bees, and only a yes leads on to the list of causes.
    // Populations 1 and 2 go straight to the list, and 3 asks nothing. Item 1 under population 1
    // writes no remark but asks for the queen page, while the same item under population 0 is a
    // cause of death.
    const Cas cas[] = {
        {0, mrOui, 1, QStringLiteral("Colonie morte : Famine"), false, 0},
        {0, mrOui, 4, QStringLiteral("Colonie morte : Loque européenne"), false, 0},
        {0, mrOui, 6, QStringLiteral("Colonie morte : "), false, 1},
        {0, mrNon, -2, QStringLiteral("Désertion"), false, 0},
        {0, mrFerme, -2, QString(), false, 0}, // closed: no cause written
        {1, 0, 1, QString(), true, 0},
        {2, 0, 4, QStringLiteral("Varroase à traiter"), false, 0},
        {2, 0, 5, QStringLiteral("Loque américaine; Prévenir les services sanitaires"), false, 0},
        {1, 0, 0, QString(), false, 0},
        {1, 0, 8, QString(), false, 1},
        {3, 0, -2, QString(), false, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.popu * 100 + c.choix);
        // Both fakes are installed again for each row, so that a row starts from its own answers
        // only.
        TestBoxes::Install();
        TestDialogs::Install();
        if (c.oui)
            TestBoxes::Answer(static_cast<std::uint8_t>(c.oui));
        // -1 is still queued as an answer; only -2 means that no list is expected.
        if (c.choix >= -1)
            TestDialogs::AnswerChoix(c.choix);
        for (int i = 0; i < c.infos; ++i)
            TestBoxes::Answer(mrOk);
        const TCausePopulation r = CausePopulation(c.popu);
        EXPECT_EQ(c.remarque, r.Remarque);
        EXPECT_EQ(c.reine, r.OuvrirReine);
        // Nothing may be left in either queue. This catches a question that was skipped even when
        // the remark happens to be right.
        EXPECT_EQ(0, TestBoxes::Pending());
        EXPECT_EQ(0, TestDialogs::Pending());
    }
    TVisitInput in;
    // The first remark stands alone and leaves RemarqueExemple false, so the field is from then on
    // treated as real text. The second is added on a line of its own after CR LF.
    AjouteRemarque(in, QStringLiteral("Désertion"));
    EXPECT_FALSE(in.RemarqueExemple);
    EXPECT_EQ(QStringLiteral("Désertion"), in.Remarque);
    AjouteRemarque(in, QStringLiteral("Reine déficiente"));
    EXPECT_EQ(QStringLiteral("Désertion\r\nReine déficiente"), in.Remarque);
}

TEST(Plans, StringOfTheSixteenPlans)
{
    // Plans are joined by "+" according to their position: eight signs lie between plan 0 and plan
    // 8. Blanks at the end of a plan and signs after the last filled plan are cut.
    TPlans16 p;
    EXPECT_EQ(QString(), PlansToStr(p));
    p[0] = QStringLiteral("|cc  ");
    p[8] = QStringLiteral("mm  ");
    EXPECT_EQ(QStringLiteral("|cc++++++++mm"), PlansToStr(p));
    // A plan of blanks counts as empty, so filling the last one this way must not lengthen the
    // string.
    p[15] = QStringLiteral("   ");
    EXPECT_EQ(QStringLiteral("|cc++++++++mm"), PlansToStr(p));

    TPlans16 q;
    q[1] = QStringLiteral("keep");
    // Splitting on "+" gives "|cc" for plan 0, nothing for 1, "c" for 2, nothing for 3 to 8 and
    // "mm" for 9. As empty segments change nothing, a caller who wants a clean set must start from
    // empty plans.
    strToPlan(QStringLiteral("|cc++c+++++++mm"), q);
    EXPECT_EQ(QStringLiteral("|cc"), q[0]);
    EXPECT_EQ(QStringLiteral("keep"), q[1]); // an empty segment leaves its plan
    EXPECT_EQ(QStringLiteral("c"), q[2]);     // a one-letter segment is kept
    EXPECT_EQ(QStringLiteral("mm"), q[9]);
}

TEST(Plans, TabsOfTheHive)
{
    TFigure f;
    // Bodies take the tabs from 0 and supers those from 8, so two bodies and one super show tabs
    // 0, 1 and 8.
    f.PropRuche[ppCorps] = 0x02;
    f.PropRuche[ppHausses] = 0x01;
    const TOngletsPlans o = InitPlans(f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i == 0 || i == 1 || i == 8, o.Visible[i]) << i;
    EXPECT_EQ(QStringLiteral("Corps 1"), o.Titre[0]);
    EXPECT_EQ(QStringLiteral("Corps 2"), o.Titre[1]);
    EXPECT_EQ(QStringLiteral("Hausse 1"), o.Titre[8]);
    EXPECT_EQ(0x8000u, o.Couleur[8]);
    EXPECT_EQ(0x70E0u, o.Couleur[0]);
    // The page opens on the super although it comes after the bodies in tab order.
    EXPECT_EQ(8, o.Actif);
}

TEST(Plans, ProposalFromThePartitions)
{
    FixToday(15, 6, 2024);
    TFigure f;
    // The plan has one character per frame place: 12 places with the left partition at 2 give a
    // blank, a bar and ten more blanks.
    f.PropRuche[ppCadresCorps] = 12;
    f.PropRuche[ppPartitionG] = 2;
    TVisitInput in;
    const TPropositionPlan p = PropositionPlan(f, in, 'e', false, 0, true, 0);
    ASSERT_TRUE(p.Montre);
    EXPECT_EQ(QStringLiteral(" |          "), p.Plan);
    EXPECT_EQ(QStringLiteral("Construire plan depuis partition: \" |          \""), p.Titre);
    EXPECT_FALSE(PropositionPlan(f, in, 'e', true, 0, true, 0).Montre);  // used once already
    EXPECT_FALSE(PropositionPlan(f, in, 'm', false, 0, true, 0).Montre);
    EXPECT_FALSE(PropositionPlan(f, in, 'e', false, 1, true, 0).Montre); // not the first body
    // The right partition comes from the entry and the left one still from the hive, so the bars
    // stand at places 2 and 11 of 12.
    in.Droit = 11;
    EXPECT_EQ(QStringLiteral(" |        | "), PropositionPlan(f, in, 'e', false, 0, true, 0).Plan);

    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = PackedOf(1, 6, 2024);
    // In the visit's text the plans follow "P:" and end at "²", in the same joined form that
    // PlansToStr writes.
    v.Pool = QStringLiteral("P:|cc++++++++mm²");
    f.Visits.PlaceEnOrdre(v);
    // Asking for plan 8 takes the ninth segment of the earlier visit, "mm". The partitions do not
    // matter here, and the title says that the plan is a repeat.
    const TPropositionPlan prec = PropositionPlan(f, in, 'e', false, 8, true, 0);
    ASSERT_TRUE(prec.Montre);
    EXPECT_EQ(QStringLiteral("Reproduire précédent: \"mm\""), prec.Titre);
}

} // namespace
