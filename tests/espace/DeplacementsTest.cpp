// The moves of the operation tree without a window: a hive to another apiary or the workshop,
// both files changed as one transaction; a queen onto another hive.
#include "EspaceFixture.h"
#include "TestEdition.h"
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uApiHote.h"
#include "uClock.h"
#include "uDatesOutils.h"
#include "uDeplacements.h"
#include "uEnregistrement.h"
#include "uEspaceTravail.h"
#include "uOperationsRuches.h"
#include "uOuverture.h"
#include "uRenTransModele.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

namespace {

const TRucherArbre kBois{QStringLiteral("Bois")};
const TRucherArbre kPre{QStringLiteral("Pre")};
const TRucherArbre kAtelier{QString(), true};

struct Deplacements : EspaceFixture {
    static void Ecrit(const QString &chemin, const TOBox &box)
    {
        QByteArray ms;
        box.Pack(ms);
        EspaceFixture::Ecrit(chemin, ms);
    }
    using EspaceFixture::Ecrit;
    static void Visite(TOBox &box, TFigure &f, PackedDate d)
    {
        TVisite v;
        v.VisData.dw[0] = d;
        f.Visits.vSet(d, v);
        box.AddDates(f);
    }
    // The workshop (two hives, one small hive), "Bois" (R1 with supers, a feeder, a queen and a
    // visit; R2 orphan) and "Pre" (R7 with queen number 345, T1 drone-laying, R9 a royal cell).
    static void operation()
    {
        TOBox atelier;
        atelier.Nom = QStringLiteral("Atelier");
        Ruche(atelier, QStringLiteral("W1"), 'R');
        Ruche(atelier, QStringLiteral("W2"), 'R');
        Ruche(atelier, QStringLiteral("W3"), 'T');
        Ecrit(CheminAtelier() + QStringLiteral("Contenu"), atelier);

        TOBox bois;
        bois.Nom = QStringLiteral("Bois");
        bois.DepuisLe = J(2026, 4, 3);
        TFigure *r1 = &Ruche(bois, QStringLiteral("R1"), 'R', 10);
        r1->setP4(3, 2);
        r1->setP4(7, 1);
        r1->PropRuche[ppNourrisseur] = 2;
        r1->ColRuche = 0x00FFFF;
        r1->Reine[3] = 2;
        r1->Reine[0] = J(2025, 5, 10);
        Visite(bois, *r1, J(2026, 5, 3));
        TFigure *r2 = &Ruche(bois, QStringLiteral("R2"), 'R', 120);
        r2->Reine[3] = etOrpheline;
        Ecrit(bois);

        TOBox pre;
        pre.Nom = QStringLiteral("Pre");
        TFigure *r7 = &Ruche(pre, QStringLiteral("R7"), 'R', 10);
        r7->Reine[3] = 1;
        r7->Reine[2] = 345;
        r7->Reine[0] = J(2026, 4, 20);
        r7->attribRn = QStringLiteral("douce`P7");
        TFigure *t1 = &Ruche(pre, QStringLiteral("T1"), 'T', 120);
        t1->Reine[3] = etBourdonneuse;
        t1->setP4(3, 1);
        TFigure *r9 = &Ruche(pre, QStringLiteral("R9"), 'R', 230);
        r9->Reine[3] = etCellule;
        Visite(pre, *r9, J(2026, 6, 1));
        Ecrit(pre);
    }
    // How many hives named ruche the file of apiary nom holds.
    static int Compte(const QString &nom, const QString &ruche)
    {
        TOBox lu;
        EXPECT_EQ(TLecture::Reussie, lu.ChargeDiscret(CheminRucher(nom) + QStringLiteral("Actuel")));
        return int(std::count_if(lu.Ruches.Items.begin(), lu.Ruches.Items.end(), [&ruche](const TFigure *h) { return h->NomR == ruche; }));
    }
};

// Neither apiary saved, the colony is in one file all the same; Z in the apiary it left takes
// it back from both the other tab and the other file.
TEST_F(Deplacements, AHiveMovedToAnotherApiaryTakesItsVisitsAndBothFilesAtOnce)
{
    operation();
    TestBoxes::Answer(mrOui); // keep its position
    DeplaceRuche(espace, fenetre, kBois, QStringLiteral("R1"), kPre);
    TOBox *bois = espace.Trouve(QStringLiteral("Bois"));
    TOBox *pre = espace.Trouve(QStringLiteral("Pre"));
    ASSERT_NE(nullptr, bois);
    ASSERT_NE(nullptr, pre);
    EXPECT_EQ(QStringLiteral("Conserver la position de R1 ?"), TestBoxes::Shown().back().texte);
    EXPECT_EQ(1, bois->Ruches.Count());
    EXPECT_EQ(nullptr, bois->Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_EQ(4, pre->Ruches.Count());
    TFigure *r1 = pre->Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_NE(nullptr, r1);
    EXPECT_EQ(r1, RucheCourante);
    EXPECT_EQ(10, r1->Left);
    EXPECT_EQ(2, r1->getP4(3, 0));
    EXPECT_EQ(1, r1->Visits.Count());
    EXPECT_NE(AucunIndex, pre->DatesVisit.DateToId(J(2026, 5, 3)));
    EXPECT_TRUE(bois->Modified());
    EXPECT_TRUE(pre->Modified());
    EXPECT_EQ(1, Compte(QStringLiteral("Pre"), QStringLiteral("R1")));
    EXPECT_EQ(0, Compte(QStringLiteral("Bois"), QStringLiteral("R1")));
    ASSERT_FALSE(pre->Modif.Actions.empty());
    EXPECT_EQ('m', pre->Modif.Actions.front());
    EXPECT_EQ(QStringLiteral("R1"), pre->Modif.slm.front());
    EXPECT_EQ(DateCourante, pre->Modif.Dates.front());
    EXPECT_EQ('x', bois->Modif.Actions.front());
    // The operation tree is rebuilt by the next tick.
    EXPECT_EQ(1, fenetre.arbresPlusTard);

    // Renamed in the other tab meanwhile, it goes back all the same.
    pre->Annulable();
    pre->Renomme(*r1, QStringLiteral("R5"));
    Defaire(espace, *bois);
    EXPECT_NE(nullptr, bois->Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_EQ(nullptr, pre->Ruches.GetByName(QStringLiteral("R5")));
    EXPECT_EQ(3, pre->Ruches.Count());
    EXPECT_EQ(0, Compte(QStringLiteral("Pre"), QStringLiteral("R1")));
    EXPECT_EQ(1, Compte(QStringLiteral("Bois"), QStringLiteral("R1")));
}

TEST_F(Deplacements, WhenTheReceivingApiaryCannotBeWrittenNothingMoves)
{
    operation();
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Pre"), QString(), 0, false));
    // Pre's file can no more be written: a folder takes its place.
    const QString actuel = CheminRucher(QStringLiteral("Pre")) + QStringLiteral("Actuel");
    ASSERT_TRUE(QFile::remove(actuel));
    ASSERT_TRUE(QDir().mkpath(actuel));
    const QByteArray bois = Lit(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel"));
    TestBoxes::Answer(mrOui); // keep its position
    TestBoxes::Answer(mrOk);  // why the move could not be made
    TestBoxes::Answer(mrOk);  // the hive stays where it was
    DeplaceRuche(espace, fenetre, kBois, QStringLiteral("R1"), kPre);
    EXPECT_EQ(0, TestBoxes::Pending());
    EXPECT_EQ(QStringLiteral("La ruche R1 n'a pas pu être placée dans \"Pre\" : elle reste dans \"Bois\"."),
              TestBoxes::Shown().back().texte);
    EXPECT_EQ(bois, Lit(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel")));
    TOBox *leBois = espace.Trouve(QStringLiteral("Bois"));
    ASSERT_NE(nullptr, leBois);
    EXPECT_NE(nullptr, leBois->Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_TRUE(leBois->Modif.Actions.empty());
    EXPECT_EQ(nullptr, espace.Trouve(QStringLiteral("Pre"))->Ruches.GetByName(QStringLiteral("R1")));
}

// Pre holds an R1 of its own: the R1 of Bois moves there only once renamed; the rename given up,
// nothing moves and nothing is logged.
TEST_F(Deplacements, AHiveMovedWhereItsNameIsTakenMovesOnlyRenamed)
{
    operation();
    TOBox pre;
    ASSERT_EQ(TLecture::Reussie, pre.ChargeDiscret(CheminRucher(QStringLiteral("Pre")) + QStringLiteral("Actuel")));
    Ruche(pre, QStringLiteral("R1"), 'R', 340);
    Ecrit(pre);
    QStringList renommes; // the hives the naming form was opened on
    QStringList noms{QString(), QStringLiteral("R15")}; // closed first, then named
    SetRenommeHandler([&](TOBox &box, TFigure &f, const QString &titre) {
        renommes << box.Nom + QLatin1Char(':') + f.NomR + QLatin1Char(':') + titre;
        const QString nom = noms.takeFirst();
        if (nom.isEmpty())
            return false;
        AppliqueNom(box, f, nom, 0, -1, false);
        return true;
    });

    TestBoxes::Answer(mrOk); // "R1 existe déjà dans le rucher "Pre".."
    DeplaceRuche(espace, fenetre, kBois, QStringLiteral("R1"), kPre);
    EXPECT_EQ(QStringList{QStringLiteral("Pre:R1:Renommer R1")}, renommes);
    EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("R1 existe déjà dans le rucher \"Pre\"")));
    TOBox *bois = espace.Trouve(QStringLiteral("Bois"));
    ASSERT_NE(nullptr, bois);
    ASSERT_NE(nullptr, bois->Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_EQ(1, bois->Ruches.GetByName(QStringLiteral("R1"))->Visits.Count());
    EXPECT_FALSE(bois->Modified());
    EXPECT_TRUE(bois->Modif.Actions.empty());
    EXPECT_EQ(1, Compte(QStringLiteral("Pre"), QStringLiteral("R1")));
    if (const TOBox *ouvert = espace.Trouve(QStringLiteral("Pre"))) {
        EXPECT_EQ(4, ouvert->Ruches.Count());
    }

    TestBoxes::Answer(mrOk);  // the same warning
    TestBoxes::Answer(mrOui); // keep its position
    DeplaceRuche(espace, fenetre, kBois, QStringLiteral("R1"), kPre);
    EXPECT_EQ(2, renommes.size());
    EXPECT_EQ(1, Compte(QStringLiteral("Pre"), QStringLiteral("R1")));
    TOBox *lePre = espace.Trouve(QStringLiteral("Pre"));
    ASSERT_NE(nullptr, lePre);
    TFigure *r15 = lePre->Ruches.GetByName(QStringLiteral("R15"));
    ASSERT_NE(nullptr, r15);
    EXPECT_EQ(QStringLiteral("R1"), r15->OldNames);
    EXPECT_EQ(1, r15->Visits.Count());
    bois = espace.Trouve(QStringLiteral("Bois"));
    ASSERT_NE(nullptr, bois);
    EXPECT_EQ(nullptr, bois->Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_EQ(nullptr, bois->Ruches.GetByName(QStringLiteral("R15")));
    // The file of Bois, which knew it as R1, no longer holds it.
    EXPECT_EQ(0, Compte(QStringLiteral("Bois"), QStringLiteral("R1")));
    EXPECT_EQ(0, Compte(QStringLiteral("Bois"), QStringLiteral("R15")));
    EXPECT_EQ(1, Compte(QStringLiteral("Pre"), QStringLiteral("R15")));
}

// Bois's R2 dragged onto Pre, which has an R2 of its own, is renamed there once it left Bois:
// the references that follow are its partners' in Bois, never those of Pre's R2. One Z in Bois
// brings it home under its name, with its partner's reference as it was.
TEST_F(Deplacements, AHomonymDraggedIsRenamedWithItsOwnPartnersAndOneUndoBringsItHome)
{
    operation();
    const PackedDate jour = J(2026, 5, 3);
    const auto echange = [&](TOBox &box, const QString &donne, const QString &recoit) {
        // donne gives two frames of brood to recoit, written on both sides.
        const QString donneJeton = QStringLiteral("C:~") + recoit, recoitJeton = QStringLiteral("A:~") + donne;
        for (const auto &[nom, jeton] : {std::pair{donne, donneJeton}, std::pair{recoit, recoitJeton}}) {
            TFigure *f = box.Ruches.GetByName(nom);
            ASSERT_NE(nullptr, f);
            TVisite v;
            if (f->Visits.vGet(jour, v) == AucunIndex)
                v.VisData.dw[0] = jour;
            v.Pool = jeton + QStringLiteral("²");
            f->Visits.vSet(jour, v);
            box.AddDates(*f);
        }
    };
    TOBox bois, pre;
    ASSERT_EQ(TLecture::Reussie, bois.ChargeDiscret(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel")));
    ASSERT_EQ(TLecture::Reussie, pre.ChargeDiscret(CheminRucher(QStringLiteral("Pre")) + QStringLiteral("Actuel")));
    echange(bois, QStringLiteral("R1"), QStringLiteral("R2"));
    Ruche(pre, QStringLiteral("R1"), 'R', 340);
    Ruche(pre, QStringLiteral("R2"), 'R', 450);
    echange(pre, QStringLiteral("R1"), QStringLiteral("R2"));
    Ecrit(bois);
    Ecrit(pre);
    SetRenommeHandler([](TOBox &box, TFigure &f, const QString &) {
        AppliqueNom(box, f, QStringLiteral("R6"), 0, -1, true);
        return true;
    });
    // The references are followed in the open tabs, as the window makes them known.
    IHoteOnglets *onglets = SetHoteOnglets(&espace);
    TestBoxes::Answer(mrOk);  // "R2 existe déjà dans le rucher "Pre".."
    TestBoxes::Answer(mrOui); // keep its position
    DeplaceRuche(espace, fenetre, kBois, QStringLiteral("R2"), kPre);
    TOBox *leBois = espace.Trouve(QStringLiteral("Bois"));
    TOBox *lePre = espace.Trouve(QStringLiteral("Pre"));
    ASSERT_NE(nullptr, leBois);
    ASSERT_NE(nullptr, lePre);
    const auto pool = [jour](const TOBox &box, const QString &nom) {
        const TFigure *f = box.Ruches.GetByName(nom);
        TVisite v;
        return f && f->Visits.vGet(jour, v) != AucunIndex ? v.Pool : QStringLiteral("absente");
    };
    ASSERT_NE(nullptr, lePre->Ruches.GetByName(QStringLiteral("R6")));
    EXPECT_EQ(QStringLiteral("C:~R2²"), pool(*lePre, QStringLiteral("R1")));
    EXPECT_EQ(QStringLiteral("A:~R1²"), pool(*lePre, QStringLiteral("R2")));
    EXPECT_EQ(QStringLiteral("A:~R1²"), pool(*lePre, QStringLiteral("R6")));
    EXPECT_EQ(QStringLiteral("C:~R6²"), pool(*leBois, QStringLiteral("R1")));
    EXPECT_EQ(1, Compte(QStringLiteral("Pre"), QStringLiteral("R6")));
    EXPECT_EQ(1, Compte(QStringLiteral("Pre"), QStringLiteral("R2")));

    Defaire(espace, *leBois);
    EXPECT_NE(nullptr, leBois->Ruches.GetByName(QStringLiteral("R2")));
    EXPECT_EQ(nullptr, leBois->Ruches.GetByName(QStringLiteral("R6")));
    EXPECT_EQ(QStringLiteral("C:~R2²"), pool(*leBois, QStringLiteral("R1")));
    EXPECT_EQ(nullptr, lePre->Ruches.GetByName(QStringLiteral("R6")));
    EXPECT_EQ(1, Compte(QStringLiteral("Bois"), QStringLiteral("R2")));
    EXPECT_EQ(0, Compte(QStringLiteral("Pre"), QStringLiteral("R6")));
    EXPECT_EQ(1, Compte(QStringLiteral("Pre"), QStringLiteral("R2")));
    SetRenommeHandler(nullptr);
    SetHoteOnglets(onglets);
}

TEST_F(Deplacements, AHiveToTheWorkshopIsAskedAboutAndBecomesAnEmptyBox)
{
    operation();
    TestBoxes::Answer(mrNon);
    DeplaceRuche(espace, fenetre, kBois, QStringLiteral("R1"), kAtelier);
    EXPECT_EQ(QStringLiteral("Une fois remisée, R1 perdra trace\rde sa reine, des visites et propriétés."),
              TestBoxes::Shown().back().texte);
    EXPECT_EQ(nullptr, espace.Trouve(QStringLiteral("Bois")));

    TestBoxes::Answer(mrOui);
    DeplaceRuche(espace, fenetre, kBois, QStringLiteral("R1"), kAtelier);
    TOBox *atelier = espace.Trouve(QStringLiteral("Atelier"));
    ASSERT_NE(nullptr, atelier);
    TFigure *r1 = atelier->Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_NE(nullptr, r1);
    EXPECT_EQ(0, r1->Visits.Count());
    EXPECT_EQ(0, r1->getP4(3, 0));
    EXPECT_TRUE(atelier->Modified());
    TOBox contenu;
    ASSERT_EQ(TLecture::Reussie, contenu.ChargeDiscret(CheminAtelier() + QStringLiteral("Contenu")));
    EXPECT_NE(nullptr, contenu.Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_EQ(0, Compte(QStringLiteral("Bois"), QStringLiteral("R1")));
    EXPECT_EQ(1, espace.Trouve(QStringLiteral("Bois"))->Ruches.Count());
}

// The workshop may hold several boxes of a name (told apart by their colour here): the one
// dragged from the tree, by its rank there, is the one that moves; the other stays.
TEST_F(Deplacements, TheWorkshopsBoxDraggedIsTheOneThatMovesAmongItsNamesakes)
{
    TOBox atelier;
    atelier.Nom = QStringLiteral("Atelier");
    Ruche(atelier, QStringLiteral("W1"), 'R', 10).ColRuche = 0x0000FF;
    Ruche(atelier, QStringLiteral("W1"), 'R', 120).ColRuche = 0x00FF00;
    Ecrit(CheminAtelier() + QStringLiteral("Contenu"), atelier);
    TOBox pre;
    pre.Nom = QStringLiteral("Pre");
    Ruche(pre, QStringLiteral("R7"), 'R', 10);
    Ecrit(pre);
    // The later of the two in the list, as the tree shows them.
    const int rang = 1;
    const std::uint32_t tiree = atelier.Ruches.Items[rang]->ColRuche;
    TestBoxes::Answer(mrOui); // « Conserver la position de W1 ? »
    DeplaceRuche(Espace(), fenetre, kAtelier, QStringLiteral("W1"), kPre, rang);
    TOBox lu;
    ASSERT_EQ(TLecture::Reussie, lu.ChargeDiscret(CheminRucher(QStringLiteral("Pre")) + QStringLiteral("Actuel")));
    const TFigure *arrivee = lu.Ruches.GetByName(QStringLiteral("W1"));
    ASSERT_NE(nullptr, arrivee);
    EXPECT_EQ(tiree, arrivee->ColRuche);
    TOBox reste;
    ASSERT_EQ(TLecture::Reussie, reste.ChargeDiscret(CheminAtelier() + QStringLiteral("Contenu")));
    ASSERT_EQ(1u, reste.Ruches.Items.size());
    EXPECT_EQ(tiree ^ 0x00FFFFu, reste.Ruches.Items.front()->ColRuche);
    EXPECT_EQ(0, TestBoxes::Pending());
}

TEST_F(Deplacements, AHiveMovedOntoAFullApiaryStaysWhereItWasAndNothingIsLogged)
{
    operation();
    TOBox plein;
    plein.Nom = QStringLiteral("Plein");
    for (int i = 0; i < MaxRuchesParRucher; ++i)
        Ruche(plein, QStringLiteral("Q%1").arg(i), 'R');
    Ecrit(plein);
    // Pre full in its tab, Plein full in its file.
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Pre"), QString(), 0, true));
    TOBox *pre = RucherCourant;
    for (int i = 0; pre->Figures().size() < std::size_t(MaxRuchesParRucher); ++i)
        Ruche(*pre, QStringLiteral("P%1").arg(i), 'R');
    Ecrite(*pre);
    for (const char *cible : {"Pre", "Plein"}) {
        SCOPED_TRACE(cible);
        const int onglets = espace.Nombre();
        TestBoxes::Answer(mrOk);
        DeplaceRuche(espace, fenetre, kBois, QStringLiteral("R1"), TRucherArbre{QLatin1String(cible)});
        ASSERT_FALSE(TestBoxes::Shown().empty());
        EXPECT_EQ(QStringLiteral("La ruche R1 n'a pas pu être placée dans \"%1\" : elle reste dans \"Bois\".").arg(QLatin1String(cible)),
                  TestBoxes::Shown().back().texte);
        TOBox *bois = espace.Trouve(QStringLiteral("Bois"));
        ASSERT_NE(nullptr, bois);
        TFigure *r1 = bois->Ruches.GetByName(QStringLiteral("R1"));
        ASSERT_NE(nullptr, r1);
        EXPECT_EQ(10, r1->Left);
        EXPECT_EQ(1, r1->Visits.Count());
        EXPECT_NE(AucunIndex, bois->DatesVisit.DateToId(J(2026, 5, 3)));
        EXPECT_FALSE(bois->Modified());
        EXPECT_TRUE(bois->Modif.Actions.empty());
        EXPECT_EQ(onglets + (onglets == 1 ? 1 : 0), espace.Nombre()); // only "Bois" may have opened
    }
    EXPECT_EQ(std::size_t(MaxRuchesParRucher), pre->Figures().size());
    EXPECT_EQ(nullptr, pre->Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_FALSE(pre->Modified());
    EXPECT_EQ(nullptr, espace.Trouve(QStringLiteral("Plein")));
}

TEST_F(Deplacements, AQueenMovedOntoAHiveWithAQueenAsksAndOrphansTheSource)
{
    operation();
    // Refused: nothing moves.
    TestBoxes::Answer(mrNon);
    DeplaceReine(espace, fenetre, kPre, QStringLiteral("R7"), kBois, QStringLiteral("R1"));
    EXPECT_EQ(QStringLiteral("Manoeuvre hasardeuse:\rR1 a déjà une reine...\r\rContinuer ?"), TestBoxes::Shown().back().texte);
    EXPECT_EQ(1, espace.Trouve(QStringLiteral("Pre"))->Ruches.GetByName(QStringLiteral("R7"))->Reine[3]);
    EXPECT_EQ(2, espace.Trouve(QStringLiteral("Bois"))->Ruches.GetByName(QStringLiteral("R1"))->Reine[3]);

    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    DeplaceReine(espace, fenetre, kPre, QStringLiteral("R7"), kBois, QStringLiteral("R1"));
    TOBox *pre = espace.Trouve(QStringLiteral("Pre"));
    TOBox *bois = espace.Trouve(QStringLiteral("Bois"));
    TFigure *r7 = pre->Ruches.GetByName(QStringLiteral("R7"));
    TFigure *r1 = bois->Ruches.GetByName(QStringLiteral("R1"));
    EXPECT_EQ(QStringLiteral("Dans \"Pre\", la ruche R7 est maintenant orpheline.."), TestBoxes::Shown().back().texte);
    EXPECT_EQ(1, r1->Reine[3]);
    EXPECT_EQ(345, r1->Reine[2]);
    EXPECT_EQ(J(2026, 4, 20), r1->Reine[0]);
    EXPECT_EQ(QStringLiteral("douce`P7"), r1->attribRn);
    EXPECT_EQ(etOrpheline, r7->Reine[3]);
    EXPECT_EQ(0, r7->Reine[2]);
    EXPECT_TRUE(pre->Modified());
    EXPECT_TRUE(bois->Modified());
    EXPECT_EQ(1, fenetre.arbresPlusTard);
}

TEST_F(Deplacements, AQueenOntoADroneLayingHiveAsksTheOtherQuestionAndOntoAnOrphanNone)
{
    operation();
    TestBoxes::Answer(mrNon);
    DeplaceReine(espace, fenetre, kBois, QStringLiteral("R1"), kPre, QStringLiteral("T1"));
    EXPECT_EQ(QStringLiteral("Manoeuvre hasardeuse:\rT1 est bourdonneuse.\rIl faudrait la débarrasser des abeilles "
                             "pondeuses..\r\rContinuer ?"),
              TestBoxes::Shown().back().texte);
    const std::size_t avant = TestBoxes::Shown().size();
    TestBoxes::Answer(mrOk);
    DeplaceReine(espace, fenetre, kBois, QStringLiteral("R1"), kBois, QStringLiteral("R2"));
    ASSERT_EQ(avant + 1, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Dans \"Bois\", la ruche R1 est maintenant orpheline.."), TestBoxes::Shown().back().texte);
    TOBox *bois = espace.Trouve(QStringLiteral("Bois"));
    EXPECT_EQ(2, bois->Ruches.GetByName(QStringLiteral("R2"))->Reine[3]);
    EXPECT_EQ(etOrpheline, bois->Ruches.GetByName(QStringLiteral("R1"))->Reine[3]);
}

} // namespace
