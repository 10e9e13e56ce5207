/*
 * Prints a tree view by scrolling it through its whole range and copying the viewport at each
 * stop. Each picture lands on the canvas at its scroll offset in pixels, so the pieces join up.
 * The user's scroll position is put back at the end.
 */
#include "uDiversWidgets.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>

void PaintTreeView(QTreeView &tree, QPainter &canvas)
{
    QAbstractItemModel *model = tree.model();
    if (!model || model->rowCount(tree.rootIndex()) == 0)
        return;
    const QModelIndex first = model->index(0, 0, tree.rootIndex());
    // The first row's height stands for every row: offsets counted in rows are turned into pixels
    // with it.
    const int h = std::max(1, tree.visualRect(first).height());
    QWidget *view = tree.viewport();
    const int pageW = view->width();
    const int rows = std::max(1, view->height() / h);
    const int pageH = rows * h;
    if (pageW <= 0)
        return;

    QScrollBar *vs = tree.verticalScrollBar();
    QScrollBar *hs = tree.horizontalScrollBar();
    const int savedV = vs->value();
    const int savedH = hs->value();
    const bool perItem = tree.verticalScrollMode() == QAbstractItemView::ScrollPerItem;
    // Per-item scrolling counts rows: one page down is that many rows.
    const int stepV = perItem ? rows : pageH;

    QPixmap page(pageW, pageH);
    vs->setValue(0);
    for (;;) {
        hs->setValue(0);
        for (;;) {
            page.fill(view->palette().color(view->backgroundRole()));
            view->render(&page, QPoint(), QRegion(0, 0, pageW, pageH));
            const int y = perItem ? vs->value() * h : vs->value();
            canvas.drawPixmap(hs->value(), y, page);
            const int before = hs->value();
            hs->setValue(before + pageW);
            if (hs->value() == before)
                break;
        }
        // The scroll bar stops at its maximum, so a value that no longer moves means the end. With
        // 20 rows a page and a maximum of 30, the stops are 0, 20 and 30; the last page overlaps
        // the one before.
        const int before = vs->value();
        vs->setValue(before + stepV);
        if (vs->value() == before)
            break;
    }
    hs->setValue(savedH);
    vs->setValue(savedV);
}
