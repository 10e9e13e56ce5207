// What each command's edit tells, through the window's own hosts: one notice naming what changed
// and the hive, the box modified, its undo steps; a command refused or given up tells nothing
// and leaves no step.
#include "MainFixture.h"
#include "AvisEdition.h"
#include "PanneEcriture.h"
#include "TestDialogs.h"
#include "TestEdition.h"

#include "uDeplacements.h"
#include "uEncag.h"
#include "uEspaceTravail.h"
#include "uOperationsRuches.h"
#include "uOuverture.h"
#include "uRenTransModele.h"
#include "uVisitModele.h"

#include <cerrno>
#include <functional>

namespace {

// Runs a table of edit commands against one prepared apiary and compares the notices, the modified
// mark and the undo count with what each row expects. The fixture writes the hives to disk and
// opens only "Bois"; the single parameterized test then starts listening, runs the row's function
// inside a command scope and reads what was recorded. Answers to questions are queued by the row
// before the call that asks them, and TearDown checks that none is left over. A new command needs
// only a new row in kCommandes.
struct Commande {
    const char *quoi;
    // Runs the command on "Bois" (R1 with a queen, R2; "Pre" and the truck's R5 written).
    std::function<void(TmainForm &, TOBox &bois)> fait;
    // Compared exactly, so telling twice fails as well; 0 also requires the box to stay
    // unmodified.
    int avis;            // notices about Bois
    TChamp champ;        // the kind of each
    const char *ruche;   // the hive the notice names ("" the box as a whole)
    // Independent of avis: a stored visit gives one notice and no step.
    int pas;             // Bois's undo steps after it
};

// GoogleTest finds this overload by argument lookup and shows the row's label in a failure instead
// of its raw bytes.
void PrintTo(const Commande &c, std::ostream *os) { *os << c.quoi; }

struct Editions : MainFixture, testing::WithParamInterface<Commande> {
    void SetUp() override
    {
        MainFixture::SetUp();
        TOBox pre;
        pre.Nom = QStringLiteral("Pre");
        ruche(pre, QStringLiteral("R7"), 10);
        Ecrit(pre, QStringLiteral("Pre"));
        TOBox camion;
        TFigure &r5 = ruche(camion, QStringLiteral("R5"), 10);
        QDir().mkpath(CheminCamCav(TDestination::Camion));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no row runs on
        // half-written files; TearDown still runs.
        ASSERT_TRUE(camion.SaveToFile(CheminCamCav(TDestination::Camion) + QStringLiteral("R5.Rue"), &r5));
        TOBox bois;
        bois.Nom = QStringLiteral("Bois");
        TFigure &r1 = ruche(bois, QStringLiteral("R1"), 10);
        // A queen born 1 April 2026, number 44, marked.
        r1.Reine = {PackedOf(1, 4, 2026), PackedOf(2, 4, 2026), 44, 0, 1, 0, 2, 0xFFFF, 0xFFFF, 'A', 3, 0};
        ruche(bois, QStringLiteral("R2"), 110);
        Ecrit(bois, QStringLiteral("Bois"));
        // The box under test is the one loaded from the file, not the local bois, so it starts
        // unmodified as the test requires.
        ASSERT_TRUE(Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QString(), 0, true));
    }
    void TearDown() override
    {
        // An answer still queued means the command asked fewer questions than its row foresaw.
        EXPECT_EQ(0, TestBoxes::Pending());
        MainFixture::TearDown();
    }
    static TFigure &ruche(TOBox &box, const QString &nom, int gauche)
    {
        TFigure *f = box.NouvelleFigure();
        f->NomR = nom;
        f->cTyp = 'R';
        f->Left = gauche;
        f->Top = 20;
        box.Ruches.PlaceEnOrdre(f);
        return *f;
    }
    // The hive must exist in the box, since the lookup result is dereferenced directly.
    static TFigure &r(TOBox &box, const char *nom) { return *box.Ruches.GetByName(QLatin1String(nom)); }
};

TEST_P(Editions, EachCommandTellsWhatItChangedOnceOrNothingWhenItGaveUp)
{
    const Commande &c = GetParam();
    TOBox &bois = *Espace().Trouve(QStringLiteral("Bois"));
    // Without this precondition, a modified box at the end would not prove that the command marked
    // it.
    ASSERT_FALSE(bois.Modified());
    // Listening starts after the fixture has loaded the box, so the loading cannot add to the
    // count.
    const AvisEdition avis;
    {
        // As the command table runs it.
        const TCommandeEdition commande;
        // The inner scope closes before the notices are read, so whatever the end of the command
        // triggers is counted too.
        c.fait(Fenetre(), bois);
    }
    // Only notices about Bois are kept: what the tree drop does to "Pre" does not count.
    const std::vector<AvisEdition::Un> recus = avis.De(bois);
    ASSERT_EQ(c.avis, int(recus.size()));
    for (const AvisEdition::Un &u : recus) {
        EXPECT_EQ(c.champ, u.champ);
        // A notice without a hive gives a null QString, which Qt compares equal to "".
        EXPECT_EQ(QLatin1String(c.ruche), u.f ? u.f->NomR : QString());
        EXPECT_TRUE(u.modifie) << "told after the box was marked";
    }
    EXPECT_EQ(c.avis > 0, bois.Modified());
    EXPECT_EQ(c.pas, int(bois.iUndo()));
    EXPECT_EQ(bois.iUndo(), bois.nUndo()) << "nothing left to redo";
}

