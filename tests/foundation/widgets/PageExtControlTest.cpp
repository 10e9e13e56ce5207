/*
 * Checks the tab control from its pure geometry up to whole windows. CloseGlyphRect and
 * GradientBands are tested as plain functions on tables of cases, then the setters for their
 * refusals and side effects. The ThreePages fixture shows a control with three closable pages,
 * sends mouse and key events to it, and logs the callbacks, so the tests can compare the order of
 * selecting, asking and removing. The last tests render coloured tabs to an image and check how
 * multi-line tabs are laid out.
 */
#include "PageExtControl.h"
#include "WidgetShots.h"

#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QTabBar>
#include <gtest/gtest.h>

#include <functional>

namespace {

// ---- Geometry ----

struct GlyphCase {
    const char *name;
    QRect tab;
    TTabExtPosition pos;
    // True asks for the 16x16 glyph, false for a strip 24 pixels long across the tab.
    bool small;
    // Height used to centre the glyph on a tab that is lower: with 24 on a tab 10 high, y is (24 -
    // 16) / 2 = 4. The cases with 0 centre on the tab itself.
    int tabHeight;
    QRect expected;
};

TEST(CloseGlyphRect, TopSideAndWideStrip)
{
    // On a top tab the small glyph starts 20 pixels before the right edge, 100 - 20 = 80, but
    // never closer than 4 to the left one: the tab at 10 of width 20 gives 14 and not 10. On side
    // tabs it sits at the lower end, while the wide strip of a left tab sits at the upper end. A
    // strip wider than its tab is cut to the tab.
    const GlyphCase cases[] = {
        {"top 100x20", QRect(0, 0, 100, 20), tpTop, true, 0, QRect(80, 2, 16, 16)},
        {"top offset", QRect(50, 3, 80, 25), tpTop, true, 0, QRect(110, 7, 16, 16)},
        {"top narrower than the strip", QRect(10, 0, 20, 20), tpTop, true, 0, QRect(14, 2, 16, 16)},
        {"top lower than TabHeight", QRect(0, 0, 100, 10), tpTop, true, 24, QRect(80, 4, 16, 16)},
        {"bottom", QRect(0, 100, 100, 20), tpBottom, true, 0, QRect(80, 102, 16, 16)},
        {"left", QRect(0, 0, 30, 100), tpLeft, true, 0, QRect(4, 80, 16, 16)},
        {"right at the caption's end", QRect(200, 0, 30, 100), tpRight, true, 0, QRect(210, 80, 16, 16)},
        {"wide top strip", QRect(0, 0, 100, 20), tpTop, false, 0, QRect(76, 0, 24, 20)},
        {"wide strip of a narrow tab", QRect(10, 0, 20, 20), tpTop, false, 0, QRect(10, 0, 20, 20)},
        {"wide left strip", QRect(0, 40, 30, 100), tpLeft, false, 0, QRect(0, 40, 30, 24)},
    };
    for (const GlyphCase &c : cases)
        EXPECT_EQ(CloseGlyphRect(c.tab, c.pos, c.small, c.tabHeight), c.expected) << c.name;
}

struct BandCase {
    const char *name;
    int style;
    QRect rect;
    QColor from, to;
    int probe; // a band index to check
    QRect probeRect;
    QColor probeColor;
};

TEST(GradientBands, VerticalAndHorizontalStyles)
{
    // Band i starts at i * size / 256, rounded down, so on a width of 100 band 128 runs from 50 to
    // 50 and is empty. Its colour moves by difference * i / 255, truncated toward zero: green goes
    // from 200 by -200 * 128 / 255 = -100.39, which becomes -100 and gives 100, where rounding
    // down would give 99.
    const BandCase cases[] = {
        {"style 0 first band is empty", 0, QRect(0, 0, 100, 10), Qt::black, Qt::white, 0, QRect(0, 0, 0, 10),
         QColor(0, 0, 0)},
        {"style 0 last band reaches the edge", 0, QRect(0, 0, 100, 10), Qt::black, Qt::white, 255,
         QRect(99, 0, 1, 10), QColor(255, 255, 255)},
        {"style 0 steps truncate toward zero", 0, QRect(0, 0, 100, 10), QColor(10, 200, 30), QColor(250, 0, 30),
         128, QRect(50, 0, 0, 10), QColor(130, 100, 30)},
        {"style 1 on the height", 1, QRect(5, 20, 40, 512), Qt::black, Qt::white, 3, QRect(5, 26, 40, 2),
         QColor(3, 3, 3)},
    };
    for (const BandCase &c : cases) {
        const auto bands = GradientBands(c.rect, c.style, c.from, c.to);
        // Must stop the test on failure, because the probe below indexes the vector without a
        // bounds check.
        ASSERT_EQ(bands.size(), 256u) << c.name;
        EXPECT_EQ(bands[c.probe].rect, c.probeRect) << c.name;
        EXPECT_EQ(bands[c.probe].color, c.probeColor) << c.name;
        // The bands tile the rectangle without gaps.
        int edge = c.style == 0 ? c.rect.left() : c.rect.top();
        // Each band has to start where the previous one ended; empty bands leave the edge where it
        // is.
        for (const TGradientBand &b : bands) {
            EXPECT_EQ(c.style == 0 ? b.rect.left() : b.rect.top(), edge) << c.name;
            edge += c.style == 0 ? b.rect.width() : b.rect.height();
        }
        // The end is written as left + width because QRect::right() is one less than that.
        EXPECT_EQ(edge, c.style == 0 ? c.rect.left() + c.rect.width() : c.rect.top() + c.rect.height()) << c.name;
    }
}

TEST(GradientBands, BlackToWhiteRunsEveryComponentFrom0To255)
{
    const auto bands = GradientBands(QRect(0, 0, 100, 20), 0, Qt::black, Qt::white);
    int empty = 0;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(bands[i].color, QColor(i, i, i));
        empty += bands[i].rect.width() == 0 ? 1 : 0;
    }
    // 100 columns are shared among 256 bands, so a band is one pixel wide at most: 100 are filled
    // and 156 stay empty.
    EXPECT_EQ(empty, 156);
}

