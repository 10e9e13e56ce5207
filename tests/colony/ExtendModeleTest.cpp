// Copying from one hive to a group of others without a window: the targets' text, the queen
// block, a visit into hives of other apiaries (asked about when one exists), the equipment
// without the colony's own bytes, the particularities, the names left, and one undo per apiary.
#include "FakeVisitHotes.h"
#include "TestEdition.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uExtendModele.h"
#include "uPropriModele.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The season's apiaries as the copy sees them: the first box holding a name answers, and
// each request to open one is recorded.
class EspaceRuchers final : public TEspaceVisite {
public:
    // The pointers are not owned, and their order matters: when two boxes hold the same name, the
    // earlier one answers.
    std::vector<TOBox *> boxes;
    QStringList ouvertures;
    // Bits are OR-ed in and not cleared here, so a zero after a copy proves that no bit was ever
    // deferred.
    std::uint32_t differes = 0;

    TOBox *RucherDeLaRuche(const QString &nom, bool ouvrir) override
    {
        for (TOBox *b : boxes)
            if (b->Ruches.GetByName(nom)) {
                // A box is noted only when it was found and ouvrir was set. An unknown name leaves
                // no trace, and neither does a plain lookup.
                if (ouvrir)
                    ouvertures << b->Nom;
                return b;
            }
        return nullptr;
    }
    // The lookup's own order is the workspace's (tested there): here the first box holding it.
    TOBox *RucherCible(TOBox &, const QString &, const QString &nom) override { return RucherDeLaRuche(nom, true); }
    QString NomRucherDeRuche(const QString &) override { return QString(); }
    TOBox *OuvreRucher(const QString &) override { return nullptr; }
    void Status(const QString &) override {}
    void Differe(std::uint32_t bits) override { differes |= bits; }
    void ActPanel() override {}
    void RedessineRuche(TFigure &) override {}
};

// Eight days before the 20 May 2024 that SetUp fixes as today, so the copied visit lies in the
// past.
const std::uint16_t kJourCopie = PackedOf(12, 5, 2024);

// Turns a box into bytes so that two states can be compared whole. Byte 2 is cleared because a box
// edited and then undone could otherwise differ by that flag although its content is back.
QByteArray contenuCopie(const TOBox &box)
{
    QByteArray ms;
    box.Pack(ms);
    ms[2] = 0; // the modified flag
    return ms;
}

// The source hive R1 stands in pre, while bois starts without hives. Each test adds its own
// targets before copying, since espace finds a target by searching the hive lists of these two
// boxes.
struct Copie : testing::Test {
    TOBox pre, bois;
    EspaceRuchers espace;
    TFigure *src = nullptr;

    void SetUp() override
    {
        FixToday(20, 5, 2024);
        pre.Nom = QStringLiteral("Le Pré");
        bois.Nom = QStringLiteral("Bois");
        espace.boxes = {&pre, &bois};
        src = RucheDeTest(pre, QStringLiteral("R1"));
        // Gives 0x0101, 0x0202 and so on up to 0x0C0C: each word is non-zero and different, so a
        // shifted or partly copied block fails the comparison.
        for (std::uint16_t i = 0; i < 12; ++i)
            src->Reine[i] = std::uint16_t(0x0101 * (i + 1));
        // Sets model 8 and particularities 0xDF, values that a target's zeroed bytes can't be
        // mistaken for.
        src->PropRuche = {8, 0x02, 10, 0x01, 1, 0, 0x24, 1, 2, 0, 0xDF, 0, 0, 0, 10};
        src->ColRuche = 0x00FF00;
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = kJourCopie;
        // With the remark, this population value lets the tests tell that the visit's data arrived
        // and not just its date.
        v.VisData.db[25] = 4;
        v.SetRem(QStringLiteral("Traitement à l'acide oxalique"));
        src->Visits.PlaceEnOrdre(v);
    }

    // Adds a target whose equipment bytes are all 0, so a byte that is still 0 where the source
    // has a value was not copied. The two queen texts are set to show whether a copy of the queen
    // overwrites them.
    TFigure *cible(TOBox &box, const QString &nom)
    {
        TFigure *f = RucheDeTest(box, nom);
        f->PropRuche.fill(0);
        f->attribRn = QStringLiteral("calme`A12");
        f->RaceReine = QStringLiteral("Buckfast");
        return f;
    }

