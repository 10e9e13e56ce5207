// The operation tree (captions, expanded states, dragging hives and queens, copying) and the
// visit tree (order, clicks by mode and date) with the date lists.
#include "uVisit.h"
#include "TestCourant.h"
#include "uReineModele.h"
#include "TestDialogs.h"
#include "uDialoguesSysteme.h"
#include "MainFixture.h"
#include "uArbreExploit.h"
#include "uArbreVisites.h"

#include "PageExtControl.h"
#include "uApiFichier.h"
#include "uCommandes.h"
#include "uEspaceTravail.h"
#include "ImagesPanel.h"
#include "uOBoxVue.h"
#include "uPompe.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>

namespace {

PackedDate J(int y, int m, int d) { return DateToPacked(QDate(y, m, d)); }

TFigure *Ruche(TOBox &box, const QString &nom, char typ, int x = 10)
{
    TFigure *f = box.NouvelleFigure();
    f->NomR = nom;
    f->cTyp = typ;
    f->Left = x;
    f->Top = 30;
    box.Ruches.PlaceEnOrdre(f);
    return f;
}

void Visite(TOBox &box, TFigure &f, PackedDate d)
{
    TVisite v;
    v.VisData.dw[0] = d;
    f.Visits.vSet(d, v);
    box.AddDates(f);
}

const QString kBlancs19(19, u' ');

struct Arbres : MainFixture {
    // The workshop (two hives, one small hive), "Bois" (composed on 3 April, R1 with supers,
    // an excluder, a feeder and a queen; R2 orphan) and "Pre" (R7 with queen number 345, T1
    // drone-laying, R9 a royal cell).
    void operation()
    {
        TOBox atelier;
        atelier.Nom = QStringLiteral("Atelier");
        Ruche(atelier, QStringLiteral("W1"), 'R');
        Ruche(atelier, QStringLiteral("W2"), 'R');
        Ruche(atelier, QStringLiteral("W3"), 'T');
        QByteArray ms;
        atelier.Pack(ms);
        Ecrit(DossierDonnees + QStringLiteral("Atelier/Contenu"), ms);

        TOBox bois;
        bois.Nom = QStringLiteral("Bois");
        bois.DepuisLe = J(2026, 4, 3);
        TFigure *r1 = Ruche(bois, QStringLiteral("R1"), 'R', 10);
        r1->setP4(3, 2);
        r1->setP4(7, 1);
        r1->PropRuche[ppNourrisseur] = 2;
        r1->ColRuche = 0x00FFFF;
        r1->Reine[3] = 2;
        r1->Reine[0] = J(2025, 5, 10);
        Visite(bois, *r1, J(2026, 5, 3));
        TFigure *r2 = Ruche(bois, QStringLiteral("R2"), 'R', 120);
        r2->Reine[3] = etOrpheline;
        Ecrit(bois, QStringLiteral("Bois"));

        TOBox pre;
        pre.Nom = QStringLiteral("Pre");
        TFigure *r7 = Ruche(pre, QStringLiteral("R7"), 'R', 10);
        r7->Reine[3] = 1;
        r7->Reine[2] = 345;
        r7->Reine[0] = J(2026, 4, 20);
        r7->attribRn = QStringLiteral("douce`P7");
        TFigure *t1 = Ruche(pre, QStringLiteral("T1"), 'T', 120);
        t1->Reine[3] = etBourdonneuse;
        t1->setP4(3, 1);
        TFigure *r9 = Ruche(pre, QStringLiteral("R9"), 'R', 230);
        r9->Reine[3] = etCellule;
        Visite(pre, *r9, J(2026, 6, 1));
        Ecrit(pre, QStringLiteral("Pre"));
    }
    TmainForm &construit()
    {
        TmainForm &f = Fenetre();
        Reglages.VoletExp = 1;
        f.resize(1200, 900);
        f.show();
        f.ExecuteJob(JobExploitTV);
        return f;
    }
    QTreeWidgetItem *noeud(const QStringList &chemin)
    {
        QTreeWidgetItem *it = Fenetre().ExploitTV->topLevelItem(0);
        for (const QString &pas : chemin) {
            QTreeWidgetItem *suivant = nullptr;
            for (int i = 0; it && i < it->childCount() && !suivant; ++i)
                if (it->child(i)->text(0).startsWith(pas))
                    suivant = it->child(i);
            it = suivant;
        }
        return it;
    }
    QPoint point(QTreeWidgetItem *it, int x = 100)
    {
        Fenetre().ExploitTV->scrollToItem(it);
        return QPoint(x, Fenetre().ExploitTV->visualItemRect(it).center().y());
    }
    // A drag with the mouse, from node a to node b.
    void glisse(QTreeWidgetItem *a, QTreeWidgetItem *b)
    {
        QWidget *vp = Fenetre().ExploitTV->viewport();
        const QPoint pa = point(a), pb = point(b);
        QTest::mousePress(vp, Qt::LeftButton, {}, pa);
        QTest::mouseMove(vp, pb);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, pb);
    }
    static QStringList textes(QTreeWidgetItem *it)
    {
        QStringList t;
        for (int i = 0; i < it->childCount(); ++i)
            t << it->child(i)->text(0);
        return t;
    }
};

} // namespace

