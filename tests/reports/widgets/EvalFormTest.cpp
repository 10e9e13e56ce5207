// The evaluation window: captions and ranking at opening with nothing written, a rating made
// through the three groups (mouse and keyboard) with one snapshot, "Effacer", the guide's lines
// and their clicks, and the chart of the best hives in their colours.
#include "uEval.h"
#include "TestEdition.h"

#include "../../colony/FakeVisitHotes.h"
#include "../EvalVisites.h"
#include "PlanningFixture.h"
#include "TestBoxes.h"
#include "kwRichEdit.h"
#include "uCouleurs.h"
#include "uHistoSelect.h"
#include "uReglages.h"
#include "uRichInfo.h"

#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <QtGui/QClipboard>
#include <QtGui/QEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

struct EvalFenetre : PlanningFixture {
    TOBox box;
    FakeEspaceVisite espace;
    TEvalForm form{espace};
    struct Ouverture {
        char mode;
        QString ruche;
        PackedDate date;
    };
    std::vector<Ouverture> ouvertures;

    void SetUp() override
    {
        PlanningFixture::SetUp();
        box.Nom = QStringLiteral("Le Pré");
        Reglages.CritSel = {3, 2, 1};
        form.OuvreVisite = [this](char mode, TOBox &b, TFigure &f, PackedDate d) {
            EXPECT_EQ(&box, &b);
            ouvertures.push_back({mode, f.NomR, d});
        };
    }
    void TearDown() override
    {
        form.Ferme();
        PlanningFixture::TearDown();
    }
    TFigure *ruche(const QString &nom, std::uint8_t octet, std::uint32_t couleur = 0xC0C0C0)
    {
        TFigure *f = RucheDeTest(box, nom);
        f->PropRuche[OctetEvaluation] = octet;
        f->ColRuche = couleur;
        return f;
    }
    QStringList liste() const
    {
        QStringList l;
        for (int i = 0; i < form.lbRuches->count(); ++i)
            l << form.lbRuches->item(i)->text();
        return l;
    }
    QRadioButton *radio(QGroupBox *g, int i) const
    {
        return g->findChild<QRadioButton *>(g->objectName() + QString::number(i));
    }
    std::array<int, 3> choix() const
    {
        return {form.Groupes[0]->checkedId(), form.Groupes[1]->checkedId(), form.Groupes[2]->checkedId()};
    }
    // The user points at group g, then clicks its item i.
    void note(QGroupBox *g, int i)
    {
        form.Panel1MouseMove(g->geometry().center());
        ASSERT_TRUE(g->isEnabled());
        // On its button: the label of a short item does not reach the middle of its line.
        QRadioButton *r = radio(g, i);
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    }
    // A click on line n of the guide pane.
    void cliqueGuide(int n)
    {
        const QTextBlock b = form.AideMemo->document()->findBlockByNumber(n);
        ASSERT_TRUE(b.isValid());
        QTest::mouseClick(form.AideMemo->viewport(), Qt::LeftButton, {},
                          form.AideMemo->cursorRect(QTextCursor(b)).center() + QPoint(4, 0));
    }
    QStringList guide() const
    {
        QStringList l = form.AideMemo->toPlainText().split(QLatin1Char('\n'));
        while (!l.isEmpty() && l.back().isEmpty())
            l.removeLast();
        return l;
    }
};

} // namespace

