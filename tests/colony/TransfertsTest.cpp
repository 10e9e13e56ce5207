// Frame transfers between hives and divisions: the reciprocal entries a stored visit writes
// into its partners' visits (same apiary and another one), the division page and its lines,
// and the frame-movement list.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "QtPrinters.h"
#include "FakeVisitHotes.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "TestDialogs.h"
#include "uApiBox.h"
#include "uAutreCote.h"
#include "uCorrectionDates.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uPilHausModele.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uDicoVisite.h"
#include "uRucherOutils.h"
#include "uRuchetteModele.h"
#include "uTransferts.h"
#include "uVisitModele.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two days before the fixed today of 15/6/2024. The second serves as the new date of a visit or as
// a later event.
const std::uint16_t kJour = PackedOf(5, 6, 2024);
const std::uint16_t kJour2 = PackedOf(9, 6, 2024);

struct Transferts : testing::Test {
    DossierDonneesTemp dossier;
    TOBox box;
    TOBox autre; // another apiary of the season
    FakeEspaceVisite espace;
    FakeFormesVisite formes;
    // Holds references to the two fakes, so it has to be declared after them.
    TVisitModel modele{espace, formes};

    void SetUp() override
    {
        FixToday(15, 6, 2024);
        DateCourante = PackedOf(15, 6, 2024);
        box.Nom = QStringLiteral("Bois");
        autre.Nom = QStringLiteral("Colline");
    }

    static TFigure *ruche(TOBox &b, const QString &nom) { return RucheDeTest(b, nom); }
    // Bois, the visited apiary, and Colline, the other apiary the workspace opens.
    void bourgs(TOBox &bois, TOBox &colline)
    {
        bois.Nom = QStringLiteral("Bois");
        colline.Nom = QStringLiteral("Colline");
        // A pointer not owned by the fake. Tests that build new boxes on each pass must call this
        // again, or it would point to the box of the previous pass.
        espace.rucherPartenaire = &colline;
    }
    TFigure *ruche(const QString &nom) { return RucheDeTest(box, nom); }

    // f's visit of date d names the visited hive R1 in token C with that count of brood removed.
    static void couvainVersR1(const TFigure &f, std::uint16_t d, int compte)
    {
        const TVisite v = visiteDu(f, d);
        EXPECT_EQ(QStringLiteral("~R1"), v.GetToken(u'C')) << f.NomR.toStdString();
        EXPECT_EQ(compte, v.VisData.db[dbCCenlev]) << f.NomR.toStdString();
    }

    // Finds f's visit of day d and fails the test when there is none. As it returns a value it
    // cannot use ASSERT, so a missing visit comes back cleared and the caller's comparisons still
    // run on known content.
    static TVisite visiteDu(const TFigure &f, std::uint16_t d)
    {
        TVisite v;
        v.Clear(true);
        EXPECT_NE(AucunIndex, f.Visits.vGet(d, v)) << f.NomR.toStdString();
        return v;
    }

    // A new visit of f adding n brood frames from the partners the chooser answers.
    void ajoutCouvain(TFigure &f, std::uint16_t d, int n, const QString &reponse)
    {
        // The ASSERT lines leave this helper, not the test that calls it. Nothing is stored here:
        // the caller can look at the state before store, or give the visit up.
        ASSERT_TRUE(modele.Go('e', box, f, d));
        modele.Saisie.CCajout = n;
        // Must be set before the chooser is called, since the fake answers at once with what it
        // holds.
        formes.reponseChoix = reponse;
        ASSERT_TRUE(modele.ChoixPartenaires(u'A'));
    }
};

