/*
 * Draws a read-only edit with a drop button and a popup list of check boxes around a model that
 * holds the checks. Clicks, the space bar, the menu and the program's setters change the model
 * first; syncChecks then copies its state back to the rows, so a row's tick is never the source of
 * a value. The model's OnChange callback refreshes the shown text and emits the signal. The popup
 * is built once, then measured and placed again by ShowCheckList at each opening.
 */
#include "CheckCombo.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

// The drop-down window: a borderless popup that closes when the user clicks outside it.
class TCheckComboPopup : public QFrame {
public:
    explicit TCheckComboPopup(TCheckedComboBox *owner)
        : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), m_owner(owner)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press on the drop button closes the list and must not reach the button again,
        // or the list would open at once.
        if (!rect().contains(event->position().toPoint())) {
            const QWidget *b = m_owner->FButton;
            const QRect inner = QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).adjusted(1, 1, -1, -1);
            // Set afresh for each outside press: on the button the press is swallowed, elsewhere
            // it is replayed to the widget under it. The button's outermost pixel counts as
            // elsewhere.
            setAttribute(Qt::WA_NoMouseReplay, inner.contains(event->globalPosition().toPoint()));
        }
        QFrame::mousePressEvent(event);
    }
    // Hooked on hiding rather than on a key or click, so OnCloseUp comes whichever way the list
    // closes.
    void hideEvent(QHideEvent *event) override
    {
        QFrame::hideEvent(event);
        Q_EMIT m_owner->OnCloseUp();
    }

private:
    TCheckedComboBox *m_owner;
};

namespace {
constexpr int kButtonWidth = 16;
constexpr int kBorderAllowance = 8;
} // namespace

TCheckedComboBox::TCheckedComboBox(QWidget *parent)
    : QFrame(parent),
      FCapSelAll(QStringLiteral("&Sélectionner tout")),
      FCapDeselAll(QStringLiteral("&Désélectionner tout"))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("FEdit"));
    FEdit->setReadOnly(true);
    FEdit->setFrame(false);
    FEdit->installEventFilter(this);
    paintEdit(Qt::white);

    FButton = new QToolButton(this);
    FButton->setObjectName(QStringLiteral("FButton"));
    FButton->setArrowType(Qt::DownArrow);
    FButton->setAutoRaise(true);
    // Keeps the button out of the Tab order; OnEnter and OnExit come from the edit alone.
    FButton->setFocusPolicy(Qt::NoFocus);
    connect(FButton, &QToolButton::clicked, this, &TCheckedComboBox::ShowCheckList);

    FPrivForm = new TCheckComboPopup(this);
    FPrivForm->setObjectName(QStringLiteral("FPrivForm"));
    FPrivForm->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *box = new QVBoxLayout(FPrivForm);
    box->setContentsMargins(1, 1, 1, 1);
    FListBox = new QListWidget(FPrivForm);
    FListBox->setObjectName(QStringLiteral("FListBox"));
    FListBox->setFrameShape(QFrame::NoFrame);
    FListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    FListBox->installEventFilter(this);
    box->addWidget(FListBox);
    // A click anywhere on the row toggles it, not just on its box. Row numbers serve as model
    // indexes, which holds because fillList adds the rows in the model's order.
    connect(FListBox, &QListWidget::clicked, this, [this](const QModelIndex &index) {
        FModel.ListToggled(index.row());
        syncChecks();
    });

    FPopup = new QMenu(this);
    FSelectAll = FPopup->addAction(FCapSelAll);
    FDeSelectAll = FPopup->addAction(FCapDeselAll);
    connect(FSelectAll, &QAction::triggered, this, &TCheckedComboBox::SetCheckedAll);
    connect(FDeSelectAll, &QAction::triggered, this, &TCheckedComboBox::SetUnCheckedAll);
    connect(FListBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { FPopup->popup(FListBox->viewport()->mapToGlobal(pos)); });

    // The text is refreshed before the signal goes out, so a listener that calls Text() reads the
    // new one.
    FModel.OnChange = [this] {
        refreshText();
        Q_EMIT OnChange();
    };

    resize(121, 24);
    refreshText();
    // Called directly because a widget not yet shown gets its resize event only when it is about
    // to appear.
    layoutParts();
}

TCheckedComboBox::~TCheckedComboBox() = default;

QSize TCheckedComboBox::sizeHint() const
{
    return QSize(121, followFontHeight());
}

