// The deferred layout of a pane filled in parts, held against the document's own layout: once
// laid out, every block sits where that layout puts it and the pane looks the same; before that
// only what is shown is laid out, and the line shown stays put while the rest is laid out.
#include "kwMiseEnPage.h"
#include "kwRichEdit.h"

#include <QtCore/QMimeData>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Every kind of line a history holds: styled and big lines, empty ones, swatches, hive names,
// dates, and remarks long enough to wrap at the widths used here.
QString texte(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i) {
        switch (i % 9) {
        case 0: l << QStringLiteral("\t\tRucher \"Bois\" en //2024"); break;
        case 1: l << QString(); break;
        case 2: l << QStringLiteral(" ========== Lundi %1 Septembre  ==========").arg(i % 28 + 1); break;
        case 3: l << QStringLiteral("R%1 ").arg(i); break;
        case 4: l << QStringLiteral(",Reine marquée $FF0000 (bleue)"); break;
        case 5:
            l << QStringLiteral("    Visite numéro %1, colonie calme, reine vue (marquée) le 12/05/2024 {à suivre} ").arg(i)
                     .repeated(1 + i % 4);
            break;
        case 6: l << QStringLiteral("    Poids: %1 kg").arg(i % 60); break;
        case 7: l << QStringLiteral("       Corps 1: \"|ccmmnn  |\""); break;
        default: l << QStringLiteral(";Orange %1").arg(i); break;
        }
    }
    return l.join(QStringLiteral("\r\n"));
}

TMiseEnPageDifferee *differee(const TkwRe &re)
{
    return qobject_cast<TMiseEnPageDifferee *>(re.document()->documentLayout());
}

int blocsPlaces(const QTextDocument &doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        n += b.layout()->lineCount() > 0;
    return n;
}

void placeTout(TkwRe &re)
{
    re.Termine();
    while (re.PlacementEnAttente())
        re.RemplitSuite();
}

// A pane filled whole and one filled in parts, side by side at the same size.
class MiseEnPage : public testing::Test {
protected:
    void SetUp() override
    {
        parties.setRemplissageEnParties(true);
        for (TkwRe *re : {&entier, &parties}) {
            re->resize(420, 300);
            re->show();
        }
    }
    void remplit(const QString &t)
    {
        entier.SetText(t);
        parties.SetText(t);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parties));
    }
    static QImage vue(TkwRe &re) { return re.viewport()->grab().toImage(); }
    void auMeme(int valeur)
    {
        entier.verticalScrollBar()->setValue(valeur);
        parties.verticalScrollBar()->setValue(valeur);
    }

    TkwRe entier;
    TkwRe parties;
};

} // namespace

// Laid out, each block has the rectangle the document's own layout gives it, the text the same
// height, and a point hits the same character; the pane then shows the same pixels wherever it
// is scrolled, a selection included.
TEST_F(MiseEnPage, ABlockLaidOutSitsWhereTheDocumentsOwnLayoutPutsIt)
{
    remplit(texte(900));
    ASSERT_NE(differee(parties), nullptr);
    ASSERT_EQ(differee(entier), nullptr) << "a pane filled whole keeps the document's layout";
    placeTout(parties);
    QAbstractTextDocumentLayout *a = entier.document()->documentLayout();
    QAbstractTextDocumentLayout *b = parties.document()->documentLayout();
    ASSERT_EQ(entier.document()->blockCount(), parties.document()->blockCount());
    EXPECT_EQ(parties.wText(), entier.wText());
    EXPECT_EQ(parties.hText, entier.hText);
    EXPECT_EQ(a->documentSize(), b->documentSize());
    for (QTextBlock x = entier.document()->begin(), y = parties.document()->begin(); x.isValid(); x = x.next(), y = y.next()) {
        ASSERT_EQ(a->blockBoundingRect(x), b->blockBoundingRect(y)) << "block " << x.blockNumber() << ": " << x.text().toStdString();
        ASSERT_EQ(x.layout()->lineCount(), y.layout()->lineCount()) << "block " << x.blockNumber();
    }
    for (const QPointF p : {QPointF(0, 0), QPointF(60, 40), QPointF(200, 1234.5), QPointF(415, 5000), QPointF(30, 1e7)})
        for (const Qt::HitTestAccuracy h : {Qt::FuzzyHit, Qt::ExactHit})
            EXPECT_EQ(a->hitTest(p, h), b->hitTest(p, h)) << p.x() << "," << p.y() << " " << h;
    EXPECT_EQ(entier.verticalScrollBar()->maximum(), parties.verticalScrollBar()->maximum());
    for (const int valeur : {0, 7777, entier.verticalScrollBar()->maximum()}) {
        auMeme(valeur);
        EXPECT_EQ(vue(entier), vue(parties)) << "scrolled to " << valeur;
    }
    entier.SearchAndSelect(QStringLiteral("R390"), 0);
    parties.SearchAndSelect(QStringLiteral("R390"), 0);
    ASSERT_TRUE(parties.textCursor().hasSelection());
    parties.clearFocus(); // both drawn without focus
    EXPECT_EQ(entier.verticalScrollBar()->value(), parties.verticalScrollBar()->value());
    EXPECT_EQ(vue(entier), vue(parties)) << "the selection drawn alike";
}