TEST_F(Arbres, CaptionsOfTheOperation)
{
    operation();
    Reglages.Apicult = QStringLiteral("Dupont Jean\r\n12 rue des Abeilles");
    Reglages.RRState = 0xFFFFFFFF;
    TmainForm &f = construit();
    QTreeWidget *tv = f.ExploitTV;
    ASSERT_EQ(1, tv->topLevelItemCount());
    QTreeWidgetItem *root = tv->topLevelItem(0);
    EXPECT_EQ(QString(29, u' ') + QStringLiteral("de Jean Dupont"), root->text(0));
    EXPECT_EQ((QStringList{QStringLiteral("Atelier`      2 ruches, 1 ruchette en réserve"),
                           QStringLiteral("Bois`         modifié le 3/4/2026"), QStringLiteral("Pre")}),
              textes(root));
    EXPECT_EQ((QStringList{"W1   ", "W2   ", "W3   "}), textes(root->child(0)));
    EXPECT_EQ((QStringList{QStringLiteral("R1   2 hausses,1 grille à reine, nourisseur couvre-cadres"), "R2   "}),
              textes(root->child(1)));
    EXPECT_EQ((QStringList{"R7   ", "R9   ", "T1   1 hausse"}), textes(root->child(2)));
    // Queen lines: a queen, an orphan and a drone-laying colony; none for the royal cell.
    EXPECT_EQ(QStringList{QStringLiteral(".") + kBlancs19 + QStringLiteral("  née le 10 Mai 2025")},
              textes(root->child(1)->child(0)));
    EXPECT_EQ(QStringList{QStringLiteral(".") + kBlancs19 + QStringLiteral(" orpheline")}, textes(root->child(1)->child(1)));
    EXPECT_EQ(QStringList{QStringLiteral(".") + kBlancs19 + QStringLiteral(" bourdonneuse")},
              textes(root->child(2)->child(2)));
    EXPECT_EQ(0, root->child(2)->child(1)->childCount());
    // The tool tips read as sentences: no separator, no run of blanks, no queen line's mark.
    QStringList bulles;
    for (QTreeWidgetItem *n : {root->child(0), root->child(1), root->child(2), root->child(1)->child(0),
                               root->child(1)->child(0)->child(0)})
        bulles << n->toolTip(0);
    EXPECT_EQ((QStringList{QStringLiteral("Atelier, 2 ruches, 1 ruchette en réserve"), QStringLiteral("Bois, modifié le 3/4/2026"),
                           QStringLiteral("Pre"), QStringLiteral("R1 2 hausses,1 grille à reine, nourisseur couvre-cadres"),
                           QStringLiteral("née le 10 Mai 2025")}),
              bulles);
    EXPECT_EQ(6, root->child(1)->child(1)->child(0)->data(0, Qt::UserRole + 1).toInt());
    EXPECT_EQ(0x00FFFFu, root->child(1)->child(0)->data(0, Qt::UserRole + 1).toUInt());
    // The indexes: queen numbers, hive colours.
    ASSERT_EQ(1u, findByNum(IndexNumerosReines, QStringLiteral("345")).size());
    EXPECT_EQ(QStringLiteral("R7"), findByNum(IndexNumerosReines, QStringLiteral("345"))[0].ruche);
    EXPECT_EQ(QStringLiteral("Pre"), findByNum(IndexNumerosReines, QStringLiteral("345"))[0].rucher);
    EXPECT_EQ(QColor(255, 255, 0), CouleurDeRuche(QStringLiteral("R1")));

    // The operation's own name wins over the beekeeper's.
    Reglages.ExploitNam = QStringLiteral("Le Rucher d'Or");
    f.ExecuteJob(JobExploitTV);
    EXPECT_EQ(QString(29, u' ') + QStringLiteral("Le Rucher d'Or"), tv->topLevelItem(0)->text(0));
    Reglages.Apicult.clear();
    f.ExecuteJob(JobExploitTV);
    EXPECT_EQ(QString(), tv->topLevelItem(0)->text(0));
}

TEST_F(Arbres, ExpandedStatesLiveInTheSettingsBitsAndRepeatEvery32Apiaries)
{
    for (int i = 1; i <= 33; ++i)
        EcritVide(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')));
    Reglages.RRState = 0b101;
    TmainForm &f = construit();
    QTreeWidgetItem *root = f.ExploitTV->topLevelItem(0);
    ASSERT_EQ(34, root->childCount());
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(root->child(0)->isExpanded());
    EXPECT_FALSE(root->child(1)->isExpanded());
    EXPECT_TRUE(root->child(2)->isExpanded());
    EXPECT_TRUE(root->child(32)->isExpanded());  // bit 0 again
    EXPECT_FALSE(root->child(33)->isExpanded()); // bit 1
    root->child(1)->setExpanded(true);
    root->child(0)->setExpanded(false);
    EXPECT_EQ(0b110u, Reglages.RRState);
    // The next rebuild keeps them.
    f.ExecuteJob(JobExploitTV);
    root = f.ExploitTV->topLevelItem(0);
    EXPECT_FALSE(root->child(0)->isExpanded());
    EXPECT_TRUE(root->child(1)->isExpanded());
    EXPECT_TRUE(root->child(33)->isExpanded());
}

TEST_F(Arbres, TheShowMenuExpandsAllOrStopsAtHivesOrApiaries)
{
    operation();
    Reglages.RRState = 0;
    TmainForm &f = construit();
    QTreeWidgetItem *bois = noeud({"Bois"});
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("MontrerTout1")));
    EXPECT_TRUE(bois->isExpanded());
    EXPECT_TRUE(bois->child(0)->isExpanded());
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Ruchersetruches1")));
    EXPECT_TRUE(bois->isExpanded());
    EXPECT_FALSE(bois->child(0)->isExpanded());
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Ruchersseulement1")));
    EXPECT_TRUE(f.ExploitTV->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(bois->isExpanded());
}

