// The main window's hive operations: truck and cellar, destroying with the dead-colony record,
// merging, swapping, super names and the hive buttons.
#include "MainFixture.h"
#include "TestCourant.h"
#include "uEnregistrement.h"

#include "TestDialogs.h"
#include "uApiFichier.h"
#include "uCommandes.h"
#include "uDialogues.h"
#include "uFigureVue.h"
#include "uOBoxVue.h"
#include "uPompe.h"
#include "uReglages.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QEnterEvent>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>

namespace {

PackedDate J(int y, int m, int d) { return DateToPacked(QDate(y, m, d)); }

struct Operations : MainFixture {
    TOBox &ouvre(const QString &nom, const QStringList &noms) { return OuvreAvecRuches(nom, noms); }
    TFigure *designe(const QString &nom)
    {
        TCourantPourTests::Ruche(RucherCourant->Ruches.GetByName(nom));
        return RucheCourante;
    }
    static QByteArray Lit(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The hives logged with action a at the working date; empty when none.
    static QString Journal(const TOBox &box, char a)
    {
        for (std::size_t i = 0; i < box.Modif.Actions.size(); ++i)
            if (box.Modif.Actions[i] == a && box.Modif.Dates[i] == DateCourante)
                return box.Modif.slm[qsizetype(i)];
        return QString();
    }
    static QString Camion(const QString &fichier) { return DossierDonnees + QStringLiteral("Camion/") + fichier; }
    // Hive nom alone in the truck's file fichier.
    static void SurLeCamion(const QString &fichier, const QString &nom)
    {
        TOBox autre;
        TFigure *f = autre.NouvelleFigure();
        f->NomR = nom;
        f->cTyp = 'R';
        Ecrit(Camion(fichier), ImageFichierRuche(*f));
    }
};

} // namespace

// The truck and the cellar: the file is written before the hive leaves the plan, and it goes
// only once the apiary it came back to is written.
TEST_F(Operations, TheTruckRoundTripWritesTheFileFirstAndDeletesItOnceTheReceivingApiaryIsWritten)
{
    const struct {
        int tag;
        const char *commande, *dossier, *retrait;
        QComboBox *TmainForm::*liste;
    } lieux[] = {
        {1, "Chargersurlecamion1", "Camion/", "du camion.", &TmainForm::gboxCam},
        {2, "Placerlacave1", "Cave/", "de la cave.", &TmainForm::gboxCav},
    };
    for (const auto &l : lieux) {
        SCOPED_TRACE(l.commande);
        TOBox &box = ouvre(QStringLiteral("Bois") + QString::number(l.tag), {QStringLiteral("R12"), QStringLiteral("R13")});
        const QString fichier = DossierDonnees + QLatin1String(l.dossier) + QStringLiteral("R12.Rue");
        designe(QStringLiteral("R12"));
        TestBoxes::Answer(mrNon); // not in a visit
        ASSERT_TRUE(Commandes::Execute(QLatin1String(l.commande)));
        const QByteArray octets = Lit(fichier);
        ASSERT_GT(octets.size(), TailleEnteteRuche);
        EXPECT_EQ(QByteArray(MarqueFichierRuche, 7), octets.left(7));
        EXPECT_EQ(17, int(std::uint8_t(octets[7])));
        EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
        EXPECT_EQ(1, box.Ruches.Count());
        EXPECT_EQ(QStringLiteral("R12"), Journal(box, 'x'));
        EXPECT_TRUE(box.Modified);
        // Its panel lists it.
        QComboBox *liste = Fenetre().*l.liste;
        ASSERT_EQ(1, liste->count());
        EXPECT_EQ(QStringLiteral("R12"), liste->itemText(0));

        TestBoxes::Answer(mrNon);
        ASSERT_TRUE(Fenetre().Replacer(l.tag, QStringLiteral("R12")));
        TFigure *r12 = box.Ruches.GetByName(QStringLiteral("R12"));
        ASSERT_NE(nullptr, r12);
        EXPECT_EQ(r12, RucheCourante);
        EXPECT_EQ(QStringLiteral("R12"), Journal(box, 'm'));
        // Until the apiary is written the colony is still there, and comes out only once.
        EXPECT_EQ(octets, Lit(fichier));
        TestBoxes::Answer(mrOk);
        EXPECT_FALSE(Fenetre().Replacer(l.tag, QStringLiteral("R12")));
        EXPECT_EQ(QStringLiteral("La ruche \"R12\" est déjà placée dans \"") + box.Nom
                      + QStringLiteral("\".\rEnregistrer ce rucher pour la retirer ") + QLatin1String(l.retrait),
                  TestBoxes::Shown().back().texte);
        ASSERT_EQ(TSauvegarde::Ecrite, Espace().Enregistrer(box));
        EXPECT_FALSE(QFileInfo::exists(fichier));
    }
}

TEST_F(Operations, EachTruckMoveIsOneUndoStepAndTheHiveIsNeverInTwoPlaces)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12"), QStringLiteral("R13")});
    designe(QStringLiteral("R13"));
    box._do();
    RucheCourante->Left = 300; // an edit before the load: Z must not undo it instead
    designe(QStringLiteral("R12"));
    TestBoxes::Answer(mrNon); // not in a visit
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Chargersurlecamion1")));
    const QString fichier = Camion(QStringLiteral("R12.Rue"));
    const QByteArray octets = Lit(fichier);
    ASSERT_FALSE(octets.isEmpty());