TEST(NomsPartenaires, FieldsWithoutReferenceMarksAtMostEight)
{
    // Commas, semicolons, colons and spaces all separate names, and the ~ mark is dropped. A name
    // is kept once, a lone mark gives no name, and the ninth name is cut off.
    struct Cas {
        const char *valeur;
        QStringList noms;
    } cas[] = {
        {"R5", {"R5"}},
        {"~R5,~N3", {"R5", "N3"}},
        {"R5, R6;R7:R8 ~R9", {"R5", "R6", "R7", "R8", "R9"}},
        {"R5,R5,~R5", {"R5"}},
        {"", {}},
        {"~", {}},
        {"A1,A2,A3,A4,A5,A6,A7,A8,A9", {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"}},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(c.noms, NomsPartenaires(QString::fromUtf8(c.valeur))) << c.valeur;
    // The result is written back without marks. A name already there with a mark counts as the
    // same name, so the next line adds nothing, and removing the last name leaves an empty string.
    EXPECT_EQ(QStringLiteral("R2,R1"), AjouteNom(QStringLiteral("~R2"), QStringLiteral("R1")));
    EXPECT_EQ(QStringLiteral("R2,R1"), AjouteNom(QStringLiteral("R2,~R1"), QStringLiteral("R1")));
    EXPECT_EQ(QStringLiteral("R2"), RetireNom(QStringLiteral("~R2,~R1"), QStringLiteral("R1")));
    EXPECT_EQ(QString(), RetireNom(QStringLiteral("R1"), QStringLiteral("R1")));
}

TEST(JetonVide, AnEmptyReferenceTokenReadsAsEmpty)
{
    TVisite v;
    v.Clear(true);
    // Each field of the pool is a letter, a colon, a value and a closing ². The ~ is added on
    // reading, so an empty field must give an empty string and not a lone mark.
    v.Pool = QStringLiteral("C:²B:²A:R5²");
    EXPECT_EQ(QString(), v.GetToken(u'C'));
    EXPECT_EQ(QString(), v.GetToken(u'B'));
    EXPECT_EQ(QStringLiteral("~R5"), v.GetToken(u'A'));
}

TEST_F(Transferts, ASinglePartnerGetsTheReciprocalEntryAndTheCountWhenTheVisitIsStored)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r5 = ruche(QStringLiteral("R5"));
    ajoutCouvain(*r1, kJour, 2, QStringLiteral("R5"));
    // The fake logs the token and the hive for which partners were asked.
    EXPECT_EQ(QStringList{QStringLiteral("A R1")}, formes.choix);
    EXPECT_EQ(QStringLiteral("R5"), modele.rCouv);
    // Nothing reaches the partner before the visit is stored.
    EXPECT_EQ(0, r5->Visits.Count());
    ASSERT_EQ(TEnreg::Enregistree, modele.store());

    const TVisite ici = visiteDu(*r1, kJour);
    EXPECT_EQ(QStringLiteral("~R5"), ici.GetToken(u'A'));
    EXPECT_EQ(2, ici.VisData.db[dbCCajout]);
    couvainVersR1(*r5, kJour, 2);
    // The partner receives the count on the removed side only; its own added count stays at 255,
    // not filled in.
    EXPECT_EQ(255, visiteDu(*r5, kJour).VisData.db[dbCCajout]);
    // Two hives now have a visit that day, but the apiary's list holds each day once.
    EXPECT_EQ((std::vector<std::uint16_t>{kJour}), box.DatesVisit.Items);
    // The visit and the partner's entry make one undo step together, so a single undo cannot leave
    // one side without the other.
    EXPECT_EQ(1, Pas({&box, &autre}));
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(QStringList{QStringLiteral("R5 (Bois)")}, modele.Transferts().Ecrites);
}

TEST_F(Transferts, TwoPartnersGetTheEntryButNoCount)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r5 = ruche(QStringLiteral("R5"));
    TFigure *r6 = ruche(QStringLiteral("R6"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    // Three frames for two partners cannot be shared out from this visit, so both get the entry
    // and their count stays at 255.
    modele.Saisie.CPenlev = 3; // honey frames to R5 and R6
    formes.reponseChoix = QStringLiteral("R5,R6");
    ASSERT_TRUE(modele.ChoixPartenaires(u'B'));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    for (TFigure *p : {r5, r6}) {
        const TVisite v = visiteDu(*p, kJour);
        // Token B of the giver faces token M of the receiver, and M is read without the ~ mark
        // that A, B and C get.
        EXPECT_EQ(QStringLiteral("R1"), v.GetToken(u'M')) << p->NomR.toStdString();
        EXPECT_EQ(255, v.VisData.db[dbCPajout]) << p->NomR.toStdString();
    }
    EXPECT_EQ(QStringLiteral("~R5,~R6"), visiteDu(*r1, kJour).GetToken(u'B'));
}

TEST_F(Transferts, ACancelledOrEmptyChoiceRecordsNothingAndAnAbandonedVisitWritesNothing)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r5 = ruche(QStringLiteral("R5"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    // "_" is the chooser closed by Cancel, the empty string a choice with no hive ticked. Both
    // must return false and leave no trace of token A in the pool.
    for (const QString &reponse : {QStringLiteral("_"), QString()}) {
        formes.reponseChoix = reponse;
        EXPECT_FALSE(modele.ChoixPartenaires(u'A'));
        EXPECT_FALSE(modele.Visite().Pool.contains(u'A'));
    }
    formes.reponseChoix = QStringLiteral("R5");
    ASSERT_TRUE(modele.ChoixPartenaires(u'A'));
    // The user closes without saving: another visit opens and R5 never hears of it.
    ASSERT_TRUE(modele.Go('e', box, *r5, kJour2));
    EXPECT_EQ(0, r5->Visits.Count());
    EXPECT_EQ(0, Pas({&box, &autre}));
    EXPECT_EQ(0, espace.avis.Nombre());
}

TEST_F(Transferts, AnEarlierTransferOfThatDayIsKeptAsASetOfNames)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r2 = ruche(QStringLiteral("R2"));
    TFigure *r5 = ruche(QStringLiteral("R5"));
    ajoutCouvain(*r2, kJour, 3, QStringLiteral("R5"));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // The chooser may answer with the ~ mark. It must not make a second name out of R5.
    ajoutCouvain(*r1, kJour, 2, QStringLiteral("~R5"));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    const TVisite la = visiteDu(*r5, kJour);
    EXPECT_EQ(QStringList({QStringLiteral("R2"), QStringLiteral("R1")}), NomsPartenaires(la.GetToken(u'C')));
    // Two givers: the count of the first stays, none is made up for the second.
    EXPECT_EQ(3, la.VisData.db[dbCCenlev]);
    // Stored again unchanged: the set does not grow.
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    modele.Saisie.Popu = 2;
    formes.reponseChoix = QStringLiteral("R5");
    ASSERT_TRUE(modele.ChoixPartenaires(u'A'));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(QStringLiteral("~R2,~R1"), visiteDu(*r5, kJour).GetToken(u'C'));
}

TEST_F(Transferts, NamesAreLookedUpWholeAndWithoutTheReferenceMark)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    // R50 begins with the name looked for: a search by prefix would write the entry into the wrong
    // hive.
    TFigure *r50 = ruche(QStringLiteral("R50"));
    ajoutCouvain(*r1, kJour, 1, QStringLiteral("R5"));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(0, r50->Visits.Count());
    // The visit itself is stored all the same; the name that was not found is reported here.
    EXPECT_EQ(QStringList{QStringLiteral("R5")}, modele.Transferts().Introuvables);
    // No movement log carried an R5 elsewhere: no apiary is opened for it.
    EXPECT_TRUE(espace.demandes.isEmpty()) << espace.demandes.join(u'|').toStdString();
}

TEST_F(Transferts, ChangingThePartnersRemovesTheOldOnesEntries)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r5 = ruche(QStringLiteral("R5"));
    TFigure *r6 = ruche(QStringLiteral("R6"));
    TFigure *r7 = ruche(QStringLiteral("R7"));
    // R7 had its own visit that day: it keeps it, without the entry.
    {
        TVisite v;
        v.Clear(true);
        // The date has to be set before PlaceEnOrdre, which places the visit by it.
        v.VisData.dw[dwDate] = kJour;
        v.VisData.db[dbPopu] = 3;
        r7->Visits.PlaceEnOrdre(v);
    }
    ajoutCouvain(*r1, kJour, 2, QStringLiteral("R5"));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    ASSERT_EQ(1, r5->Visits.Count());

    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    // The new answer replaces the former partners, it is not added to them. R5 is then an old
    // partner whose entry must go, and with two partners left neither gets a count.
    formes.reponseChoix = QStringLiteral("R6,R7");
    ASSERT_TRUE(modele.ChoixPartenaires(u'A'));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // R5's visit held nothing else: it goes.
    EXPECT_EQ(0, r5->Visits.Count());
    EXPECT_EQ(QStringLiteral("~R1"), visiteDu(*r6, kJour).GetToken(u'C'));
    EXPECT_EQ(255, visiteDu(*r6, kJour).VisData.db[dbCCenlev]);
    const TVisite v7 = visiteDu(*r7, kJour);
    EXPECT_EQ(QStringLiteral("~R1"), v7.GetToken(u'C'));
    EXPECT_EQ(3, v7.VisData.db[dbPopu]);
    EXPECT_EQ(QStringList{QStringLiteral("R5 (Bois)")}, modele.Transferts().Retirees);

    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    formes.reponseChoix = QStringLiteral("R6");
    ASSERT_TRUE(modele.ChoixPartenaires(u'A'));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // R7's visit survives the loss of its entry because it holds a population of its own, where
    // R5's held nothing more.
    ASSERT_EQ(1, r7->Visits.Count());
    EXPECT_EQ(QString(), visiteDu(*r7, kJour).GetToken(u'C'));
    // The token must leave the pool altogether. GetToken alone would not show it, as it reads an
    // empty token and a missing one alike.
    EXPECT_FALSE(visiteDu(*r7, kJour).Pool.contains(QStringLiteral("C:")));
    EXPECT_EQ(3, visiteDu(*r7, kJour).VisData.db[dbPopu]);
}

TEST_F(Transferts, AVisitMovedToAnotherDateTakesItsPartnersEntriesAlong)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r5 = ruche(QStringLiteral("R5"));
    ajoutCouvain(*r1, kJour, 2, QStringLiteral("R5"));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    // In a visit opened with 'm', changing the date moves the stored visit instead of adding a
    // second one.
    modele.Saisie.Date = kJour2;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // One visit only: the entry was moved to the new day and not copied there.
    ASSERT_EQ(1, r5->Visits.Count());
    couvainVersR1(*r5, kJour2, 2);
    // The old day leaves the list because no hive of the apiary has a visit on it any more.
    EXPECT_EQ((std::vector<std::uint16_t>{kJour2}), box.DatesVisit.Items);
}