// Shown before the idle job ran, a pane filled in parts has laid out only the lines it showed,
// and its first screen already looks as the whole pane's; the idle job lays out the rest.
TEST_F(MiseEnPage, OnlyWhatIsShownIsLaidOutTheRestWhileIdle)
{
    remplit(texte(8000));
    parties.Termine();
    EXPECT_EQ(vue(entier), vue(parties));
    const int places = blocsPlaces(*parties.document());
    EXPECT_LT(places, 40) << "a screen of lines, not " << parties.document()->blockCount();
    EXPECT_TRUE(parties.PlacementEnAttente());
    // The end is reached at once and shown as the whole pane shows it, though the lines just
    // laid out there took more room than counted.
    for (TkwRe *re : {&entier, &parties}) {
        re->setReadOnly(true);
        QTest::keyClick(re, Qt::Key_End);
    }
    for (int i = 0; i < 3; ++i) {
        (void)vue(parties);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(vue(entier), vue(parties));
    EXPECT_LT(blocsPlaces(*parties.document()), parties.document()->blockCount() / 2);
    placeTout(parties);
    EXPECT_EQ(blocsPlaces(*parties.document()), parties.document()->blockCount());
    EXPECT_EQ(parties.document()->documentLayout()->documentSize(), entier.document()->documentLayout()->documentSize());
}

// While the lines above it are laid out and grow, the first line shown stays where it is; a
// new width lays out again only what is shown, and the rest while idle.
TEST_F(MiseEnPage, TheLineShownStaysPutAndANewWidthLaysOutOnlyWhatIsShown)
{
    remplit(texte(6000));
    parties.Termine();
    QScrollBar *barre = parties.verticalScrollBar();
    barre->setValue(barre->maximum() - 100);
    (void)vue(parties);
    const QTextCursor avant = parties.cursorForPosition(QPoint(5, 5));
    const QRect ou = parties.cursorRect(avant);
    const int valeur = barre->value();
    placeTout(parties);
    EXPECT_GT(barre->value(), valeur) << "the wrapped lines above took more room than counted";
    const QTextCursor apres = parties.cursorForPosition(QPoint(5, 5));
    EXPECT_EQ(apres.position(), avant.position());
    EXPECT_EQ(parties.cursorRect(apres), ou);

    for (TkwRe *re : {&entier, &parties})
        re->resize(300, 300);
    QApplication::processEvents();
    EXPECT_TRUE(parties.PlacementEnAttente());
    EXPECT_LT(blocsPlaces(*parties.document()), parties.document()->blockCount());
    placeTout(parties);
    EXPECT_EQ(parties.document()->documentLayout()->documentSize(), entier.document()->documentLayout()->documentSize());
    auMeme(barre->maximum() / 2);
    EXPECT_EQ(vue(entier), vue(parties));
}

// The lines of a pane filled in parts go in as plain text, their formats held by their blocks:
// whatever hands the text over hands them too (the RTF, a copied selection), and a table, which
// needs the document's own layout, first writes them into the document.
TEST_F(MiseEnPage, WhatHandsTheTextOverHandsItsFormatsToo)
{
    remplit(texte(300));
    parties.Termine();
    EXPECT_EQ(parties.rtf(), entier.rtf());
    entier.selectAll();
    parties.selectAll();
    // Each copy in turn: the clipboard holds one at a time.
    entier.copy();
    const QString attendu = QGuiApplication::clipboard()->mimeData()->html();
    parties.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->html(), attendu);
    EXPECT_TRUE(attendu.contains(QStringLiteral("color:#800080"))) << "the comments' purple";

    // A line put before another: the line that moves down keeps its own formats.
    for (TkwRe *re : {&entier, &parties})
        re->InsLine(QStringLiteral("R7 pesée 12/05/2024"), 3);
    EXPECT_EQ(parties.rtf(), entier.rtf());
    EXPECT_EQ(vue(entier), vue(parties));

    entier.AddTable(2, QStringLiteral("a²b"));
    parties.AddTable(2, QStringLiteral("a²b"));
    EXPECT_EQ(differee(parties), nullptr);
    EXPECT_EQ(parties.document()->toHtml(), entier.document()->toHtml());
    EXPECT_EQ(vue(entier), vue(parties));
}