    Defaire1Click(Fenetre(), *RucherCourant);
    EXPECT_NE(nullptr, RucherCourant->Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(300, RucherCourant->Ruches.GetByName(QStringLiteral("R13"))->Left);
    EXPECT_FALSE(QFileInfo::exists(fichier)); // back on the plan only
    Refaire1Click(Fenetre(), *RucherCourant);
    EXPECT_EQ(nullptr, RucherCourant->Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(octets, Lit(fichier)); // on the truck only

    // Brought back, then Z: back on the truck, whose file is still there.
    TestBoxes::Answer(mrNon);
    ASSERT_TRUE(Fenetre().Replacer(1, QStringLiteral("R12")));
    Defaire1Click(Fenetre(), *RucherCourant);
    EXPECT_EQ(nullptr, RucherCourant->Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(octets, Lit(fichier));
    ASSERT_EQ(TSauvegarde::Ecrite, Espace().Enregistrer(*RucherCourant));
    EXPECT_EQ(octets, Lit(fichier));
}

// The other removals (cellar, workshop, moved to another apiary) are one undo step each: Z
// takes back that removal, not the edit before it.
TEST_F(Operations, EveryRemovalIsOneUndoStep)
{
    const struct {
        std::uint8_t ou;
        const char *lieu;
    } retraits[] = {{2, "cellar"}, {3, "workshop"}, {4, "moved away"}};
    for (const auto &r : retraits) {
        SCOPED_TRACE(r.lieu);
        TOBox &box = ouvre(QStringLiteral("Bois") + QString::number(r.ou), {QStringLiteral("R12"), QStringLiteral("R13")});
        designe(QStringLiteral("R13"));
        box._do();
        RucheCourante->Left = 300;
        if (r.ou == 2)
            TestBoxes::Answer(mrNon); // not in a visit
        if (r.ou == 3)
            TestDialogs::AnswerGetStr(true, QStringLiteral("15/6/2026 Ruche vide"));
        bool enleve = false;
        Fenetre().Enleve(box.Ruches.GetByName(QStringLiteral("R12")), r.ou, QStringLiteral("vide"), &enleve);
        ASSERT_TRUE(enleve);
        ASSERT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
        Defaire1Click(Fenetre(), *RucherCourant);
        EXPECT_NE(nullptr, RucherCourant->Ruches.GetByName(QStringLiteral("R12")));
        EXPECT_EQ(300, RucherCourant->Ruches.GetByName(QStringLiteral("R13"))->Left);
        EXPECT_FALSE(QFileInfo::exists(DossierDonnees + QStringLiteral("Cave/R12.Rue")));
    }
}

// A hive taken out of the cellar into another apiary, that apiary written: Z on the apiary it
// left would put it in two places, so it is refused and the hive stays where it went.
TEST_F(Operations, UndoingARemovalWhoseHiveHasSinceLeftTheCellarIsRefused)
{
    TOBox &bois = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12"), QStringLiteral("R13")});
    designe(QStringLiteral("R12"));
    TestBoxes::Answer(mrNon); // not in a visit
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Placerlacave1")));
    TOBox &pre = ouvre(QStringLiteral("Pre"), {QStringLiteral("P1")});
    TestBoxes::Answer(mrNon);
    ASSERT_TRUE(Fenetre().Replacer(2, QStringLiteral("R12")));
    ASSERT_EQ(TSauvegarde::Ecrite, Espace().Enregistrer(pre));
    ASSERT_FALSE(QFileInfo::exists(DossierDonnees + QStringLiteral("Cave/R12.Rue")));

    Fenetre().MontreBox(bois);
    ASSERT_EQ(&bois, RucherCourant);
    TestBoxes::Answer(mrOk);
    Defaire1Click(Fenetre(), *RucherCourant);
    EXPECT_EQ(QStringLiteral("\"R12\" a quitté le camion ou la cave depuis ce retrait :\rimpossible de le défaire."),
              TestBoxes::Shown().back().texte);
    EXPECT_EQ(nullptr, bois.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_NE(nullptr, pre.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_FALSE(QFileInfo::exists(DossierDonnees + QStringLiteral("Cave/R12.Rue")));
}

TEST_F(Operations, TruckFilesAreFoundWhateverTheCaseOfTheirName)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12")});
    // A file of another program's spelling: same hive, its own case.
    SurLeCamion(QStringLiteral("r40.rue"), QStringLiteral("R40"));
    TestBoxes::Answer(mrNon);
    ASSERT_TRUE(Fenetre().Replacer(1, QStringLiteral("R40")));
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R40")));
    ASSERT_EQ(TSauvegarde::Ecrite, Espace().Enregistrer(box));
    EXPECT_FALSE(QFileInfo::exists(Camion(QStringLiteral("r40.rue"))));

    // Loaded again under another case, the existing file is not replaced silently.
    Ecrit(Camion(QStringLiteral("r12.RUE")), QByteArray("garde"));
    designe(QStringLiteral("R12"));
    TestBoxes::Answer(mrNon); // do not replace
    EXPECT_EQ(0, Fenetre().Enleve(RucheCourante, 1, QStringLiteral("vide")));
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(QByteArray("garde"), Lit(Camion(QStringLiteral("r12.RUE"))));
    EXPECT_EQ(QStringList{"r12.RUE"}, QDir(DossierDonnees + QStringLiteral("Camion")).entryList(QDir::Files));
}

TEST_F(Operations, AHiveStaysOnThePlanWhenItsFileCannotBeWrittenOrRead)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12")});
    for (const std::uint8_t ou : {std::uint8_t(1), std::uint8_t(2)}) {
        SCOPED_TRACE(ou == 1 ? "truck" : "cellar");
        // A folder where the truck or cellar file goes: the write fails.
        QDir().mkpath(DossierDonnees + (ou == 1 ? QStringLiteral("Camion") : QStringLiteral("Cave")) + QStringLiteral("/R12.Rue"));
        designe(QStringLiteral("R12"));
        TestBoxes::Answer(mrOui); // in a visit: but only once the file is written
        TestBoxes::Answer(mrNon); // the write-failure message's help page
        bool enleve = true;
        EXPECT_EQ(0, Fenetre().Enleve(RucheCourante, ou, QStringLiteral("vide"), &enleve));
        EXPECT_FALSE(enleve);
        TFigure *r12 = box.Ruches.GetByName(QStringLiteral("R12"));
        ASSERT_NE(nullptr, r12);
        EXPECT_EQ(0, r12->Visits.Count());
        EXPECT_EQ(0, box.Modif.Count());
        EXPECT_EQ(0, TestBoxes::Pending());
    }

    // A broken truck file stays on the truck.
    Ecrit(Camion(QStringLiteral("R50.Rue")), QByteArray("\xFF\xFF\xFF\xFFRue\x11\x03", 9));
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(Fenetre().Replacer(1, QStringLiteral("R50")));
    EXPECT_TRUE(QFileInfo::exists(Camion(QStringLiteral("R50.Rue"))));
    EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R50")));
}

TEST_F(Operations, NothingComesBackIntoDeadColoniesOrAnOldSeason)
{
    ouvre(QStringLiteral("Bois"), {QStringLiteral("R12")});
    RucherCourant->rrSorte = rrMortes;
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(Fenetre().Replacer(1, QStringLiteral("R12")));
    EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Impossible de placer une colonie ici.")));
}

TEST_F(Operations, DestroyingProposesTodayAndBadStateAndCancelKeepsTheHive)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12"), QStringLiteral("R13")});
    designe(QStringLiteral("R12"));
    TestDialogs::AnswerGetStr(false, QString());
    EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes")));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Dtruire1")));
    ASSERT_EQ(1u, TestDialogs::GetStrs().size());
    const TGetStrDemande &d = TestDialogs::GetStrs()[0];
    EXPECT_EQ(QStringLiteral("Commenter le retrait de R12"), d.Capt);
    EXPECT_EQ(QStringLiteral("15/6/2026 Mauvais état"), d.Chaine);
    EXPECT_EQ(QStringLiteral("Indiquer la date de destruction de R12\rpuis la raison de cette action."), d.Explic);
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(0, box.Modif.Count());
    EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes")));

    // OK: the hive goes to the dead colonies with its remark, and their tab shows it.
    TestDialogs::AnswerGetStr(true, QStringLiteral("12/06/2026 Mauvais état loque"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Dtruire1")));
    EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(QStringLiteral("R12"), Journal(box, 'd'));
    ColoniesmortesClick(Espace(), Fenetre(), *RucherCourant, 0);
    TOBox *mortes = RucherCourant;
    ASSERT_NE(nullptr, mortes);
    EXPECT_EQ(rrMortes, mortes->rrSorte);
    EXPECT_EQ(QStringLiteral("Bois"), mortes->DirNam);
    TFigure *morte = mortes->Ruches.GetByName(QStringLiteral("R12"));
    ASSERT_NE(nullptr, morte);
    TVisite v;
    ASSERT_NE(AucunIndex, morte->Visits.vGet(J(2026, 6, 12), v));
    EXPECT_EQ(QStringLiteral("²destruction car : Mauvais état loque"), v.Rem);
    EXPECT_TRUE(mortes->DatesVisit.Count() > 0);
    // Opening them again leaves one dead-colonies tab.
    Fenetre().MontreBox(box);
    ColoniesmortesClick(Espace(), Fenetre(), *RucherCourant, 0);
    int n = 0;
    for (TOBox *b : Espace().Boxes())
        n += b->rrSorte == rrMortes;
    EXPECT_EQ(1, n);
    EXPECT_EQ(2, Espace().Nombre());
}

TEST_F(Operations, AChangedDeadColoniesTabKeptOpenByCancelStopsTheNextDestructionAndStaysTheOnlyTab)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12"), QStringLiteral("R13")});
    designe(QStringLiteral("R12"));
    TestDialogs::AnswerGetStr(true, QStringLiteral("12/06/2026 Mauvais état"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Dtruire1")));
    ColoniesmortesClick(Espace(), Fenetre(), *RucherCourant, 0);
    TOBox *mortes = RucherCourant;
    ASSERT_EQ(rrMortes, mortes->rrSorte);
    mortes->Modified = true;
    // Key M again: the same tab, not a second one on the same file.
    Fenetre().MontreBox(box);
    ColoniesmortesClick(Espace(), Fenetre(), *RucherCourant, 0);
    EXPECT_EQ(mortes, RucherCourant);
    EXPECT_EQ(2, Espace().Nombre());

    const QString fichier = CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes");
    const QByteArray avant = Lit(fichier);
    Fenetre().MontreBox(box);
    designe(QStringLiteral("R13"));
    TestDialogs::AnswerGetStr(true, QStringLiteral("13/06/2026 Mauvais état"));
    TestBoxes::Answer(mrAnnuler); // the changed dead-colonies tab's question
    Commandes::Execute(QStringLiteral("Dtruire1"));
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R13")));
    EXPECT_EQ(avant, Lit(fichier));
    EXPECT_TRUE(Espace().Ouverte(mortes));
}

TEST_F(Operations, ADeadColonyFileThatCannotBeReadIsNeverWrittenOver)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12")});
    const QString mortes = CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes");
    const QByteArray casse("\x11\x00\x05", 3);
    Ecrit(mortes, casse);
    designe(QStringLiteral("R12"));
    TestDialogs::AnswerGetStr(true, QStringLiteral("12/06/2026 Mauvais état"));
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(0, Fenetre().Enleve(RucheCourante, 0, QStringLiteral("vide")));
    EXPECT_EQ(casse, Lit(mortes));
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_TRUE(TestBoxes::Shown().back().texte.contains(QStringLiteral("n'a pas pu être lu en entier")));
}

TEST_F(Operations, MergingKeepsTheYoungerQueenWhenBothAreKept)
{
    struct Cas {
        PackedDate neeC, neeF;
        bool garde; // the current hive's queen block stays
    } cas[] = {{J(2024, 5, 1), J(2025, 5, 1), false}, {J(2025, 5, 1), J(2024, 5, 1), true}};
    for (const Cas &c : cas) {
        Espace().LibereTout();
        TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
        TFigure *C = box.Ruches.GetByName(QStringLiteral("R1"));
        TFigure *F = box.Ruches.GetByName(QStringLiteral("R2"));
        for (int i = 0; i < 12; ++i) {
            C->Reine[i] = std::uint16_t(100 + i);
            F->Reine[i] = std::uint16_t(200 + i);
        }
        C->Reine[0] = c.neeC;
        F->Reine[0] = c.neeF;
        C->Reine[3] = F->Reine[3] = 1;
        const Tr reineC = C->Reine, reineF = F->Reine;
        TCourantPourTests::Ruche(C);
        TestDialogs::AnswerChoix(2);                                  // "Les deux"
        TestDialogs::AnswerGetStr(true, QStringLiteral("15/6/2026 Essaim réuni avec R1")); // R2's record
        TestBoxes::Answer(mrNon);                                     // not in a visit
        TestBoxes::Answer(mrOk);                                      // the queen kept
        Fenetre().Reunir(F);
        EXPECT_EQ(c.garde ? reineC : reineF, C->Reine);
        EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R2")));
        const TGetStrDemande &d = TestDialogs::GetStrs().back();
        EXPECT_EQ(QStringLiteral("15/6/2026 Essaim réuni avec R1"), d.Chaine);
        EXPECT_EQ(QStringLiteral("Indiquer la date de réunion et remisage de R2\rpuis la raison de cette action."), d.Explic);
        EXPECT_EQ(QStringLiteral("La reine de ") + (c.garde ? QStringLiteral("R1") : QStringLiteral("R2"))
                      + QStringLiteral(" a été conservée (née le ") + PackedDateToText(c.garde ? c.neeC : c.neeF, 0, QLatin1Char('/'))
                      + QStringLiteral(").\r"),
                  TestBoxes::Shown().back().texte);
        // R2's box is in the workshop, emptied, with its colour.
        TOBox *atelier = Espace().Trouve(QStringLiteral("Atelier"));
        ASSERT_NE(nullptr, atelier);
        TFigure *remise = atelier->Ruches.GetByName(QStringLiteral("R2"));
        ASSERT_NE(nullptr, remise);
        EXPECT_EQ(0, remise->Visits.Count());
        EXPECT_EQ(box.Nom, RucherCourant->Nom);
        EXPECT_EQ(C, RucheCourante);
    }
}

TEST_F(Operations, AMergeClosedOrCancelledChangesNoQueen)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    TFigure *C = box.Ruches.GetByName(QStringLiteral("R1"));
    TFigure *F = box.Ruches.GetByName(QStringLiteral("R2"));
    C->Reine = {J(2024, 5, 1), 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    F->Reine = {J(2025, 5, 1), 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    const Tr reineC = C->Reine, reineF = F->Reine;
    // An earlier choice box answered "Celle de ...": closing this one must not reuse it.
    TestDialogs::AnswerChoix(1);
    Choisir(QStringLiteral("?"), QStringLiteral("a|b|"));
    TCourantPourTests::Ruche(C);
    TestDialogs::AnswerChoix(-1);
    Fenetre().Reunir(F);
    EXPECT_EQ(reineC, C->Reine);
    EXPECT_EQ(F, box.Ruches.GetByName(QStringLiteral("R2")));

    // "Celle de R2", then the record of R2 cancelled: R1 keeps its own queen.
    TCourantPourTests::Ruche(C);
    TestDialogs::AnswerChoix(1);
    TestDialogs::AnswerGetStr(false, QString());
    TestBoxes::Answer(mrOk); // "Erreur de date"
    Fenetre().Reunir(F);
    EXPECT_EQ(reineC, C->Reine);
    ASSERT_EQ(F, box.Ruches.GetByName(QStringLiteral("R2")));
    EXPECT_EQ(reineF, F->Reine);
}

TEST_F(Operations, SwappingExchangesThePlacesAndCanBeUndone)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    TFigure *a = designe(QStringLiteral("R1"));
    TFigure *b = box.Ruches.GetByName(QStringLiteral("R2"));
    const QPoint pa(a->Left, a->Top), pb(b->Left, b->Top);
    Fenetre().Permuter(b);
    EXPECT_EQ(pb, QPoint(a->Left, a->Top));
    EXPECT_EQ(pa, QPoint(b->Left, b->Top));
    EXPECT_EQ(b, RucheCourante);
    Defaire1Click(Fenetre(), *RucherCourant);
    EXPECT_EQ(pa, QPoint(box.Ruches.GetByName(QStringLiteral("R1"))->Left, box.Ruches.GetByName(QStringLiteral("R1"))->Top));
}

TEST_F(Operations, RenamingSupersReplacesEachOccurrenceInOrderAndAnIncompleteChainStillCounts)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    TFigure *f = designe(QStringLiteral("R1"));
    f->Hausses = QStringLiteral("+H1 12/5 +H1 20/5 +H1 3/6");
    box.Modified = false;
    TestDialogs::AnswerGetStr(true, QStringLiteral("H1"));
    TestDialogs::AnswerGetStr(true, QStringLiteral("H9.1 H9.2"));
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Unehausse1")));
    ASSERT_EQ(2u, TestDialogs::GetStrs().size());
    EXPECT_EQ(QStringLiteral("H9.1 H9.2 H9.3 "), TestDialogs::GetStrs()[1].Chaine);
    EXPECT_EQ(QStringLiteral("\"H1\" est utilisé 3 fois dans les hausses de R1\r\rIndiquer dans l'odre les nouveaux nom de hausse séparés par\rdes espaces conformément à cet exemple"),
              TestDialogs::GetStrs()[1].Explic);
    EXPECT_EQ(QStringLiteral("+H9.1 12/5 +H9.2 20/5 +H1 3/6"), f->Hausses);
    EXPECT_EQ(QStringLiteral("Chaine de remplacement incomplète\r\rImpossible de continuer"), TestBoxes::Shown().back().texte);
    EXPECT_TRUE(box.Modified);
}