TEST_F(Transferts, APartnerInAnotherApiaryIsMarkedModifiedAndKeepsItsEntryThroughItsFile)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ruche(autre, QStringLiteral("C9"));
    espace.rucherPartenaire = &autre;
    // The chooser reports the apiary where the partner was ticked. When it is empty, the name is
    // first looked for in the visited apiary.
    formes.rucherChoix = QStringLiteral("Colline");
    ajoutCouvain(*r1, kJour, 2, QStringLiteral("C9"));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(QStringList{QStringLiteral("Colline #")}, espace.demandes);
    // Colline is marked modified so that its side gets saved, though its own undo list stays empty
    // below.
    EXPECT_TRUE(autre.Modified());
    // One step, the visited apiary's: it holds the partner's side too.
    EXPECT_EQ(1, Pas({&box, &autre}));
    EXPECT_EQ(1, box.iUndo());
    EXPECT_EQ(0, autre.iUndo());
    EXPECT_EQ(QStringList{QStringLiteral("C9 (Colline)")}, modele.Transferts().Ecrites);

    const QString chemin = CheminRucher(QStringLiteral("Colline")) + QStringLiteral("Actuel");
    // The season folder does not exist yet in the temporary data folder, and the file cannot be
    // created without it.
    ASSERT_TRUE(QDir().mkpath(CheminRucher(QStringLiteral("Colline"))));
    ASSERT_TRUE(autre.SaveToFile(chemin));
    EXPECT_FALSE(autre.Modified());
    // Reading into a new box proves that the entry, its count and the day in the date list all
    // come from the file and not from memory.
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(chemin));
    TFigure *c9 = relu.Ruches.GetByName(QStringLiteral("C9"));
    ASSERT_NE(nullptr, c9);
    couvainVersR1(*c9, kJour, 2);
    EXPECT_EQ((std::vector<std::uint16_t>{kJour}), relu.DatesVisit.Items);
}

