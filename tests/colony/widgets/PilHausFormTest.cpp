// The super stacks grid: what it shows, a drag and drop with the mouse, typing, the inspection
// form's requests on unsaved edits, saving and leaving.
#include "TestBoxes.h"
#include "uFormesColonie.h"
#include "uPilHaus.h"
#include "uPilHausModele.h"
#include "uReglages.h"
#include "uRichInfo.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

namespace {

// Tests the super stacks grid across three levels of state: PilesDeHausses holds the settings,
// PilesHausses() is the shared model being edited, and form.Sg is the table that shows it.
// Dragging, typing and menu actions change the model and the table, while the settings wait for
// bSauverClick or for a request from the inspection form. The form and model are shared between
// the fixture's tests, so SetUp loads known stacks and calls Go, and TearDown clears the unsaved
// state. Answers to boxes are queued before the action that opens them.
struct PilesFenetre : testing::Test {
    void SetUp() override
    {
        Reglages.nPilHaus = 2;
        Reglages.pxHaus = QStringLiteral("H9");
        // One entry per stack, bottom first, then a last one for supers not stacked. With two
        // stacks, entry 0 is shown in column 1 and entry 2 in column 3, column 0 being the level
        // labels.
        PilesDeHausses = {QStringLiteral("a,b,c"), QStringLiteral("d"), QStringLiteral("e")};
        form.resize(760, 900);
        form.Go();
        // The grid's sections are laid out before the mouse is used on them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    void TearDown() override
    {
        // An answer left over means an expected box never opened, so the test fails.
        EXPECT_EQ(TestBoxes::Pending(), 0);
        // Edits left by a test are marked as saved, so the shared model does not carry unsaved
        // changes into the next one.
        PilesHausses().MarqueEnregistre();
        form.hide();
    }
    QString cellule(int c, int niveau) const
    {
        const QTableWidgetItem *it = form.Sg->item(TPilHausForm::Rangee(niveau), c);
        // A missing item gives a marker instead of an empty string, so an empty cell and an absent
        // one cannot be confused.
        return it ? it->text() : QStringLiteral("<rien>");
    }
    // A press on one cell, a move of more than 4 pixels with the button held, a release on another.
    void glisse(int c0, int n0, int c1, int n1)
    {
        QWidget *v = form.Sg->viewport();
        // Cell centres are in viewport coordinates, which is what the events need, since they are
        // sent straight to the viewport.
        const QPoint a = form.Sg->visualRect(form.Sg->model()->index(TPilHausForm::Rangee(n0), c0)).center();
        const QPoint b = form.Sg->visualRect(form.Sg->model()->index(TPilHausForm::Rangee(n1), c1)).center();
        QMouseEvent appui(QEvent::MouseButtonPress, a, v->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v, &appui);
        // A move changes no button, hence NoButton, but the left one must appear as held for this
        // to count as a drag.
        QMouseEvent bouge(QEvent::MouseMove, b, v->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v, &bouge);
        QMouseEvent lache(QEvent::MouseButtonRelease, b, v->mapToGlobal(b), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v, &lache);
    }

    // The program's window: the inspection form's requests refresh it.
    TPilHausForm &form = PilHausForm();
};

TEST_F(PilesFenetre, TheGridShowsTheStacksFromTheBottomUp)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Remisage des hausses sur 2 piles"));
    ASSERT_EQ(form.Sg->columnCount(), 4);
    EXPECT_EQ(form.Sg->horizontalHeaderItem(3)->text(), QStringLiteral("Pas rangées"));
    EXPECT_EQ(form.Sg->rowCount(), 20);
    // Levels count up from the last row: of 20 rows, row 19 is level 1 and row 13 is level 7.
    EXPECT_EQ(form.Sg->item(19, 0)->text(), QStringLiteral("1 ( Base )"));
    EXPECT_EQ(form.Sg->item(13, 0)->text(), QStringLiteral("7 (1,02 m)"));
    EXPECT_EQ(cellule(1, 1), QStringLiteral("a"));
    EXPECT_EQ(cellule(1, 3), QStringLiteral("c"));
    EXPECT_EQ(cellule(1, 4), QString());
    EXPECT_EQ(cellule(3, 1), QStringLiteral("e"));
    EXPECT_EQ(form.Sg->item(TPilHausForm::Rangee(1), 1)->background().color(), QColor(Qt::yellow));
    EXPECT_FALSE(form.bSauver->isEnabled());
}

TEST_F(PilesFenetre, DraggingWithTheMouseMovesASuper)
{
    // Dropping c from level 3 onto level 1 inserts it there and pushes the others up: a,b,c
    // becomes c,a,b.
    glisse(1, 3, 1, 1);
    EXPECT_EQ(PilesHausses().Liste()[0], QStringLiteral("c,a,b"));
    EXPECT_EQ(cellule(1, 1), QStringLiteral("c"));
    glisse(1, 1, 2, 2);
    EXPECT_EQ(PilesHausses().Liste()[1], QStringLiteral("d,c"));
    TestBoxes::Answer(mrOk);
    // Stack 2 holds d,c, so its next free level is 3. Dropping on level 5 would leave a gap and is
    // refused.
    glisse(3, 1, 2, 5);
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Action impossible:\r\rLa pile se construit de bas en haut."));
    EXPECT_EQ(cellule(3, 1), QStringLiteral("e"));
    EXPECT_TRUE(form.bSauver->isEnabled());
    // Nothing reached the settings yet.
    EXPECT_EQ(PilesDeHausses[0], QStringLiteral("a,b,c"));
    form.bSauverClick();
    EXPECT_EQ(PilesDeHausses, (QStringList{QStringLiteral("a,b"), QStringLiteral("d,c"), QStringLiteral("e")}));
    EXPECT_FALSE(form.bSauver->isEnabled());
}

TEST_F(PilesFenetre, TheInspectionsRequestsSeeAndUpdateTheGrid)
{
    // The comma separates supers in the stored lists, so it is dropped from a typed name; kept,
    // "x,y" would read back as two supers.
    form.Sg->item(TPilHausForm::Rangee(2), 2)->setText(QStringLiteral("x,y"));
    EXPECT_EQ(cellule(2, 2), QStringLiteral("xy"));
    TFormesColonie formes;
    // The list offered is the grid's, unsaved edit included; the grid is not read over.
    EXPECT_EQ(formes.ListeHausses(),
              (QStringList{QStringLiteral("--- Sommets de piles ---"), QStringLiteral("c"), QStringLiteral("xy"), QStringLiteral("e"),
                           QStringLiteral("----- Autres hausses -----"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("d")}));
    EXPECT_EQ(cellule(2, 2), QStringLiteral("xy"));
    // Taking b from the middle lets c fall from level 3 to level 2. This request reaches the
    // settings without bSauverClick.
    formes.EnleverHausse(QStringLiteral("b"));
    EXPECT_EQ(cellule(1, 2), QStringLiteral("c"));
    EXPECT_EQ(cellule(1, 3), QString());
    EXPECT_EQ(PilesDeHausses[0], QStringLiteral("a,c"));
}

TEST_F(PilesFenetre, FillingAStackAndLeavingUnsaved)
{
    // The stack already has 3 of its 20 levels, so only 17 of the 25 fit. New names join the
    // prefix, the stack and the level: H9.1.4 is level 4 of stack 1.
    form.Ajouter(1, 25);
    EXPECT_EQ(cellule(1, 4), QStringLiteral("H9.1.4"));
    EXPECT_EQ(cellule(1, 20), QStringLiteral("H9.1.20"));
    // Answering no keeps the form open, so close() returns false; only the yes below lets it go.
    TestBoxes::Answer(mrNon);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Quitter sans sauver ?"));
    TestBoxes::Answer(mrOui);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(PilesDeHausses[0], QStringLiteral("a,b,c"));
    // Hauteur counts stacks from 0, while Ajouter above took the column number 1 for the same
    // stack.
    EXPECT_EQ(PilesHausses().Hauteur(0), 3) << "the edits left are forgotten";
}

// The menu of cell (c, niveau), as a right click on it opens it: its items by caption.
QStringList ouvreMenu(TPilHausForm &f, int c, int niveau)
{
    const QPoint p = f.Sg->visualRect(f.Sg->model()->index(TPilHausForm::Rangee(niveau), c)).center();
    // The signal is emitted directly in place of a real right click. The menu has to open without
    // blocking, or the lines below would not run.
    Q_EMIT f.Sg->customContextMenuRequested(p);
    QStringList items;
    for (const QAction *a : f.puSg->actions())
        if (!a->isSeparator())
            items << a->text();
    f.puSg->hide();
    return items;
}

// The caption must match exactly, including the & of its shortcut; null when no item has it.
QAction *item(TPilHausForm &f, const QString &texte)
{
    for (QAction *a : f.puSg->actions())
        if (a->text() == texte)
            return a;
    return nullptr;
}

TEST_F(PilesFenetre, TheNotStackedCellsAddAndFillToo)
{
    const QStringList attendus{QStringLiteral("&Supprimer cette hausse"), QStringLiteral("&Chercher son historique"),
                               QStringLiteral("Ajouter 1 hausse"),         QStringLiteral("Ajouter 2 hausses"),
                               QStringLiteral("Ajouter 5 hausses"),        QStringLiteral("Remplir cette pile"),
                               QStringLiteral("Ajouter hausse pas rangée"), QStringLiteral("Remplir tout"),
                               QStringLiteral("Vider cette pile"),         QStringLiteral("Vider tout")};
    EXPECT_EQ(attendus, ouvreMenu(form, 1, 1));
    EXPECT_EQ(attendus, ouvreMenu(form, 3, 1));
    int tirage = 0;
    // Names in the column of supers not stacked use a drawn number, so a counter replaces the
    // draw: the first one added above e is H9.1.
    PilesHausses().Tirage = [&] { return ++tirage; };
    ASSERT_NE(nullptr, item(form, QStringLiteral("Ajouter 2 hausses")));
    item(form, QStringLiteral("Ajouter 2 hausses"))->trigger();
    // One super, e, plus the two added; index 2 is the list after the two stacks.
    EXPECT_EQ(3, PilesHausses().Hauteur(2));
    EXPECT_EQ(cellule(3, 2), QStringLiteral("H9.1"));
    // Filled to its twenty levels without a word: room is all it takes.
    ouvreMenu(form, 3, 1);
    item(form, QStringLiteral("Remplir cette pile"))->trigger();
    EXPECT_EQ(20, PilesHausses().Hauteur(2));
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(3, PilesHausses().Hauteur(0)) << "the stacks are left alone";
    // The replacement refers to a local counter, so it is removed before that counter goes out of
    // scope.
    PilesHausses().Tirage = {};
}

TEST_F(PilesFenetre, ASupersHistoryIsLookedUpFromItsCell)
{
    QStringList cherchees;
    form.ChercheHistorique = [&](const QString &h) { cherchees << h; };
    ouvreMenu(form, 1, 2);
    ASSERT_TRUE(item(form, QStringLiteral("&Chercher son historique"))->isEnabled());
    item(form, QStringLiteral("&Chercher son historique"))->trigger();
    // Stack 1 ends at level 3, so level 5 is an empty cell with no name to look up.
    ouvreMenu(form, 1, 5);
    EXPECT_FALSE(item(form, QStringLiteral("&Chercher son historique"))->isEnabled()) << "an empty cell";
    // The callback captures a local list and the form outlives this test, so it is cleared here.
    form.ChercheHistorique = {};
    EXPECT_EQ(QStringList{QStringLiteral("b")}, cherchees);
}

TEST_F(PilesFenetre, TheEndOfTheProgramAsksAboutUnsavedChanges)
{
    EXPECT_TRUE(form.QuestionFin()) << "nothing changed: nothing asked";
    EXPECT_TRUE(TestBoxes::Shown().empty());
    form.Ajouter(2, 1);
    TestBoxes::Answer(mrNon);
    EXPECT_FALSE(form.QuestionFin());
    TestBoxes::Answer(mrOui);
    EXPECT_TRUE(form.QuestionFin());
    EXPECT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Quitter sans sauver ?"), TestBoxes::Shown().back().texte);
    // Unlike close(), a yes here discards nothing: d and the added super are still in the model.
    EXPECT_EQ(2, PilesHausses().Hauteur(1)) << "the grid stays as it is while the program ends";
    EXPECT_EQ(PilesDeHausses[1], QStringLiteral("d"));
}

TEST(PilesFenetreNeuve, TheBaseLevelIsInViewWithinTheScreen)
{
    Reglages.nPilHaus = 2;
    PilesDeHausses = {QStringLiteral("a,b,c"), QStringLiteral("d"), QStringLiteral("e")};
    // A fresh form, because the shared one was resized by the fixture and would not show the size
    // a form gives itself on opening.
    TPilHausForm f;
    f.Go();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect base = f.Sg->visualRect(f.Sg->model()->index(TPilHausForm::Rangee(1), 1));
    EXPECT_TRUE(f.Sg->viewport()->rect().contains(base)) << base.y() << " in " << f.Sg->viewport()->height();
    // frameGeometry includes the window's title bar and borders, so these must fit within the
    // usable screen as well.
    EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
    f.hide();
}

} // namespace