TEST_F(Operations, AHiveButtonPlacesANewSymbolOfItsKindAfterASnapshot)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {});
    struct Cas {
        const char *bouton;
        char genre;
    } cas[] = {{"bRuche", 'R'}, {"bRuchette", 'T'}, {"bBiGauche", 'G'}, {"bBiDroite", 'D'}};
    int n = 0;
    for (const Cas &c : cas) {
        ASSERT_TRUE(Commandes::Execute(QLatin1String(c.bouton))) << c.bouton;
        ++n;
        ASSERT_NE(nullptr, box.FAPlacer);
        EXPECT_EQ(c.genre, box.FAPlacer->cTyp) << c.bouton;
        EXPECT_EQ(n, box.iUndo);
        TOBoxVue::VueDe(&box)->PlaceFigure();
    }
    EXPECT_TRUE(box.Modified);
}

TEST_F(Operations, ANucleusSentStraightToTheCellarIsNamedFirstThroughTheForm)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    Reglages.DemDatEclos = false;
    Reglages.Cave = true;
    QStringList suites{QStringLiteral("7"), QStringLiteral("8")};
    FormeRenommeVue forme([&suites](TRenameForm &r) { FormeRenommeVue::Nomme(r, suites.takeFirst()); });
    for (int i = 0; i < 2; ++i) {
        TestBoxes::Answer(mrOui); // "Placer ce nucleus en cave ?"
        TestBoxes::Answer(mrNon); // not in a visit
        ASSERT_TRUE(Commandes::Execute(QStringLiteral("bNucleus")));
    }
    EXPECT_EQ((QStringList{QStringLiteral("N"), QStringLiteral("N")}), forme.Textes);
    EXPECT_EQ(QStringLiteral("Nommer cette nouvelle ruche(tte)"), forme.Titres.value(0));
    EXPECT_EQ((QStringList{QStringLiteral("N7.Rue"), QStringLiteral("N8.Rue")}),
              QDir(DossierDonnees + QStringLiteral("Cave")).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(QStringLiteral("N7, N8"), Journal(box, 'c'));
    EXPECT_EQ(nullptr, box.FAPlacer);
    EXPECT_EQ(0, TestBoxes::Pending());
}