TEST(GradientBands, OneLineRectangleOfTheMiddleStylesIsPlain)
{
    // A height of 1 gives a single band in the first colour instead of the usual 256, so callers
    // can't count on a fixed number of bands.
    const auto bands = GradientBands(QRect(0, 0, 50, 1), 4, Qt::red, Qt::blue);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].color, QColor(Qt::red));
}

// ---- Refused values and list errors ----

TEST(TabExtControl, RefusedValuesRaiseTheFrenchMessages)
{
    struct Case {
        const char *name;
        // May call several setters: the earlier ones bring the control into the state in which the
        // last one is refused.
        std::function<void(TPageExtControl &)> act;
        const char *message;
    };
    // The caption "%2 x" checks that the message is filled in one pass. Replacing the caption
    // first and the index afterwards would also replace the %2 inside the caption, giving "5 x".
    const Case cases[] = {
        {"negative height", [](TPageExtControl &c) { c.SetTabHeight(-1); }, "Propriété TabHeight hors limites"},
        {"negative width", [](TPageExtControl &c) { c.SetTabWidth(-3); }, "Propriété TabWidth hors limites"},
        {"buttons on side tabs",
         [](TPageExtControl &c) {
             c.SetTabPosition(tpLeft);
             c.SetStyle(tsButtons);
         },
         "Style d'onglet incompatible avec la position d'onglet en cours"},
        {"side tabs with buttons",
         [](TPageExtControl &c) {
             c.SetStyle(tsFlatButtons);
             c.SetTabPosition(tpRight);
         },
         "Position d'onglet incompatible avec le style d'onglet en cours"},
        {"single row of side tabs",
         [](TPageExtControl &c) {
             // The side position has already switched MultiLine on, so the next call is a real
             // change from true to false.
             c.SetTabPosition(tpLeft);
             c.SetMultiLine(false);
         },
         "MultiLine doit être à True quand TabPosition vaut tpLeft ou tpRight"},
        {"caption of a missing tab", [](TPageExtControl &c) { c.TabCaption(3); },
         "Echec à la récupération de l'onglet d'indice 3"},
        {"object of a missing tab", [](TPageExtControl &c) { c.TabObject(-1); },
         "Echec à l'obtention de l'objet à l'indice -1"},
        {"caption put on a missing tab", [](TPageExtControl &c) { c.SetTabCaption(5, QStringLiteral("%2 x")); },
         "Echec pour mettre l'onglet \"%2 x\" à l'indice 5"},
    };
    for (const Case &c : cases) {
        // A new control for each case, since a case leaves its position or style behind.
        TPageExtControl ctrl;
        try {
            c.act(ctrl);
            // Reached when no call threw; without it a setter that accepts the value would pass
            // unnoticed.
            ADD_FAILURE() << c.name << ": nothing raised";
        } catch (const ETabExtError &e) {
            // The expected text is a narrow literal with accents, so it has to be decoded as UTF-8
            // before comparing.
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.name;
        }
    }
}