// A hive node dropped on another apiary's node moves that hive there (the move itself is tested
// in tests/espace), and the next tick rebuilds the tree with the new counts.
TEST_F(Arbres, AHiveDraggedToAnotherApiaryMovesThereAndTheTreeFollows)
{
    operation();
    Reglages.RRState = 0xFFFFFFFF;
    TmainForm &f = construit();
    TestBoxes::Answer(mrOui); // keep its position
    glisse(noeud({"Bois", "R1"}), noeud({"Pre"}));
    TOBox *bois = Espace().Trouve(QStringLiteral("Bois"));
    TOBox *pre = Espace().Trouve(QStringLiteral("Pre"));
    ASSERT_NE(nullptr, bois);
    ASSERT_NE(nullptr, pre);
    EXPECT_EQ(nullptr, bois->Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_NE(nullptr, pre->Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_FALSE(f.ExploitTV->isEnabled());
    f.ExecuteJob(JobExploitTV);
    EXPECT_EQ(1, noeud({"Bois"})->childCount());
    EXPECT_EQ(4, noeud({"Pre"})->childCount());
}

// Read-only data: the hive dropped on another apiary gives the sharing warning before any
// question or tab; nothing moves and no file changes.
TEST_F(Arbres, AHiveDraggedWhileReadOnlyWarnsAndMovesNothing)
{
    operation();
    Reglages.RRState = 0xFFFFFFFF;
    construit();
    const auto lit = [](const QString &nom) {
        QFile f(CheminRucher(nom) + QStringLiteral("Actuel"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray bois = lit(QStringLiteral("Bois")), pre = lit(QStringLiteral("Pre"));
    DonneesEnLectureSeule = true;
    TestBoxes::Answer(mrOk);
    glisse(noeud({"Bois", "R1"}), noeud({"Pre"}));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"),
              TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(Espace().Boxes().empty());
    EXPECT_EQ(bois, lit(QStringLiteral("Bois")));
    EXPECT_EQ(pre, lit(QStringLiteral("Pre")));
    DonneesEnLectureSeule = false;
}

// Pre holds an R1 of its own: the R1 of Bois moves there once renamed in the rename form.
TEST_F(Arbres, AHiveDroppedWhereItsNameIsTakenIsRenamedInTheRenameForm)
{
    operation();
    TOBox pre;
    ASSERT_EQ(TLecture::Reussie, pre.ChargeDiscret(CheminRucher(QStringLiteral("Pre")) + QStringLiteral("Actuel")));
    Ruche(pre, QStringLiteral("R1"), 'R', 340);
    Ecrit(pre, QStringLiteral("Pre"));
    Reglages.RRState = 0xFFFFFFFF;
    construit();
    FormeRenommeVue forme([](TRenameForm &r) { FormeRenommeVue::Nomme(r, QStringLiteral("5")); });
    TestBoxes::Answer(mrOk);  // "R1 existe déjà dans le rucher "Pre".."
    TestBoxes::Answer(mrOui); // keep its position
    glisse(noeud({"Bois", "R1"}), noeud({"Pre"}));
    EXPECT_EQ(1, forme.Vues);
    EXPECT_EQ(QStringLiteral("Renommer R1"), forme.Titres.value(0));
    TOBox *lePre = Espace().Trouve(QStringLiteral("Pre"));
    ASSERT_NE(nullptr, lePre);
    TFigure *r15 = lePre->Ruches.GetByName(QStringLiteral("R15"));
    ASSERT_NE(nullptr, r15);
    EXPECT_EQ(QStringLiteral("R1"), r15->OldNames);
    EXPECT_EQ(nullptr, Espace().Trouve(QStringLiteral("Bois"))->Ruches.GetByName(QStringLiteral("R1")));
}

TEST_F(Arbres, TheDragOverTestRefusesOwnApiaryOtherLevelsAndTheEdges)
{
    operation();
    Reglages.RRState = 0xFFFFFFFF;
    TmainForm &f = construit();
    QTreeWidgetItem *r1 = noeud({"Bois", "R1"});
    const QPoint p = point(r1);
    f.ArbreExploit().ExploitTVMouseDown(Qt::LeftButton, p.x(), p.y());
    ASSERT_TRUE(f.ArbreExploit().EnGlisse());
    const struct {
        const char *quoi;
        QStringList vers;
        int x;
        bool ok;
    } cas[] = {
        {"another apiary", {"Pre"}, 100, true},
        {"the workshop", {"Atelier"}, 100, true},
        {"its own apiary", {"Bois"}, 100, false},
        {"itself (a click)", {"Bois", "R1"}, 100, true},
        {"another hive", {"Pre", "R7"}, 100, false},
        {"left of 40", {"Pre"}, 39, false},
        {"right of 140", {"Pre"}, 141, false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        const QPoint q = point(noeud(c.vers), c.x);
        EXPECT_EQ(c.ok, f.ArbreExploit().ExploitTVDragOver(q.x(), q.y()));
    }
    f.ArbreExploit().FinGlisse();
    // An orphan's queen line starts no drag but opens the queen form on that hive of that
    // apiary; a press left of the text does neither.
    QTreeWidgetItem *orph = noeud({"Bois", "R2"})->child(0);
    const QPoint po = point(orph);
    f.ArbreExploit().ExploitTVMouseDown(Qt::LeftButton, po.x(), po.y());
    EXPECT_FALSE(f.ArbreExploit().EnGlisse());
    EXPECT_EQ(QStringLiteral("\"Bois\" - R2 : Pas de reine"), FermeFormeReine());
    const QPoint pg = point(noeud({"Pre", "R7"}), 50);
    f.ArbreExploit().ExploitTVMouseDown(Qt::LeftButton, pg.x(), pg.y());
    EXPECT_FALSE(f.ArbreExploit().EnGlisse());
}

// A queen node dropped on another apiary's hive node moves that queen (tested in tests/espace).
TEST_F(Arbres, AQueenDraggedOntoAHiveOfAnotherApiaryMovesThere)
{
    operation();
    Reglages.RRState = 0xFFFFFFFF;
    construit();
    TestBoxes::Answer(mrOui); // "Manoeuvre hasardeuse"
    TestBoxes::Answer(mrOk);  // the source is orphaned
    glisse(noeud({"Pre", "R7"})->child(0), noeud({"Bois", "R1"}));
    EXPECT_EQ(QStringLiteral("Dans \"Pre\", la ruche R7 est maintenant orpheline.."), TestBoxes::Shown().back().texte);
    EXPECT_EQ(345, Espace().Trouve(QStringLiteral("Bois"))->Ruches.GetByName(QStringLiteral("R1"))->Reine[2]);
    EXPECT_EQ(etOrpheline, Espace().Trouve(QStringLiteral("Pre"))->Ruches.GetByName(QStringLiteral("R7"))->Reine[3]);
}

// Opening writes nothing: read-only data change nothing to it, without the sharing warning
// (only a move is refused: AHiveDraggedWhileReadOnlyWarnsAndMovesNothing).
TEST_F(Arbres, ClicksOpenTheApiaryOrDeclareAVisit)
{
    Fenetre().ArbreVisites().FormeVisiteReelle = false;
    operation();
    Reglages.RRState = 0xFFFFFFFF;
    TmainForm &f = construit();
    QWidget *vp = f.ExploitTV->viewport();
    for (const bool lectureSeule : {false, true}) {
        SCOPED_TRACE(lectureSeule ? "read-only" : "writable");
        Espace().LibereTout();
        f.ArbreVisites().DemandesVisite.clear();
        DonneesEnLectureSeule = lectureSeule;
        QTest::mouseClick(vp, Qt::LeftButton, {}, point(noeud({"Pre"}), 60));
        ASSERT_NE(nullptr, RucherCourant);
        EXPECT_EQ(QStringLiteral("Pre"), RucherCourant->Nom);
        // A press and release on the same hive is a click: a new visit of it.
        QTest::mouseClick(vp, Qt::LeftButton, {}, point(noeud({"Bois", "R2"}), 100));
        EXPECT_EQ(QStringLiteral("Bois"), RucherCourant->Nom);
        EXPECT_EQ(QStringLiteral("R2"), RucheCourante->NomR);
        ASSERT_EQ(1u, f.ArbreVisites().DemandesVisite.size());
        EXPECT_EQ('e', f.ArbreVisites().DemandesVisite[0].first);
        EXPECT_TRUE(TestBoxes::Shown().empty());
    }
    DonneesEnLectureSeule = false;
}

TEST_F(Arbres, RebuildsReadOnlyTheFilesThatChanged)
{
    operation();
    TmainForm &f = construit();
    EXPECT_EQ(3, f.ArbreExploit().LecturesExploit());
    f.ExecuteJob(JobExploitTV);
    EXPECT_EQ(3, f.ArbreExploit().LecturesExploit());
    TOBox pre;
    pre.Nom = QStringLiteral("Pre");
    Ruche(pre, QStringLiteral("R70"), 'R');
    Ruche(pre, QStringLiteral("R71"), 'R');
    Ecrit(pre, QStringLiteral("Pre"));
    f.ExecuteJob(JobExploitTV);
    EXPECT_EQ(4, f.ArbreExploit().LecturesExploit());
    EXPECT_EQ(2, noeud({"Pre"})->childCount());
    // An open tab's box is shown as it is in memory.
    ASSERT_TRUE(Charge(Espace(), f, QStringLiteral("Pre"), QString(), 0, true));
    Ruche(*RucherCourant, QStringLiteral("R72"), 'R');
    f.ExecuteJob(JobExploitTV);
    EXPECT_EQ(3, noeud({"Pre"})->childCount());
    EXPECT_EQ(4, f.ArbreExploit().LecturesExploit());
}

// Whatever changed a box's hives (here the undo of a removal to the workshop), the panel is
// rebuilt from what the boxes now hold.
TEST_F(Arbres, ThePanelFollowsAnUndoneRemovalToTheWorkshop)
{
    operation();
    TmainForm &f = construit();
    ASSERT_TRUE(Charge(Espace(), f, QStringLiteral("Bois"), QString(), 0, true));
    TOBox &bois = *RucherCourant;
    Espace().Courante(bois, bois.Ruches.GetByName(QStringLiteral("R2")));
    TestDialogs::AnswerGetStr(true, QStringLiteral("15/6/2026 Ruche vide"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Autreraison1")));
    f.ExecuteJob(JobExploitTV);
    EXPECT_EQ(QStringLiteral("Atelier`      3 ruches, 1 ruchette en réserve"), noeud({})->child(0)->text(0));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Defaire1")));
    EXPECT_FALSE(f.ExploitTV->isEnabled()) << "a rebuild is due";
    f.ExecuteJob(JobExploitTV);
    EXPECT_EQ(QStringLiteral("Atelier`      2 ruches, 1 ruchette en réserve"), noeud({})->child(0)->text(0));
    EXPECT_EQ(2, noeud({"Bois"})->childCount());
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("SauvegarderLesRuchers1")));
    f.ExecuteJob(JobExploitTV);
    EXPECT_EQ(QStringLiteral("Atelier`      2 ruches, 1 ruchette en réserve"), noeud({})->child(0)->text(0));
}

TEST_F(Arbres, ThePanelIsPlacedHiddenAndShownByItsCommands)
{
    operation();
    TmainForm &f = construit();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("VoletGauche1")));
    EXPECT_EQ(2, Reglages.VoletExp);
    EXPECT_TRUE(f.SPanel->isVisible());
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("VoletNon1")));
    EXPECT_EQ(QStringLiteral("Pour rétablir ce volet :\r\rMenu Edition/Préférences/Affichage.."),
              TestBoxes::Shown().back().texte);
    EXPECT_FALSE(f.SPanel->isVisible());
    const TLigneCommande *y = Commandes::LigneDeTouche('Y');
    ASSERT_NE(nullptr, y);
    ASSERT_TRUE(Commandes::Execute(*y, TAppel()));
    EXPECT_EQ(2, Reglages.VoletExp);
    EXPECT_TRUE(f.SPanel->isVisible());
    ASSERT_TRUE(Commandes::Execute(*y, TAppel()));
    EXPECT_EQ(0, Reglages.VoletExp);
}

TEST_F(Arbres, TheTreeIsCopiedAsAPictureOfItsVisibleNodes)
{
    operation();
    Reglages.RRState = 0;
    TmainForm &f = construit();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ExpCopiercommeimage1")));
    const QImage img = QGuiApplication::clipboard()->image();
    // The root and its three apiaries.
    EXPECT_EQ(4 * 28, img.height());
    EXPECT_GT(img.width(), 100);
    // In black and white the apiaries' green boxes are white.
    const QImage nb = f.ArbreExploit().ImageExploitTV(1);
    const QImage couleur = f.ArbreExploit().ImageExploitTV(2);
    ASSERT_EQ(couleur.size(), nb.size());
    const QRect r = f.ExploitTV->visualItemRect(noeud({"Bois"}));
    const QPoint dansBoite(r.left() + 7 + 2, 28 + 28 + 24);
    EXPECT_EQ(QColor(0xC7, 0xFE, 0xDA), couleur.pixelColor(dansBoite));
    EXPECT_EQ(QColor(Qt::white), nb.pixelColor(dansBoite));
    EXPECT_EQ(0u, f.ArbreExploit().NBmask);
}

namespace {

// Pixels of the PDF's first page (rendered at 150 dpi) close to colour c, or with sombre every
// channel below 160.
int PixelsProches(const QString &pdf, QColor c, bool sombre = false)
{
    QTemporaryDir d;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, d.filePath(QStringLiteral("page"))});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QImage img(d.filePath(QStringLiteral("page.png")));
    EXPECT_FALSE(img.isNull());
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor q = img.pixelColor(x, y);
            if (sombre ? (q.red() < 160 && q.green() < 160 && q.blue() < 160)
                       : std::abs(q.red() - c.red()) < 16 && std::abs(q.green() - c.green()) < 16 && std::abs(q.blue() - c.blue()) < 16)
                ++n;
        }
    return n;
}

} // namespace