// Typed into, a pane of this layout takes the keys as the document's own layout does: lines
// broken and joined, the caret moved up and down, what is typed in the formats around it.
TEST_F(MiseEnPage, TypingGoesAsInThePaneOfTheDocumentsOwnLayout)
{
    remplit(texte(60));
    placeTout(parties);
    for (TkwRe *re : {&entier, &parties}) {
        re->setFocus();
        QTextCursor c = re->textCursor();
        c.setPosition(re->document()->findBlockByNumber(5).position() + 8);
        re->setTextCursor(c);
        QTest::keyClicks(re, QStringLiteral("abc"));
        QTest::keyClick(re, Qt::Key_Return);
        QTest::keyClick(re, Qt::Key_Down);
        QTest::keyClick(re, Qt::Key_Down);
        QTest::keyClick(re, Qt::Key_Backspace);
        QTest::keyClick(re, Qt::Key_Up);
        QTest::keyClicks(re, QStringLiteral("xy"));
    }
    EXPECT_EQ(parties.GetText(), entier.GetText());
    EXPECT_EQ(parties.textCursor().position(), entier.textCursor().position());
    EXPECT_EQ(parties.rtf(), entier.rtf()) << "what was typed took the formats around it";
}

namespace {

// Numbered lines, a brace comment opened on line 3000 and closed on the last one: every line
// between is a comment, whichever part of the text it went in with.
QString texteAvecNote(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("ligne %1 du rucher").arg(i);
    l[3000] = QStringLiteral("début {d'une note");
    l[n - 1] = QStringLiteral("fin de la note} ici");
    return l.join(QStringLiteral("\r\n"));
}

QString premiereLigneVue(TkwRe &re)
{
    return re.cursorForPosition(QPoint(5, 5)).block().text();
}

} // namespace