// A visit deleted or moved by a date correction takes along what it wrote elsewhere: its
// partners' entries (its apiary and another one), the days of both apiaries' date lists, its
// honey-log line and, deleted, the supers its day put in the history.
TEST_F(Transferts, ADeletedOrMovedVisitTakesItsOtherSideAlong)
{
    // A new date of 0 asks for the deletion, any other value for a move to that day.
    struct Cas {
        const char *quoi;
        std::uint16_t d1;
    } const cas[] = {{"deleted", 0}, {"moved", kJour2}};
    // The part about supers depends on this setting: the store must ask for the super's name and
    // record it.
    Reglages.GestHaus = true;
    const QString miel = DossierDonnees + QStringLiteral("Ruchers/2024/histoMiel.txt");
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        // The log is removed on each pass so that lines left by the deleted case cannot satisfy or
        // spoil the checks of the moved one.
        QFile::remove(miel);
        TOBox bois, colline;
        bourgs(bois, colline);
        TVisitModel m{espace, formes};
        TFigure *r1 = ruche(bois, QStringLiteral("R1"));
        TFigure *r5 = ruche(bois, QStringLiteral("R5"));
        TFigure *c9 = ruche(colline, QStringLiteral("C9"));
        ASSERT_TRUE(m.Go('e', bois, *r1, kJour));
        m.Saisie.CCajout = 2;
        formes.reponseChoix = QStringLiteral("R5");
        // The previous pass left Colline here. Emptied, it makes R5 a partner of the visited
        // apiary, while C9 is chosen in Colline a few lines below.
        formes.rucherChoix.clear();
        ASSERT_TRUE(m.ChoixPartenaires(u'A'));
        m.Saisie.CPenlev = 1;
        formes.reponseChoix = QStringLiteral("C9");
        formes.rucherChoix = QStringLiteral("Colline");
        ASSERT_TRUE(m.ChoixPartenaires(u'B'));
        // Ten kilos of the honey at place 4 of the list, which the log names acacia.
        m.Saisie.RecMiel = QStringLiteral("10");
        m.Saisie.Miels = 4;
        m.Saisie.Hausse = 0;
        // The answer must be ready before store, which asks for the name of the super put on and
        // writes it as +H7 in the hive's history.
        TestDialogs::AnswerGetStr(true, QStringLiteral("H7"));
        ASSERT_EQ(TEnreg::Enregistree, m.store());
        ASSERT_TRUE(EcritRucherDeTest(colline, CheminRucher(QStringLiteral("Colline")) + QStringLiteral("Actuel")));
        ASSERT_TRUE(r1->Hausses.contains(QStringLiteral("+H7")));
        // Both entries must exist before the correction, otherwise finding none afterwards would
        // prove nothing.
        ASSERT_NE(nullptr, VisiteDuJour(bois, QStringLiteral("R5"), kJour));
        ASSERT_NE(nullptr, VisiteDuJour(colline, QStringLiteral("C9"), kJour));

        // CorrigeDates hands the corrected visit and its new date to the callback, and
        // SuitCorrectionDate does the work on the other side: partners, date lists, honey log and
        // supers.
        const TCorrection r = CorrigeDates(bois, QStringLiteral("R1"), kJour, c.d1, [&](TFigure &f, const TVisite &v, PackedDate d1) {
            SuitCorrectionDate(espace, bois, f, v, d1);
        });
        ASSERT_TRUE(r.Faite);
        // The expected dates are the same for both apiaries: an empty list after the deletion, the
        // new day alone after the move.
        const std::vector<std::uint16_t> jours = c.d1 ? std::vector<std::uint16_t>{c.d1} : std::vector<std::uint16_t>{};
        EXPECT_EQ(jours, bois.DatesVisit.Items);
        EXPECT_EQ(jours, colline.DatesVisit.Items);
        EXPECT_EQ(nullptr, VisiteDuJour(bois, QStringLiteral("R5"), kJour));
        EXPECT_EQ(nullptr, VisiteDuJour(colline, QStringLiteral("C9"), kJour));
        QFile f(miel);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray log = f.readAll();
        if (c.d1 == 0) {
            // The list of movements is made from the visits' tokens, so this also shows that
            // neither R1 nor R5 kept an entry.
            EXPECT_EQ(QStringLiteral("Aucun mouvement n'a été trouvé.."), MouvCadres(bois).last());
            EXPECT_FALSE(log.contains("R1 (Bois)")) << log.toStdString();
            EXPECT_FALSE(r1->Hausses.contains(QStringLiteral("H7"))) << r1->Hausses.toStdString();
            // The super taken out of the history is not lost: its name is found again in the last
            // list of the piles.
            EXPECT_TRUE(PilesHausses().Liste().last().split(u',').contains(QStringLiteral("H7")));
        } else {
            couvainVersR1(*r5, kJour2, 2);
            EXPECT_EQ(QStringLiteral("R1"), visiteDu(*c9, kJour2).GetToken(u'M'));
            // The honey line is rewritten under the new date. The next check makes sure that the
            // old line did not stay beside it, which would count the harvest twice.
            EXPECT_TRUE(log.contains("9/6/2024 R1 (Bois): 10 kg acacia")) << log.toStdString();
            EXPECT_FALSE(log.contains("5/6/2024 R1")) << log.toStdString();
        }
    }
}

TEST_F(Transferts, TheDivisionPageMakesItsLinesAndTheStoreCompletesTheNuclei)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ruche(QStringLiteral("N3"));
    ruche(QStringLiteral("N4"));
    TFigure *r8 = ruche(QStringLiteral("R8"));
    TFigure *n3 = box.Ruches.GetByName(QStringLiteral("N3"));
    TFigure *n4 = box.Ruches.GetByName(QStringLiteral("N4"));
    {
        // R8 gets a visit of its own and must not be offered among the targets.
        TVisite v;
        v.Clear(true);
        v.VisData.dw[dwDate] = kJour;
        v.VisData.db[dbPopu] = 2;
        r8->Visits.PlaceEnOrdre(v);
    }
    // The source must have a queen of its own for the third choice, at index 2, to be hers.
    r1->Reine[3] = 1;
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour2));
    EXPECT_EQ(QStringList({QStringLiteral("N4"), QStringLiteral("N3")}), modele.Cibles());
    EXPECT_EQ(QStringLiteral("celle de la souche R1"), modele.Reines().at(2));
    // A target and at least one frame are both needed. The kind of frame does not matter: one wax
    // frame is enough, as the third line shows.
    EXPECT_FALSE(TVisitModel::AjoutPermis(QStringLiteral("N3"), 0, 0, 0));
    EXPECT_FALSE(TVisitModel::AjoutPermis(QString(), 2, 0, 0));
    EXPECT_TRUE(TVisitModel::AjoutPermis(QStringLiteral("N3"), 0, 0, 1));

    // The arguments are the target, then brood, provision and wax frames, then the place in the
    // list of queens. The answer tells how many prepared nuclei are left: one of two.
    EXPECT_EQ(QStringLiteral("Il reste 1 ruchette vide à garnir"), modele.AjoutDivision(QStringLiteral("N3"), 2, 1, 0, 1));
    EXPECT_EQ(QStringLiteral("N3: 2CC, 1CP, reine dans une cellule royale"), modele.Saisie.DivText);
    EXPECT_EQ(QStringList{QStringLiteral("N4")}, modele.Cibles());
    // The frames given to the nucleus are counted as removed from the source, in the same fields
    // as a transfer to another hive.
    EXPECT_EQ(2, modele.Saisie.CCenlev);
    EXPECT_EQ(1, modele.Saisie.CPenlev);
    EXPECT_TRUE(modele.Visite().Pool.contains(QStringLiteral("C:N3²")));
    EXPECT_TRUE(modele.Visite().Pool.contains(QStringLiteral("B:N3²")));

    EXPECT_EQ(QStringLiteral("Toutes les ruchettes préparées ont été utilisées"),
              modele.AjoutDivision(QStringLiteral("N4"), 12, 0, 1, 2));
    EXPECT_EQ(QStringLiteral("N3: 2CC, 1CP, reine dans une cellule royale\r\nN4: 12CC, 1CV, reine de la souche R1"),
              modele.Saisie.DivText);
    // The source's own queen goes to one nucleus only.
    EXPECT_EQ(4, modele.Reines().size());
    EXPECT_FALSE(modele.Reines().contains(QStringLiteral("celle de la souche R1")));
    // Not 2 + 12 = 14: the sum stops at 12. Lower sums are kept whole, such as the 2 + 3 = 5 of a
    // later test.
    EXPECT_EQ(12, modele.Saisie.CCenlev);
    // Only the first name carries the mark here, so this text must be split with NomsPartenaires
    // and not compared name by name.
    EXPECT_EQ(QStringLiteral("~N3,N4"), modele.Visite().GetToken(u'C'));

    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // Each queen follows its line: N3 gets the cell state, N4 takes over the state 1 that R1 had,
    // and R1, which gave its queen away, becomes orpheline.
    EXPECT_EQ(etCellule, n3->Reine[3]);
    EXPECT_EQ(1, n4->Reine[3]);
    EXPECT_EQ(etOrpheline, r1->Reine[3]);
    // One nucleus form per line of the division, in the order of the lines and with that line's
    // own counts, not the totals of the visit.
    ASSERT_EQ(2u, formes.ruchettes.size());
    EXPECT_EQ(QStringLiteral("N3"), formes.ruchettes[0].cible);
    EXPECT_EQ(2, formes.ruchettes[0].cc);
    EXPECT_EQ(1, formes.ruchettes[0].cp);
    EXPECT_EQ(0, formes.ruchettes[0].cv);
    EXPECT_EQ(12, formes.ruchettes[1].cc);
    EXPECT_EQ(1, formes.ruchettes[1].cv);
    // Division targets named in token C get no transfer entry of their own.
    EXPECT_EQ(0, n3->Visits.Count());
    EXPECT_EQ(0, n4->Visits.Count());
}

