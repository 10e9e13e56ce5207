/*
 * Builds a tab control on QTabWidget with coloured tabs, close glyphs, hidden tabs and tabs on
 * several rows. TTabExtBar turns input into calls on its owner, TCustomTabExtControl holds the
 * options and converts between bar indexes, which count hidden tabs, and tab indexes, which skip
 * them, and TPageExtControl manages the pages. When the user picks another tab, CanChange is asked
 * first, then Qt's current index moves, then UserSelected reports it. SetTabIndex and
 * SetActivePage select without asking or reporting. FActivePage follows Qt's index through
 * ShowSelectedPage.
 */
#include "PageExtControl.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionTab>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace {

QString fmt(const char *text)
{
    return QString::fromUtf8(text);
}

[[noreturn]] void fail(const QString &message)
{
    throw ETabExtError(message);
}

bool isSide(TTabExtPosition pos)
{
    return pos == tpLeft || pos == tpRight;
}

// Gives the colour i steps out of d on the way; d must not be 0. From 0 to 255 with i = 1 and d =
// 50 a channel becomes 255 / 50 = 5, where dividing first would give 0.
QColor mix(const QColor &from, const QColor &to, int i, int d)
{
    // Integer steps, multiplied before the division, as the tabs were always painted.
    return QColor(from.red() + i * (to.red() - from.red()) / d, from.green() + i * (to.green() - from.green()) / d,
                  from.blue() + i * (to.blue() - from.blue()) / d);
}

// applyCaption puts these after a caption while close buttons are on; the bar sizes a tab by its
// text, so they widen it for the glyph.
const QString kCloseBlanks = QString(10, QLatin1Char(' '));

} // namespace

// The base class holds bytes: the text goes in as UTF-8 here and Message() reads it back the same
// way, so accents survive.
ETabExtError::ETabExtError(const QString &message) : std::runtime_error(message.toStdString())
{
}

QString ETabExtError::Message() const
{
    return QString::fromStdString(what());
}

// ---- Geometry ----

QRect CloseGlyphRect(const QRect &tab, TTabExtPosition pos, bool smallBtn, int tabHeight)
{
    // Painting, clicks and mouse moves all take the glyph's place from here, painting in the bar's
    // coordinates and the other two in the control's. A change of the geometry therefore keeps
    // drawing and hit tests together.
    QRect r = tab;
    if (tabHeight > 0 && r.height() < tabHeight)
        r.setHeight(tabHeight);
    const int left = r.left();
    const int top = r.top();
    // right and bottom lie one past the last pixel, unlike QRect::right() and bottom(), so that
    // differences are plain widths and heights.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    const int strip = kCloseGlyph + 2 * kCloseMargin;
    switch (pos) {
    case tpTop:
    case tpBottom: {
        if (!smallBtn) {
            // The large button takes the tab's whole height. On a tab narrower than the strip it
            // starts at the left edge and is as wide as the tab.
            const int x = std::max(left, right - strip);
            return QRect(x, top, right - x, r.height());
        }
        const int x = std::max(left, right - strip) + kCloseMargin;
        return QRect(x, top + (r.height() - kCloseGlyph) / 2, kCloseGlyph, kCloseGlyph);
    }
    case tpLeft:
        if (!smallBtn)
            return QRect(left, top, r.width(), strip);
        return QRect(left + kCloseMargin, bottom - kCloseMargin - kCloseGlyph, kCloseGlyph, kCloseGlyph);
    case tpRight:
        // Right-hand captions read downward: the glyph sits after their end, at the bottom.
        if (!smallBtn)
            return QRect(left, bottom - strip, r.width(), strip);
        return QRect(right - kCloseMargin - kCloseGlyph, bottom - kCloseMargin - kCloseGlyph, kCloseGlyph,
                     kCloseGlyph);
    }
    return QRect();
}

// Splits a rectangle into coloured pieces, listed in painting order. Styles 0 and 1 run from left
// to right and from top to bottom, 2 and 3 inward as ellipses and rectangles, 4 and 5 from two
// opposite edges to the middle. An empty rectangle or another style gives an empty list.
std::vector<TGradientBand> GradientBands(const QRect &r, int style, const QColor &from, const QColor &to)
{
    std::vector<TGradientBand> bands;
    const int l = r.left();
    const int t = r.top();
    const int w = r.width();
    const int h = r.height();
    if (w <= 0 || h <= 0)
        return bands;
    switch (style) {
    case 0:
        for (int i = 0; i < 256; ++i) {
            // Both edges are computed from the whole width, so neighbours meet without gaps. With
            // w = 100, bands 0 and 1 are empty and band 2 covers the first pixel, from 200 / 256 =
            // 0 to 300 / 256 = 1; GradientFill skips the empty ones.
            const int x0 = l + i * w / 256;
            const int x1 = l + (i + 1) * w / 256;
            bands.push_back({QRect(x0, t, x1 - x0, h), mix(from, to, i, 255)});
        }
        break;
    case 1:
        for (int i = 0; i < 256; ++i) {
            const int y0 = t + i * h / 256;
            const int y1 = t + (i + 1) * h / 256;
            bands.push_back({QRect(l, y0, w, y1 - y0), mix(from, to, i, 255)});
        }
        break;
    case 2:
        // The ellipses lie one on another, so they must be painted from the outside in. Dividing
        // by 102 rather than 100 keeps the last one from vanishing: with w = 102 and i = 50 it is
        // still 2 wide.
        for (int i = 0; i <= 50; ++i) {
            const int dx = i * w / 102;
            const int dy = i * h / 102;
            bands.push_back({QRect(l + dx, t + dy, w - 2 * dx, h - 2 * dy), mix(from, to, i, 50), true});
        }
        break;
    case 3:
        // Nested rectangles, again from the outside in: a larger one painted later would hide
        // those before it.
        for (int i = 0; i < 256; ++i) {
            const int dx = i * w / 512;
            const int dy = i * h / 512;
            bands.push_back({QRect(l + dx, t + dy, w - 2 * dx, h - 2 * dy), mix(from, to, i, 255)});
        }
        break;
    case 4:
    case 5: {
        const bool vertical = style == 4;
        const int len = vertical ? h : w;
        const int d = len / 2;
        if (d == 0) {
            // One line has no middle to reach: a division by zero otherwise.
            bands.push_back({r, from});
            break;
        }
        for (int i = 0; i < d; ++i) {
            const QColor c = mix(from, to, i, d);
            if (vertical) {
                bands.push_back({QRect(l, t + i, w, 1), c});
                bands.push_back({QRect(l, t + h - 1 - i, w, 1), c});
            } else {
                bands.push_back({QRect(l + i, t, 1, h), c});
                bands.push_back({QRect(l + w - 1 - i, t, 1, h), c});
            }
        }
        if (len % 2)
            bands.push_back({vertical ? QRect(l, t + d, w, 1) : QRect(l + d, t, 1, h), to});
        break;
    }
    default:
        break;
    }
    return bands;
}