    // The date stays 0 unless a visit is asked for; a visit choice with a zero date would not pass
    // ChoixValide.
    TChoixCopie choix(bool reine, bool ruche, bool visite = false)
    {
        TChoixCopie c;
        c.reine = reine;
        c.ruche = ruche;
        c.visite = visite;
        c.dateVisite = visite ? kJourCopie : 0;
        return c;
    }
};

TEST(CiblesTexte, ValidityAndFields)
{
    // A space, tab, semicolon or accented letter makes the text invalid, and so does a lone
    // letter. A digit is not required: "Rbis" passes.
    struct Cas {
        const char *texte;
        bool valide;
    } cas[] = {
        {"R1,R2", true}, {"R1 R2", false}, {"Rbis", true},   {"R", false},     {"", false},
        {"R-1,B_2!", true}, {"R1,\tR2", false}, {"R1;R2", false}, {"RÉ1", false},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(c.valide, CiblesValides(QString::fromUtf8(c.texte))) << c.texte;

    // Splitting is more lenient than validation: spaces, tabs, semicolons and colons separate
    // names as commas do. Runs of separators and the trailing comma yield no empty name, and the
    // case of "r5" is kept.
    EXPECT_EQ(QStringList({"R1", "R2", "R3", "R4", "r5"}), NomsCibles(QStringLiteral(" R1,R2;R3:\tR4  r5,")).noms);
    QStringList cent;
    for (int i = 1; i <= 102; ++i)
        cent << QStringLiteral("R%1").arg(i);
    // Of the 102 names the first 100 are kept, and the excess goes to auDela in its order instead
    // of being lost.
    const TCibles c = NomsCibles(cent.join(u','));
    EXPECT_EQ(100, c.noms.size());
    EXPECT_EQ(QStringList({"R101", "R102"}), c.auDela);
}

TEST(CiblesTexte, ChoicesArmValidation)
{
    TChoixCopie c;
    // An empty choice is refused in meChoix, where something must be ticked, but accepted in
    // meParticularites, which needs no tick.
    EXPECT_FALSE(ChoixValide(meChoix, c));
    EXPECT_TRUE(ChoixValide(meParticularites, c));
    c.visite = true;
    EXPECT_FALSE(ChoixValide(meChoix, c)); // no date yet
    c.dateVisite = PackedOf(1, 3, 2025);
    EXPECT_TRUE(ChoixValide(meChoix, c));
    EXPECT_EQ(QStringLiteral("1er Mars 2025"), TexteDateVisite(c.dateVisite));
}

TEST_F(Copie, QueenToThreeTargetsCopiesTheBlockOnly)
{
    TFigure *c[] = {cible(pre, QStringLiteral("R2")), cible(pre, QStringLiteral("R3")), cible(bois, QStringLiteral("B1"))};
    const TBilanCopie b = CopieVersCibles(espace, pre, *src, meChoix, choix(true, false), QStringLiteral("R2,R3,B1"), QString());
    EXPECT_EQ(QStringList({"R2", "R3", "B1"}), b.copiees);
    for (TFigure *f : c) {
        EXPECT_EQ(src->Reine, f->Reine) << f->NomR.toStdString();
        EXPECT_EQ(QStringLiteral("calme`A12"), f->attribRn);
        EXPECT_EQ(QStringLiteral("Buckfast"), f->RaceReine);
        // The source's model is 8, so a 0 here shows that choosing the queen brought no equipment
        // along.
        EXPECT_EQ(0, f->PropRuche[ppModele]);
    }
    // Three targets but two apiaries: pre holds both R2 and R3 and is listed once.
    EXPECT_EQ(2u, b.ruchers.size());
    EXPECT_EQ(QString(), MessageCiblesLaissees(b));
}

TEST_F(Copie, VisitReachesATargetOfAnotherApiaryAndSurvivesSaveAndReload)
{
    cible(bois, QStringLiteral("B1"));
    // VisiteTravail is shared with the visit being typed. It gets an unsaved remark here so that a
    // copy that used it as scratch space would be caught.
    VisiteTravail.Clear(true);
    VisiteTravail.SetRem(QStringLiteral("en cours de saisie"));
    const TBilanCopie b = CopieVersCibles(espace, pre, *src, meChoix, choix(false, false, true), QStringLiteral("B1"), QString());
    EXPECT_EQ(QStringList({"Bois"}), espace.ouvertures); // its tab is opened
    EXPECT_EQ(QStringLiteral("en cours de saisie"), VisiteTravail.GetRem());
    ASSERT_EQ(1u, b.ruchers.size());
    EXPECT_EQ(&bois, b.ruchers[0]);
    // The source apiary is only read, so it must not be marked as modified.
    EXPECT_FALSE(pre.Modified());

    QByteArray ms;
    bois.Pack(ms);
    // Reading the bytes back into a fresh box checks what is saved, not just what the copy left in
    // memory.
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.UnPack(ms));
    TFigure *f = relu.Ruches.GetByName(QStringLiteral("B1"));
    ASSERT_NE(nullptr, f);
    TVisite v;
    v.Clear(true);
    ASSERT_NE(AucunIndex, f->Visits.vGet(kJourCopie, v));
    EXPECT_EQ(QStringLiteral("Traitement à l'acide oxalique"), v.GetRem());
    EXPECT_EQ(4, v.VisData.db[25]);
    // The date must also enter the apiary's own date list, which is separate from the hive's
    // visits.
    EXPECT_NE(AucunIndex, relu.DatesVisit.DateToId(kJourCopie));
}

