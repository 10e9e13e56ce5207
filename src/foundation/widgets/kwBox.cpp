/*
 * Paints a combo box's items as two-coloured paths and keeps a caption label beside the box. The
 * delegate reads the box's settings at each paint, so the setters that concern item text just
 * store a value and repaint the list view. The label is a sibling of the box and not its child, so
 * the event handlers pass moves, resizes, showing, hiding and changes of parent or state on to it,
 * with placeTitle working out its position. The list methods read the items out as strings and
 * join or split them with CR LF for files and searches.
 */
#include "kwBox.h"

#include "uCouleurs.h"
#include "uFichiersOutils.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyledItemDelegate>

TCouleur::TCouleur()
    : LigneImpaire(BgrToColor(0xECFFFF)), LignePaire(BgrToColor(0xE3F0E3)),
      ItemSelect(QApplication::palette().color(QPalette::Button)), PathNonSelect(BgrToColor(0x800000)),
      PathSelect(BgrToColor(0x800000)), FileSelect(BgrToColor(0xFF0000)), FileNonSelect(BgrToColor(0xFF0000))
{
}

TPathParts SplitPathFile(const QString &text, QChar sep, bool repOnly)
{
    int last = text.lastIndexOf(sep);
    // With repOnly and a backslash as sep, "C:\Data\Sub\" splits into "C:\Data\" and "Sub\". A
    // separator at 0 is a case of its own: a start of -1 means the last character to lastIndexOf,
    // which would find the same separator again.
    if (repOnly && last >= 0 && last == text.size() - 1)
        last = last > 0 ? text.lastIndexOf(sep, last - 1) : -1;
    if (last < 0)
        return {text, QString()};
    return {text.left(last + 1), text.mid(last + 1)};
}

QStringList RecentItems(const QStringList &items, const QString &a)
{
    // The new entry goes in without the length test the others get, so even a short or empty one
    // is listed.
    QStringList out{a};
    for (const QString &s : items) {
        if (s.size() < 6 || s == a)
            continue;
        out.append(s);
    }
    // Cut from the end, where the entries used longest ago sit when each use puts its item first.
    while (out.size() > 10)
        out.removeLast();
    return out;
}

QRect TitleRect(const QRect &box, QSize title, TTitrePosition pos, int gap)
{
    const int midY = box.top() + (box.height() - title.height()) / 2;
    switch (pos) {
    case BasP:
        // Top plus height, because QRect::bottom() is one pixel less.
        return QRect(QPoint(box.left(), box.top() + box.height() + gap), title);
    case HautP:
        return QRect(QPoint(box.left(), box.top() - title.height() - gap), title);
    case DroiteP:
        return QRect(QPoint(box.left() + box.width() + gap, midY), title);
    case GaucheP:
        return QRect(QPoint(box.left() - title.width() - gap, midY), title);
    }
    return QRect(box.topLeft(), title);
}

class TkwItemDelegate final : public QStyledItemDelegate {
public:
    explicit TkwItemDelegate(TkwComboBox *box) : QStyledItemDelegate(box), m_box(box) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), QFontMetrics(m_box->font()).height() + 4);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const int row = index.row();
        const TCouleur &c = m_box->FCouleur;
        const QRect r = option.rect;
        // Rows count from 0, so the first line shown takes the LigneImpaire colour.
        painter->fillRect(r, selected ? c.ItemSelect : (row % 2 ? c.LignePaire : c.LigneImpaire));
        const QString text = index.data(Qt::DisplayRole).toString();
        const TPathParts parts = SplitPathFile(text, m_box->FCarSep, m_box->FRepOnly);
        painter->save();
        painter->setFont(m_box->font());
        const QFontMetrics fm(m_box->font());
        const int wp = fm.horizontalAdvance(parts.path);
        const int wf = fm.horizontalAdvance(parts.file);
        int xPath = r.left() + 2;
        switch (m_box->FPositionTexte) {
        case Gauche:
            break;
        case Droite:
            // Both parts are placed as one piece ending 2 pixels before the right edge: in a width
            // of 200, with 80 for the path and 40 for the file, the path starts at 200 - 2 - 40 -
            // 80 = 78.
            xPath = r.left() + r.width() - 2 - wf - wp;
            break;
        case Centre:
            xPath = r.left() + (r.width() - wp - wf) / 2;
            break;
        }
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->setPen(selected ? c.PathSelect : c.PathNonSelect);
        painter->drawText(QRect(xPath, r.top(), wp + 1, r.height()), flags, parts.path);
        painter->setPen(selected ? c.FileSelect : c.FileNonSelect);
        painter->drawText(QRect(xPath + wp, r.top(), wf + 1, r.height()), flags, parts.file);
        painter->restore();
        m_box->setToolTip(text);
    }