void GradientFill(QPainter &canvas, const QRect &r, int style, const QColor &from, const QColor &to)
{
    canvas.save();
    canvas.setPen(Qt::NoPen);
    for (const TGradientBand &band : GradientBands(r, style, from, to)) {
        if (band.rect.isEmpty())
            continue;
        if (band.ellipse) {
            canvas.setBrush(band.color);
            canvas.drawEllipse(band.rect);
        } else {
            canvas.fillRect(band.rect, band.color);
        }
    }
    canvas.restore();
}

void DrawRotatedText(QPainter &canvas, const QString &text, int x, int y, int angle)
{
    canvas.save();
    canvas.translate(x, y);
    // angle counts counter-clockwise while rotate() turns clockwise, hence the sign: 90 makes the
    // text read upward. After the turn (x, y) is the top left corner of the line as the text sees
    // it, and the ascent leads from there to the baseline drawText wants.
    canvas.rotate(-angle);
    canvas.drawText(0, canvas.fontMetrics().ascent(), text);
    canvas.restore();
}

QRect GradientTabRect(const QRect &tab, TTabExtPosition pos, bool active)
{
    if (active)
        return tab.adjusted(1, 0, -1, 0);
    // On an inactive tab the shift cancels the growth on the side away from the pages and doubles
    // it towards them. For tpTop the top edge stays where it was and the bottom edge goes 2 pixels
    // lower.
    switch (pos) {
    case tpTop:
        return tab.adjusted(1, -1, -1, 1).translated(0, 1);
    case tpBottom:
        return tab.adjusted(1, -1, -1, 1).translated(0, -1);
    case tpLeft:
        return tab.adjusted(-1, 0, 1, 0).translated(1, 0);
    case tpRight:
        return tab.adjusted(-1, 0, 1, 0).translated(-1, 0);
    }
    return tab;
}

// ---- The bar ----