TEST_F(Copie, ExistingVisitIsKeptUnlessReplacementIsAnswered)
{
    struct Cas {
        std::uint8_t reponse;
        const char *remarque;
    } cas[] = {{mrNon, "la sienne"}, {mrOui, "Traitement à l'acide oxalique"}};
    for (const Cas &c : cas) {
        TOBox box;
        box.Nom = QStringLiteral("Haut");
        // box lives for one pass only, so the list is rebuilt each time to point at the current
        // one.
        espace.boxes = {&pre, &box};
        TFigure *f = cible(box, QStringLiteral("H1"));
        TVisite propre;
        propre.Clear(true);
        propre.VisData.dw[0] = kJourCopie;
        propre.SetRem(QStringLiteral("la sienne"));
        f->Visits.PlaceEnOrdre(propre);
        // The answer has to be ready before the call, because the question is asked while the copy
        // runs.
        TestBoxes::Answer(c.reponse);
        const TBilanCopie b =
            CopieVersCibles(espace, pre, *src, meChoix, choix(false, false, true), QStringLiteral("H1"), QString());
        TVisite v;
        v.Clear(true);
        ASSERT_NE(AucunIndex, f->Visits.vGet(kJourCopie, v));
        EXPECT_EQ(QString::fromUtf8(c.remarque), v.GetRem());
        // Replacing must not leave two visits on the same day.
        EXPECT_EQ(1, f->Visits.Count());
        // Compares two truths: H1 is reported as kept after mrNon and must not be after mrOui.
        EXPECT_EQ(c.reponse == mrNon, b.visitesGardees == QStringList({"H1"}));
        EXPECT_EQ(c.reponse == mrOui, box.Modified());
    }
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La ruche H1 a déjà une visite le 12 Mai 2024.\r\rLa remplacer par celle de R1 ?"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibNonOui, TestBoxes::Shown()[0].genre); // Enter keeps the target's own visit
}

TEST_F(Copie, HiveCopyKeepsTheTargetsColonyBytes)
{
    TFigure *f = cible(bois, QStringLiteral("B1"));
    f->PropRuche[ppMorte] = 1;
    f->PropRuche[ppEvaluation] = 0x12;
    f->PropRuche[ppContourVert] = 1;
    const Tr reine = f->Reine;
    CopieVersCibles(espace, pre, *src, meChoix, choix(false, true), QStringLiteral("B1"), QString());
    // Equals the source's bytes except at positions 5, 6 and 11, counted from 0, which hold the
    // target's own 1, 0x12 and 1 where the source has 0, 0x24 and 0.
    const Tp attendu = {8, 0x02, 10, 0x01, 1, 1, 0x12, 1, 2, 0, 0xDF, 1, 0, 0, 10};
    EXPECT_EQ(attendu, f->PropRuche);
    EXPECT_EQ(0x00FF00u, f->ColRuche);
    EXPECT_EQ(reine, f->Reine); // not chosen
}

