#include "uPlaceFenetre.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <utility>

namespace {

QMargins margesPropres(const QWidget &w)
{
    const QRect c = w.frameGeometry();
    const QRect g = w.geometry();
    return {g.left() - c.left(), g.top() - c.top(), c.right() - g.right(), c.bottom() - g.bottom()};
}

// Watches one window: places it as it shows and again when its frame changes. A window
// placed by its client area (static gravity) is framed without moving: its first exposure
// after the map tells that the frame is there.
class TPlaceur final : public QObject {
public:
    TPlaceur(QWidget &fenetre, std::function<void()> place) : QObject(&fenetre), m_fenetre(fenetre), m_place(std::move(place))
    {
        fenetre.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Show:
            if (o != &m_fenetre)
                break;
            if (QWindow *w = m_fenetre.windowHandle(); w && w != m_fenetreNative) {
                m_fenetreNative = w;
                w->installEventFilter(this);
            }
            m_fois = 0;
            place();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
            // Framed at last (or framed anew): its frame is known.
            if (m_fenetre.isVisible() && margesPropres(m_fenetre) != m_marges)
                place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place()
    {
        // A window manager that keeps reframing it gets a few answers, no more.
        if (++m_fois > 6)
            return;
        m_place();
        m_marges = margesPropres(m_fenetre);
    }

    QWidget &m_fenetre;
    QPointer<QWindow> m_fenetreNative;
    std::function<void()> m_place;
    QMargins m_marges;
    int m_fois = 0;
};

// Gives each window that shows a placer keeping it within its screen.
class TGardeEcran final : public QObject {
protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        const Qt::WindowType genre = w->windowType();
        if (!w->isWindow() || (genre != Qt::Window && genre != Qt::Dialog && genre != Qt::Tool)
            || w->property(kGarde).toBool())
            return false;
        w->setProperty(kGarde, true);
        // Installed now, it still sees this showing.
        PlaceQuandEncadree(*w, [w] {
            if (!w->isMaximized() && !w->isFullScreen())
                PlaceCadre(*w, w->pos(), ZoneEcran(*w));
        });
        return false;
    }

private:
    static constexpr const char *kGarde = "melvadoGardeEcran";
};

// Gives a window back to its owner once the modal window it was lent to hides: its own kind
// of window again, where it stands.
class TRetourProprietaire final : public QObject {
public:
    TRetourProprietaire(QWidget &modale, QWidget &fenetre, Qt::WindowFlags genre)
        : QObject(&modale), m_fenetre(&fenetre), m_genre(genre)
    {
        modale.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide) {
            if (QWidget *f = m_fenetre; f && f->windowFlags() != m_genre) {
                const bool visible = f->isVisible();
                const QRect g = f->geometry();
                f->setWindowFlags(m_genre);
                if (visible) {
                    f->setGeometry(g);
                    f->show();
                }
            }
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_fenetre;
    Qt::WindowFlags m_genre;
};

} // namespace

QMargins MargesCadre(const QWidget &fenetre)
{
    const QMargins propres = margesPropres(fenetre);
    if (!propres.isNull())
        return propres;
    const QWidget *p = fenetre.parentWidget();
    const QWidget *proprietaire = p ? p->window() : nullptr;
    return proprietaire && proprietaire != &fenetre && proprietaire->isVisible() ? margesPropres(*proprietaire) : QMargins();
}

QRect CadreFenetre(const QWidget &fenetre) { return fenetre.geometry().marginsAdded(MargesCadre(fenetre)); }

QRect ZoneEcran(const QWidget &fenetre)
{
    const QScreen *s = fenetre.screen();
    if (const QWidget *p = fenetre.parentWidget(); !fenetre.isVisible() && p && p->window()->screen())
        s = p->window()->screen(); // not shown yet: its screen is its owner's
    return s ? s->availableGeometry() : QRect();
}

void PlaceCadre(QWidget &fenetre, QPoint coin, const QRect &zone)
{
    if (zone.isValid()) {
        const QMargins m = MargesCadre(fenetre);
        const QSize cadre = zone.size().shrunkBy(m);
        const QSize taille(std::min(fenetre.width(), std::max(fenetre.minimumWidth(), cadre.width())),
                           std::min(fenetre.height(), std::max(fenetre.minimumHeight(), cadre.height())));
        if (taille != fenetre.size())
            fenetre.resize(taille);
        const QSize total = fenetre.size().grownBy(m);
        coin.setX(std::max(zone.left(), std::min(coin.x(), zone.right() + 1 - total.width())));
        coin.setY(std::max(zone.top(), std::min(coin.y(), zone.bottom() + 1 - total.height())));
    }
    // move() places a window by its frame.
    if (fenetre.pos() != coin)
        fenetre.move(coin);
}

void PlaceQuandEncadree(QWidget &fenetre, std::function<void()> place) { new TPlaceur(fenetre, std::move(place)); }

std::unique_ptr<QObject> InstalleFenetresDansEcran()
{
    auto garde = std::make_unique<TGardeEcran>();
    QCoreApplication::instance()->installEventFilter(garde.get());
    return garde;
}

void DevantModale(QWidget &fenetre)
{
    QWidget *modale = QApplication::activeModalWidget();
    if (!modale || modale == &fenetre || fenetre.isAncestorOf(modale) || !fenetre.isWindow())
        return;
    QWindow *m = modale->windowHandle();
    if (!m || (fenetre.windowHandle() && fenetre.windowHandle()->transientParent() == m))
        return;
    // A dialog of the modal window meanwhile: the window manager keeps only dialogs above the
    // window they belong to.
    const Qt::WindowFlags genre = fenetre.windowFlags();
    new TRetourProprietaire(*modale, fenetre, genre);
    const bool visible = fenetre.isVisible();
    const QRect g = fenetre.geometry();
    if ((genre & Qt::WindowType_Mask) == Qt::Window)
        fenetre.setWindowFlags((genre & ~Qt::WindowType_Mask) | Qt::Dialog);
    else if (visible)
        fenetre.hide();
    fenetre.winId();
    if (QWindow *w = fenetre.windowHandle())
        w->setTransientParent(m);
    if (visible) {
        fenetre.setGeometry(g);
        fenetre.show();
    }
}