class TTabExtBar final : public QTabBar {
public:
    explicit TTabExtBar(TCustomTabExtControl *owner) : QTabBar(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("TabBar"));
        // The owner needs moves without a pressed button to light the close glyph.
        setMouseTracking(true);
    }

    // Tabs on several rows: MultiLine with the tabs above or below the pages (Qt's bar has one
    // row only, so this bar lays them out, paints them and finds them itself).
    bool Rangees() const { return m_owner->MultiLine() && !isSide(m_owner->TabPosition()); }
    // The rectangle of each tab of the bar (empty for a hidden one), rows of the bar's width
    // filled from the left, the first row on top.
    QList<QRect> RectsRangees(int largeur) const
    {
        // The list has an entry for hidden tabs too, so that its positions are bar indexes.
        QList<QRect> rects(count());
        int x = 0, y = 0, hauteur = 0;
        // Every row gets the height of the tallest visible tab, so the rows stay even.
        for (int i = 0; i < count(); ++i)
            if (isTabVisible(i))
                hauteur = std::max(hauteur, tabSizeHint(i).height());
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            // A tab wider than the bar is cut to its width and fills a row alone. Three tabs 60
            // wide in a bar of 150 make two rows: the third would end at 180, so it starts again
            // at x = 0. The lower bound of 1 keeps a visible tab from looking empty, and so
            // hidden, in a bar without width.
            const int w = std::min(tabSizeHint(i).width(), std::max(largeur, 1));
            if (x > 0 && x + w > largeur) {
                x = 0;
                y += hauteur;
            }
            rects[i] = QRect(x, y, w, hauteur);
            x += w;
        }
        return rects;
    }
    int NombreRangees() const
    {
        int n = 0, y = -1;
        // Tabs of one row share their y and the rows come in order, so each new y is a new row.
        for (const QRect &r : RectsRangees(width()))
            if (!r.isEmpty() && r.y() != y) {
                ++n;
                y = r.y();
            }
        return n;
    }
    QRect RectRangee(int index) const { return index >= 0 && index < count() ? RectsRangees(width()).at(index) : QRect(); }
    int TabRangeeA(QPoint p) const
    {
        const QList<QRect> rects = RectsRangees(width());
        for (int i = 0; i < rects.size(); ++i)
            if (rects[i].contains(p))
                return i;
        return -1;
    }

    QSize sizeHint() const override
    {
        if (!Rangees())
            return QTabBar::sizeHint();
        // As wide as the control gives, as high as its rows at the width it gave last (the
        // control's own width until the bar was laid out in it).
        const int largeur = width() > 0 && m_largeurControle == m_owner->width() ? width() : m_owner->width();
        return {largeur, hauteurRangees(largeur)};
    }
    int hauteurRangees(int largeur) const
    {
        int bas = 0;
        for (const QRect &r : RectsRangees(largeur))
            bas = std::max(bas, r.bottom() + 1);
        return bas;
    }
    // A minimum width of 0 lets the control become narrower than its tabs, which then take more
    // rows.
    QSize minimumSizeHint() const override { return Rangees() ? QSize(0, sizeHint().height()) : QTabBar::minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QTabBar::resizeEvent(e);
        if (!Rangees())
            return;
        // Given another width than the rows were counted for: counted again at this one.
        const bool autre = m_largeurControle != m_owner->width();
        m_largeurControle = m_owner->width();
        // updateGeometry makes the layout measure the bar again, which may resize it and lead back
        // here. This settles once the control's width is known and the height fits the rows.
        if (autre || hauteurRangees(width()) != height())
            updateGeometry();
    }

    QSize tabSizeHint(int index) const override
    {
        QSize s = QTabBar::tabSizeHint(index);
        const bool vertical = isSide(m_owner->TabPosition());
        // Qt gives the size of a side tab as it stands on the screen, already turned. TabWidth is
        // the length along the bar, so it becomes the height there: 80 with tpLeft makes tabs 80
        // high. A value of 0 keeps Qt's own measure.
        if (m_owner->TabWidth() > 0)
            (vertical ? s.rheight() : s.rwidth()) = m_owner->TabWidth();
        if (m_owner->TabHeight() > 0)
            (vertical ? s.rwidth() : s.rheight()) = m_owner->TabHeight();
        return s;
    }

    void paintEvent(QPaintEvent *e) override
    {
        if (Rangees()) {
            peintRangees(e->rect());
            return;
        }
        if (!m_owner->OwnerDraw()) {
            QTabBar::paintEvent(e);
            return;
        }
        QPainter p(this);
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            const QRect r = tabRect(i);
            if (!r.intersects(e->rect()))
                continue;
            p.save();
            // PaintTab expects an index that skips hidden tabs, not the bar's own. The painter is
            // saved around it so that a font, pen or clip set for one tab does not reach the next.
            m_owner->PaintTab(p, m_owner->VisibleIndex(i), r, i == currentIndex());
            p.restore();
        }
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        const QPoint pos = e->position().toPoint();
        const int hit = Rangees() ? TabRangeeA(pos) : tabAt(pos);
        const int before = currentIndex();
        // Only a left press on another, enabled tab is a change; pressing the current tab does not
        // ask CanChange. The question has to come before Qt sees the press, since QTabBar may
        // switch on it.
        const bool changes = e->button() == Qt::LeftButton && hit >= 0 && hit != before && isTabEnabled(hit);
        if (changes && !m_owner->CanChange()) {
            e->accept();
        } else if (Rangees()) {
            e->accept();
            if (changes) {
                setCurrentIndex(hit);
                m_owner->UserSelected();
            }
        } else {
            QTabBar::mousePressEvent(e);
            if (currentIndex() != before)
                m_owner->UserSelected();
        }
        // The owner hears of the press even when the change was refused, and after the selection
        // has moved. Its answer tells whether a drag may start here.
        m_armed = m_owner->MouseDown(e->button(), e->modifiers(), mapTo(m_owner, pos)) &&
                  e->button() == Qt::LeftButton;
        m_dragging = false;
        m_start = pos;
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        // On rows the bar's own drag of a tab knows nothing of where the tabs stand.
        if (!Rangees())
            QTabBar::mouseMoveEvent(e);
        const QPoint pos = e->position().toPoint();
        m_owner->MouseMove(mapTo(m_owner, pos));
        // An armed press becomes a drag only after the system's drag distance, so a click with a
        // slight tremble stays a click.
        if (m_armed && !m_dragging && (e->buttons() & Qt::LeftButton) &&
            (pos - m_start).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            setCursor(Qt::DragMoveCursor);
        }
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        const bool drop = m_dragging;
        // Cleared before the drop is handled, so that the bar is no longer in a drag while the
        // owner's code runs.
        m_armed = m_dragging = false;
        if (drop)
            unsetCursor();
        if (!Rangees())
            QTabBar::mouseReleaseEvent(e);
        if (drop)
            m_owner->DragDropAt(mapTo(m_owner, e->position().toPoint()));
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        const int k = e->key();
        const bool moves = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
        // Asked before Qt moves the selection, since it could not be held back afterwards. An
        // arrow at the end of the bar therefore asks too, though nothing changes then;
        // UserSelected follows only a real move. The wheel is treated the same way.
        if (moves && count() > 1 && !m_owner->CanChange()) {
            e->accept();
            return;
        }
        const int before = currentIndex();
        QTabBar::keyPressEvent(e);
        if (currentIndex() != before)
            m_owner->UserSelected();
    }

    void wheelEvent(QWheelEvent *e) override
    {
        if (count() > 1 && !m_owner->CanChange()) {
            e->accept();
            return;
        }
        const int before = currentIndex();
        QTabBar::wheelEvent(e);
        if (currentIndex() != before)
            m_owner->UserSelected();
    }

private:
    void peintRangees(const QRect &zone)
    {
        QPainter p(this);
        const QList<QRect> rects = RectsRangees(width());
        for (int i = 0; i < count(); ++i) {
            const QRect &r = rects[i];
            if (r.isEmpty() || !r.intersects(zone))
                continue;
            if (m_owner->OwnerDraw()) {
                p.save();
                m_owner->PaintTab(p, m_owner->VisibleIndex(i), r, i == currentIndex());
                p.restore();
                continue;
            }
            QStyleOptionTab opt;
            initStyleOption(&opt, i);
            // initStyleOption knows only Qt's single row, so the place is set here, and every tab
            // is drawn as one in the middle, whatever its place in a row.
            opt.rect = r;
            opt.position = QStyleOptionTab::Middle;
            style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
        }
    }

    TCustomTabExtControl *m_owner;
    int m_largeurControle = -1; // the control's width when the bar was last laid out
    bool m_armed = false;
    bool m_dragging = false;
    QPoint m_start;
};

// ---- The strip ----

TCustomTabExtControl::TCustomTabExtControl(QWidget *parent) : QTabWidget(parent)
{
    // The bar must be set before the first tab is added, as QTabWidget requires. The static casts
    // of tabBar() to TTabExtBar further down rely on it as well.
    setTabBar(new TTabExtBar(this));
    resize(289, 193);
}

TCustomTabExtControl::~TCustomTabExtControl() = default;

bool TCustomTabExtControl::TabEnabledAt(int) const
{
    return true;
}

void TCustomTabExtControl::PaintTab(QPainter &canvas, int TabIndex, const QRect &Rect, bool Active)
{
    if (OnDrawTabExt)
        OnDrawTabExt(this, canvas, TabIndex, Rect, Active);
    else
        canvas.fillRect(Rect, palette().color(QPalette::Button));
}