TEST(TabExtControl, SidePositionSwitchesMultiLineOn)
{
    TPageExtControl ctrl;
    EXPECT_FALSE(ctrl.MultiLine());
    ctrl.SetTabPosition(tpLeft);
    EXPECT_TRUE(ctrl.MultiLine());
    EXPECT_EQ(ctrl.tabPosition(), QTabWidget::West);
}

TEST(TabExtControl, CloseBtnDrivesOwnerDraw)
{
    TPageExtControl ctrl;
    ctrl.SetOwnerDraw(true);
    // Switching the close button off also cancels an owner drawing that was asked for explicitly,
    // so the order of the two setters matters.
    ctrl.SetCloseBtn(false);
    EXPECT_FALSE(ctrl.OwnerDraw());
    ctrl.SetCloseBtn(true);
    EXPECT_TRUE(ctrl.OwnerDraw());
}

TEST(TabColors, NewPageTakesThePlatformColours)
{
    // The page belongs to no control, so these colours are its own defaults and not taken over
    // from a parent.
    TTabExtSheet page;
    const TTabColors &c = page.Colors();
    EXPECT_EQ(c.Color(), TTabColors::BtnFace());
    EXPECT_EQ(c.ActiveFill1(), TTabColors::ActiveCaption());
    EXPECT_EQ(c.ActiveFill2(), TTabColors::GradientActiveCaption());
    EXPECT_EQ(c.InActivefill1(), TTabColors::InactiveCaption());
    EXPECT_EQ(c.InActivefill2(), TTabColors::GradientInactiveCaption());
    EXPECT_EQ(c.ActiveFontColor(), TTabColors::CaptionText());
    EXPECT_EQ(c.InActiveFontColor(), TTabColors::InactiveCaptionText());
    EXPECT_EQ(TTabColors::BtnFace(), QApplication::palette().color(QPalette::Button));
}

// ---- A control of three pages ----

