/*
 * Puts the controls around the date model. The user's choices go from the two lists and the year
 * button to SelectMonth, SelectDay and anMouseDown, and Refresh copies the model's fields back
 * into the controls. The model's FOnChange callback is passed on as the OnChange signal. Mouse
 * moves over the box or its children all end in MouseMove.
 */
#include "MoisJour.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {
// A list that opens on the row to land on (the selection, else today) and ignores typing.
class TMoisJourList : public QComboBox {
public:
    TMoisJourList(QWidget *parent, std::function<int()> proposed) : QComboBox(parent), m_proposed(std::move(proposed)) {}

    void showPopup() override
    {
        QComboBox::showPopup();
        // This has to follow the base call, which puts the view on the current item. Only the
        // view's row is moved, so opening the list chooses nothing; a row such as -1 leaves the
        // view as it was.
        const int row = m_proposed();
        if (row >= 0 && row < count())
            view()->setCurrentIndex(model()->index(row, modelColumn()));
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Arrow and function keys carry no printable text and pass; the space bar counts as
        // printable and is dropped.
        if (!event->text().isEmpty() && event->text().at(0).isPrint())
            return; // typed characters would pick items behind the user's back
        QComboBox::keyPressEvent(event);
    }

private:
    std::function<int()> m_proposed;
};

void setItems(QComboBox *box, const QStringList &items)
{
    QStringList now;
    for (int i = 0; i < box->count(); ++i)
        now << box->itemText(i);
    // clear() also drops the selection, so a list that is already right is left alone.
    if (now != items) {
        box->clear();
        box->addItems(items);
    }
}
} // namespace

TMoisJour::TMoisJour(QWidget *parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("MoisJour"));
    // A little wider than the old control: Qt's drop arrows would cut "Mercredi   1er".
    resize(164, 72);
    setMinimumSize(164, 72);

    Jour = new TMoisJourList(this, [this] { return ProposedDay(); });
    Jour->setObjectName(QStringLiteral("Jour"));
    Jour->setGeometry(10, 22, 108, 20);
    QFont small = Jour->font();
    small.setPointSize(8);
    Jour->setFont(small);
    Jour->setToolTip(QStringLiteral("Cliquer pour changer"));
    Jour->setMaxVisibleItems(31);

    Mois = new TMoisJourList(this, [this] { return ProposedMonth(); });
    Mois->setObjectName(QStringLiteral("Mois"));
    Mois->setGeometry(10, 46, 108, 20);
    Mois->setMaxVisibleItems(12);

    lab = new QLabel(QStringLiteral("Année"), this);
    lab->setObjectName(QStringLiteral("lab"));
    lab->move(124, 20);

    bAn = new QPushButton(this);
    bAn->setObjectName(QStringLiteral("bAn"));
    bAn->setGeometry(122, 36, 40, 24);
    bAn->setToolTip(QStringLiteral("Cliquer pour changer"));

    // activated is sent for a choice by the user, not for setCurrentIndex, so Refresh can set the
    // rows without the model taking them for choices.
    connect(Mois, &QComboBox::activated, this, [this](int index) { SelectMonth(index); });
    connect(Jour, &QComboBox::activated, this, [this](int index) { SelectDay(index); });
    connect(bAn, &QPushButton::pressed, this, [this] { anMouseDown(); });
    FOnChange = [this] { Q_EMIT OnChange(); };

    setMouseTracking(true);
    for (QWidget *w : {static_cast<QWidget *>(Mois), static_cast<QWidget *>(Jour), static_cast<QWidget *>(lab),
                       static_cast<QWidget *>(bAn)})
        watch(w);
    Refresh();
}

TMoisJour::~TMoisJour()
{
    // The model base is destroyed after this body; without the callback it can no longer emit
    // through an object that has ceased to be a TMoisJour.
    FOnChange = nullptr;
}

void TMoisJour::watch(QWidget *w)
{
    // Without tracking Qt reports moves only while a button is held, and a move over a child goes
    // to that child, hence the filter.
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

void TMoisJour::setCaption(const QString &caption)
{
    Caption = caption;
    // A long title ("Date de transfert des larves") widens the box rather than being cut.
    setMinimumWidth(qMax(164, fontMetrics().horizontalAdvance(caption) + 24));
    Refresh();
}

void TMoisJour::Refresh()
{
    // A Refresh called from within this one returns at once instead of working on half-set
    // controls.
    if (m_syncing)
        return;
    m_syncing = true;
    // The placeholder first: emptying it makes a combo box select its first item.
    setItems(Mois, MoisItems);
    Mois->setPlaceholderText(MoisText);
    // The row is set after the items: one outside the present list would select nothing.
    Mois->setCurrentIndex(MoisIndex);
    setItems(Jour, JourItems);
    Jour->setPlaceholderText(JourText);
    Jour->setCurrentIndex(JourIndex);
    bAn->setText(AnCaption);
    bAn->setVisible(AnVisible);
    lab->setVisible(AnVisible);
    setEnabled(Enabled);
    setTitle(Caption);
    setToolTip(Hint);
    m_syncing = false;
}

void TMoisJour::mouseMoveEvent(QMouseEvent *event)
{
    MouseMove();
    QGroupBox::mouseMoveEvent(event);
}

bool TMoisJour::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        MouseMove();
    return QGroupBox::eventFilter(watched, event);
}