int TCustomTabExtControl::TabImageIndex(int TabIndex) const
{
    // Without a handler a tab shows the image of its own number: tab 2 gets image 2.
    int index = TabIndex;
    if (OnGetImageIndex)
        OnGetImageIndex(const_cast<TCustomTabExtControl *>(this), TabIndex, index);
    return index;
}

void TCustomTabExtControl::SetTabIndex(int Value)
{
    // A value that names no visible tab leaves the selection as it is.
    const int b = BarIndex(Value);
    if (b >= 0)
        setCurrentIndex(b);
}

int TCustomTabExtControl::TabIndex() const
{
    return VisibleIndex(currentIndex());
}

void TCustomTabExtControl::SetCloseBtn(bool v)
{
    FCloseButton = v;
    // The glyph is painted in PaintTab, which the bar calls only under owner drawing; so the two
    // go together, and switching the button off ends owner drawing too.
    FOwnerDraw = v;
    RecreateWnd();
}

void TCustomTabExtControl::SetSmallCloseBtn(bool v)
{
    if (FSmallCloseBtn == v)
        return;
    FSmallCloseBtn = v;
    tabBar()->update();
}

void TCustomTabExtControl::SetPicture(const QPixmap &p)
{
    FPicture = p;
    update();
}

void TCustomTabExtControl::SetFlat(bool v)
{
    FFlat = v;
    // Without the frame the pages reach the control's edges.
    setDocumentMode(v);
    RecreateWnd();
}

void TCustomTabExtControl::SetTabFillGradient(bool v)
{
    if (FGradientFill == v)
        return;
    FGradientFill = v;
    tabBar()->update();
}

void TCustomTabExtControl::SetOwnerDraw(bool v)
{
    FOwnerDraw = v;
    tabBar()->update();
}

void TCustomTabExtControl::SetHotTrack(bool v)
{
    FHotTrack = v;
    tabBar()->update();
}

void TCustomTabExtControl::SetImages(const QList<QPixmap> &images)
{
    FImages = images;
    refreshIcons();
}

void TCustomTabExtControl::SetMultiLine(bool v)
{
    // Here and in SetStyle and SetTabPosition the check precedes the assignment, so a refused call
    // throws and leaves the control unchanged.
    if (!v && isSide(FTabPosition))
        fail(fmt("MultiLine doit être à True quand TabPosition vaut tpLeft ou tpRight"));
    FMultiLine = v;
    // On rows every tab is in sight: no scroll arrows.
    tabBar()->setUsesScrollButtons(!v);
    tabBar()->updateGeometry();
    updateGeometry();
    tabBar()->update();
}

void TCustomTabExtControl::SetStyle(TTabExtStyle v)
{
    if (v != tsTabs && isSide(FTabPosition))
        fail(fmt("Style d'onglet incompatible avec la position d'onglet en cours"));
    FStyle = v;
    tabBar()->update();
}

void TCustomTabExtControl::SetTabPosition(TTabExtPosition v)
{
    if (isSide(v) && FStyle != tsTabs)
        fail(fmt("Position d'onglet incompatible avec le style d'onglet en cours"));
    FTabPosition = v;
    // Side tabs imply MultiLine. Going back to the top or bottom does not undo it, so the tabs may
    // then stand on rows.
    if (isSide(v))
        FMultiLine = true;
    // Indexed by the position itself: the order must match the values of TTabExtPosition.
    static const QTabWidget::TabPosition kQt[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West,
                                                  QTabWidget::East};
    setTabPosition(kQt[v]);
}

void TCustomTabExtControl::SetTabHeight(int v)
{
    if (v < 0)
        fail(fmt("Propriété %1 hors limites").arg(QStringLiteral("TabHeight")));
    FTabHeight = v;
    RecreateWnd();
}

void TCustomTabExtControl::SetTabWidth(int v)
{
    if (v < 0)
        fail(fmt("Propriété %1 hors limites").arg(QStringLiteral("TabWidth")));
    FTabWidth = v;
    RecreateWnd();
}

QString TCustomTabExtControl::TabCaption(int TabIndex) const
{
    const int b = BarIndex(TabIndex);
    // Reading or setting by an index without a visible tab throws, whereas TabRect answers with an
    // empty rectangle.
    if (b < 0)
        fail(fmt("Echec à la récupération de l'onglet d'indice %1").arg(TabIndex));
    return tabText(b);
}

void TCustomTabExtControl::SetTabCaption(int TabIndex, const QString &s)
{
    const int b = BarIndex(TabIndex);
    if (b < 0)
        fail(fmt("Echec pour mettre l'onglet \"%1\" à l'indice %2").arg(s, QString::number(TabIndex)));
    setTabText(b, s);
}

QWidget *TCustomTabExtControl::TabObject(int TabIndex) const
{
    const int b = BarIndex(TabIndex);
    if (b < 0)
        fail(fmt("Echec à l'obtention de l'objet à l'indice %1").arg(TabIndex));
    return widget(b);
}

int TCustomTabExtControl::VisibleTabCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += isTabVisible(i) ? 1 : 0;
    return n;
}

int TCustomTabExtControl::IndexOfTabAt(int X, int Y) const
{
    const QPoint p = tabBar()->mapFrom(this, QPoint(X, Y));
    if (!tabBar()->rect().contains(p))
        return -1;
    const auto *bar = static_cast<const TTabExtBar *>(tabBar());
    // A point on the bar but on no tab gives -1, which VisibleIndex passes through.
    return VisibleIndex(bar->Rangees() ? bar->TabRangeeA(p) : bar->tabAt(p));
}

unsigned TCustomTabExtControl::GetHitTestInfoAt(int X, int Y) const
{
    const int t = IndexOfTabAt(X, Y);
    if (t < 0)
        return htNowhere;
    const QRect r = TabRect(t);
    // The icon's zone is the first image's width and a gap of 5: with an image 16 wide and a tab
    // starting at 100, an X below 121 counts as the icon.
    if (!FImages.isEmpty() && X < r.left() + FImages.first().width() + 5)
        return htOnIcon;
    return htOnLabel;
}

QRect TCustomTabExtControl::TabRect(int Index) const
{
    const int b = BarIndex(Index);
    if (b < 0)
        return QRect();
    const auto *bar = static_cast<const TTabExtBar *>(tabBar());
    return (bar->Rangees() ? bar->RectRangee(b) : bar->tabRect(b)).translated(bar->mapTo(this, QPoint(0, 0)));
}