int TCheckedComboBox::followFontHeight() const
{
    return fontMetrics().height() + kBorderAllowance;
}

void TCheckedComboBox::setItems(const QStringList &items)
{
    FModel.SetItems(items);
    fillList();
}

void TCheckedComboBox::setSorted(bool sorted)
{
    FModel.SetSorted(sorted);
    if (sorted)
        fillList();
}

void TCheckedComboBox::fillList()
{
    FListBox->clear();
    for (const QString &item : FModel.Items()) {
        // Given the list as parent, the row appends itself and belongs to the list, whose clear()
        // deletes it.
        auto *row = new QListWidgetItem(item, FListBox);
        // Checks are toggled by our click handler, so the model decides (a refused item stays unticked).
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        row->setCheckState(Qt::Unchecked);
    }
    refreshText();
}

// Setting a check state from code does not emit clicked, so this cannot loop back into the toggle
// handler.
void TCheckedComboBox::syncChecks()
{
    for (int i = 0; i < FListBox->count(); ++i)
        FListBox->item(i)->setCheckState(FModel.IsChecked(i) ? Qt::Checked : Qt::Unchecked);
}

void TCheckedComboBox::refreshText()
{
    FEdit->setText(FModel.ShownText());
    // Shows the beginning of a text too long for the edit, instead of its end.
    FEdit->setCursorPosition(0);
}

QString TCheckedComboBox::Text() const
{
    return FEdit->text();
}

void TCheckedComboBox::setValue(std::uint16_t Value)
{
    FModel.setValue(Value);
    syncChecks();
}

void TCheckedComboBox::doCheck(std::uint16_t Value)
{
    FModel.doCheck(Value);
    syncChecks();
}

bool TCheckedComboBox::SetChecked(int Index, bool Checked)
{
    const bool changed = FModel.SetChecked(Index, Checked);
    // Runs even when the model reports no change, so the rows show the model's state in either
    // case.
    syncChecks();
    return changed;
}

void TCheckedComboBox::SetCheckedAll()
{
    FModel.SetCheckedAll();
    syncChecks();
}

void TCheckedComboBox::SetUnCheckedAll()
{
    FModel.SetUnCheckedAll();
    syncChecks();
}

void TCheckedComboBox::Clear()
{
    FModel.Clear();
    fillList();
}

void TCheckedComboBox::setEmptyValue(const QString &text)
{
    FModel.SetEmptyValue(text);
    refreshText();
}

void TCheckedComboBox::setSortDisplay(bool on)
{
    FModel.SetSortDisplay(on);
    refreshText();
}

void TCheckedComboBox::setOnlyString(const QString &word)
{
    FModel.OnlyString = word;
    refreshText();
}

void TCheckedComboBox::setNotFocusColor(const QColor &colour)
{
    FNotFocusColor = colour;
    paintEdit(colour);
}

void TCheckedComboBox::paintEdit(const QColor &colour)
{
    QPalette p = FEdit->palette();
    p.setColor(QPalette::Base, colour);
    FEdit->setPalette(p);
}