const Commande kCommandes[] = {
    {"removal",
     [](TmainForm &m, TOBox &bois) {
         // Starts at the opposite of the expected result, here and in the refused rows, so the
         // check proves that Enleve set it.
         bool enleve = false;
         Enleve(Espace(), m, bois, Editions::r(bois, "R2"), TDestination::AutreRucher, QStringLiteral("vide"), &enleve);
         EXPECT_TRUE(enleve);
     },
     1, TChamp::Structure, "", 1},
    {"unload from the truck",
     [](TmainForm &m, TOBox &bois) {
         TestBoxes::Answer(mrNon); // not in a visit
         EXPECT_TRUE(Replacer(Espace(), m, bois, TDestination::Camion, QStringLiteral("R5")));
     },
     1, TChamp::Structure, "R5", 1},
    {"queen validated",
     [](TmainForm &m, TOBox &bois) {
         TReineForm form(m.EspaceVisite());
         form.Ouvre(bois, Editions::r(bois, "R1"));
         // Keys typed into a filled field would join the digits already there.
         form.edNum->clear();
         QTest::keyClicks(form.edNum, QStringLiteral("51"));
         EXPECT_TRUE(form.bValiderClick());
     },
     1, TChamp::Reine, "R1", 1},
    {"colour cycle",
     [](TmainForm &m, TOBox &bois) {
         ReglagesFenetres.legendeRemplissage = {QStringLiteral("* Légende des couleurs de remplissage"),
                                                QStringLiteral("$55D0FF Ruche à visiter prochainement"),
                                                QStringLiteral("$0000FF Reine encagée")};
         Reglages.encag.clear();
         TencagForm form(m.EspaceVisite());
         // Two hives are chosen, yet the row expects one notice naming no hive and one undo step.
         form.ChoixRuches = [](QString &ruches, QString &rucher) {
             ruches = QStringLiteral("R1,R2");
             rucher = QStringLiteral("Bois");
             return true;
         };
         form.Ouvre(0, QString(), &bois);
         TestDialogs::AnswerGetDate(PackedOf(2, 6, 2026));
         TestBoxes::Answer(mrOui); // colour
         TestBoxes::Answer(mrNon); // not in a visit
         form.bNouveauClick();
     },
     1, TChamp::Proprietes, "", 1},
    {"rename",
     [](TmainForm &, TOBox &bois) { AppliqueNom(bois, Editions::r(bois, "R2"), QStringLiteral("R9"), 0, -1, false); },
     1, TChamp::Structure, "R9", 1},
    {"tree drop",
     [](TmainForm &m, TOBox &) {
         TestBoxes::Answer(mrNon); // its position not kept
         DeplaceRuche(Espace(), m, TRucherArbre{QStringLiteral("Bois")}, QStringLiteral("R2"),
                      TRucherArbre{QStringLiteral("Pre")});
     },
     1, TChamp::Structure, "", 1},
    {"visit stored",
     [](TmainForm &m, TOBox &bois) {
         TVisitModel modele(m.EspaceVisite(), m.FormesVisite());
         ASSERT_TRUE(modele.Go('e', bois, Editions::r(bois, "R1"), PackedOf(14, 6, 2026)));
         modele.Saisie.Corps = 1;
         EXPECT_EQ(TEnreg::Enregistree, modele.store());
     },
     1, TChamp::Visites, "R1", 0},
    // Refused or given up: nothing told, no step.
    {"removal while read-only",
     [](TmainForm &m, TOBox &bois) {
         // A global flag, put back right after the call so that it does not reach the next rows.
         DonneesEnLectureSeule = true;
         TestBoxes::Answer(mrOk);
         bool enleve = true;
         Enleve(Espace(), m, bois, Editions::r(bois, "R2"), TDestination::AutreRucher, QStringLiteral("vide"), &enleve);
         DonneesEnLectureSeule = false;
         EXPECT_FALSE(enleve);
     },
     0, TChamp::Structure, "", 0},
    {"merge whose queen question is closed",
     [](TmainForm &m, TOBox &bois) {
         // R2 was built without a queen; with one on each side the merge has to ask which to keep.
         // This direct change tells nothing and marks nothing.
         Editions::r(bois, "R2").Reine = Editions::r(bois, "R1").Reine;
         TestDialogs::AnswerChoix(-1); // closed: nothing merged
         Reunir(Espace(), m, bois, Editions::r(bois, "R1"), Editions::r(bois, "R2"));
         EXPECT_EQ(2, bois.Ruches.Count());
     },
     0, TChamp::Structure, "", 0},
    {"move to the truck whose write fails",
     [](TmainForm &m, TOBox &bois) {
         PanneEcriture panne;
         panne.persiste = true;
         // Armed before the move, so the write meets a full disk (ENOSPC).
         panne.Arme(1, ENOSPC);
         TestBoxes::Answer(mrOui); // in a visit
         TestBoxes::Answer(mrOk);  // the write failed
         bool enleve = true;
         Enleve(Espace(), m, bois, Editions::r(bois, "R2"), TDestination::Camion, QStringLiteral("vide"), &enleve, true);
         EXPECT_FALSE(enleve);
         EXPECT_EQ(0, Editions::r(bois, "R2").Visits.Count()) << "its visit does not say it left";
     },
     0, TChamp::Structure, "", 0},
};

// Tests are numbered by row, so a row inserted in the middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Commandes, Editions, testing::ValuesIn(kCommandes));

} // namespace
