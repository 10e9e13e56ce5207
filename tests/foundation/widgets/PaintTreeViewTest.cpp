/*
 * Prints a QTreeWidget through PaintTreeView into an image and compares pixels with the known
 * colour of each row. The fixture shows a small tree stripped of decoration, so that a row's
 * position follows from its index and height alone. One test covers rows and columns outside the
 * viewport and the restored scroll position, the other a tree without items.
 */
#include "uDiversWidgets.h"

#include "WidgetShots.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

QColor rowColour(int i)
{
    // 37 shares no factor with 360, so the 40 hues used differ. Going through rgb() gives an RGB
    // colour; QColor compares the colour model too, and an HSV one would never equal a pixel.
    return QColor(QColor::fromHsv((i * 37) % 360, 200, 230).rgb());
}

class TreePrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.setColumnCount(1);
        tree.setHeaderHidden(true);
        tree.setRootIsDecorated(false);
        tree.setIndentation(0);
        tree.setFrameShape(QFrame::NoFrame);
        // Otherwise the single column would follow the viewport's width and ignore the one set in
        // fill.
        tree.header()->setStretchLastSection(false);
        tree.resize(200, 150);
        tree.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }
    void fill(int n, int columnWidth)
    {
        for (int i = 0; i < n; ++i) {
            auto *item = new QTreeWidgetItem(&tree, {QStringLiteral("Ruche %1").arg(i)});
            item->setBackground(0, rowColour(i));
        }
        tree.setColumnWidth(0, columnWidth);
        // Lets the pending layout run, so the scroll bars have their ranges before a test moves
        // them.
        QApplication::processEvents();
    }
    QTreeWidget tree;
};

TEST_F(TreePrint, EveryRowAndTheFarRightArePrinted)
{
    fill(40, 620);
    tree.verticalScrollBar()->setValue(7);
    tree.horizontalScrollBar()->setValue(30);
    const int h = tree.visualItemRect(tree.topLevelItem(0)).height();
    QImage page(700, 40 * h + 10, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&page);
        PaintTreeView(tree, p);
    }
    for (int i = 0; i < 40; ++i) {
        const int y = i * h + h / 2;
        EXPECT_EQ(page.pixelColor(2, y), rowColour(i)) << "row " << i;
        // 610 lies 10 pixels inside the 620 wide column, far beyond the 200 wide window.
        EXPECT_EQ(page.pixelColor(610, y), rowColour(i)) << "row " << i << " far right";
    }
    EXPECT_EQ(tree.verticalScrollBar()->value(), 7);
    EXPECT_EQ(tree.horizontalScrollBar()->value(), 30);
}

TEST_F(TreePrint, EmptyTreeDrawsNothing)
{
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        PaintTreeView(tree, p);
    }
    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(page, blank);
}

} // namespace