class ThreePages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctrl.resize(600, 300);
        ctrl.SetCloseBtn(true);
        ctrl.SetTabFillGradient(true);
        ctrl.SetTabDragDrop(true);
        for (int i = 0; i < 3; ++i) {
            // An attached page goes with ctrl; a test that closes a page gets it back detached and
            // deletes it itself.
            pages[i] = new TTabExtSheet;
            pages[i]->setObjectName(QStringLiteral("page%1").arg(i));
            pages[i]->SetCaption(QStringLiteral(" Rucher %1 ").arg(QChar(u'A' + i)));
            pages[i]->SetPageExtControl(&ctrl);
        }
        // The callbacks are set once the pages are in, so the logs and the change counter hold
        // nothing from the filling.
        ctrl.OnTabClose = [this](TPageExtControl *c, int tab, bool &canClose) {
            // The active page is recorded at the moment of the question, which lets a test prove
            // that the selection came first.
            asked.push_back({tab, c->ActivePage()});
            canClose = allowClose;
        };
        ctrl.OnTabDelete = [this](TPageExtControl *, int tab) { deleted.push_back(tab); };
        ctrl.OnTabClick = [this](TPageExtControl *, int tab) { clicked.push_back(tab); };
        ctrl.OnChange = [this](TCustomTabExtControl *) { ++changes; };
        ctrl.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    }

    QTabBar *bar() { return ctrl.tabBar(); }
    // A point of the control given in its coordinates, for the bar.
    QPoint onBar(QPoint p) { return bar()->mapFrom(&ctrl, p); }
    // Aims at the middle of the small glyph, using the same geometry function as tested above;
    // valid for tabs on top.
    QPoint glyphOf(int tab)
    {
        return onBar(CloseGlyphRect(ctrl.TabRect(tab), tpTop, true, ctrl.TabHeight()).center());
    }
    // Shifted 20 pixels left of the centre to keep away from the glyph at the right end.
    QPoint captionOf(int tab) { return onBar(ctrl.TabRect(tab).center() - QPoint(20, 0)); }

    struct Ask {
        int tab;
        TTabExtSheet *active;
    };
    TPageExtControl ctrl;
    // In order of creation, which is no longer the tab order once a page has been dragged or
    // closed.
    TTabExtSheet *pages[3] = {};
    std::vector<Ask> asked;
    std::vector<int> deleted;
    std::vector<int> clicked;
    int changes = 0;
    // Answer given to the close question; a test sets it to false before clicking to have the
    // close refused.
    bool allowClose = true;
};

TEST_F(ThreePages, CaptionsTrimmedAndPaddedForTheGlyph)
{
    // The blanks around the caption are removed first, then ten spaces are appended to make room
    // for the glyph. Caption() returns the padded text, so comparing it with the text passed to
    // SetCaption fails.
    const QString expected = QStringLiteral("Rucher A") + QString(10, QLatin1Char(' '));
    EXPECT_EQ(pages[0]->Caption(), expected);
    EXPECT_EQ(ctrl.TabCaption(0), expected);
}

TEST_F(ThreePages, GlyphClickOnUnselectedTabSelectsItBeforeAsking)
{
    ASSERT_EQ(ctrl.ActivePage(), pages[0]);
    allowClose = false;
    QTest::mouseClick(bar(), Qt::LeftButton, {}, glyphOf(1));
    // Must hold before asked[0] is read.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].tab, 1);
    EXPECT_EQ(asked[0].active, pages[1]);
    // Refused: the page stays, selected.
    EXPECT_EQ(ctrl.PageCount(), 3);
    EXPECT_EQ(ctrl.ActivePage(), pages[1]);
    EXPECT_EQ(pages[1]->PageExtControl(), &ctrl);
    EXPECT_TRUE(deleted.empty());
    // The one change is the selection made by the click; the refused close adds none.
    EXPECT_EQ(changes, 1);
}

TEST_F(ThreePages, AcceptedCloseDetachesThePageAndActivatesItsRightNeighbour)
{
    // The QPointer would turn null if the control destroyed the page, so the checks below show
    // that closing detaches it and leaves it alive.
    QPointer<TTabExtSheet> closed = pages[0];
    QTest::mouseClick(bar(), Qt::LeftButton, {}, glyphOf(0));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(deleted, std::vector<int>{0});
    ASSERT_FALSE(closed.isNull());
    EXPECT_EQ(closed->PageExtControl(), nullptr);
    EXPECT_EQ(ctrl.indexOf(closed), -1);
    EXPECT_EQ(ctrl.PageCount(), 2);
    EXPECT_EQ(ctrl.ActivePage(), pages[1]);
    // A press on the glyph is reported as a close and not also as a tab click.
    EXPECT_TRUE(clicked.empty());
    delete closed;
}