// A nucleus whose division line states no queen says nothing of one in its creation remark,
// unless its own queen block states one: a state left without any date or number is none.
TEST_F(Transferts, ANucleusWithoutAQueenChoiceSaysNothingOfAQueen)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *n2 = ruche(QStringLiteral("N2"));
    TFigure *n3 = ruche(QStringLiteral("N3"));
    TFigure *n4 = ruche(QStringLiteral("N4"));
    // State 0 alone would read as a laying queen in the remark, so the words without date or
    // number must be told apart from a real state. N4 has a date and state 4, and does get the
    // ending.
    n3->Reine.fill(0);
    n4->Reine.fill(0);
    n4->Reine[0] = PackedOf(1, 5, 2024);
    n4->Reine[3] = 4;
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour2));
    // The last argument, -1, means that no queen was chosen for the line.
    for (const char *n : {"N2", "N3", "N4"})
        modele.AjoutDivision(QString::fromLatin1(n), 2, 0, 0, -1);
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    ASSERT_EQ(3u, formes.ruchettes.size());
    const QString debut = QStringLiteral("Création nouvelle colonie depuis R1 (rucher \"Bois\")²");
    const struct {
        TFigure *f;
        QString remarque;
    } cas[] = {{n2, debut}, {n3, debut}, {n4, debut + QStringLiteral("Reine en ponte")}};
    for (const auto &c : cas) {
        TVisite v;
        v.Clear(true);
        // Called after the store, so the remark is made from the queen words as the store left
        // them.
        VisiteCreation(v, kJour2, QStringLiteral("R1"), QStringLiteral("Bois"), *c.f, 2, 0);
        EXPECT_EQ(c.remarque, v.Rem) << c.f->NomR.toStdString();
    }
}

TEST_F(Transferts, CancellingADivisionLeavesNoEmptyTokens)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ruche(QStringLiteral("N3"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.AjoutDivision(QStringLiteral("N3"), 2, 1, 0, -1);
    // The text ends with the separator because no queen follows it.
    EXPECT_EQ(QStringLiteral("N3: 2CC, 1CP, "), modele.Saisie.DivText);
    modele.AnnuleDivision();
    EXPECT_EQ(TexteDivisionVide, modele.Saisie.DivText);
    // -1 is the empty value of an entry field, while the stored visit uses 255 for a count not
    // filled in.
    EXPECT_EQ(-1, modele.Saisie.CCenlev);
    EXPECT_EQ(-1, modele.Saisie.CPenlev);
    // Gives the visit something of its own to hold once the division is cancelled.
    modele.Saisie.Popu = 3;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    const TVisite v = visiteDu(*r1, kJour);
    EXPECT_FALSE(v.Pool.contains(QStringLiteral("C:")));
    EXPECT_FALSE(v.Pool.contains(QStringLiteral("B:")));
    EXPECT_EQ(QString(), v.GetToken(u'C'));
    // The used target stays out of the list.
    EXPECT_TRUE(modele.Cibles().isEmpty());
    EXPECT_TRUE(formes.ruchettes.empty());
}

TEST_F(Transferts, EmptySmallHivesArePlacedAsTargetsWhenNoneIsFree)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    EXPECT_TRUE(modele.Cibles().isEmpty());
    // No to the offer to place empty nuclei, then OK to the message that the division cannot be
    // done.
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(0, modele.PlaceRuchettesCibles());
    EXPECT_EQ(QStringLiteral("Division ou EA impossible"), TestBoxes::Shown().back().texte);

    int nommees = 0;
    // A fake of its own is needed because the naming step must really rename the figure while the
    // placement goes on. The other overrides do nothing, and the chooser answers as if cancelled.
    struct Formes final : public TFormesVisite {
        // A pointer set from outside, since a local struct cannot use the local variables of the
        // function around it.
        int *n;
        void Reine(TFigure &, bool) override {}
        void MemoHausses(TFigure &, const QString &, const QString &) override {}
        QStringList ListeHausses() override { return {}; }
        void EnleverHausse(const QString &) override {}
        QString ChoixRuches(QChar, TOBox &, const TFigure *) override { return QStringLiteral("_"); }
        QString RucherDuChoix() override { return QString(); }
        bool NommerRuche(TFigure &f, const QString &titre) override
        {
            EXPECT_EQ(QStringLiteral("Nommer cette ruchette"), titre);
            EXPECT_EQ(QStringLiteral("?"), f.NomR);
            EXPECT_EQ('T', f.cTyp);
            // Each new nucleus stands 80 below the one before: 20 for the first, 100 for the
            // second. This is read before the count is raised in the renaming below, which gives
            // N1, then N2.
            EXPECT_EQ(20 + 80 * *n, f.Top);
            // As the rename form does: the named nucleus is already in the apiary's list.
            f.Box()->Renomme(f, QStringLiteral("N") + QString::number(++*n));
            return true;
        }
        void Ruchette(TFigure &, TFigure &, int, int, int, const QString &, int, std::uint16_t) override {}
    } nommeur;
    nommeur.n = &nommees;
    // The fixture's model is tied to the other fake, so a second one is built on this fake. Its
    // counter pointer must be set before the placement.
    TVisitModel m2(espace, nommeur);
    ASSERT_TRUE(m2.Go('e', box, *r1, kJour));
    // Yes places the first nucleus, Yes a second, No ends the placement, hence the 2 returned.
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrNon);
    EXPECT_EQ(2, m2.PlaceRuchettesCibles());
    EXPECT_EQ(QStringLiteral("2 ruchettes vides placées\r\rEn placer une autre ?"), TestBoxes::Shown().back().texte);
    EXPECT_EQ(QStringList({QStringLiteral("N2"), QStringLiteral("N1")}), m2.Cibles());
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("N1")));
    // Both nuclei belong to one undo step, although they were placed and named one after the
    // other.
    EXPECT_EQ(1, Pas({&box, &autre}));
    EXPECT_EQ(0, TestBoxes::Pending());
}