// Printing asks the print dialog, then puts the tree on the page in colour or in black and white;
// a cancelled dialog prints nothing.
TEST_F(Arbres, TheTreeIsPrintedInColourOrInBlackAndWhite)
{
    operation();
    Reglages.RRState = 0;
    TmainForm &f = construit();
    QTemporaryDir d;
    int demandes = 0;
    bool accepte = true;
    QString pdf;
    const ChoixImprimanteHandler avant = SetChoixImprimanteHandler([&](QPrinter &p, const QString &) {
        ++demandes;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return accepte;
    });
    const QColor vertRucher(0xC7, 0xFE, 0xDA);
    pdf = d.filePath(QStringLiteral("couleur.pdf"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ExpEncouleur1")));
    const int vertEnCouleur = PixelsProches(pdf, vertRucher);
    EXPECT_GT(vertEnCouleur, 50);
    pdf = d.filePath(QStringLiteral("nb.pdf"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ExpEnnoiretblanc1")));
    EXPECT_LT(PixelsProches(pdf, vertRucher), vertEnCouleur / 20); // an edge pixel or two at most
    EXPECT_GT(PixelsProches(pdf, Qt::black, true), 20); // the outlines and the names
    EXPECT_EQ(0u, f.ArbreExploit().NBmask);
    accepte = false;
    pdf = d.filePath(QStringLiteral("annule.pdf"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ExpEncouleur1")));
    EXPECT_EQ(3, demandes);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    SetChoixImprimanteHandler(avant);
}

// While the inspection form is on screen a press on the tree opens no apiary and starts no drag,
// and the selection is not drawn.
TEST_F(Arbres, WhileTheInspectionFormIsShownThePressesOnTheTreeDoNothing)
{
    operation();
    Reglages.RRState = 0xFFFFFFFF;
    TmainForm &f = construit();
    ASSERT_TRUE(Charge(Espace(), f, QStringLiteral("Bois"), QString(), 0, true));
    TCourantPourTests::Ruche(RucherCourant->Ruches.GetByName(QStringLiteral("R1")));
    ASSERT_TRUE(f.CreeVisite(*RucherCourant, RucheCourante, 'e', DateCourante));
    ASSERT_TRUE(f.VisitForm().isVisible());
    QWidget *vp = f.ExploitTV->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, point(noeud({"Pre"}), 60));
    EXPECT_EQ(QStringLiteral("Bois"), RucherCourant->Nom);
    QTreeWidgetItem *r1 = noeud({"Bois", "R1"});
    const QPoint p = point(r1);
    f.ArbreExploit().ExploitTVMouseDown(Qt::LeftButton, p.x(), p.y());
    EXPECT_FALSE(f.ArbreExploit().EnGlisse());
    // The selected node is drawn red on white only while the form is hidden.
    f.ExploitTV->setCurrentItem(r1);
    auto rouges = [&] {
        const QImage img = vp->grab().toImage();
        const QRect r = f.ExploitTV->visualItemRect(r1).intersected(img.rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return n;
    };
    EXPECT_EQ(0, rouges());
    f.VisitForm().hide();
    EXPECT_GT(rouges(), 20);
    QTest::mouseClick(vp, Qt::LeftButton, {}, point(noeud({"Pre"}), 60));
    EXPECT_EQ(QStringLiteral("Pre"), RucherCourant->Nom);
}

// While a command runs, a press on the operation tree and the drop that ends a drag do nothing;
// afterwards a press opens again.
TEST_F(Arbres, WhileBusyThePressesAndTheDropsOnTheTreeDoNothing)
{
    operation();
    Reglages.RRState = 0xFFFFFFFF;
    TmainForm &f = construit();
    QWidget *vp = f.ExploitTV->viewport();
    {
        const Pompe::TOccupation occupe;
        QTest::mouseClick(vp, Qt::LeftButton, {}, point(noeud({"Pre"}), 60));
    }
    EXPECT_TRUE(Espace().Boxes().empty());
    // A drag started before the command: its drop moves nothing.
    const QPoint pa = point(noeud({"Bois", "R1"})), pb = point(noeud({"Pre"}));
    QTest::mousePress(vp, Qt::LeftButton, {}, pa);
    ASSERT_TRUE(f.ArbreExploit().EnGlisse());
    QTest::mouseMove(vp, pb);
    {
        const Pompe::TOccupation occupe;
        QTest::mouseRelease(vp, Qt::LeftButton, {}, pb);
    }
    EXPECT_FALSE(f.ArbreExploit().EnGlisse());
    EXPECT_TRUE(Espace().Boxes().empty());
    EXPECT_TRUE(TestBoxes::Shown().empty());
    QTest::mouseClick(vp, Qt::LeftButton, {}, point(noeud({"Pre"}), 60));
    ASSERT_NE(nullptr, RucherCourant);
    EXPECT_EQ(QStringLiteral("Pre"), RucherCourant->Nom);
}

// ---- Visit tree ----------------------------------------------------------------------------

namespace {

struct Visites : MainFixture {
    // Visits on 14/9/2025 (R1, R2), 2/10/2025 (R1), 3/5/2026 (R2), 1/6/2026 (R1).
    TOBox &ouvre(bool montre = true)
    {
        TOBox box;
        box.Nom = QStringLiteral("Bois");
        TFigure *r1 = Ruche(box, QStringLiteral("R1"), 'R', 10);
        TFigure *r2 = Ruche(box, QStringLiteral("R2"), 'R', 120);
        Visite(box, *r1, J(2025, 9, 14));
        Visite(box, *r2, J(2025, 9, 14));
        Visite(box, *r1, J(2025, 10, 2));
        Visite(box, *r2, J(2026, 5, 3));
        Visite(box, *r1, J(2026, 6, 1));
        Ecrit(box, QStringLiteral("Bois"));
        TmainForm &f = Fenetre();
        f.resize(1200, 900);
        if (montre)
            f.show();
        EXPECT_TRUE(Charge(Espace(), f, QStringLiteral("Bois"), QString(), 0, true));
        return *RucherCourant;
    }
    static QStringList lignes(QTreeWidget *tv)
    {
        QStringList t;
        for (QTreeWidgetItemIterator it(tv); *it; ++it) {
            int n = 0;
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                ++n;
            t << QString(n * 2, u' ') + (*it)->text(0).section(QLatin1Char(' '), 0, n == 2 ? 0 : -1);
        }
        return t;
    }
    void clic(QTreeWidgetItem *it, Qt::KeyboardModifiers mod = {})
    {
        QTreeWidget *tv = Fenetre().VisitTV;
        tv->scrollToItem(it);
        const QPoint p = tv->visualItemRect(it).center();
        clicEn(p, mod);
    }
    // The pointer comes over the point (the first move of a test only places it), then clicks.
    void clicEn(QPoint p, Qt::KeyboardModifiers mod = {})
    {
        QWidget *vp = Fenetre().VisitTV->viewport();
        QTest::mouseMove(vp, p + QPoint(1, 1));
        QTest::mouseMove(vp, p);
        QTest::mouseClick(vp, Qt::LeftButton, mod, p);
    }
};

} // namespace

TEST_F(Visites, TheCurrentSeasonIsOnTopInBothOrders)
{
    ouvre();
    QTreeWidget *tv = Fenetre().VisitTV;
    Reglages.SensDatArbre = 1;
    Fenetre().ArbreVisites().FillTree();
    EXPECT_EQ((QStringList{"2026", "  Dim 3 Mai ", "    R2", "  Lun 1er Juin ", "    R1", "2025",
                           "  Dim 14 Septembre ", "    R1", "    R2", "  Jeu 2 Octobre ", "    R1"}),
              lignes(tv));
    EXPECT_TRUE(tv->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(tv->topLevelItem(0)->child(0)->isExpanded());
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("SensDates1")));
    EXPECT_EQ(-1, Reglages.SensDatArbre);
    EXPECT_EQ((QStringList{"2026", "  Lun 1er Juin ", "    R1", "  Dim 3 Mai ", "    R2", "2025", "  Jeu 2 Octobre ",
                           "    R1", "  Dim 14 Septembre ", "    R1", "    R2"}),
              lignes(tv));
    // The popup's item names the other order.
    QMenu *menu = Fenetre().Menu(QStringLiteral("puTree"));
    ASSERT_NE(nullptr, menu);
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(QStringLiteral("&Dates croissantes"), Commandes::Action(QStringLiteral("SensDates1"), &Fenetre())->text());
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("SensDates1")));
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(QStringLiteral("&Dates décroissantes"), Commandes::Action(QStringLiteral("SensDates1"), &Fenetre())->text());
}

TEST_F(Visites, TheVisitTreeShowsAsWideAsItsLines)
{
    TmainForm &m = Fenetre();
    ouvre();
    m.ActPanel();
    QTreeWidget *tv = m.VisitTV;
    ASSERT_TRUE(m.TreePanel->isVisible());
    // Every line shown fits: the day lines were cut at the splitter's minimum.
    EXPECT_GE(tv->viewport()->width(), static_cast<QAbstractItemView *>(tv)->sizeHintForColumn(0));
    // The user's narrower width stays afterwards.
    ASSERT_GT(static_cast<QAbstractItemView *>(tv)->sizeHintForColumn(0), 90);
    auto *centre = qobject_cast<QSplitter *>(m.centralWidget());
    QList<int> tailles = centre->sizes();
    const int i = centre->indexOf(m.TreePanel);
    tailles[centre->indexOf(m.Classeur->parentWidget())] += tailles[i] - 90;
    tailles[i] = 90;
    centre->setSizes(tailles);
    m.ActPanel();
    EXPECT_EQ(90, centre->sizes()[i]);
}

TEST_F(Visites, ATreeFilledBeforeTheWindowShowsIsWidenedOnceItIsLaidOut)
{
    // A start that reopens the last apiary fills the tree before the window shows.
    TmainForm &m = Fenetre();
    ouvre(false);
    m.ActPanel();
    m.show();
    m.Actualiser(); // the tick after the window's resize shows the visit tree again
    QTreeWidget *tv = m.VisitTV;
    EXPECT_TRUE(QTest::qWaitFor(
        [tv] { return tv->viewport()->width() >= static_cast<QAbstractItemView *>(tv)->sizeHintForColumn(0) && tv->viewport()->width() > 90; },
        5000));
}

TEST_F(Visites, AnIndexOfLastSeasonLeftBehindByAMovedHiveHidesNoDate)
{
    TOBox &box = ouvre();
    // R1 leaves: 2/10/2025 and 1/6/2026 go, the index read with the file still says 1.
    TFigure *r1 = box.Ruches.GetByName(QStringLiteral("R1"));
    box.RetireDatesAbsentes(*r1);
    box.LibereFigure(r1);
    TCourantPourTests::Ruche(nullptr);
    ASSERT_EQ(1, box.LastAnPrec);
    Reglages.SensDatArbre = 1;
    Fenetre().ArbreVisites().FillTree();
    EXPECT_EQ((QStringList{"2026", "  Dim 3 Mai ", "    R2", "2025", "  Dim 14 Septembre ", "    R2"}),
              lignes(Fenetre().VisitTV));
    EXPECT_EQ(0, box.LastAnPrec);
}

TEST_F(Visites, LastSeasonOnlyGivesAnEmptyCurrentSeasonNode)
{
    TOBox box;
    box.Nom = QStringLiteral("Vieux");
    TFigure *r1 = Ruche(box, QStringLiteral("R1"), 'R');
    Visite(box, *r1, J(2025, 9, 14));
    Ecrit(box, QStringLiteral("Vieux"));
    ASSERT_TRUE(Charge(Espace(), Fenetre(), QStringLiteral("Vieux"), QString(), 0, true));
    Fenetre().ArbreVisites().FillTree();
    EXPECT_EQ((QStringList{"2026", "2025", "  Dim 14 Septembre ", "    R1"}), lignes(Fenetre().VisitTV));
}

TEST_F(Visites, AClickOpensTheFormByModeAndDate)
{
    Fenetre().ArbreVisites().FormeVisiteReelle = false;
    TOBox &box = ouvre();
    TmainForm &f = Fenetre();
    f.ArbreVisites().FillTree();
    QTreeWidget *tv = f.VisitTV;
    QTreeWidgetItem *an = tv->topLevelItem(0);
    QTreeWidgetItem *mai = an->child(0);
    clic(an);
    clic(mai);
    mai->setExpanded(true);
    clic(mai->child(0));
    clic(mai->child(0), Qt::ControlModifier);
    const std::vector<std::pair<char, std::uint16_t>> attendu = {
        {'c', 26}, {'d', J(2026, 5, 3)}, {'f', J(2026, 5, 3)}, {'m', J(2026, 5, 3)}};
    EXPECT_EQ(attendu, f.ArbreVisites().DemandesVisite);
    EXPECT_EQ(box.Ruches.GetByName(QStringLiteral("R2")), RucheCourante);
    // The expand sign opens nothing.
    QTreeWidgetItem *juin = an->child(1);
    ASSERT_FALSE(juin->isExpanded());
    const QRect r = tv->visualItemRect(juin);
    const QPoint signe(r.left() - tv->indentation() / 2, r.center().y());
    clicEn(signe);
    EXPECT_TRUE(juin->isExpanded());
    EXPECT_EQ(4u, f.ArbreVisites().DemandesVisite.size());
}

// The visit tree opens the inspection form itself: Ctrl and a hive line modify that visit.
TEST_F(Visites, ACtrlClickOnAHiveLineOpensItsVisitInTheForm)
{
    TOBox &box = ouvre();
    TmainForm &f = Fenetre();
    f.ArbreVisites().FillTree();
    QTreeWidgetItem *mai = f.VisitTV->topLevelItem(0)->child(0);
    mai->setExpanded(true);
    clic(mai->child(0), Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.Ruches.GetByName(QStringLiteral("R2")), RucheCourante);
    EXPECT_TRUE(f.VisitForm().isVisible());
    EXPECT_EQ('m', f.VisitForm().cMod);
}

TEST_F(Visites, ThePointerMakesTheHiveOfALineCurrent)
{
    TOBox &box = ouvre();
    TmainForm &f = Fenetre();
    f.ArbreVisites().FillTree();
    QTreeWidgetItem *mai = f.VisitTV->topLevelItem(0)->child(0);
    mai->setExpanded(true);
    const QPoint p = f.VisitTV->visualItemRect(mai->child(0)).center();
    TCourantPourTests::Ruche(nullptr);
    f.ArbreVisites().VisitTVMouseMove(p.x(), p.y());
    EXPECT_EQ(box.Ruches.GetByName(QStringLiteral("R2")), RucheCourante);
    EXPECT_EQ(RucheCourante, box.OldFCour);
}

TEST_F(Visites, DateListsAndStructureChanges)
{
    TOBox &box = ouvre();
    QStringList montres;
    SetMontreTexte([&](const QString &t) { montres << t; });
    TCourantPourTests::Ruche(box.Ruches.GetByName(QStringLiteral("R1")));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Datesdevisite1")));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Datesdevisite2")));
    ASSERT_EQ(2, montres.size());
    EXPECT_TRUE(montres[0].startsWith(QStringLiteral("Dates de visite de R1:\r\r")));
    EXPECT_TRUE(montres[1].startsWith(QStringLiteral("Liste des dates de visite du rucher \"Bois\"\r\r")));

    box.Modif.Clear();
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ModificationsDeStructure1")));
    EXPECT_EQ(QStringLiteral("Aucune modification n'a été trouvée."), TestBoxes::Shown().back().texte);
    box.Modif.Place(J(2025, 9, 14), QStringLiteral("R1"), 'c');
    box.Modif.Place(J(2026, 5, 3), QStringLiteral("R2"), 'm');
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ModificationsDeStructure1")));
    ASSERT_EQ(3, montres.size());
    EXPECT_EQ(QStringLiteral("\tModification de \"Bois\"\r\r\r //2026\r3 Mai\t R2\timportée\r\r //2025\r14 Septembre\t R1\tcréée\r"),
              montres[2]);
}