TEST_F(ThreePages, ClosingTheLastTabActivatesTheFirst)
{
    // With no right neighbour left, the selection goes to the first page and not to the one on the
    // left.
    ctrl.SetActivePage(pages[2]);
    QTest::mouseClick(bar(), Qt::LeftButton, {}, glyphOf(2));
    EXPECT_EQ(deleted, std::vector<int>{2});
    EXPECT_EQ(ctrl.ActivePage(), pages[0]);
    EXPECT_EQ(ctrl.PageCount(), 2);
    delete pages[2];
}

TEST_F(ThreePages, ClosingEveryTabShowsThePicture)
{
    QPixmap picture(40, 40);
    picture.fill(QColor(200, 30, 160));
    ctrl.SetPicture(picture);
    // The tabs left move down after each close, so the first glyph is located again and hit three
    // times.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(bar(), Qt::LeftButton, {}, glyphOf(0));
    EXPECT_EQ(ctrl.PageCount(), 0);
    EXPECT_EQ(ctrl.ActivePage(), nullptr);
    EXPECT_EQ(ctrl.TabIndex(), -1);
    const QImage img = Shot(ctrl, QStringLiteral("pagectrl-picture"));
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(200, 30, 160));
    // A selected tab hides the picture again.
    pages[1]->SetPageExtControl(&ctrl);
    // Attaching a page to the empty control is enough to have it selected, and its surface then
    // covers the centre pixel.
    const QImage again = ctrl.grab().toImage();
    EXPECT_NE(again.pixelColor(again.width() / 2, again.height() / 2), QColor(200, 30, 160));
    // pages[1] is attached again by now; a QWidget leaves its parent when it is destroyed, so ctrl
    // does not delete it a second time.
    for (TTabExtSheet *p : pages)
        delete p;
}

TEST_F(ThreePages, ClickOnCaptionIsATabClick)
{
    QTest::mouseClick(bar(), Qt::LeftButton, {}, captionOf(2));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_EQ(ctrl.ActivePage(), pages[2]);
    EXPECT_EQ(changes, 1);
}

TEST_F(ThreePages, RefusedChangeKeepsTheSelection)
{
    ctrl.OnChanging = [](TCustomTabExtControl *, bool &allow) { allow = false; };
    QTest::mouseClick(bar(), Qt::LeftButton, {}, captionOf(1));
    EXPECT_EQ(ctrl.ActivePage(), pages[0]);
    EXPECT_EQ(changes, 0);
    // The glyph of an unselected tab has to select it first. As that is refused, the close
    // question is never put and the page stays.
    QTest::mouseClick(bar(), Qt::LeftButton, {}, glyphOf(2));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(ctrl.PageCount(), 3);
}

TEST_F(ThreePages, DraggingTheActiveTabOntoTheThirdMovesItsPage)
{
    const QPoint from = captionOf(0);
    const QPoint to = captionOf(2);
    QTest::mousePress(bar(), Qt::LeftButton, {}, from);
    // A short move comes before the jump to the target, so that the press is followed by movement
    // as in a real drag.
    QTest::mouseMove(bar(), from + QPoint(10, 0));
    QTest::mouseMove(bar(), to);
    QTest::mouseRelease(bar(), Qt::LeftButton, {}, to);
    // The dragged page takes the place of the target and the others move up: A B C becomes B C A,
    // with A still selected.
    EXPECT_EQ(pages[0]->PageIndex(), 2);
    EXPECT_EQ(ctrl.Pages(0), pages[1]);
    EXPECT_EQ(ctrl.Pages(1), pages[2]);
    EXPECT_EQ(ctrl.ActivePage(), pages[0]);
}

