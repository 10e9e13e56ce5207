/*
 * Lays radio buttons out in a grid and gives each its place in the list as its id in the button
 * group. Reading, setting and reporting the choice all go through that id; no index is stored
 * apart.
 */
#include "RadioGroup.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QRadioButton>

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent, int columns)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    auto *lay = new QGridLayout(this);
    lay->setContentsMargins(6, 4, 6, 4);
    lay->setVerticalSpacing(2);
    // Rounded up: 5 items in 2 columns make (5 + 2 - 1) / 2 = 3 rows, filled downwards, so item 3
    // starts the second column.
    const int rows = (int(items.size()) + columns - 1) / qMax(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        lay->addWidget(b, i % qMax(1, rows), i / qMax(1, rows));
    }
    // idClicked comes from a user's click and not from setChecked, so setItemIndex stays silent.
    connect(m_group, &QButtonGroup::idClicked, this, &TRadioGroup::OnClick);
}

int TRadioGroup::ItemIndex() const { return m_group->checkedId(); }

void TRadioGroup::setItemIndex(int i)
{
    if (QAbstractButton *b = m_group->button(i)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button: lift the rule for a moment.
    if (QAbstractButton *c = m_group->checkedButton()) {
        m_group->setExclusive(false);
        c->setChecked(false);
        m_group->setExclusive(true);
    }
}

int TRadioGroup::count() const { return int(m_group->buttons().size()); }

QRadioButton *TRadioGroup::button(int i) const { return static_cast<QRadioButton *>(m_group->button(i)); }