TEST_F(Transferts, FrameMovementListWalksTheHivesFromTheLast)
{
    // With no movement the list still has two lines, a blank one and the message.
    EXPECT_EQ(QStringList({QString(), QStringLiteral("Aucun mouvement n'a été trouvé..")}), MouvCadres(box));
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r2 = ruche(QStringLiteral("R2"));
    // Writes the tokens straight into a visit, without the model, so no reciprocal entry is made
    // and each line of the list comes from a token given here.
    const auto visite = [](TFigure &f, std::uint16_t d, const QString &pool) {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[dwDate] = d;
        v.Pool = pool;
        f.Visits.PlaceEnOrdre(v);
    };
    visite(*r1, kJour, QStringLiteral("C:R5,R6²"));
    visite(*r1, kJour2, QStringLiteral("B:~R2²"));
    visite(*r2, kJour, QStringLiteral("C:R1²"));
    // Brood comes first and provisions after, each under its title. Receivers of one token share a
    // line, and the names get the ~ mark even where the pool had none.
    EXPECT_EQ(QStringList({QStringLiteral("\tMouvement de cadres de couvain"), QString(),
                           QStringLiteral("~R1 ==> ~R5,~R6 le 5/6/2024"), QStringLiteral("~R2 ==> ~R1 le 5/6/2024"), QString(),
                           QStringLiteral("\tMouvement de cadres de provisions"), QString(),
                           QStringLiteral("~R1 ==> ~R2 le 9/6/2024")}),
              MouvCadres(box));
}

TEST_F(Transferts, ASinglePartnersCountLeavesOutTheFramesSentToNuclei)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r5 = ruche(QStringLiteral("R5"));
    ruche(QStringLiteral("N3"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.CCenlev = 2;
    formes.reponseChoix = QStringLiteral("R5");
    ASSERT_TRUE(modele.ChoixPartenaires(u'C'));
    modele.AjoutDivision(QStringLiteral("N3"), 3, 0, 0, -1);
    // The field mixes both uses of token C: 2 frames for R5 and 3 for N3. R5 must be given 5 - 3 =
    // 2, so the store has to take the division's frames off first.
    ASSERT_EQ(5, modele.Saisie.CCenlev);
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(2, visiteDu(*r5, kJour).VisData.db[dbCCajout]);
}

TEST_F(Transferts, APartnerVisitThatWouldOverflowIsLeftAloneAndTold)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r5 = ruche(QStringLiteral("R5"));
    TVisite longue;
    longue.Clear(true);
    longue.VisData.dw[dwDate] = kJour;
    // Leaves at most two characters free, fewer than the five of an entry such as C:R1².
    longue.SetRem(QString(LongueurTexteVisite - 2, u'x'));
    r5->Visits.PlaceEnOrdre(longue);
    // A copy taken before the store, to compare the partner's whole text afterwards.
    const TVisData avant = r5->Visits.Items.at(0);
    ajoutCouvain(*r1, kJour, 2, QStringLiteral("R5"));
    TestBoxes::Answer(mrOk);
    // The user's own visit is stored all the same; only the partner's side is left out, and
    // TropLongues names it.
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(avant.Texte(), r5->Visits.Items.at(0).Texte());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Le texte de la visite de R5 (Bois) dépasserait 510 caractères :\rle mouvement de cadres n'y est pas inscrit."),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(QStringList{QStringLiteral("R5 (Bois)")}, modele.Transferts().TropLongues);
}

TEST_F(Transferts, APartnerTickedInAnotherApiaryIsThatApiarysHive)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    // The same name stands in both apiaries, so the choice must be settled by the apiary ticked
    // and not by the first R5 found.
    TFigure *ici = ruche(QStringLiteral("R5"));
    TFigure *labas = ruche(autre, QStringLiteral("R5"));
    espace.rucherPartenaire = &autre;
    formes.rucherChoix = QStringLiteral("Colline");
    ajoutCouvain(*r1, kJour, 2, QStringLiteral("R5"));
    EXPECT_TRUE(modele.rCouv.isEmpty()); // the date guard must not open this apiary's R5
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(0, ici->Visits.Count());
    couvainVersR1(*labas, kJour, 2);
    EXPECT_EQ(QStringList{QStringLiteral("R5 (Colline)")}, modele.Transferts().Ecrites);
}