int TCustomTabExtControl::RowCount() const
{
    if (VisibleTabCount() == 0)
        return 0;
    const auto *bar = static_cast<const TTabExtBar *>(tabBar());
    return bar->Rangees() ? bar->NombreRangees() : 1;
}

void TCustomTabExtControl::ScrollTabs(int Delta)
{
    // The bar's own scroll arrows, pressed as many times as asked.
    const bool forward = Delta > 0;
    // QTabBar has no call for scrolling, but its arrows are child buttons, told apart by their
    // direction. A Delta of -3 clicks the left or up arrow three times; clicks on a disabled arrow
    // do nothing.
    for (QToolButton *b : tabBar()->findChildren<QToolButton *>()) {
        const Qt::ArrowType a = b->arrowType();
        const bool isForward = a == Qt::RightArrow || a == Qt::DownArrow;
        if (isForward != forward)
            continue;
        for (int i = 0; i < std::abs(Delta); ++i)
            b->click();
        return;
    }
}

// Turns an index among the visible tabs into the bar's; VisibleIndex goes the other way. With A, B
// hidden and C, tab 1 is bar index 2, and bar index 1 gives -1 in VisibleIndex. Mixing the two
// goes unnoticed until a tab is hidden.
int TCustomTabExtControl::BarIndex(int TabIndex) const
{
    if (TabIndex < 0)
        return -1;
    int seen = 0;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        if (seen == TabIndex)
            return i;
        ++seen;
    }
    return -1;
}

int TCustomTabExtControl::VisibleIndex(int barIndex) const
{
    if (barIndex < 0 || barIndex >= count() || !isTabVisible(barIndex))
        return -1;
    int n = 0;
    for (int i = 0; i < barIndex; ++i)
        n += isTabVisible(i) ? 1 : 0;
    return n;
}

bool TCustomTabExtControl::CanChange()
{
    // Without a handler every change is allowed.
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TCustomTabExtControl::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomTabExtControl::UserSelected()
{
    Change();
}

bool TCustomTabExtControl::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint p)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, p);
    // The plain strip never starts a drag; TPageExtControl overrides this.
    return false;
}

void TCustomTabExtControl::MouseMove(QPoint)
{
}

void TCustomTabExtControl::DragDropAt(QPoint)
{
}

void TCustomTabExtControl::RecreateWnd()
{
    // No window is made anew: icons are assigned again, tab sizes measured again and everything
    // repainted.
    refreshIcons();
    tabBar()->updateGeometry();
    tabBar()->update();
    update();
}

void TCustomTabExtControl::paintEvent(QPaintEvent *e)
{
    QTabWidget::paintEvent(e);
    // The picture is for a control with no tab selected; it is stretched over the whole control,
    // on top of what the base painted.
    if (!FPicture.isNull() && TabIndex() < 0) {
        QPainter p(this);
        p.drawPixmap(rect(), FPicture);
    }
}

void TCustomTabExtControl::refreshIcons()
{
    // The first image sets the size for all. Below, an image number outside the list clears the
    // tab's icon.
    if (!FImages.isEmpty())
        setIconSize(FImages.first().size());
    for (int i = 0; i < count(); ++i) {
        const int t = VisibleIndex(i);
        const int img = t >= 0 ? TabImageIndex(t) : -1;
        setTabIcon(i, img >= 0 && img < FImages.size() ? QIcon(FImages.at(img)) : QIcon());
    }
}

// ---- Tab colours ----

QColor TTabColors::BtnFace()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor TTabColors::ActiveCaption()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QColor TTabColors::GradientActiveCaption()
{
    return ActiveCaption().lighter(160);
}

QColor TTabColors::InactiveCaption()
{
    return QApplication::palette().color(QPalette::Mid);
}

QColor TTabColors::GradientInactiveCaption()
{
    return QApplication::palette().color(QPalette::Midlight);
}

QColor TTabColors::CaptionText()
{
    return QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
}

QColor TTabColors::InactiveCaptionText()
{
    return QApplication::palette().color(QPalette::ButtonText);
}

// The default colours are read from the application's palette once, here; a later change of
// palette does not reach them. The owner is still being built at this point, so its pointer is
// only stored.
TTabColors::TTabColors(TTabExtSheet *owner)
    : FColor(BtnFace()), FAFontColor(CaptionText()), FIAFontColor(InactiveCaptionText()),
      FATabColor(ActiveCaption()), FATabColor2(GradientActiveCaption()), FIATabColor(InactiveCaption()),
      FIATabColor2(GradientInactiveCaption()), FOwner(owner)
{
}

void TTabColors::SetColor(const QColor &c)
{
    if (FColor == c)
        return;
    FColor = c;
    FOwner->applyBackground();
}

// field is one of this object's own members, which lets the six tab colour setters share the
// comparison and the redraw. SetColor stays apart because it colours the page and not the tab.
void TTabColors::setTabColor(QColor &field, const QColor &c)
{
    if (field == c)
        return;
    field = c;
    if (FOwner->FPageExtControl)
        FOwner->FPageExtControl->tabBar()->update();
}

void TTabColors::SetActiveFontColor(const QColor &c)
{
    setTabColor(FAFontColor, c);
}

void TTabColors::SetInActiveFontColor(const QColor &c)
{
    setTabColor(FIAFontColor, c);
}

void TTabColors::SetActiveFill1(const QColor &c)
{
    setTabColor(FATabColor, c);
}

void TTabColors::SetActiveFill2(const QColor &c)
{
    setTabColor(FATabColor2, c);
}

void TTabColors::SetInActivefill1(const QColor &c)
{
    setTabColor(FIATabColor, c);
}

void TTabColors::SetInActivefill2(const QColor &c)
{
    setTabColor(FIATabColor2, c);
}

// ---- Pages ----

TTabExtSheet::TTabExtSheet(QWidget *parent) : QWidget(parent), FColors(this)
{
    applyBackground();
}

TTabExtSheet::~TTabExtSheet()
{
    // The flag keeps removePage from hiding and reparenting a page already being destroyed.
    if (FPageExtControl)
        FPageExtControl->removePage(this, true);
}