// With the photo strip shown a click lists the year's apiary photos, the day's photos of every
// hive or the hive's photos of that visit; with the strip hidden a click leaves it alone.
TEST_F(Visites, WithThePhotoStripShownAClickFillsItWithTheYearTheDayOrTheVisit)
{
    Fenetre().ArbreVisites().FormeVisiteReelle = false;
    ouvre();
    TmainForm &f = Fenetre();
    const QString dossier = DossierDonnees + QStringLiteral("Photos/2026/Bois/");
    QDir().mkpath(dossier);
    for (const char *n : {"RR.0105.0.bmp", "RR.0105.0.jpg", "R001.0305.0.bmp", "R002.0305.0.bmp", "R002.0305.1.bmp",
                          "R002.0106.0.bmp"}) {
        QFile fi(dossier + QString::fromLatin1(n));
        ASSERT_TRUE(fi.open(QIODevice::WriteOnly));
    }
    auto *strip = qobject_cast<TImagesPanel *>(f.phPanel);
    ASSERT_NE(nullptr, strip);
    f.ArbreVisites().FillTree();
    QTreeWidgetItem *an = f.VisitTV->topLevelItem(0);
    QTreeWidgetItem *mai = an->child(0);
    mai->setExpanded(true);

    clic(an); // strip hidden
    EXPECT_TRUE(strip->slNf.isEmpty());
    Commandes::MiseAJour();
    auto *bouton = f.findChild<QAction *>(QStringLiteral("bPhotos"));
    ASSERT_NE(nullptr, bouton);
    ASSERT_TRUE(bouton->isEnabled());
    bouton->trigger(); // down
    ASSERT_TRUE(f.phPanel->isVisible());
    const struct {
        const char *quoi;
        QTreeWidgetItem *noeud;
        QStringList noms;
    } cas[] = {
        {"year: the apiary's photos", an, {"RR.0105.0.bmp"}},
        {"date: every hive's photos of 3 May", mai, {"R001.0305.0.bmp", "R002.0305.0.bmp", "R002.0305.1.bmp"}},
        {"hive line: R2's photos of 3 May, first name after a blank", mai->child(0), {" R002.0305.0.bmp", "R002.0305.1.bmp"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        clic(c.noeud);
        EXPECT_EQ(c.noms, strip->slNf);
        EXPECT_EQ(dossier, strip->spath);
    }
    bouton->trigger(); // up
    ASSERT_FALSE(f.phPanel->isVisible());
    clic(an);
    EXPECT_EQ((QStringList{" R002.0305.0.bmp", "R002.0305.1.bmp"}), strip->slNf);
}

// A visit being typed in is not replaced by a click in the tree; a history or a day shown in the
// form is, and the form's summary pane comes back.
TEST_F(Visites, WhileAVisitIsTypedInAClickInTheTreeOpensNothing)
{
    ouvre();
    TmainForm &f = Fenetre();
    f.ArbreVisites().FillTree();
    QTreeWidgetItem *an = f.VisitTV->topLevelItem(0);
    QTreeWidgetItem *mai = an->child(0);
    mai->setExpanded(true);
    clic(mai->child(0), Qt::ControlModifier);
    ASSERT_TRUE(f.VisitForm().isVisible());
    ASSERT_EQ('m', f.VisitForm().cMod);
    clic(an);
    clic(mai);
    EXPECT_EQ(1u, f.ArbreVisites().DemandesVisite.size());
    EXPECT_EQ('m', f.VisitForm().cMod);

    // Hidden, the form lets the tree open again: the day's and the season's listings.
    f.VisitForm().hide();
    clic(mai);
    ASSERT_EQ(2u, f.ArbreVisites().DemandesVisite.size());
    EXPECT_EQ('d', f.ArbreVisites().DemandesVisite.back().first);
    clic(an);
    ASSERT_EQ(3u, f.ArbreVisites().DemandesVisite.size());
    EXPECT_EQ('c', f.ArbreVisites().DemandesVisite.back().first);
}

// The drop is a command: while its question is shown, a tick neither rebuilds the tree under the
// dragged node nor runs the sharing watch; both wait for the command to end.
TEST_F(Arbres, ADropsQuestionHoldsOffTheTicksTreeRebuild)
{
    operation();
    Reglages.RRState = 0xFFFFFFFF;
    TmainForm &f = construit();
    bool occupePendant = false;
    QTreeWidgetItem *racinePendant = nullptr;
    QTreeWidgetItem *racineAvant = f.ExploitTV->topLevelItem(0);
    const InfoBoxHandler avant = SetInfoBoxHandler([&](const QString &texte, std::uint8_t, const QString &) -> std::uint8_t {
        if (texte == QStringLiteral("Conserver la position de R1 ?")) {
            occupePendant = Pompe::Occupe();
            DiffereAction(JobExploitTV, true);
            f.Actualiser();
            racinePendant = f.ExploitTV->topLevelItem(0);
        }
        return mrOui;
    });
    glisse(noeud({"Bois", "R1"}), noeud({"Pre"}));
    SetInfoBoxHandler(avant);
    EXPECT_TRUE(occupePendant);
    EXPECT_EQ(racineAvant, racinePendant);
    ASSERT_NE(nullptr, Espace().Trouve(QStringLiteral("Pre")));
    EXPECT_NE(nullptr, Espace().Trouve(QStringLiteral("Pre"))->Ruches.GetByName(QStringLiteral("R1")));
}

// A first start opens the operation panel as wide as its names (a third of the window at most);
// a name wider than the panel scrolls, and every item's tool tip reads it whole.
TEST_F(Arbres, AFirstStartOpensThePanelWideEnoughForItsNames)
{
    operation();
    TmainForm &m = Fenetre();
    Reglages.VoletExp = 1;
    m.resize(1200, 900);
    m.show();
    auto *centre = qobject_cast<QSplitter *>(m.centralWidget());
    ASSERT_NE(nullptr, centre);
    // The width of the settings of a first start.
    QList<int> tailles = centre->sizes();
    const int i = centre->indexOf(m.SPanel);
    tailles[(i + 1) % tailles.size()] += tailles[i] - 50;
    tailles[i] = 50;
    centre->setSizes(tailles);
    m.ArbreExploit().VoletAuxNoms = true;
    m.ExecuteJob(JobExploitTV);
    const int large = centre->sizes()[centre->indexOf(m.SPanel)];
    EXPECT_FALSE(m.ArbreExploit().VoletAuxNoms);
    QTreeWidgetItem *atelier = noeud({QStringLiteral("Atelier")});
    ASSERT_NE(nullptr, atelier);
    const QFontMetrics fm(m.ExploitTV->font());
    EXPECT_GE(large, fm.horizontalAdvance(atelier->text(0)) + m.ExploitTV->indentation()) << large;
    EXPECT_LE(large, m.width() / 3);
    for (QTreeWidgetItemIterator it(m.ExploitTV); *it; ++it) {
        const QString bulle = (*it)->toolTip(0);
        EXPECT_FALSE(bulle.isEmpty() && !(*it)->text(0).trimmed().isEmpty()) << (*it)->text(0).toStdString();
        EXPECT_FALSE(bulle.contains(QChar(96)) || bulle.contains(QStringLiteral("  "))) << bulle.toStdString();
    }
    EXPECT_FALSE(m.ExploitTV->header()->stretchLastSection());
}

// While a command runs, a click in the visit tree opens nothing; afterwards it opens.
TEST_F(Visites, WhileBusyAClickInTheTreeOpensNothing)
{
    Fenetre().ArbreVisites().FormeVisiteReelle = false;
    ouvre();
    TmainForm &f = Fenetre();
    f.ArbreVisites().FillTree();
    QTreeWidgetItem *an = f.VisitTV->topLevelItem(0);
    {
        const Pompe::TOccupation occupe;
        clic(an);
    }
    EXPECT_TRUE(f.ArbreVisites().DemandesVisite.empty());
    clic(an);
    EXPECT_EQ(1u, f.ArbreVisites().DemandesVisite.size());
}
