/*
 * Draws list items with tab stops set as percentages of the list width. The setter parses and
 * keeps the percentages; at each paint the delegate asks the list for pixel stops, worked out
 * afresh from the current width and font. A change of either therefore needs a repaint and no
 * stored stops to update.
 */
#include "Tablist.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QStyledItemDelegate>

namespace {

const char kRange[] = "Tab percentage values must be between 0 And 200";
const char kOrder[] = "Tab percentage values must be in increasing order";

// Draws the item text with the list's tab stops; the rest is the usual item painting.
class TabStopDelegate final : public QStyledItemDelegate {
public:
    explicit TabStopDelegate(TTabListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With its text emptied, the style paints just the background, the selection and the like;
        // the text follows through QTextLayout, which takes the tab stops.
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        QTextOption to;
        to.setWrapMode(QTextOption::NoWrap);
        const QList<int> stops = m_list->TabStopsPx();
        if (stops.isEmpty()) {
            to.setTabStopDistance(8 * m_list->BaseUnit());
        } else {
            QList<QTextOption::Tab> tabs;
            for (int px : stops)
                tabs.append(QTextOption::Tab(px, QTextOption::LeftTab));
            to.setTabs(tabs);
        }
        QTextLayout layout(text, opt.font);
        layout.setTextOption(to);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        const QFontMetrics fm(opt.font);
        const QRect r = opt.rect;
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                              : QPalette::Text));
        if (line.isValid())
            line.draw(painter, QPointF(r.left() + 2, r.top() + (r.height() - fm.height()) / 2));
        painter->restore();
    }

private:
    TTabListBox *m_list;
};

} // namespace

TTabPercents ParseTabPercentages(const QString &s)
{
    static const QRegularExpression sep(QStringLiteral("[,\\s]+"));
    const QStringList parts = s.split(sep, Qt::SkipEmptyParts);
    TTabPercents tabs{};
    for (int i = 0; i < parts.size() && i < 10; ++i) {
        bool ok = false;
        const int v = parts[i].trimmed().toInt(&ok);
        if (!ok || v < 0 || v > 200)
            throw EOrderException(kRange);
        // As the values strictly increase, a 0 can stand in the first place alone, so a 0 further
        // on marks the unfilled rest of the array.
        if (i > 0 && v <= tabs[i - 1])
            throw EOrderException(kOrder);
        tabs[i] = v;
    }
    return tabs;
}

QString TabPercentagesText(const TTabPercents &tabs)
{
    QString s = QString::number(tabs[0]);
    for (int i = 1; i < 10 && tabs[i] != 0; ++i)
        s += QStringLiteral(", ") + QString::number(tabs[i]);
    return s;
}

QList<int> TabStopsDU(int width, const TTabPercents &tabs, int baseUnit)
{
    QList<int> stops;
    if (baseUnit <= 0)
        return stops;
    for (int v : tabs) {
        // A first value of 0 ends the loop at once, so "0, 50" yields no stops and the default
        // ones apply.
        if (v <= 0)
            break;
        // Integer division from left to right: width 200, 50 percent and base unit 7 give 10000 /
        // 7 = 1428, then 1428 / 25 = 57 units, which TabStopsPx turns into 57 * 7 / 4 = 99 pixels.
        stops.append(width * v / baseUnit / 25);
    }
    return stops;
}

TTabListBox::TTabListBox(QWidget *parent) : QListWidget(parent)
{
    // A view does not own its delegate; the list deletes it as its parent.
    setItemDelegate(new TabStopDelegate(this));
}

void TTabListBox::SetTabPercentages(const QString &s)
{
    FTabs = ParseTabPercentages(s);
    viewport()->update();
}

int TTabListBox::BaseUnit() const
{
    // Kept at 1 or more, as TabStopsDU answers a base unit of 0 with no stops.
    return std::max(1, fontMetrics().averageCharWidth());
}

void TTabListBox::resizeEvent(QResizeEvent *e)
{
    QListWidget::resizeEvent(e);
    // The stops move with the width, so rows already on screen need a repaint too, not just the
    // newly exposed area.
    viewport()->update();
}

void TTabListBox::changeEvent(QEvent *e)
{
    QListWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        viewport()->update();
}

QList<int> TTabListBox::TabStopsPx() const
{
    // Dialog units back to pixels: four units make one base unit.
    const int base = BaseUnit();
    QList<int> px;
    for (int du : TabStopsDU(width(), FTabs, base))
        px.append(du * base / 4);
    return px;
}