private:
    TkwComboBox *m_box;
};

TkwComboBox::TkwComboBox(QWidget *parent) : QComboBox(parent), FComboBoxTitre(new QLabel(parent))
{
    FComboBoxTitre->setObjectName(QStringLiteral("Titre"));
    FComboBoxTitre->setText(QStringLiteral("Titre"));
    FComboBoxTitre->adjustSize();
    setItemDelegate(new TkwItemDelegate(this));
    placeTitle();
}

TkwComboBox::~TkwComboBox()
{
    // The title belongs to the parent; it goes with the box (unless the parent took it first).
    delete FComboBoxTitre.data();
}

void TkwComboBox::SetPositionTexte(TPosition v)
{
    FPositionTexte = v;
    view()->viewport()->update();
}

void TkwComboBox::SetEspaceTitre(int v)
{
    FEspaceTitre = v;
    placeTitle();
}

void TkwComboBox::SetPositionTitre(TTitrePosition v)
{
    FPositionTitre = v;
    placeTitle();
}

void TkwComboBox::SetCarSep(QChar c)
{
    FCarSep = c;
    view()->viewport()->update();
}

void TkwComboBox::SetRepOnly(bool v)
{
    FRepOnly = v;
    view()->viewport()->update();
}

void TkwComboBox::ActListe(const QString &a)
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    const QStringList recent = RecentItems(items, a);
    // The old items must be copied out before this, as clear() empties the box.
    clear();
    addItems(recent);
    setCurrentIndex(0);
}

void TkwComboBox::Load(const QString &nf)
{
    if (!QFile::exists(nf))
        return;
    clear();
    const QString text = ReadTextFile(nf, false);
    // Splitting an empty string would give one empty item, hence the test; the box stays empty
    // instead.
    if (!text.isEmpty())
        addItems(text.split(QStringLiteral("\r\n")));
}

void TkwComboBox::Save(const QString &nf)
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    WriteTextFile(nf, items.join(QStringLiteral("\r\n")), false);
}

void TkwComboBox::NewText(const QString &txt)
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    const QString all = items.join(QStringLiteral("\r\n"));
    // A match may lie inside an item; the CR LF pairs before it give the index. With the items
    // "abc" and "xyz", "yz" is found at 6, after one pair, so item 1 is selected.
    const int at = txt.isEmpty() ? -1 : all.indexOf(txt);
    setCurrentIndex(at < 0 ? 0 : int(all.left(at).count(QStringLiteral("\r\n"))));
}

bool TkwComboBox::event(QEvent *e)
{
    // The QPointer turns null once the label has been deleted with its parent, so it is tested
    // before each use.
    if (e->type() == QEvent::ParentChange && FComboBoxTitre) {
        FComboBoxTitre->setParent(parentWidget());
        placeTitle();
        // setParent hides a widget, so the title of a visible box must be shown again.
        if (isVisible())
            FComboBoxTitre->show();
    }
    return QComboBox::event(e);
}

void TkwComboBox::changeEvent(QEvent *e)
{
    QComboBox::changeEvent(e);
    switch (e->type()) {
    case QEvent::EnabledChange:
        // Being a sibling, the title does not inherit the enabled state from the box.
        if (FComboBoxTitre)
            FComboBoxTitre->setEnabled(isEnabled());
        break;
    case QEvent::LayoutDirectionChange:
        if (FComboBoxTitre)
            FComboBoxTitre->setLayoutDirection(layoutDirection());
        break;
    case QEvent::FontChange:
        // Items are measured from the font.
        view()->doItemsLayout();
        break;
    default:
        break;
    }
}

void TkwComboBox::moveEvent(QMoveEvent *e)
{
    QComboBox::moveEvent(e);
    placeTitle();
}

void TkwComboBox::resizeEvent(QResizeEvent *e)
{
    QComboBox::resizeEvent(e);
    placeTitle();
}

void TkwComboBox::showEvent(QShowEvent *e)
{
    QComboBox::showEvent(e);
    // A box without a parent has no place for its title: it never floats as a window.
    if (FComboBoxTitre && FComboBoxTitre->parentWidget())
        FComboBoxTitre->show();
}

void TkwComboBox::hideEvent(QHideEvent *e)
{
    QComboBox::hideEvent(e);
    if (FComboBoxTitre)
        FComboBoxTitre->hide();
}

void TkwComboBox::placeTitle()
{
    if (!FComboBoxTitre)
        return;
    // Box and title share a parent, so geometry() is already in the title's coordinates;
    // sizeHint() follows the caption's present text and font.
    FComboBoxTitre->setGeometry(TitleRect(geometry(), FComboBoxTitre->sizeHint(), FPositionTitre, FEspaceTitre));
}