TEST_F(EvalFenetre, OpeningShowsCaptionsRankingAndTheHiveRatingAndWritesNothing)
{
    ruche(QStringLiteral("R1"), 155);                         // 17
    ruche(QStringLiteral("R2"), NonEvalue);
    ruche(QStringLiteral("Le 3"), EcritEvaluation({1, 0, 0})); // 3, a name with a blank
    TFigure *r2 = box.Ruches.GetByName(QStringLiteral("R2"));

    form.Ouvre(box, box.Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_EQ(QStringLiteral("Evaluation de la colonie R1"), form.windowTitle());
    EXPECT_EQ(QStringLiteral("Annuler évaluation R1"), form.bAnnul->text());
    EXPECT_TRUE(form.bAnnul->isEnabled());
    EXPECT_EQ(QStringLiteral("Avec les critères choisis,\nune ruche parfaite\nobtiendrait 23 points"),
              form.ParfLab->text());
    EXPECT_EQ((QStringList{"  R1 17", "Le 3 3", "-------", "R2"}), liste());
    EXPECT_EQ(0, form.lbRuches->currentRow());
    EXPECT_TRUE(form.bHisto->isEnabled());
    EXPECT_EQ((std::array<int, 3>{3, 3, 2}), choix());
    // Only the production group takes a choice at first.
    EXPECT_TRUE(form.rgProduct->isEnabled());
    EXPECT_FALSE(form.rgDouce->isEnabled());
    EXPECT_FALSE(form.rgPropre->isEnabled());

    // Choosing the hive whose name holds a blank, then an unrated one.
    form.lbRuches->setCurrentRow(1);
    EXPECT_EQ(QStringLiteral("Le 3"), form.Ruche()->NomR);
    EXPECT_EQ((std::array<int, 3>{1, 0, 0}), choix());
    form.lbRuches->setCurrentRow(2); // the separator: nothing
    EXPECT_EQ(QStringLiteral("Le 3"), form.Ruche()->NomR);
    form.lbRuches->setCurrentRow(3);
    EXPECT_EQ(r2, form.Ruche());
    EXPECT_EQ((std::array<int, 3>{-1, -1, -1}), choix());
    EXPECT_EQ(QStringLiteral("Annuler évaluation R2"), form.bAnnul->text());
    EXPECT_EQ(QStringLiteral("Evaluation de la colonie R2"), form.windowTitle());
    EXPECT_FALSE(form.bAnnul->isEnabled());
    EXPECT_EQ((QStringList{"R1", "Le 3", "R2"}), espace.designees);
    form.Ferme();

    EXPECT_FALSE(box.Modified());
    EXPECT_EQ(0, espace.avis.Nombre());
    EXPECT_EQ(0, Pas({&box}));
    EXPECT_EQ(0, box.iUndo());

    // Without a current hive: the first line's hive is chosen.
    espace.designees.clear();
    form.Ouvre(box, nullptr);
    EXPECT_EQ(QStringLiteral("Evaluation des ruches"), form.windowTitle());
    EXPECT_EQ(QStringList{"R1"}, espace.designees);
    EXPECT_EQ(0, form.lbRuches->currentRow());
}

TEST_F(EvalFenetre, ARatingNeedsTheThreeGroupsTakesOneSnapshotAndEffacerUndoesIt)
{
    ruche(QStringLiteral("R1"), 155);
    TFigure *r2 = ruche(QStringLiteral("R2"), NonEvalue);
    ruche(QStringLiteral("R3"), EcritEvaluation({1, 0, 0}));
    form.Ouvre(box, r2);
    ASSERT_EQ((QStringList{"  R1 17", "  R3 3", "-------", "R2"}), liste());

    // Production, then gentleness: nothing is stored yet.
    note(form.rgProduct, 3); // "Deux hausses"
    EXPECT_EQ(crProduction, form.Crit);
    note(form.rgDouce, 3); // "Douce"
    EXPECT_EQ(crDouceur, form.Crit);
    EXPECT_EQ((std::array<int, 3>{3, 3, -1}), choix());
    EXPECT_FALSE(form.rgProduct->isEnabled());
    EXPECT_EQ(NonEvalue, r2->PropRuche[OctetEvaluation]);
    EXPECT_EQ(0, espace.avis.Nombre());
    EXPECT_EQ(0, Pas({&box}));

    note(form.rgPropre, 2); // "Propre"
    EXPECT_EQ(155, r2->PropRuche[OctetEvaluation]);
    EXPECT_EQ((QStringList{"  R1 17", "  R2 17", "  R3 3", "-------"}), liste());
    EXPECT_EQ(1, form.lbRuches->currentRow());
    EXPECT_EQ(1, Pas({&box}));
    EXPECT_EQ(1, espace.avis.Nombre());

    // Another change of the same session takes no further snapshot.
    note(form.rgDouce, 4); // "Très douce": 3*3 + 4*2 + 2 = 19
    EXPECT_EQ((QStringList{"  R2 19", "  R1 17", "  R3 3", "-------"}), liste());
    EXPECT_EQ(1, Pas({&box}));
    EXPECT_EQ(2, espace.avis.Nombre());
    EXPECT_TRUE(form.bAnnul->isEnabled());

    QTest::mouseClick(form.bAnnul, Qt::LeftButton);
    EXPECT_EQ(NonEvalue, r2->PropRuche[OctetEvaluation]);
    EXPECT_EQ((QStringList{"  R1 17", "  R3 3", "-------", "R2"}), liste());
    EXPECT_EQ((std::array<int, 3>{-1, -1, -1}), choix());
    EXPECT_EQ(1, Pas({&box}));

    // The one snapshot holds the apiary as it was when the window opened.
    form.Ferme();
    box.Undo();
    EXPECT_EQ(NonEvalue, box.Ruches.GetByName(QStringLiteral("R2"))->PropRuche[OctetEvaluation]);
    EXPECT_EQ(155, box.Ruches.GetByName(QStringLiteral("R1"))->PropRuche[OctetEvaluation]);
}

TEST_F(EvalFenetre, TheKeyboardReachesEveryGroupAndTheGuideFollowsTheCriterion)
{
    TFigure *r1 = ruche(QStringLiteral("R1"), NonEvalue);
    AjouteVisite(*r1, {12, 5, 2025, QStringLiteral("Abeilles très agressives"), {}, {{dbComport, 4}, {dbMortes, 1}}, {}});
    form.Ouvre(box, r1);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ((QStringList{"", "", "{Aucune information}"}), form.LeGuide().Textes());

    // The pointer comes to rest over the production group.
    QWidget *w = radio(form.rgProduct, 0);
    const QPoint repos = w->mapToGlobal(QPoint(5, 5));
    const auto entre = [&] {
        QEnterEvent ev(QPointF(5, 5), QPointF(5, 5), QPointF(repos));
        QCoreApplication::sendEvent(w, &ev);
    };
    entre();
    EXPECT_EQ(crProduction, form.Crit);
    w->setFocus(Qt::TabFocusReason);
    const auto touche = [&](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
    };
    // "Deux hausses" with the arrows, then Tab: the gentleness group takes the focus and the guide.
    touche(Qt::Key_Space);
    for (int i = 0; i < 3; ++i)
        touche(Qt::Key_Down);
    touche(Qt::Key_Tab);
    // The group disabled under the resting pointer sends it an Enter: the keyboard's choice holds.
    entre();
    EXPECT_EQ(crDouceur, form.Crit);
    EXPECT_TRUE(form.rgDouce->isEnabled());
    EXPECT_EQ(radio(form.rgDouce, 0), QApplication::focusWidget());
    EXPECT_EQ((QStringList{"12/5/2025 abeilles tres agressives`", "12/5 Abeilles très agressives", "",
                           "{Clic sur ligne datée pour plus de détails}"}),
              form.LeGuide().Textes());
    EXPECT_EQ(4, guide().size());
    touche(Qt::Key_Space);
    for (int i = 0; i < 3; ++i)
        touche(Qt::Key_Down);
    touche(Qt::Key_Tab);
    EXPECT_EQ(crProprete, form.Crit);
    EXPECT_EQ(QStringLiteral("12/5 Abeilles mortes sur planche d'envol"), form.LeGuide().Textes().value(0));
    touche(Qt::Key_Space);
    touche(Qt::Key_Down);
    touche(Qt::Key_Down);
    EXPECT_EQ(155, r1->PropRuche[OctetEvaluation]);
    EXPECT_EQ(1, Pas({&box}));

    // Shift+Tab goes back a group.
    touche(Qt::Key_Backtab);
    EXPECT_EQ(crDouceur, form.Crit);
    EXPECT_EQ(radio(form.rgDouce, 3), QApplication::focusWidget());

    // The pointer: each group's place, and below the last group nothing changes.
    form.Panel1MouseMove({5, form.rgProduct->geometry().top() + 1});
    EXPECT_EQ(crProduction, form.Crit);
    form.Panel1MouseMove({5, form.rgPropre->geometry().bottom()});
    EXPECT_EQ(crProprete, form.Crit);
    form.Panel1MouseMove({5, form.rgPropre->geometry().bottom() + 3});
    EXPECT_EQ(crProprete, form.Crit);
}

TEST_F(EvalFenetre, AGuideLineOpensItsVisitOrShowsItsRemark)
{
    TFigure *r1 = ruche(QStringLiteral("R1"), NonEvalue);
    TFigure *vide = ruche(QStringLiteral("R2"), NonEvalue);
    (void)vide;
    // A visit of an earlier year: its date comes from the line, not from the current year.
    AjouteVisite(*r1, {3, 9, 2023, QStringLiteral("Ruche agressive ce jour"), {}, {{dbComport, 2}}, {}});
    form.Ouvre(box, r1);
    form.ChoisitCritere(crDouceur);
    ASSERT_EQ((QStringList{"3/9/2023 ruche agressive ce jour`", "3/9 Abeilles excitées", "",
                           "{Clic sur ligne datée pour plus de détails}"}),
              form.LeGuide().Textes());
    // The pane shows one block a line (a date as a chip between blanks): a click finds its line.
    ASSERT_EQ(4, guide().size());
    EXPECT_TRUE(guide()[0].endsWith(QStringLiteral("ruche agressive ce jour`")));

    cliqueGuide(1);
    ASSERT_EQ(1u, ouvertures.size());
    EXPECT_EQ('f', ouvertures[0].mode);
    EXPECT_EQ(QStringLiteral("R1"), ouvertures[0].ruche);
    EXPECT_EQ(PackedOf(3, 9, 2023), ouvertures[0].date);

    TestBoxes::Answer(mrOk);
    cliqueGuide(0);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Ruche agressive ce jour"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibInformation, TestBoxes::Shown()[0].genre);

    // The totals and notes open nothing.
    cliqueGuide(3);
    EXPECT_EQ(1u, ouvertures.size());
    EXPECT_EQ(1u, TestBoxes::Shown().size());

    form.lbRuches->setCurrentRow(1);
    EXPECT_EQ(QStringLiteral("R2"), form.Ruche()->NomR);
    EXPECT_EQ((QStringList{"", "", "{Aucune information}"}), form.LeGuide().Textes());
}

TEST_F(EvalFenetre, TheChartShowsTheFirstSixHivesInTheirColoursAndAClickGivesItsPoints)
{
    const struct {
        const char *nom;
        TEvaluation e;
        std::uint32_t couleur;
    } ruches[] = {
        {"R1", {4, 4, 3}, 0x0000FF}, // 23
        {"R2", {3, 3, 2}, 0x00FF00}, // 17
        {"R3", {4, 4, 2}, 0xFF0000}, // 22
        {"R4", {4, 4, 1}, 0x00FFFF}, // 21
        {"R5", {4, 4, 0}, 0xFF00FF}, // 20
        {"R6", {4, 3, 3}, 0x808000}, // 21, after R4 in the plan
        {"R7", {1, 0, 0}, 0x004080}, // 3: seventh, not shown
    };
    for (const auto &r : ruches)
        ruche(QLatin1String(r.nom), EcritEvaluation(r.e), r.couleur);
    ruche(QStringLiteral("R8"), NonEvalue);
    form.Ouvre(box, nullptr);
    ASSERT_TRUE(form.bHisto->isEnabled());
    QTest::mouseClick(form.bHisto, Qt::LeftButton);
    THistoSelectForm &h = *form.HistoSelect;
    ASSERT_TRUE(h.isVisible());
    EXPECT_EQ(QStringLiteral("Les meilleures ruches"), h.windowTitle());
    EXPECT_EQ(QStringLiteral("Meilleures ruches"), h.Chart1->chart()->title());
    EXPECT_EQ(28.0, h.AxeTotaux->max());

    const struct {
        const char *nom;
        int score;
        std::array<int, 3> parts;
        std::uint32_t couleur;
    } barres[] = {
        {"R1", 23, {12, 8, 3}, 0x0000FF}, {"R3", 22, {12, 8, 2}, 0xFF0000}, {"R4", 21, {12, 8, 1}, 0x00FFFF},
        {"R6", 21, {12, 6, 3}, 0x808000}, {"R5", 20, {12, 8, 0}, 0xFF00FF}, {"R2", 17, {9, 6, 2}, 0x00FF00},
    };
    const QList<QBarSet *> sets = h.Ruches->barSets();
    ASSERT_EQ(6, sets.size());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto &b = barres[i];
        EXPECT_EQ(QLatin1String(b.nom), sets[i]->label());
        EXPECT_EQ(BgrToColor(b.couleur), sets[i]->color());
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(k == i ? b.score : 0, sets[i]->at(k));
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(b.parts[c], h.Criteres[c]->barSets().front()->at(i));
    }
    EXPECT_EQ(QStringLiteral("Douceur"), h.Criteres[1]->barSets().front()->label());
    EXPECT_EQ(QColor(Qt::yellow), h.Criteres[1]->barSets().front()->color());

    // A click in the middle of R2's score bar (the sixth place, first of its four bars).
    QChart *chart = h.Chart1->chart();
    ASSERT_TRUE(QTest::qWaitFor([chart] { return chart->plotArea().width() > 0; }));
    const QPoint p = h.Chart1->mapFromScene(chart->mapToScene(chart->mapToPosition({5 - 0.375, 8.5}, h.Ruches)));
    QTest::mouseClick(h.Chart1->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(QStringList{"17 points"}, espace.statuts);

    // The copy is a picture of the chart: R2's bar in its colour where it was clicked.
    QGuiApplication::clipboard()->clear();
    h.Copier1Click();
    const QImage img = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(h.Chart1->size(), img.size());
    EXPECT_EQ(QColor(0, 255, 0), img.pixelColor(h.Chart1->viewport()->mapTo(h.Chart1, p)));

    pdf = dir.filePath(QStringLiteral("histo.pdf"));
    h.Imprimer1Click();
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // Closing the evaluation closes its chart.
    form.Ferme();
    EXPECT_FALSE(h.isVisible());
}