// End in a read-only pane still filling shows its last lines at once, as the whole pane shows
// them; the lines between come while idle, the end staying shown (or the first line shown
// staying put), and the pane ends as the whole one.
TEST_F(MiseEnPage, EndShowsTheLastLinesAtOnceAndTheLinesBeforeThemComeWhileIdle)
{
    remplit(texteAvecNote(6000));
    const int ecrites = parties.document()->blockCount() - 1;
    ASSERT_LT(ecrites, 2600);
    for (TkwRe *re : {&entier, &parties}) {
        re->setReadOnly(true);
        QTest::keyClick(re, Qt::Key_End);
    }
    EXPECT_TRUE(parties.EnAttente());
    EXPECT_EQ(parties.document()->blockCount(), ecrites + 401) << "the 400 last lines, the empty line after them";
    EXPECT_EQ(parties.NombreLignes(), 6001);
    const QTextBlock derniere = parties.document()->findBlockByNumber(ecrites + 399);
    EXPECT_EQ(derniere.text(), QStringLiteral("fin de la note} ici"));
    const QList<QTextLayout::FormatRange> formats = differee(parties)->FormatsDe(derniere);
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_EQ(formats[0].format.foreground().color(), QColor(0x80, 0x00, 0x80)) << "still in the note opened on line 3000";
    EXPECT_TRUE(formats[0].format.fontItalic());
    EXPECT_EQ(differee(parties)->FormatsDe(derniere.previous())[0].format.foreground().color(), QColor(0x80, 0x00, 0x80));
    for (int i = 0; i < 3; ++i) {
        (void)vue(parties);
        QCoreApplication::processEvents();
    }
    QScrollBar *barre = parties.verticalScrollBar();
    EXPECT_EQ(barre->value(), barre->maximum());
    EXPECT_EQ(vue(entier), vue(parties));

    ASSERT_TRUE(parties.EnAttente());
    const int avant = parties.document()->blockCount();
    parties.RemplitSuite();
    EXPECT_EQ(barre->value(), barre->maximum()) << "the end stays shown";
    EXPECT_EQ(parties.document()->blockCount(), avant + 1000);
    // Scrolled up into the last lines: the lines that come above leave the first one shown.
    barre->setValue(barre->maximum() - 100);
    const QString vue1 = premiereLigneVue(parties);
    parties.RemplitSuite();
    EXPECT_EQ(premiereLigneVue(parties), vue1);
    while (parties.EnAttente())
        parties.RemplitSuite();
    EXPECT_EQ(premiereLigneVue(parties), vue1);
    EXPECT_EQ(parties.GetText(), entier.GetText());
    EXPECT_EQ(parties.rtf(), entier.rtf()) << "every line with its colours";
    EXPECT_EQ(parties.hText, entier.hText);
}

// Shown at its end, a pane whose lines between are still waiting writes them all as soon as it
// is scrolled or dragged through, the end staying shown.
TEST_F(MiseEnPage, ScrollingOrDraggingAfterEndWritesTheLinesBetweenFirst)
{
    const struct {
        const char *quoi;
        std::function<void(TkwRe &)> fait;
    } cas[] = {
        {"the wheel",
         [](TkwRe &re) {
             QWheelEvent roue(QPointF(20, 20), re.viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(re.viewport(), &roue);
         }},
        {"a drag in the text",
         [](TkwRe &re) {
             QTest::mouseClick(re.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
             EXPECT_TRUE(re.EnAttente()) << "a click alone places the caret among the last lines";
             QTest::mousePress(re.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
             QMouseEvent glisse(QEvent::MouseMove, QPointF(40, 10), re.viewport()->mapToGlobal(QPointF(40, 10)),
                                Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(re.viewport(), &glisse);
             QTest::mouseRelease(re.viewport(), Qt::LeftButton, {}, QPoint(40, 10));
         }},
        {"a press on the scroll bar",
         [](TkwRe &re) {
             QScrollBar *barre = re.verticalScrollBar();
             QMouseEvent appui(QEvent::MouseButtonPress, QPointF(barre->width() / 2.0, barre->height() - 2.0),
                               barre->mapToGlobal(QPointF(barre->width() / 2.0, barre->height() - 2.0)), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(barre, &appui);
             QMouseEvent lache(QEvent::MouseButtonRelease, appui.position(), appui.globalPosition(), Qt::LeftButton,
                               Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(barre, &lache);
         }},
    };
    for (const auto &c : cas) {
        remplit(texteAvecNote(6000));
        parties.setReadOnly(true);
        QTest::keyClick(&parties, Qt::Key_End);
        ASSERT_TRUE(parties.EnAttente()) << c.quoi;
        c.fait(parties);
        EXPECT_FALSE(parties.EnAttente()) << c.quoi;
        EXPECT_EQ(parties.document()->blockCount(), 6001) << c.quoi;
        EXPECT_EQ(parties.verticalScrollBar()->value(), parties.verticalScrollBar()->maximum()) << c.quoi;
        EXPECT_EQ(parties.document()->lastBlock().previous().text(), QStringLiteral("fin de la note} ici")) << c.quoi;
    }
}