void TTabExtSheet::SetPageExtControl(TPageExtControl *ctrl)
{
    if (ctrl == FPageExtControl)
        return;
    // The old control is left before the new one is entered, so a page belongs to one control at
    // most. removePage and insertPage set FPageExtControl themselves.
    if (FPageExtControl)
        FPageExtControl->removePage(this);
    if (ctrl)
        ctrl->insertPage(this);
}

void TTabExtSheet::SetCaption(const QString &s)
{
    FCaption = s;
    if (FPageExtControl)
        FPageExtControl->applyCaption(this);
}

void TTabExtSheet::SetHighlighted(bool v)
{
    FHighlighted = v;
    if (FPageExtControl) {
        const int b = FPageExtControl->indexOf(this);
        // An invalid colour gives the tab back the text colour of the palette.
        FPageExtControl->tabBar()->setTabTextColor(b, v ? palette().color(QPalette::Highlight) : QColor());
    }
}

void TTabExtSheet::SetImageIndex(int v)
{
    FImageIndex = v;
    if (FPageExtControl) {
        FPageExtControl->refreshIcons();
        FPageExtControl->tabBar()->update();
    }
}

int TTabExtSheet::PageIndex() const
{
    return FPageExtControl ? FPageExtControl->indexOf(const_cast<TTabExtSheet *>(this)) : -1;
}

void TTabExtSheet::SetPageIndex(int v)
{
    if (!FPageExtControl)
        return;
    const int from = PageIndex();
    // A page in a control means a count of at least 1, so the range is valid; with three pages 9
    // becomes 2. Moving the tab is enough, since QTabWidget moves the page along with it.
    const int to = std::clamp(v, 0, FPageExtControl->count() - 1);
    if (from != to)
        FPageExtControl->tabBar()->moveTab(from, to);
}

void TTabExtSheet::SetTabVisible(bool v)
{
    if (FTabVisible == v)
        return;
    FTabVisible = v;
    // Without a control only the flag is kept; insertPage applies it later.
    if (FPageExtControl)
        FPageExtControl->hideTab(this, v);
}

int TTabExtSheet::TabIndex() const
{
    return FPageExtControl ? FPageExtControl->VisibleIndex(PageIndex()) : -1;
}

void TTabExtSheet::showEvent(QShowEvent *e)
{
    // Qt also sends this when the window around a selected page is shown, so OnShow does not
    // always mean a change of tab.
    QWidget::showEvent(e);
    if (OnShow)
        OnShow(this);
}

void TTabExtSheet::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    if (OnHide)
        OnHide(this);
}

void TTabExtSheet::applyBackground()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FColors.Color());
    setPalette(pal);
    // Without this a child widget does not paint its Window colour.
    setAutoFillBackground(true);
}

// ---- The page control ----

TPageExtControl::TPageExtControl(QWidget *parent) : TCustomTabExtControl(parent)
{
}

TPageExtControl::~TPageExtControl()
{
    // The pages die with the control's children; they must not call back into it.
    for (int i = 0; i < count(); ++i)
        Pages(i)->FPageExtControl = nullptr;
    for (TTabExtSheet *p : findChildren<TTabExtSheet *>(Qt::FindDirectChildrenOnly))
        p->FPageExtControl = nullptr;
}

TTabExtSheet *TPageExtControl::Pages(int Index) const
{
    // The cast holds as long as every tab comes in through insertPage; another widget added with
    // addTab would break it. An index out of range gives null.
    return static_cast<TTabExtSheet *>(widget(Index));
}

int TPageExtControl::ActivePageIndex() const
{
    return FActivePage ? indexOf(FActivePage) : -1;
}

void TPageExtControl::SetActivePageIndex(int v)
{
    SetActivePage(v >= 0 && v < count() ? Pages(v) : nullptr);
}

void TPageExtControl::SetActivePage(TTabExtSheet *page)
{
    // A page of another control is ignored. With null only FActivePage is cleared: Qt's current
    // tab stays, and TabIndex() still names it.
    if (page && page->FPageExtControl != this)
        return;
    FInSetActivePage = true;
    if (page)
        setCurrentWidget(page);
    FActivePage = page;
    FInSetActivePage = false;
}

TTabExtSheet *TPageExtControl::FindNextPage(TTabExtSheet *CurPage, bool GoForward, bool CheckTabVisible) const
{
    const int n = count();
    if (n == 0)
        return nullptr;
    int start = CurPage ? indexOf(CurPage) : -1;
    // Without a known page the walk starts so that its first step lands on the first page, or on
    // the last when going back.
    if (start < 0)
        start = GoForward ? n - 1 : 0;
    int i = start;
    // The start is tested last, after a full round. With pages 0 to 2 and page 1 hidden, going
    // forward from 0 gives 2. If the starting page alone qualifies it is returned itself, so
    // callers compare the result with it.
    do {
        if (GoForward) {
            if (++i == n)
                i = 0;
        } else {
            if (i == 0)
                i = n;
            --i;
        }
        TTabExtSheet *p = Pages(i);
        if (!CheckTabVisible || p->TabVisible())
            return p;
    } while (i != start);
    return nullptr;
}

void TPageExtControl::SelectNextPage(bool GoForward, bool CheckTabVisible)
{
    TTabExtSheet *p = FindNextPage(FActivePage, GoForward, CheckTabVisible);
    if (p && p != FActivePage && CanChange()) {
        SetActivePage(p);
        Change();
    }
}

bool TPageExtControl::TabEnabledAt(int TabIndex) const
{
    const int b = BarIndex(TabIndex);
    return b >= 0 && Pages(b)->isEnabled();
}