TEST_F(ThreePages, DropOnItselfChangesNothing)
{
    const QPoint from = captionOf(1);
    QTest::mousePress(bar(), Qt::LeftButton, {}, from);
    // The pointer moves 12 pixels and is released over the same tab, so the order must not change.
    QTest::mouseMove(bar(), from + QPoint(12, 0));
    QTest::mouseRelease(bar(), Qt::LeftButton, {}, from + QPoint(12, 0));
    EXPECT_EQ(ctrl.Pages(0), pages[0]);
    EXPECT_EQ(ctrl.Pages(1), pages[1]);
    EXPECT_EQ(ctrl.Pages(2), pages[2]);
    // The press alone has selected the tab; dropping it in place does not undo that.
    EXPECT_EQ(ctrl.ActivePage(), pages[1]);
}

TEST_F(ThreePages, CtrlTabWalksThePages)
{
    QTest::keyClick(&ctrl, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ctrl.ActivePage(), pages[1]);
    QTest::keyClick(&ctrl, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    // Going back twice from the second page passes the first and wraps round to the third, which
    // makes three changes with the step forward.
    QTest::keyClick(&ctrl, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ctrl.ActivePage(), pages[2]);
    EXPECT_EQ(changes, 3);
}

TEST_F(ThreePages, MouseOverTheGlyphMakesItHot)
{
    QTest::mouseMove(bar(), glyphOf(0));
    EXPECT_TRUE(ctrl.CloseHot());
    QTest::mouseMove(bar(), captionOf(0));
    EXPECT_FALSE(ctrl.CloseHot());
}

TEST_F(ThreePages, HiddenTabIsSkippedByTabIndexes)
{
    pages[1]->SetTabVisible(false);
    EXPECT_EQ(deleted, std::vector<int>{0});
    EXPECT_EQ(pages[1]->TabIndex(), -1);
    // Tab indexes count visible tabs, so the third page moves from 2 to 1 while the hidden one has
    // -1.
    EXPECT_EQ(pages[2]->TabIndex(), 1);
    // The last argument decides whether hidden tabs are passed over: true goes on to the third
    // page, false stops at the hidden second one.
    EXPECT_EQ(ctrl.FindNextPage(pages[0], true, true), pages[2]);
    EXPECT_EQ(ctrl.FindNextPage(pages[0], true, false), pages[1]);
}

TEST_F(ThreePages, GradientTabsArePlainWithHotTrack)
{
    struct Case {
        bool gradient, hot, expectGradient;
    };
    // Hot tracking wins over the gradient: with both on, the tab is painted in one colour.
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        for (TTabExtSheet *p : pages) {
            p->Colors().SetInActivefill1(QColor(255, 0, 0));
            p->Colors().SetInActivefill2(QColor(0, 0, 255));
        }
        ctrl.SetTabFillGradient(c.gradient);
        ctrl.SetHotTrack(c.hot);
        const QImage img = bar()->grab().toImage();
        // Tab 1 is not the selected one, so the inactive fills, red to blue, are those to look
        // for.
        const QRect r = bar()->tabRect(1);
        // Sampled near the bottom edge and 3 pixels inside the sides, away from the caption and
        // the border.
        const QColor left = img.pixelColor(r.left() + 3, r.bottom() - 2);
        const QColor right = img.pixelColor(r.right() - 3, r.bottom() - 2);
        EXPECT_EQ(left != right, c.expectGradient) << c.gradient << c.hot;
    }
}