TEST_F(Operations, ANucleusLeftUnnamedForTheCellarStaysToBeLaidDown)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    Reglages.DemDatEclos = false;
    Reglages.Cave = true;
    FormeRenommeVue forme(FormeRenommeVue::Ferme);
    TestBoxes::Answer(mrOui); // "Placer ce nucleus en cave ?"
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("bNucleus")));
    EXPECT_EQ(1, forme.Vues);
    ASSERT_NE(nullptr, box.FAPlacer);
    EXPECT_EQ(QStringLiteral("?"), box.FAPlacer->NomR);
    EXPECT_FALSE(QDir(DossierDonnees + QStringLiteral("Cave")).exists());
    EXPECT_EQ(1, box.Ruches.Count());
}

TEST_F(Operations, ANewSymbolDesignatedDuringAPumpIsNamedWhenThePumpEnds)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {});
    TFigure *f = box.NouvelleFigure();
    f->NomR = QStringLiteral("?");
    f->cTyp = 'R';
    FormeRenommeVue forme([](TRenameForm &r) { FormeRenommeVue::Nomme(r, QStringLiteral("9")); });
    {
        Pompe::TOccupation occupe;
        Fenetre().RucheDesignee(*f, true);
        QCoreApplication::processEvents();
        EXPECT_EQ(0, forme.Vues);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(1, forme.Vues);
    EXPECT_EQ(QStringLiteral("R9"), f->NomR);
}