// Haut (the visited apiary) and Colline each hold B1, B2, B3. Haut's B1 got brood from
// Colline's B2, and Haut's B2 gave brood to Colline's B1, on the same day: each pair's entries
// name hives of the other pair's names. Changing or moving the transfer of Haut's B1 takes
// back the entry of its own old partner, found by its count among the namesakes, and touches no
// other hive; when the counts cannot tell them apart, none is touched and the user is told.
TEST_F(Transferts, AChangedTransferTakesBackItsOldPartnersEntryInItsOwnApiary)
{
    struct Cas {
        const char *quoi;
        // This count is the one clue between the two hives called B2. Haut's B1 got 2 frames: with
        // a gift of 1 by Haut's B2, only Colline's B2 fits; with a gift of 2, both do.
        int donHaut; // frames Haut's B2 gave (Colline's B1 got)
        bool autreDate;
        bool douteux;
    } const cas[] = {
        {"partner changed", 1, false, false},
        {"visit moved to another date", 1, true, false},
        {"counts alike: nothing tells", 2, false, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        TOBox haut, colline;
        haut.Nom = QStringLiteral("Haut");
        colline.Nom = QStringLiteral("Colline");
        for (TOBox *b : {&haut, &colline})
            for (const char *n : {"B1", "B2", "B3"})
                RucheDeTest(*b, QString::fromLatin1(n));
        // Writes one side of a transfer without the model, so both sides have to be given by hand.
        // AddDates then brings the apiary's date list in line with the visit.
        const auto inscrit = [](TOBox &b, const char *nom, QChar jeton, const char *valeur, int octet, int compte) {
            TFigure *f = b.Ruches.GetByName(QString::fromLatin1(nom));
            TVisite v;
            v.Clear(true);
            v.VisData.dw[dwDate] = kJour;
            v.SetToken(jeton, QString::fromLatin1(valeur));
            v.VisData.db[octet] = std::uint8_t(compte);
            f->Visits.PlaceEnOrdre(v);
            b.AddDates(*f);
        };
        inscrit(haut, "B1", u'A', "B2", dbCCajout, 2);   // from Colline's B2
        inscrit(colline, "B2", u'C', "B1", dbCCenlev, 2);
        inscrit(haut, "B2", u'C', "B1", dbCCenlev, c.donHaut); // to Colline's B1
        inscrit(colline, "B1", u'A', "B2", dbCCajout, c.donHaut);
        ASSERT_TRUE(EcritRucherDeTest(haut, CheminRucher(QStringLiteral("Haut")) + QStringLiteral("Actuel")));
        ASSERT_TRUE(EcritRucherDeTest(colline, CheminRucher(QStringLiteral("Colline")) + QStringLiteral("Actuel")));
        espace.rucherPartenaire = &colline;
        TFigure *b1 = haut.Ruches.GetByName(QStringLiteral("B1"));
        ASSERT_TRUE(modele.Go('m', haut, *b1, kJour));
        // Two kinds of change: a new date with the same partner, or a new partner with a new
        // count. In both, the old entry must be found by the former count, 2, and not by the 3 now
        // entered.
        if (c.autreDate) {
            modele.Saisie.Date = kJour2;
        } else {
            modele.Saisie.CCajout = 3;
            formes.rucherChoix = QStringLiteral("Colline");
            formes.reponseChoix = QStringLiteral("B3");
            ASSERT_TRUE(modele.ChoixPartenaires(u'A'));
        }
        // The doubtful case shows one message. The answer is queued for that case alone, so the
        // check on pending answers at the end also catches a missing message.
        if (c.douteux)
            TestBoxes::Answer(mrOk);
        ASSERT_EQ(TEnreg::Enregistree, modele.store());
        // Haut's B2 keeps its own gift whatever happens.
        const TVisite vb2 = visiteDu(*haut.Ruches.GetByName(QStringLiteral("B2")), kJour);
        EXPECT_EQ(QStringList{QStringLiteral("B1")}, NomsPartenaires(vb2.GetToken(u'C')));
        EXPECT_EQ(c.donHaut, vb2.VisData.db[dbCCenlev]);
        const TFigure *cb2 = colline.Ruches.GetByName(QStringLiteral("B2"));
        TVisite v;
        // True while Colline's B2 still names B1 on the old day. This is expected only in the
        // doubtful case, where nothing is taken back.
        const bool aJour = cb2->Visits.vGet(kJour, v) != AucunIndex && NomsPartenaires(v.GetToken(u'C')).contains(QStringLiteral("B1"));
        EXPECT_EQ(c.douteux, aJour);
        if (c.autreDate) {
            EXPECT_EQ(QStringList{QStringLiteral("B1")}, NomsPartenaires(visiteDu(*cb2, kJour2).GetToken(u'C')));
        } else if (!c.douteux) {
            EXPECT_EQ(QStringList{QStringLiteral("B1")}, NomsPartenaires(visiteDu(*colline.Ruches.GetByName(QStringLiteral("B3")), kJour).GetToken(u'C')));
            EXPECT_EQ(QStringList{QStringLiteral("B2 (Colline)")}, modele.Transferts().Retirees);
        }
        // The doubtful entry is reported under the shared name with both apiaries that could hold
        // it.
        EXPECT_EQ(c.douteux ? QStringList{QStringLiteral("B2 (Haut, Colline)")} : QStringList(), modele.Transferts().Douteuses);
        EXPECT_EQ(0, TestBoxes::Pending());
    }
}

// Bois (the visited apiary) has no R5; Colline has one. A partner named R5 is Colline's only
// when the movement logs say the colony left Bois for Colline: a namesake that was never in
// Bois gets no entry, and a copy of Colline's own transfer in Bois's R1 (the copy form makes
// equal records on purpose) never takes back the entry of Colline's R5.
TEST_F(Transferts, APartnerInAnotherApiaryIsTheColonyTheLogsCarriedThereNeverANamesake)
{
    struct Cas {
        const char *quoi;
        // The day of departure comes after the transfer, so on kJour that R5 still stood in Bois
        // and could be the partner.
        bool emmenee;  // Bois's R5 left for Colline on kJour2, both logs say so
        bool nouveau;  // the transfer is stored now; else Bois's R1 holds it and the visit is deleted
        bool touchee;  // Colline's R5 gets or loses the entry
    } const cas[] = {
        {"stored, a namesake never in Bois", false, true, false},
        {"stored, the colony carried to Colline", true, true, true},
        {"deleted, a copy of Colline's own transfer", false, false, false},
        {"deleted, the colony carried to Colline beside copied records", true, false, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        TOBox bois, colline;
        bourgs(bois, colline);
        TVisitModel m{espace, formes};
        TFigure *r1 = ruche(bois, QStringLiteral("R1"));
        TFigure *c1 = ruche(colline, QStringLiteral("R1"));
        TFigure *c5 = ruche(colline, QStringLiteral("R5"));
        if (c.emmenee) {
            // The two halves of one move: out of Bois in its log, into Colline in the other.
            // Without them, the R5 of Colline is a mere namesake.
            bois.Modif.Place(kJour2, QStringLiteral("R5"), 'x');
            colline.Modif.Place(kJour2, QStringLiteral("R5"), 'i');
        }
        const auto inscrit = [](TOBox &b, TFigure &f, QChar jeton, const char *valeur, int octet) {
            TVisite v;
            v.Clear(true);
            v.VisData.dw[dwDate] = kJour;
            v.SetToken(jeton, QString::fromLatin1(valeur));
            v.VisData.db[octet] = 2;
            f.Visits.PlaceEnOrdre(v);
            b.AddDates(f);
        };
        if (!c.nouveau) {
            // Colline's R1 got two brood frames from its R5, and Bois's R1 holds the same visit.
            inscrit(colline, *c1, u'A', "R5", dbCCajout);
            inscrit(colline, *c5, u'C', "R1", dbCCenlev);
            // The same record as Colline's R1, with equal name, day and count, so that comparing
            // records cannot tell whose transfer it is; the logs have to decide.
            inscrit(bois, *r1, u'A', "R5", dbCCajout);
        }
        ASSERT_TRUE(EcritRucherDeTest(colline, CheminRucher(QStringLiteral("Colline")) + QStringLiteral("Actuel")));
        if (c.nouveau) {
            ASSERT_TRUE(m.Go('e', bois, *r1, kJour));
            m.Saisie.CCajout = 2;
            formes.reponseChoix = QStringLiteral("R5");
            // No apiary is ticked, so the name alone is given and the logs have to lead to
            // Colline.
            formes.rucherChoix.clear();
            ASSERT_TRUE(m.ChoixPartenaires(u'A'));
            ASSERT_EQ(TEnreg::Enregistree, m.store());
            // A namesake that the logs do not confirm is reported as not found, instead of being
            // written to.
            EXPECT_EQ(c.touchee ? QStringList() : QStringList{QStringLiteral("R5")}, m.Transferts().Introuvables);
            EXPECT_EQ(c.touchee, VisiteDuJour(colline, QStringLiteral("R5"), kJour) != nullptr);
            if (c.touchee)
                couvainVersR1(*c5, kJour, 2);
        } else {
            const TCorrection r = CorrigeDates(bois, QStringLiteral("R1"), kJour, 0, [&](TFigure &f, const TVisite &v, PackedDate d1) {
                SuitCorrectionDate(espace, bois, f, v, d1);
            });
            ASSERT_TRUE(r.Faite);
            // After the deletion, R5 keeps its visit unless it is the colony that was carried
            // there. As that visit held nothing but the entry, losing the entry removes it.
            EXPECT_EQ(!c.touchee, VisiteDuJour(colline, QStringLiteral("R5"), kJour) != nullptr);
            // Colline's R1 is not part of the correction in either case: its own copy of the
            // record must stay.
            EXPECT_EQ(QStringList{QStringLiteral("R5")}, NomsPartenaires(visiteDu(*c1, kJour).GetToken(u'A')));
        }
        EXPECT_EQ(0, TestBoxes::Pending());
    }
}

// "Enregistrer pour tout le rucher" and "... aussi pour d'autres ruches" replace a hive's own
// visit of that day only when the user says so (Enter keeps it), and never copy the frame
// transfers or the division.
TEST_F(Transferts, ExtendingAVisitAsksBeforeReplacingAndCopiesNoTransfer)
{
    // Both ways of extending a visit are tried with both answers: the question and the result must
    // not depend on the way chosen.
    for (const TSourceEnreg source : {TSourceEnreg::ToutLeRucher, TSourceEnreg::AutresRuches})
        for (const std::uint8_t reponse : {mrNon, mrOui}) {
            SCOPED_TRACE(std::string(source == TSourceEnreg::ToutLeRucher ? "whole apiary, " : "chosen hives, ")
                         + (reponse == mrOui ? "replaced" : "kept"));
            TOBox b;
            b.Nom = QStringLiteral("Bois");
            TFigure *r1 = ruche(b, QStringLiteral("R1"));
            TFigure *r2 = ruche(b, QStringLiteral("R2"));
            TFigure *r3 = ruche(b, QStringLiteral("R3"));
            ruche(b, QStringLiteral("N4"));
            ASSERT_TRUE(modele.Go('e', b, *r1, kJour));
            modele.Saisie.Popu = 4;
            modele.Saisie.CCajout = 2;
            formes.reponseChoix = QStringLiteral("R2");
            ASSERT_TRUE(modele.ChoixPartenaires(u'A'));
            // A division with one wax frame and no brood, so the visit also holds a division that
            // must not be copied.
            modele.AjoutDivision(QStringLiteral("N4"), 0, 0, 1, -1);
            // The same fake answer serves two questions, so it is changed only after the partner
            // chooser has used it.
            formes.reponseChoix = QStringLiteral("R2,R3"); // the hives chosen for the copy
            TestBoxes::Install();
            TestBoxes::Answer(reponse); // R2 holds the entry this store writes
            ASSERT_EQ(TEnreg::Enregistree, modele.store(source));
            // One question only: R3 has no visit that day, so it receives the copy without being
            // asked about.
            ASSERT_EQ(1u, TestBoxes::Shown().size());
            EXPECT_EQ(QStringLiteral("La ruche R2 a déjà une visite le 5/6/2024.\r\rLa remplacer par celle-ci ?"),
                      TestBoxes::Shown()[0].texte);
            EXPECT_EQ(ibNonOui, TestBoxes::Shown()[0].genre);

            const TVisite v2 = visiteDu(*r2, kJour);
            // The reciprocal entry and its count survive in both cases: replacing R2's visit must
            // not wipe out the transfer that this same store wrote there.
            EXPECT_EQ(QStringLiteral("~R1"), v2.GetToken(u'C'));
            EXPECT_EQ(2, v2.VisData.db[dbCCenlev]);
            EXPECT_TRUE(v2.GetToken(u'A').isEmpty());
            // The population shows which visit R2 holds: 4 when it was replaced, 255 when it kept
            // the one with nothing but the entry.
            EXPECT_EQ(reponse == mrOui ? 4 : 255, v2.VisData.db[dbPopu]);
            const TVisite v3 = visiteDu(*r3, kJour);
            EXPECT_EQ(4, v3.VisData.db[dbPopu]);
            for (const QChar t : {u'A', u'B', u'C', u'M', u'D'})
                EXPECT_TRUE(v3.GetToken(t).isEmpty()) << QString(t).toStdString();
            // The frame counts are left out together with their tokens, otherwise R3 would show
            // frames that it neither got nor gave.
            EXPECT_EQ(255, v3.VisData.db[dbCCajout]);
            EXPECT_EQ(255, v3.VisData.db[dbCCenlev]);
        }
}

} // namespace