void TCheckedComboBox::setColumns(int columns)
{
    // At least 1, because ShowCheckList divides by it.
    FColumns = std::max(columns, 1);
    FListBox->setFlow(QListView::TopToBottom);
    FListBox->setWrapping(FColumns > 1);
    FListBox->setResizeMode(QListView::Adjust);
    // The columns are laid out to the width (ShowCheckList): no horizontal scroll bar, and none
    // whose room the list would keep free below its items, pushing the last ones to a column
    // out of sight.
    FListBox->setHorizontalScrollBarPolicy(FColumns > 1 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void TCheckedComboBox::setDropDownLines(int lines)
{
    // With several columns this number lasts only until the next opening, when ShowCheckList
    // computes its own.
    if (lines >= 6 && lines <= 10)
        FDropDownLines = lines;
}

bool TCheckedComboBox::DroppedDown() const
{
    return FPrivForm->isVisible();
}

// OnClick goes out first, so a listener can still change the items or captions before anything is
// measured. With 17 items on 3 columns, the line count is (17 + 2) / 3 + 1 = 7.
void TCheckedComboBox::ShowCheckList()
{
    Q_EMIT OnClick();
    // On columns: the lines the items need and one more, so that the list's layout never starts a
    // column beyond the last one in sight.
    if (FColumns > 1)
        FDropDownLines = (FModel.Count() + FColumns - 1) / FColumns + 1;
    // For 40 items on 3 columns the count of 15 is brought down to 10, and the list scrolls.
    FDropDownLines = std::clamp(FDropDownLines, 6, 10);

    const QPoint under = mapToGlobal(QPoint(0, height()));
    // The captions are applied at each opening because their setters only store them.
    FSelectAll->setText(FCapSelAll);
    FDeSelectAll->setText(FCapDeselAll);
    FPrivForm->setFont(font());
    FListBox->setFont(font());
    const int itemHeight = FModel.Count() > 0 ? FListBox->sizeHintForRow(0) : FListBox->fontMetrics().height() + 2;
    // Never narrower than the widest item: a cut item would hide behind a horizontal scroll bar.
    const int rows = (FModel.Count() + FColumns - 1) / FColumns;
    // Room for the vertical scroll bar is kept only when the rows exceed the lines shown, as 14
    // rows against 10 do.
    const int defile = rows > FDropDownLines ? FListBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int large = FModel.Count() > 0 ? FListBox->sizeHintForColumn(0) : 0;
    // kWidth counts half widths: 2 on a control 121 wide asks for 121. Two columns of 90 need 184
    // with the 4 extra pixels, so 184 wins.
    const int w = std::max(kWidth * width() / 2, FColumns * large + defile + 4);
    const int h = itemHeight * FDropDownLines + 4;
    // Equal cells share what the extra pixels and the scroll bar leave; rounding down keeps the
    // columns together within that width.
    if (FColumns > 1)
        FListBox->setGridSize(QSize((w - 4 - defile) / FColumns, itemHeight));
    int top = under.y();
    int left = under.x();
    const QScreen *s = screen();
    // Without a screen the fallback makes the test below exactly equal, so the list stays under
    // the control.
    const int screenBottom = s ? s->geometry().y() + s->geometry().height() : top + h + 20;
    // Keeps 20 pixels free at the bottom. With the screen ending at 1080, a list 124 high under y
    // = 1000 would reach 1124, past 1060; for a control 24 high it opens at 1000 - 124 - 24 = 852,
    // its bottom on the control's top.
    if (screenBottom - 20 < top + h)
        top = under.y() - h - height();
    // QRect::right() is the last pixel inside, hence the + 1 for the edge. A list wider than the
    // screen starts at the left edge and overflows on the right.
    if (s && left + w > s->geometry().right() + 1)
        left = std::max(s->geometry().x(), s->geometry().right() + 1 - w);
    // Clears what an earlier press on the button may have left set, since the popup object is
    // reused.
    FPrivForm->setAttribute(Qt::WA_NoMouseReplay, false);
    FPrivForm->setGeometry(left, top, w, h);
    FPrivForm->show();
    FListBox->setFocus(Qt::PopupFocusReason);
}

void TCheckedComboBox::layoutParts()
{
    const int h = height();
    // At width 121 the edit takes 102 pixels and the button starts at 103; a very narrow control
    // gives the edit 0, not a negative width.
    const int editWidth = std::max(width() - kButtonWidth - 3, 0);
    FEdit->setGeometry(0, 0, editWidth, h);
    FButton->setGeometry(editWidth + 1, 1, kButtonWidth, std::max(h - 2, 0));
}

void TCheckedComboBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const int wanted = followFontHeight();
    if (height() != wanted) {
        resize(width(), wanted); // the height follows the font, as an edit's does
        // Correcting the height brings a further resize event, and that one lays out the parts.
        return;
    }
    layoutParts();
}

void TCheckedComboBox::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FEdit->setFont(font());
        updateGeometry();
        resize(width(), followFontHeight());
        // Needed besides the resize, which sends no event when the height stays the same.
        layoutParts();
    }
}

bool TCheckedComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEdit) {
        if (event->type() == QEvent::FocusIn) {
            paintEdit(Qt::white);
            Q_EMIT OnEnter();
        } else if (event->type() == QEvent::FocusOut) {
            paintEdit(FNotFocusColor);
            Q_EMIT OnExit();
        }
    } else if (watched == FListBox && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && FListBox->currentRow() >= 0) {
            FModel.ListToggled(FListBox->currentRow());
            syncChecks();
            // Consumes the key, so the list's own handling of the space bar does not act on the
            // row as well.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            FPrivForm->close();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