// Laid down, the symbol is offered its name; closed unnamed, it stays "?" and out of the hive
// list, not asked again as the form leaves it under the pointer but once the pointer comes back;
// named, it is asked nothing more.
TEST_F(Operations, ANewSymbolIsNamedOnceLaidDownAndAskedAgainWhenThePointerComesBack)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("bRuche")));
    TFigure *f = box.FAPlacer;
    ASSERT_NE(nullptr, f);
    f->Left = 300;
    TFigure *r1 = box.Ruches.GetByName(QStringLiteral("R1"));
    FormeRenommeVue forme(FormeRenommeVue::FermePuisNomme(QStringLiteral("4")));
    auto entre = [&box](TFigure *g) {
        const QPointF p(5, 5);
        QEnterEvent e(p, p, p);
        QApplication::sendEvent(TOBoxVue::VueDe(&box)->VueFigure(g), &e);
        QCoreApplication::processEvents();
    };
    // The pointer over the symbol it drags: a form now would swallow the press that lays it down.
    entre(f);
    EXPECT_EQ(0, forme.Vues);
    TOBoxVue::VueDe(&box)->PlaceFigure();
    QCoreApplication::processEvents();
    ASSERT_EQ(1, forme.Vues);
    EXPECT_EQ(QStringLiteral("Nommer cette nouvelle ruche(tte)"), forme.Titres[0]);
    EXPECT_EQ(QStringLiteral("R"), forme.Textes[0]);
    EXPECT_EQ(QStringLiteral("?"), f->NomR);
    EXPECT_EQ(1, box.Ruches.Count());
    EXPECT_TRUE(Journal(box, 'c').isEmpty());
    entre(f);
    EXPECT_EQ(1, forme.Vues);

    entre(r1);
    entre(f);
    ASSERT_EQ(2, forme.Vues);
    EXPECT_EQ(QStringLiteral("R4"), f->NomR);
    EXPECT_EQ(f, box.Ruches.GetByName(QStringLiteral("R4")));
    EXPECT_EQ(2, box.Ruches.Count());
    EXPECT_EQ(QStringLiteral("R4"), Journal(box, 'c'));

    entre(r1);
    entre(f);
    EXPECT_EQ(2, forme.Vues);
}

TEST_F(Operations, AFullApiaryKeepsTheHiveOnTheTruckAndSaysWhy)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    while (box.Figures().size() < std::size_t(MaxRuchesParRucher))
        box.NouvelleFigure();
    SurLeCamion(QStringLiteral("R40.Rue"), QStringLiteral("R40"));
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(Fenetre().Replacer(1, QStringLiteral("R40")));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Un rucher ne peut contenir plus de 255 ruches.\r\r\"R40\" reste sur le camion."),
              TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(QFileInfo::exists(Camion(QStringLiteral("R40.Rue"))));
}