void TPageExtControl::PaintTab(QPainter &canvas, int TabIndex, const QRect &Rect, bool Active)
{
    const int b = BarIndex(TabIndex);
    if (b < 0)
        return;
    TTabExtSheet *page = Pages(b);
    const TTabColors &c = page->Colors();
    const bool side = isSide(FTabPosition);
    const QColor fill = Active ? c.ActiveFill1() : c.InActivefill1();
    canvas.setFont(page->font());

    // Hot tracking turns the gradient off. Otherwise it runs across the tabs above or below the
    // pages and downward on side tabs, and an active tab goes from its second colour to its first,
    // an inactive one from first to second.
    if (!FGradientFill || FHotTrack) {
        canvas.fillRect(Rect, fill);
    } else if (Active) {
        GradientFill(canvas, GradientTabRect(Rect, FTabPosition, true), side ? 1 : 0, c.ActiveFill2(), c.ActiveFill1());
    } else {
        GradientFill(canvas, GradientTabRect(Rect, FTabPosition, false), side ? 1 : 0, c.InActivefill1(),
                     c.InActivefill2());
    }

    canvas.setPen(Active ? c.ActiveFontColor() : c.InActiveFontColor());
    canvas.setBackgroundMode(Qt::TransparentMode);

    // The caption is centred in what the image leaves free. The image's room is where reading
    // starts: at the left, at the bottom for tpLeft, whose text runs upward, and at the top for
    // tpRight. An image 16 wide moves the left edge by 21.
    QRect area = Rect;
    const QSize img = FImages.isEmpty() ? QSize() : FImages.first().size();
    if (!FImages.isEmpty()) {
        if (!side)
            area.setLeft(area.left() + img.width() + 5);
        else if (FTabPosition == tpLeft)
            area.setBottom(area.bottom() - img.height() - 5);
        else
            area.setTop(area.top() + img.height() + 5);
    }

    // Done before measuring: with close buttons the blanks count in the caption's width, so the
    // visible letters move away from the glyph.
    applyCaption(page);
    const QString caption = page->Caption();
    const QFontMetrics fm(canvas.font());
    const int w = fm.horizontalAdvance(caption);
    const int h = fm.height();
    int textX = 0;
    int textY = 0;
    if (!side) {
        textX = area.left() + (area.width() - w) / 2;
        textY = area.top() + (area.height() - h) / 2;
        // An inactive caption stands 2 pixels nearer the pages, which lie below tpTop tabs and
        // above the others.
        if (!Active)
            textY += FTabPosition == tpTop ? 2 : -2;
        canvas.save();
        canvas.setClipRect(area);
        canvas.drawText(textX, textY + fm.ascent(), caption);
        canvas.restore();
    } else {
        // For turned text width and height change roles. On a tab 24 wide and 100 high, a text 60
        // long and 14 high starts from left + 5 and top + 20. tpLeft draws from the lower end, at
        // top + 80; tpRight starts h further right because its line spreads to the left.
        textX = area.left() + (area.width() - h) / 2;
        textY = area.top() + (area.height() - w) / 2;
        if (FTabPosition == tpLeft)
            DrawRotatedText(canvas, caption, textX, textY + w, 90);
        else
            DrawRotatedText(canvas, caption, textX + h, textY, 270);
    }

    if (!FImages.isEmpty()) {
        const int i = TabImageIndex(TabIndex);
        if (i >= 0 && i < FImages.size()) {
            QPoint at;
            // The image is placed from the caption, 5 pixels ahead of its start, and so follows it
            // when it is centred.
            if (!side)
                at = QPoint(textX - img.width() - 5, textY - 2);
            else if (FTabPosition == tpLeft)
                at = QPoint(textX + (Active ? 0 : 2), textY + w + 5);
            else
                at = QPoint(textX - (Active ? 0 : 2), textY - img.height() - 5);
            canvas.drawPixmap(at, FImages.at(i));
        }
    }

    if (FCloseButton) {
        const QRect g = CloseGlyphRect(Rect, FTabPosition, FSmallCloseBtn, FTabHeight);
        // The plain fill covers whatever gradient or text runs under the glyph.
        canvas.fillRect(g, fill);
        // A flat caption close button: a cross, on a light square while the mouse is over it.
        const QRect cross = QRect(g.center() - QPoint(4, 4), QSize(9, 9));
        canvas.save();
        canvas.setRenderHint(QPainter::Antialiasing);
        if (FCloseHot && Active) {
            canvas.setPen(Qt::NoPen);
            canvas.setBrush(QColor(232, 17, 35));
            canvas.drawRoundedRect(QRectF(g).adjusted(1, 1, -1, -1), 2, 2);
            canvas.setPen(QPen(Qt::white, 1.6));
        } else {
            canvas.setPen(QPen(Active ? c.ActiveFontColor() : c.InActiveFontColor(), 1.6));
        }
        canvas.drawLine(cross.topLeft(), cross.bottomRight());
        canvas.drawLine(cross.topRight(), cross.bottomLeft());
        canvas.restore();
    }
}

int TPageExtControl::TabImageIndex(int TabIndex) const
{
    // A handler replaces the page's own ImageIndex entirely.
    if (OnGetImageIndex)
        return TCustomTabExtControl::TabImageIndex(TabIndex);
    const int b = BarIndex(TabIndex);
    return b >= 0 ? Pages(b)->ImageIndex() : -1;
}

void TPageExtControl::SetTabIndex(int Value)
{
    TCustomTabExtControl::SetTabIndex(Value);
    if (!FInSetActivePage)
        ShowSelectedPage();
}

void TPageExtControl::SetTabCaption(int TabIndex, const QString &s)
{
    const int b = BarIndex(TabIndex);
    if (b < 0)
        TCustomTabExtControl::SetTabCaption(TabIndex, s); // raises the list error
    else
        Pages(b)->SetCaption(s);
}

void TPageExtControl::ShowSelectedPage()
{
    // To be called after each change Qt may make to the current tab on its own, as on adding or
    // removing one. Without a visible current tab FActivePage becomes null.
    const int t = TabIndex();
    FActivePage = t >= 0 ? Pages(BarIndex(t)) : nullptr;
}

void TPageExtControl::UserSelected()
{
    ShowSelectedPage();
    Change();
}