TEST_F(Copie, ParticularitiesFromThePropertiesFormStayInTheApiary)
{
    TFigure *r2 = cible(pre, QStringLiteral("R2"));
    TFigure *b1 = cible(bois, QStringLiteral("B1"));
    const TBilanCopie b = CopieVersCibles(espace, pre, *src, meParticularites, TChoixCopie{}, QStringLiteral("R2,B1"), QString());
    EXPECT_EQ(0xDF, r2->PropRuche[ppParticularites]);
    EXPECT_EQ(0, r2->PropRuche[ppModele]);
    EXPECT_EQ(0, b1->PropRuche[ppParticularites]);
    // B1 does exist in bois, but in this mode a hive outside the source's apiary counts as not
    // found, and no other apiary is opened to look for it.
    EXPECT_EQ(QStringList({"B1"}), b.introuvables);
    EXPECT_TRUE(espace.ouvertures.isEmpty());
}

TEST_F(Copie, NamesLeftAreListedAndTheSourceIsNoTarget)
{
    cible(pre, QStringLiteral("R2"));
    QStringList noms = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("RR2")};
    // Three names plus 97 repeats make 100, so R99 is the 101st. Repeats, unknown names and the
    // source itself all count towards the limit.
    for (int i = 0; i < 97; ++i)
        noms << QStringLiteral("R2");
    noms << QStringLiteral("R99");
    const TBilanCopie b = CopieVersCibles(espace, pre, *src, meChoix, choix(true, false), noms.join(u','), QString());
    EXPECT_EQ(QStringList({"RR2"}), b.introuvables);
    EXPECT_EQ(QStringList({"R99"}), b.auDela);
    // The source is skipped silently: it is neither copied to nor listed among the names not
    // found.
    EXPECT_FALSE(b.copiees.contains(QStringLiteral("R1")));
    EXPECT_EQ(QStringLiteral("Ruches-cible introuvables :\rRR2\r\r"
                             "Seules les 100 premières ruches-cible ont été traitées ; laissées :\rR99"),
              MessageCiblesLaissees(b));
    EXPECT_EQ(1, Pas({&pre, &bois})); // the repeated target, one snapshot
}

TEST_F(Copie, OneUndoPerTouchedApiaryRestoresIt)
{
    cible(pre, QStringLiteral("R2"));
    cible(bois, QStringLiteral("B1"));
    cible(bois, QStringLiteral("B2"));
    // Taken once the targets are in place, so that undoing is compared with the state just before
    // the copy.
    const QByteArray avantPre = contenuCopie(pre), avantBois = contenuCopie(bois);
    CopieVersCibles(espace, pre, *src, meChoix, choix(true, true, true), QStringLiteral("R2,B1,B2"), QString());
    // One step for pre and one for bois, although bois has two targets that each receive queen,
    // equipment and visit.
    EXPECT_EQ(2, Pas({&pre, &bois}));
    // Without this check, a copy that did nothing would also pass the comparisons after Undo.
    EXPECT_NE(avantBois, contenuCopie(bois));
    pre.Undo();
    bois.Undo();
    EXPECT_EQ(avantPre, contenuCopie(pre));
    EXPECT_EQ(avantBois, contenuCopie(bois));
}

TEST_F(Copie, NothingChangedTouchesNoApiary)
{
    // Neither name exists in a box, so the copy must end without an undo step, a deferred refresh
    // or a modified flag.
    const TBilanCopie b = CopieVersCibles(espace, pre, *src, meChoix, choix(true, true), QStringLiteral("X1,X2"), QString());
    EXPECT_TRUE(b.ruchers.empty());
    EXPECT_EQ(0, Pas({&pre, &bois}));
    EXPECT_EQ(0u, espace.differes);
    EXPECT_FALSE(pre.Modified());
}

} // namespace
