/*
 * Turns the mouse events on one hive's symbol into changes of the TFigure it points to and into
 * signals of its TOBoxVue. A left press records MouseDownSpot and the zone and sets Capturing,
 * moves then drag the hive and set Moving, and the release opens a visit only if the hive did not
 * move. Capturing, FAPlacer and the current hive belong to the box, so the symbols of one plan
 * share them. Position changes go through EditeSoi, which keeps the view from repainting on its
 * own edit, so Suit must move the widget.
 */
#include "uFigureVue.h"

#include "uApiBox.h"
#include "uOBoxVue.h"
#include "uPeintRuche.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucheTextes.h"

#include <algorithm>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

namespace {

// The texts are requested with "\r" between lines, while a QLabel breaks plain text at "\n".
QString avecSautsDeLigne(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

// The hive and the view are held as bare pointers and must outlive the widget. The canvas is the
// Qt parent, so the widget's position is in plan coordinates.
TFigureVue::TFigureVue(TFigure *f, TOBoxVue *vue, QWidget *plan) : QWidget(plan), m_f(f), m_vue(vue)
{
    setObjectName(QStringLiteral("Figure_") + f->NomR);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    Suit();
}

TFigureVue::~TFigureVue() = default;

TOBox &TFigureVue::box() const { return *m_vue->Box(); }

void TFigureVue::Suit()
{
    setGeometry(m_f->Left, m_f->Top, m_f->Width, m_f->Height);
    setObjectName(QStringLiteral("Figure_") + m_f->NomR);
}

// The queen's square lies inside the body's rectangle, so it must be tested first: (30,40) gives
// zReine, (20,20) zMain and (5,5) zDeplace.
TFigureVue::TZone TFigureVue::ZoneDe(const QPoint &pt)
{
    if (pt.x() >= 28 && pt.x() <= 45 && pt.y() >= 38 && pt.y() <= 55)
        return zReine;
    if (pt.x() >= 12 && pt.x() <= 55 && pt.y() >= 12 && pt.y() <= 60)
        return zMain;
    return zDeplace;
}

void TFigureVue::paintEvent(QPaintEvent *)
{
    TOptionsRuche o = OptionsEcran(*m_f, box());
    o.Plume = Plume;
    QPainter p(this);
    p.drawImage(0, 0, ImageFigure(*m_f, o));
}

void TFigureVue::mouseMoveEvent(QMouseEvent *e)
{
    TOBox &b = box();
    if (b.rrSorte == TSorte::Mortes)
        return;
    SourisSurPlan = true;
    const QPoint pos = e->position().toPoint();
    if (b.rrSorte == TSorte::Annee)
        setCursor(Qt::CrossCursor);
    // Plan coordinates of the mouse: the symbol moves under it, so its own are not steady.
    const QPoint surPlan = parentWidget()->mapFromGlobal(e->globalPosition().toPoint());
    // A hive being placed follows the mouse with no button held, centred under it, until a left
    // press ends the placing.
    if (b.FAPlacer == m_f) {
        m_f->Left = surPlan.x() - m_f->Width / 2;
        m_f->Top = surPlan.y() - m_f->Height / 2;
        Suit();
        setCursor(Qt::SizeAllCursor);
        m_vue->EditeSoi(m_f, TChamp::Dessin);
        // The symbol's corner is passed here, not the mouse, so scrolling starts when the symbol
        // nears an edge.
        m_vue->DefileBords(mapTo(m_vue->viewport(), QPoint(0, 0)), 10, 15);
        return;
    }
    if (Plume == 0xFF0000) {
        // The height of the mouse in the symbol sets the turn: y = 30 passes 60.
        m_f->Tourner(2 * pos.y());
        update();
        return;
    }
    // A drag lasts while the button is held: a release a modal box took (a form or a question
    // opened by the press) must not leave the next symbol under the pointer dragged.
    if (b.Capturing && !(e->buttons() & Qt::LeftButton)) {
        b.Capturing = false;
        // Left set, Moving would make the next release pass for the end of a drag, and no visit
        // would open.
        m_f->Moving = false;
    }
    if (b.Capturing) {
        // Subtracting the press point keeps the grabbed pixel under the pointer: pressed at
        // (20,30) with the mouse now at (200,150) on the plan, the hive goes to (180,120).
        m_f->Left = surPlan.x() - MouseDownSpot.x();
        m_f->Top = surPlan.y() - MouseDownSpot.y();
        m_f->Moving = true;
        b.xPlace = 0;
        m_vue->EditeSoi(m_f, TChamp::Dessin);
        Suit();
        m_vue->DefileBords(mapTo(m_vue->viewport(), QPoint(0, 0)), 10, 15);
        return;
    }
    Zone = ZoneDe(pos);
    switch (Zone) {
    case zReine:
        setCursor(Qt::WhatsThisCursor);
        if (OutilsPlan.BulLab && OutilsPlan.BulLab->isVisible())
            OutilsPlan.BulLab->setText(avecSautsDeLigne(InfoReine(*m_f, QStringLiteral("\r"))));
        break;
    case zMain: setCursor(Qt::PointingHandCursor); break;
    case zDeplace: setCursor(Qt::DragMoveCursor); break;
    }
}

void TFigureVue::mousePressEvent(QMouseEvent *e)
{
    TOBox &b = box();
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::MiddleButton) {
        if (b.rrSorte != TSorte::Mortes)
            b.Designe(m_f);
        return;
    }
    if (e->button() == Qt::RightButton) {
        if (b.rrSorte == TSorte::Mortes)
            return;
        update();
        if (b.rrSorte == TSorte::Saison)
            Q_EMIT m_vue->MenuRuche(m_f, mpFig, e->globalPosition().toPoint());
        else if (b.rrSorte == TSorte::Atelier)
            Q_EMIT m_vue->MenuRuche(m_f, mpRuchAtel, e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (b.FAPlacer == m_f) {
        // Ends the grab begun by NouvelleFigure before PlaceFigure emits its signal, so that a
        // window opened by a receiver can get the mouse.
        releaseMouse();
        m_vue->PlaceFigure();
        return;
    }
    b.Designe(m_f);
    if (b.rrSorte == TSorte::Annee || b.rrSorte == TSorte::Mortes) {
        // Set before the signal, because a directly connected slot runs inside the emit and the
        // release may come before it returns.
        m_ignoreRelache = true;
        Q_EMIT m_vue->OuvreVisite(m_f, 104);
        return;
    }
    b.NonPlacee = false;
    b.Capturing = true;
    MouseDownSpot = pos;
    // Called before the first move changes Left and Top, so the state kept is the one from before
    // the drag.
    b.Annulable();
    m_vue->EditeSoi(m_f, TChamp::Dessin);
    Zone = ZoneDe(pos);
    if (b.rrSorte == TSorte::Saison) {
        if (Zone == zReine) {
            // The message box may take the release, so the drag is called off before it opens.
            b.Capturing = false;
            // A hive whose queen block was never filled, or whose state is not set (a new hive),
            // says so rather than showing an empty box.
            const QString texte = InfoReine(*m_f, QStringLiteral("\r"));
            const bool sansFiche = texte.trimmed().isEmpty()
                                   || (std::all_of(m_f->Reine.begin(), m_f->Reine.end(), [](std::uint16_t w) { return w == 0; })
                                       && m_f->attribRn.isEmpty());
            InfoBox(sansFiche ? QString(QStringLiteral("Aucune reine n'est enregistrée pour ") + m_f->NomR + u'.') : texte,
                    ibInformation, QStringLiteral("sur la reine"));
            return;
        }
        if (Zone == zDeplace)
            Q_EMIT m_vue->OuvreInfos(m_f);
    }
    Plume = 0x00FF00;
    update();
}

void TFigureVue::mouseReleaseEvent(QMouseEvent *e)
{
    TOBox &b = box();
    if (e->button() != Qt::LeftButton)
        return;
    if (m_ignoreRelache) {
        m_ignoreRelache = false;
        return;
    }
    if (b.rrSorte == TSorte::Mortes)
        return;
    b.Capturing = false;
    // The pen was green only while the button was held.
    if (Plume == 0x00FF00)
        Plume = 0x000000;
    // A new hive still named "?" or one just dragged opens nothing.
    if (!m_f->NomR.contains(QLatin1Char('?')) && !m_f->Moving) {
        b.Designe(m_f);
        if (b.rrSorte != TSorte::Saison)
            b.NoModif();
        else if (Zone == zMain) {
            // Any other value of Clic leaves a single click without a visit.
            if (Reglages.Clic == 0)
                Q_EMIT m_vue->OuvreVisite(m_f, 101);
            else if (Reglages.Clic == 1)
                Q_EMIT m_vue->OuvreVisite(m_f, 104);
        }
    }
    setCursor(Qt::PointingHandCursor);
    m_f->Moving = false;
    m_vue->Redessine();
}

// Qt delivers a press and a release before the double click, so the single-click handling has
// already run.
void TFigureVue::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT m_vue->DoubleClicRuche(m_f);
}

void TFigureVue::enterEvent(QEnterEvent *)
{
    if (!isEnabled())
        return;
    m_f->HasMouse = true;
    SourisSurPlan = true;
    if (OutilsPlan.SuiviBloque && OutilsPlan.SuiviBloque())
        return;
    TOBox &b = box();
    // Kept to compare after SetFCour: re-entering the same hive shows the bubble again without
    // rebuilding it.
    const TFigure *avant = b.Courante();
    b.SetFCour(m_f);
    if (OutilsPlan.BoutonBulle && b.rrSorte == TSorte::Saison && OutilsPlan.BulLab) {
        OutilsPlan.BulLab->show();
        if (avant != b.Courante())
            montreBulle();
    }
    m_vue->Redessine();
}

void TFigureVue::leaveEvent(QEvent *)
{
    if (box().rrSorte == TSorte::Mortes)
        return;
    m_f->HasMouse = false;
    // Without automatic placing the bubble stays visible with its last text.
    if (Reglages.bulPosAuto && OutilsPlan.BulLab)
        OutilsPlan.BulLab->hide();
    update();
}

void TFigureVue::montreBulle()
{
    QLabel *bul = OutilsPlan.BulLab;
    if (Reglages.bulTranspar) {
        auto *effet = new QGraphicsOpacityEffect(bul);
        effet->setOpacity(0.8);
        // The label takes ownership of the effect and deletes the one before it, so a new one can
        // be made on each call.
        bul->setGraphicsEffect(effet);
    } else {
        bul->setGraphicsEffect(nullptr);
    }
    bul->setText(avecSautsDeLigne(InfoRuche(*m_f, Reglages.bulAge ? 1 : 2, m_f, QLatin1Char('\r'))));
    // Must precede placeBulle, which reads the label's width.
    bul->adjustSize();
    bul->raise();
    if (Reglages.bulPosAuto)
        placeBulle();
}

void TFigureVue::placeBulle()
{
    QLabel *bul = OutilsPlan.BulLab;
    // The bubble goes 72 pixels right of the symbol's left edge, or to its left when it would pass
    // the viewport. With a viewport of 600, a symbol at 500 and a bubble of 150, 572 + 150 is too
    // far, so it starts at 345.
    QPoint coin = mapTo(m_vue->viewport(), QPoint(72, 0));
    if (coin.x() + bul->width() > m_vue->viewport()->width())
        coin = mapTo(m_vue->viewport(), QPoint(-bul->width() - 5, 0));
    QWidget *parent = bul->parentWidget();
    const QPoint global = m_vue->viewport()->mapToGlobal(coin);
    // The label may have another parent than the plan, so the point goes through screen
    // coordinates, which a label without parent uses directly.
    bul->move(parent ? parent->mapFromGlobal(global) : global);
}