bool TPageExtControl::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint p)
{
    // A handler takes over the whole press: closing, OnTabClick and dragging then do not happen.
    if (OnMouseDown) {
        OnMouseDown(this, button, shift, p);
        return false;
    }
    // The press has already selected the tab under it, so a glyph click always speaks of that tab.
    const int sel = TabIndex();
    if (FCloseButton && button == Qt::LeftButton && sel >= 0 &&
        CloseGlyphRect(TabRect(sel), FTabPosition, FSmallCloseBtn, FTabHeight).contains(p)) {
        TTabExtSheet *page = Pages(BarIndex(sel));
        bool canClose = true;
        if (OnTabClose)
            OnTabClose(this, sel, canClose);
        // The handler may itself have taken the page out of the control; then there is nothing
        // left to close. A refused close goes on below as an ordinary click.
        if (canClose && page->FPageExtControl == this) {
            // Looked up while the page still has a place to search from. The search wraps: closing
            // C of A, B, C goes to A, where the removal alone would have selected B.
            TTabExtSheet *next = FindNextPage(page, true, true);
            page->SetPageExtControl(nullptr);
            // Checked again because the removal runs OnTabDelete, which may have detached that
            // page. next equals page when no other tab was visible.
            if (next && next != page && next->FPageExtControl == this)
                SetActivePage(next);
            FCloseHot = false;
            return false;
        }
    }
    const bool onTab = IndexOfTabAt(p.x(), p.y()) >= 0;
    if (onTab && OnTabClick)
        OnTabClick(this, TabIndex());
    return onTab && FCanDragDrop;
}

void TPageExtControl::MouseMove(QPoint p)
{
    const int sel = TabIndex();
    const bool hot = FCloseButton && sel >= 0 &&
                     CloseGlyphRect(TabRect(sel), FTabPosition, FSmallCloseBtn, FTabHeight).contains(p);
    // Moves come in great number, so the bar is repainted only when the state flips.
    if (hot != FCloseHot) {
        FCloseHot = hot;
        tabBar()->update();
    }
}

void TPageExtControl::DragDropAt(QPoint p)
{
    if (OnDragDrop) {
        OnDragDrop(this, p);
        return;
    }
    if (!FActivePage)
        return;
    const int n = VisibleTabCount();
    for (int t = 0; t < n; ++t) {
        if (!TabRect(t).contains(p))
            continue;
        // t skips hidden tabs but SetPageIndex counts them, hence the conversion. A drop beside
        // the tabs moves nothing.
        const int target = BarIndex(t);
        if (target != FActivePage->PageIndex())
            FActivePage->SetPageIndex(target);
        return;
    }
}

void TPageExtControl::RecreateWnd()
{
    // Captions come first, since they decide the tab widths the base then measures.
    for (int i = 0; i < count(); ++i)
        applyCaption(Pages(i));
    TCustomTabExtControl::RecreateWnd();
}

void TPageExtControl::keyPressEvent(QKeyEvent *e)
{
    // Qt reports Shift+Tab as Backtab, so both keys are accepted and only Tab without Shift goes
    // forward. The event stops here because QTabWidget has its own handling of these keys, which
    // would not ask CanChange.
    if ((e->modifiers() & Qt::ControlModifier) && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)) {
        SelectNextPage(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        e->accept();
        return;
    }
    TCustomTabExtControl::keyPressEvent(e);
}

void TPageExtControl::insertPage(TTabExtSheet *page)
{
    // Set before addTab, which may already show the page and so run its OnShow handler.
    page->FPageExtControl = this;
    const int b = addTab(page, page->FCaption);
    applyCaption(page);
    if (!page->FTabVisible)
        setTabVisible(b, false);
    // The highlight colour lives in the bar's tab, not in the page, so a new tab needs it again.
    if (page->FHighlighted)
        page->SetHighlighted(true);
    refreshIcons();
    // Qt selects the first tab added by itself, without UserSelected; this brings FActivePage in
    // line.
    ShowSelectedPage();
}

void TPageExtControl::removePage(TTabExtSheet *page, bool dying)
{
    int b = indexOf(page);
    // The page is already out of the tabs; only its link is left to clear.
    if (b < 0) {
        page->FPageExtControl = nullptr;
        return;
    }
    // Both are noted before the removal, when Qt will have chosen another current tab and the page
    // will have no index.
    const int t = VisibleIndex(b);
    const bool wasActive = b == currentIndex();
    if (OnTabDelete)
        OnTabDelete(this, TabIndex());
    // Asked again, as the handler may have moved or removed tabs.
    b = indexOf(page);
    page->FPageExtControl = nullptr;
    if (FActivePage == page)
        FActivePage = nullptr;
    if (b >= 0)
        removeTab(b);
    // Detached, not destroyed: the owner decides. Until then the control keeps it hidden.
    if (!dying) {
        page->hide();
        page->setParent(this);
    }
    if (wasActive)
        selectAfterRemoval(t);
    ShowSelectedPage();
}

void TPageExtControl::hideTab(TTabExtSheet *page, bool visible)
{
    // The page stays in the control and keeps its bar index; only the indexes that skip hidden
    // tabs shift. Despite the name this also shows a tab again, and then sends no OnTabDelete.
    const int b = indexOf(page);
    if (b < 0)
        return;
    if (visible) {
        setTabVisible(b, true);
        ShowSelectedPage();
        return;
    }
    const int t = VisibleIndex(b);
    const bool wasActive = b == currentIndex();
    if (OnTabDelete)
        OnTabDelete(this, TabIndex());
    setTabVisible(b, false);
    if (wasActive)
        selectAfterRemoval(t);
    ShowSelectedPage();
}

void TPageExtControl::applyCaption(TTabExtSheet *page)
{
    if (FCloseButton) {
        // Room for the glyph: callers trim captions before using them.
        const QString padded = page->FCaption.trimmed() + kCloseBlanks;
        if (padded != page->FCaption)
            page->FCaption = padded;
    }
    const int b = indexOf(page);
    // PaintTab calls this at every painting. Setting the text makes the bar lay out and repaint,
    // so doing it without a difference would keep it painting forever.
    if (b >= 0 && tabText(b) != page->FCaption)
        setTabText(b, page->FCaption);
}

void TPageExtControl::selectAfterRemoval(int tabIndex)
{
    const int n = VisibleTabCount();
    if (n == 0 || tabIndex < 0)
        return;
    // The tab that moved into the free place is selected, or the last one: after removing tab 2 of
    // three, min(2, 1) gives tab 1.
    setCurrentIndex(BarIndex(std::min(tabIndex, n - 1)));
}