TEST(PageExtControlShot, ColouredTabsOfThreeKinds)
{
    QWidget form;
    form.resize(780, 260);
    struct Kind {
        TTabExtPosition pos;
        bool close, gradient;
        QRect where;
    };
    const Kind kinds[] = {
        {tpTop, true, true, QRect(5, 5, 380, 120)},
        {tpLeft, false, true, QRect(395, 5, 380, 250)},
        {tpBottom, false, false, QRect(5, 135, 380, 120)},
    };
    // Each page has a strong and a light shade: an active tab runs from strong to light, an
    // inactive one from light to grey.
    const QColor fills[3][2] = {{QColor(0, 128, 128), QColor(0, 255, 255)},
                                {QColor(200, 120, 0), QColor(255, 230, 150)},
                                {QColor(60, 140, 60), QColor(190, 240, 190)}};
    for (const Kind &k : kinds) {
        auto *c = new TPageExtControl(&form);
        c->setGeometry(k.where);
        c->SetTabPosition(k.pos);
        c->SetCloseBtn(k.close);
        // Has to follow SetCloseBtn, because SetCloseBtn(false) switches owner drawing off and the
        // two kinds without a close button would lose their colours.
        c->SetOwnerDraw(true);
        c->SetTabFillGradient(k.gradient);
        for (int i = 0; i < 3; ++i) {
            auto *p = new TTabExtSheet;
            p->SetCaption(QStringLiteral("Rucher %1").arg(i + 1));
            p->Colors().SetActiveFill1(fills[i][0]);
            p->Colors().SetActiveFill2(fills[i][1]);
            p->Colors().SetInActivefill1(fills[i][1]);
            p->Colors().SetInActivefill2(QColor(192, 192, 192));
            p->Colors().SetActiveFontColor(Qt::white);
            p->Colors().SetInActiveFontColor(Qt::black);
            p->Colors().SetColor(fills[i][1].lighter(115));
            p->SetPageExtControl(c);
        }
    }
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The check is just that an image was made; the colours themselves are not compared.
    const QImage img = Shot(form, QStringLiteral("pagectrl-kinds"));
    EXPECT_FALSE(img.isNull());
}

} // namespace

// With MultiLine the tabs stand on as many rows as the width needs, each whole, none behind a
// scroll arrow; a press on a tab of any row selects it.
TEST(TabExtControl, MultiLineLaysTheTabsOnRowsThatFitTheWidth)
{
    for (const TTabExtStyle style : {tsTabs, tsFlatButtons}) {
        // Adds the style to failure messages, as both passes run the same checks.
        SCOPED_TRACE(int(style));
        TPageExtControl ctrl;
        ctrl.SetMultiLine(true);
        ctrl.SetStyle(style);
        for (int i = 0; i < 12; ++i) {
            auto *s = new TTabExtSheet;
            s->SetCaption(QStringLiteral("Page numéro %1").arg(i));
            s->SetPageExtControl(&ctrl);
        }
        // Narrow enough that twelve captions cannot stand on two rows.
        ctrl.resize(420, 300);
        ctrl.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
        EXPECT_GE(ctrl.RowCount(), 3);
        const QFontMetrics fm(ctrl.tabBar()->font());
        for (int i = 0; i < 12; ++i) {
            const QRect r = ctrl.TabRect(i);
            EXPECT_TRUE(ctrl.rect().contains(r)) << i;
            // A tab narrower than its text would mean a shortened caption.
            EXPECT_GE(r.width(), fm.horizontalAdvance(ctrl.TabCaption(i))) << i;
            EXPECT_EQ(ctrl.IndexOfTabAt(r.center().x(), r.center().y()), i) << i;
            // Comparing with the earlier tabs alone covers each pair once.
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(ctrl.TabRect(j))) << i << " " << j;
        }
        // QTabBar keeps its scroll buttons as child widgets, so they may exist here but must not
        // show.
        for (const QWidget *b : ctrl.tabBar()->findChildren<QWidget *>())
            EXPECT_FALSE(b->isVisible()) << "a scroll arrow";
        // The pages lie below the rows.
        EXPECT_GT(ctrl.currentWidget()->mapTo(&ctrl, QPoint(0, 0)).y(), ctrl.TabRect(11).bottom());
        const QRect derniere = ctrl.TabRect(11);
        QTest::mouseClick(ctrl.tabBar(), Qt::LeftButton, {}, ctrl.tabBar()->mapFrom(&ctrl, derniere.center()));
        EXPECT_EQ(ctrl.TabIndex(), 11);
    }
}
