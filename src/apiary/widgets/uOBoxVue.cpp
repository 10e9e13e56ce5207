/*
 * Shows one apiary's plan in a scroll area: a fixed-size canvas paints the background, lines and
 * texts, and one child widget for each hive lies on top. Mouse actions on the canvas change the
 * box's data, then EditeSoi announces the edit and the caller repaints; edits made elsewhere
 * arrive through the AvisEspace signals. Redessine brings the hive widgets in step with the box's
 * hives, dropping those whose hive has left before it touches the others. suitPositions copies the
 * scroll position and viewport size into the box, where painting and placing read them. For
 * copying and printing, the plan and its hives are drawn into an image, since the child widgets
 * are not part of the canvas painting.
 */
#include "uOBoxVue.h"

#include "uDialoguesSysteme.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uFigureVue.h"
#include "uImagesOutils.h"
#include "uPeintRuche.h"
#include "uPlanRucher.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

// Shared by the plan views and the hive symbols. Its function members can be empty, so they are
// tested before each call.
TOutilsPlan OutilsPlan;
bool SourisSurPlan = false;

namespace {

// The longer side a background picture is read at: more than the plan shows of it.
constexpr int CoteImageFond = 4096;

// The living views, not owned: the constructor adds each one, the destructor removes it, and VueDe
// searches here.
std::vector<TOBoxVue *> g_vues;

void reset()
{
    OutilsPlan = TOutilsPlan();
    SourisSurPlan = false;
}
const ProcessState::Registration registration(reset);

// Value of SegIndex and TxtIndex when no line point or text is under the mouse.
constexpr std::uint16_t Aucun = 0xFFFF;

TOptionsPlan optionsPlan(std::uint8_t CopyPrint)
{
    TOptionsPlan o;
    o.CopyPrint = CopyPrint;
    o.Gras = Reglages.Gras;
    o.Grille = Reglages.Grille;
    o.TextSize = Reglages.TextSize;
    o.FondTextes = CouleurFondRucher;
    return o;
}

} // namespace

bool DemandeImpression(QPrinter &printer)
{
    return ChoisirImprimante(printer);
}

// ==== Plan canvas =============================================================================

TPbxVue::TPbxVue(TOBox *box, TOBoxVue *vue) : QWidget(nullptr), m_box(box), m_vue(vue)
{
    setObjectName(QStringLiteral("Pbx"));
    setMouseTracking(true);
    // The canvas measures a third of WA4 by HA4, while the print frame drawn by Retrace takes a
    // quarter. With WA4 at 6000, the canvas is 2000 wide and the frame 1500.
    setFixedSize(box->WA4 / 3, box->HA4 / 3);
}

TPbxVue::~TPbxVue() = default;

// Called from painting, it does nothing once the picture is held. After a failure the path stays
// until SignaleImageAbsente clears it, so paints in between try again.
void TPbxVue::ChargeImageFond()
{
    const QString chemin = m_box->Pbx.ImgFond;
    if (!m_bmp.isNull() || chemin.isEmpty())
        return;
    // Read no larger than the plan can show it; sized after the picture's own proportions.
    const TPhotoLue lue = LitPhoto(chemin, CoteImageFond);
    if (!lue.Image.isNull() && lue.Image.width() > 0) {
        m_bmp = lue.Image;
        // The size the arrows gave it and the file keeps is not lost at the next reading.
        if (m_box->LargImgFond == 0 || m_box->hautImgFond == 0) {
            // The picture may have been read reduced, so the proportions come from its full size
            // when that is known.
            const QSize s = lue.Taille.isValid() ? lue.Taille : lue.Image.size();
            m_box->LargImgFond = static_cast<std::uint16_t>(m_box->WA4 / 4);
            // Height that keeps the proportions at a quarter of WA4: a 4000 x 3000 picture with
            // WA4 at 6000 gets 1500 x 1125.
            m_box->hautImgFond = static_cast<std::uint16_t>(std::lround(double(s.height()) * (m_box->WA4 / 4) / s.width()));
        }
        Hote().Status(QStringLiteral("Flèches du clavier pour redimensionner l'image de fond"));
        return;
    }
    // Never a modal box inside a paint: the message comes once the paint is over.
    if (m_imageAbsente.isEmpty()) {
        // Also marks the message as queued: further paints find it filled and queue no second one.
        m_imageAbsente = chemin;
        m_raisonAbsente = lue.Etat == TLecturePhoto::Absente ? QStringLiteral("n'a pas été trouvée") : RaisonPhoto(lue);
        QMetaObject::invokeMethod(this, &TPbxVue::SignaleImageAbsente, Qt::QueuedConnection);
    }
}

void TPbxVue::SignaleImageAbsente()
{
    if (m_imageAbsente.isEmpty())
        return;
    const QString chemin = m_imageAbsente;
    // m_imageAbsente stays filled while the box is open, because a repaint beneath it fails on the
    // same picture and would otherwise queue another message.
    InfoBox(QStringLiteral("L'image de fond \"") + chemin + QStringLiteral("\" ") + m_raisonAbsente + QStringLiteral(".\r\r")
                + QStringLiteral("Ce choix est donc supprimé.\r")
                + QStringLiteral("Vous pourrez en choisir une autre depuis le menu \"Rucher/Image de fond\"."),
            ibAvertissement);
    m_imageAbsente.clear();
    // The choice may have changed while the box was open, so only the path that failed is cleared.
    if (m_box->Pbx.ImgFond == chemin)
        m_box->Pbx.ImgFond.clear();
    m_vue->EditeSoi(nullptr, TChamp::Dessin);
    Q_EMIT m_vue->ImageFondAbsente();
    update();
}

// With bit 0x80 or 0x20 of CopyPrint a readable background picture replaces the drawn plan: the
// return comes before PeintPlan, so lines and texts are not painted over it. Without a picture the
// drawing follows the kind of box.
void TPbxVue::PeintPlanSur(QPainter &p, std::uint8_t CopyPrint, const QSize &taille)
{
    if ((CopyPrint & 0xA0) != 0) {
        ChargeImageFond();
        if (!m_bmp.isNull()) {
            // In a workshop the picture is stretched over the whole given size; elsewhere it keeps
            // the size the arrow keys can change.
            const QRect cible = m_box->rrSorte == TSorte::Atelier ? QRect(QPoint(0, 0), taille)
                                                    : QRect(0, 0, m_box->LargImgFond, m_box->hautImgFond);
            p.drawImage(cible, m_bmp);
            return;
        }
    }
    if (m_box->rrSorte == TSorte::Mortes) {
        p.setPen(Qt::white);
        p.setBrush(BgrToColor(0x800000));
        p.drawRect(0, 0, m_box->WA4, m_box->HA4);
        QFont f = PolicePlan(15);
        p.setFont(f);
        p.setPen(BgrToColor(0xC0C0C0));
        QString t = QStringLiteral("Colonies mortes ou vendues en ") + m_box->Annee;
        if (!m_box->DirNam.isEmpty())
            t += QStringLiteral(" dans \"") + m_box->DirNam + QLatin1Char('"');
        // drawText takes the baseline, so the ascent is added to put the top of the letters at y =
        // 2.
        p.drawText(10, 2 + QFontMetrics(f).ascent(), t);
        return;
    }
    PeintPlan(p, *m_box, optionsPlan(CopyPrint));
}

// Draws the printing limits and their label. The label is tied to the visible part, so it stays in
// view while scrolling: with VertPos 300 and HauteurVue 600 it sits at y = 850.
void TPbxVue::Retrace(QPainter &p)
{
    p.setPen(QPen(Qt::blue, 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline extends one pixel beyond the given width and height, hence the - 1.
    p.drawRect(0, 0, m_box->WA4 / 4 - 1, m_box->HA4 / 4 - 1);
    const QFont f = PolicePlan(8);
    p.setFont(f);
    const int y = m_box->VertPos + m_box->HauteurVue - 50;
    p.drawText(m_box->WA4 / 4 + 2, y + QFontMetrics(f).ascent(),
               QStringLiteral("Limites d'impression: ") + QString::number(m_box->WA4 / 2) + QStringLiteral(" x ")
                   + QString::number(m_box->HA4 / 2) + QStringLiteral(" pixels"));
}

void TPbxVue::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), BgrToColor(m_box->Couleur));
    PeintPlanSur(p, m_box->CopyPrint, size());
    // While a line is being laid, a dotted segment joins its last point to the mouse. It is only
    // painted and does not enter Segs.
    if (m_ligneEnCours && SegCount > 0) {
        const auto pl = LitPolylignes(m_box->Pbx.Segs);
        if (!pl.empty() && !pl.back().Points.empty()) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawLine(pl.back().Points.back(), QPoint(mx, my));
        }
    }
    Retrace(p);
}

// Runs on moves and also at the start of each press, so that mx, my, SegIndex and TxtIndex
// describe the clicked place when the press is handled.
void TPbxVue::mouvement(const QPoint &pos)
{
    SourisSurPlan = true;
    // During a drag Qt also reports positions outside the widget, which can be negative; they are
    // held at the plan's edge.
    mx = std::max(0, pos.x());
    my = std::max(0, pos.y());
    if (m_box->rrSorte == TSorte::Saison && m_bmp.isNull())
        ++Cnt;
    // Returns before the search for points and texts: SegIndex and TxtIndex stay at Aucun, so the
    // next click adds a point instead of grabbing the one just laid.
    if (SegCount > 0 && SegIndex == Aucun && TxtIndex == Aucun) {
        m_ligneEnCours = true;
        update();
        if (Cnt % 10 == 0)
            m_vue->DefileBords(mapTo(m_vue->viewport(), pos), 10, 15);
        return;
    }
    // SegIndex is not searched again during the drag, so a fast mouse that gets ahead of the point
    // does not lose it.
    if (mDown && SegIndex != Aucun) {
        // Must come before DeplacePoint changes the data, or the state kept for undoing would
        // already hold the move.
        instantane();
        if (DeplacePoint(m_box->Pbx.Segs, SegIndex, mx, my)) {
            m_vue->EditeSoi(nullptr, TChamp::Dessin);
            update();
        }
    } else {
        SegIndex = PointSousSouris(m_box->Pbx.Segs, mx, my);
        setCursor(SegIndex != Aucun ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }
    if (mDown && TxtIndex != Aucun) {
        instantane();
        // A text's key holds its position, so moving the text means replacing its key.
        m_box->Pbx.Txt.SetItem(TxtIndex, CleTexte(mx, my));
        m_vue->EditeSoi(nullptr, TChamp::Dessin);
        if (Cnt % 10 == 0)
            update();
    } else {
        const QFontMetrics fm(PolicePlan(8));
        TxtIndex = TexteSousSouris(
            m_box->Pbx.Txt, mx, my, [&](const QString &t) { return fm.horizontalAdvance(t); }, Reglages.TextSize);
    }
}

void TPbxVue::mouseMoveEvent(QMouseEvent *e)
{
    if (!RucherCourant)
        return;
    mouvement(e->position().toPoint());
}

// Takes at most one snapshot for each press: the press sets m_instantaneDu and the first change
// uses it up. A drag of fifty moves is thus undone in one step.
void TPbxVue::instantane()
{
    if (!m_instantaneDu)
        return;
    m_instantaneDu = false;
    m_box->Annulable();
}

void TPbxVue::pressionGauche()
{
    if (QWidget *w = m_vue->parentWidget())
        w->setFocus();
    Q_EMIT m_vue->OngletActive();
    // When PrendMenuState returns true the press ends here, before mDown is set, so no drag or
    // tool starts.
    if (OutilsPlan.PrendMenuState && OutilsPlan.PrendMenuState())
        return;
    mDown = true;
    // The snapshot is taken by the first change of this press: a click that changes nothing
    // leaves nothing to undo.
    m_instantaneDu = true;
    const bool ancienne = m_box->rrSorte == TSorte::Annee;
    if (ancienne)
        m_box->NoModif();
    // In these cases the click uses no tool; it only drops the current hive. With a hive selected,
    // the first click on empty plan deselects it and the second lays a point. mDown stays set, so
    // a point or text under the mouse can still be dragged.
    if (ancienne || !m_bmp.isNull() || SegIndex != Aucun || TxtIndex != Aucun || m_box->Courante()) {
        // Read before Designe(nullptr), since afterwards the box no longer tells which hive must
        // lose its mark.
        TFigure *avant = m_box->Courante();
        m_box->Designe(nullptr);
        if (avant)
            m_vue->RedessineRuche(avant);
        return;
    }
    switch (OutilsPlan.Outil) {
    case 39:
        instantane();
        AjoutePointLigne(m_box->Pbx.Segs, SegCount, OutilsPlan.Couleur, mx, my);
        break;
    case 45:
        instantane();
        AjouteRemplissage(m_box->Pbx.Flood, OutilsPlan.Couleur, mx, my);
        break;
    case 46: {
        QString t;
        if (!GetStr(QStringLiteral("Texte à placer"), t) || t.trimmed().isEmpty())
            return;
        // Taken after the question, so that a cancelled or blank text leaves nothing to undo.
        instantane();
        m_box->Pbx.Txt._add(CleTexte(mx, my), t);
        break;
    }
    default:
        return;
    }
    m_vue->EditeSoi(nullptr, TChamp::Dessin);
    update();
}

// What a right click does depends first on the kind of box, then on a line in progress, then on
// what lies under the mouse. Ending a line comes before the menus and the text editing.
void TPbxVue::pressionDroite(const QPoint &global)
{
    switch (m_box->rrSorte) {
    case TSorte::Atelier: Q_EMIT m_vue->MenuPlan(mpAtel, global); return;
    case TSorte::Mortes: return;
    case TSorte::Annee: m_box->NoModif(); return;
    default: break;
    }
    if (SegCount > 0) {
        // Zero means no line in progress; the points already laid remain in Segs.
        SegCount = 0;
        m_ligneEnCours = false;
        Q_EMIT m_vue->TermineLigne();
        update();
        return;
    }
    if (TxtIndex == Aucun) {
        Q_EMIT m_vue->MenuPlan(SegIndex != Aucun ? mpContour : mpEdit, global);
        return;
    }
    QString t = m_box->Pbx.Txt.Line(TxtIndex);
    if (!GetStr(QStringLiteral("Modifier ce texte"), t))
        return;
    if (t.trimmed().isEmpty()) {
        m_box->Pbx.Txt._delete(TxtIndex);
        // The index pointed at the deleted line, and the next click must not use it before a move
        // has searched again.
        TxtIndex = Aucun;
    } else {
        m_box->Pbx.Txt.SetLine(TxtIndex, t);
    }
    m_vue->EditeSoi(nullptr, TChamp::Dessin);
    update();
}

void TPbxVue::mousePressEvent(QMouseEvent *e)
{
    if (!RucherCourant)
        return;
    mouvement(e->position().toPoint());
    if (e->button() == Qt::LeftButton)
        pressionGauche();
    else if (e->button() == Qt::RightButton)
        pressionDroite(e->globalPosition().toPoint());
}

void TPbxVue::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        mDown = false;
        // A press that changed nothing gives up its snapshot here.
        m_instantaneDu = false;
    }
}

// ==== The scrolling box =======================================================================

TOBoxVue::TOBoxVue(TOBox *box, QWidget *parent) : QScrollArea(parent), m_box(box)
{
    setObjectName(QStringLiteral("OBox"));
    qRegisterMetaType<TFigure *>();
    m_plan = new TPbxVue(box, this);
    // The scroll area takes ownership of the canvas.
    setWidget(m_plan);
    setWidgetResizable(false);
    viewport()->setMouseTracking(true);
    auto suit = [this] { suitPositions(); };
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, suit);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, suit);
    for (QScrollBar *sb : {horizontalScrollBar(), verticalScrollBar()}) {
        // Scroll is raised by any scroll bar action, but lowered here only when the slider is
        // released.
        connect(sb, &QScrollBar::actionTriggered, this, [this] { m_box->Scroll = true; });
        connect(sb, &QScrollBar::sliderReleased, this, [this] { m_box->Scroll = false; });
    }
    g_vues.push_back(this);
    // Edits made elsewhere repaint the plan; those made through the view paint themselves.
    connect(&AvisEspace(), &TAvisEspace::Edition, this, [this](TOBox &b, TFigure *f, TChamp champ) {
        // Skips other apiaries' edits and those announced through EditeSoi, whose callers repaint
        // for themselves.
        if (&b != m_box || m_editeSoi)
            return;
        // A change of structure can add or remove hives, so it needs the full Redessine even when
        // it names a hive.
        if (f && champ != TChamp::Structure)
            RedessineRuche(f);
        else
            Redessine();
    });
    // A hive leaving the box takes its symbol with it at once, before anything paints again.
    connect(&AvisEspace(), &TAvisEspace::Change, this, [this](const TChangeEspace &c) {
        if (c.IdRucher == m_box->Id() && (c.Genre == TGenreChange::Retiree || c.Genre == TGenreChange::Reconstruit))
            oteVuesAbsentes();
    });
    Redessine();
}

// Announces an edit made through this view without the view's own listener repainting. Qt runs a
// slot of the same thread during the emit, so the flag need only last for this call. The caller
// must repaint what it changed.
void TOBoxVue::EditeSoi(TFigure *f, TChamp champ)
{
    m_editeSoi = true;
    // The destructor lowers the flag on every way out, an exception included; left raised, it
    // would make the view ignore later edits.
    struct Fin {
        bool &b;
        ~Fin() { b = false; }
    } fin{m_editeSoi};
    m_box->Edite(f, champ);
}

TOBoxVue::~TOBoxVue()
{
    g_vues.erase(std::remove(g_vues.begin(), g_vues.end(), this), g_vues.end());
    // The symbols belong to m_figures but are also Qt children of the canvas. Destroyed while the
    // canvas lives, they leave its child list and are not deleted a second time with it.
    m_figures.clear();
}

TOBoxVue *TOBoxVue::VueDe(const TOBox *box)
{
    for (TOBoxVue *v : g_vues)
        if (v->m_box == box)
            return v;
    return nullptr;
}

// Returns nullptr for a hive that has no symbol yet, such as one added since the last Redessine.
TFigureVue *TOBoxVue::VueFigure(const TFigure *f) const
{
    for (const auto &v : m_figures)
        if (v->Figure() == f)
            return v.get();
    return nullptr;
}

std::vector<TFigureVue *> TOBoxVue::VuesFigures() const
{
    std::vector<TFigureVue *> r;
    for (const auto &v : m_figures)
        r.push_back(v.get());
    return r;
}

// Compares addresses only: the hive of a view to be dropped may already be destroyed, so it must
// not be read through the view's pointer.
void TOBoxVue::oteVuesAbsentes()
{
    const auto &figs = m_box->Figures();
    auto present = [&](const TFigure *f) {
        return std::any_of(figs.begin(), figs.end(), [&](const auto &p) { return p.get() == f; });
    };
    std::erase_if(m_figures, [&](const std::unique_ptr<TFigureVue> &v) { return !present(v->Figure()); });
}

void TOBoxVue::Redessine()
{
    // Views of hives that left the box go first (undo and redo replace every hive).
    oteVuesAbsentes();
    const auto &figs = m_box->Figures();
    std::vector<TFigureVue *> nouvelles;
    for (const auto &f : figs) {
        if (TFigureVue *v = VueFigure(f.get())) {
            v->Suit();
            v->update();
        } else {
            // Qt leaves a child hidden when it is added to a parent already shown, so each new
            // symbol needs the show() below.
            m_figures.push_back(std::make_unique<TFigureVue>(f.get(), this, m_plan));
            nouvelles.push_back(m_figures.back().get());
        }
    }
    // Shown only once listed: showing one under the mouse enters it, and entering repaints
    // the box again.
    for (TFigureVue *v : nouvelles)
        v->show();
    suitPositions();
    m_plan->update();
}

void TOBoxVue::RedessineRuche(TFigure *f)
{
    if (TFigureVue *v = VueFigure(f)) {
        v->Suit();
        v->update();
    }
}

// Adds a hive that hangs on the mouse until a left press places it. Returns nullptr when the box
// gives no hive.
TFigure *TOBoxVue::NouvelleFigure(char leType)
{
    TFigure *f = m_box->NouvelleFigure();
    if (!f)
        return nullptr;
    f->cTyp = leType;
    f->SetDessin(leType);
    f->NomR = QStringLiteral("?");
    QPoint souris = m_plan->mapFromGlobal(QCursor::pos());
    // With the mouse outside the visible part, the hive starts in the middle of what is shown.
    const QRect visible(m_box->HorzPos, m_box->VertPos, m_box->LargeurVue, m_box->HauteurVue);
    if (!visible.contains(souris))
        souris = visible.center();
    f->Left = std::max(0, souris.x() - f->Width / 2);
    f->Top = std::max(0, souris.y() - f->Height / 2);
    // From here the symbol's mouse moves carry the hive along, until PlaceFigure resets the
    // pointer.
    m_box->FAPlacer = f;
    m_box->NonPlacee = true;
    // A Structure edit: the composition changed.
    EditeSoi(f, TChamp::Structure);
    // Creates the symbol, which VueFigure must find just below.
    Redessine();
    if (TFigureVue *v = VueFigure(f)) {
        v->setCursor(Qt::SizeAllCursor);
        // Qt lets only a visible widget grab the mouse. The grab keeps moves coming to the symbol
        // even when the pointer is outside it.
        if (v->isVisible())
            v->grabMouse();
    }
    return f;
}

void TOBoxVue::PlaceFigure()
{
    TFigure *f = m_box->FAPlacer;
    if (!f)
        return;
    m_box->Capturing = false;
    if (TFigureVue *v = VueFigure(f))
        v->setCursor(Qt::ArrowCursor);
    m_box->Designe(f);
    m_box->Ruches.PlaceEnOrdre(f);
    // Cleared before the edit and FigurePlacee are announced, so that their receivers no longer
    // see a hive waiting to be placed.
    m_box->FAPlacer = nullptr;
    EditeSoi(f, TChamp::Structure);
    Q_EMIT FigurePlacee(f);
    Redessine();
}

void TOBoxVue::SetPositions(int h, int v)
{
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
    // The bars limit the values to their range and send no signal when nothing changes, so the
    // positions really reached are read back here.
    suitPositions();
}

void TOBoxVue::suitPositions()
{
    m_box->HorzPos = horizontalScrollBar()->value();
    m_box->VertPos = verticalScrollBar()->value();
    m_box->LargeurVue = viewport()->width();
    m_box->HauteurVue = viewport()->height();
}

void TOBoxVue::resizeEvent(QResizeEvent *e)
{
    // The base class goes first, as it adjusts the scroll bars whose values suitPositions reads.
    QScrollArea::resizeEvent(e);
    suitPositions();
}

void TOBoxVue::leaveEvent(QEvent *e)
{
    SourisSurPlan = false;
    QScrollArea::leaveEvent(e);
}

void TOBoxVue::MontreRuche(TFigure *F)
{
    if (!F)
        return;
    m_box->Designe(F);
    // Back to the origin first, so that plan coordinates can be compared directly with the
    // viewport's size.
    SetPositions(0, 0);
    const int largeur = viewport()->width();
    const int hauteur = viewport()->height();
    int h = 0, v = 0;
    if (F->Left > largeur - 100)
        h = F->Left - largeur / 3;
    if (F->Top > hauteur - 100)
        v = F->Top - hauteur / 3;
    SetPositions(h, v);
    F->Montrer = 2;
    Hote().Status(QStringLiteral("Colonie ") + F->NomR + QStringLiteral(" localisée"));
    Redessine();
}

// Scrolls one step when pos, in viewport coordinates, comes within 70 pixels of the right or
// bottom edge or passes the left or top one. The axes are independent, so a corner scrolls both
// ways. The lower limits 10 and 15 equal the steps the callers pass, so a step back cannot go
// below zero.
void TOBoxVue::DefileBords(const QPoint &pos, int dx, int dy)
{
    QScrollBar *hb = horizontalScrollBar();
    QScrollBar *vb = verticalScrollBar();
    if (pos.x() > viewport()->width() - 70 && hb->value() < 1800)
        hb->setValue(hb->value() + dx);
    else if (pos.x() < 0 && hb->value() > 10)
        hb->setValue(hb->value() - dx);
    if (pos.y() > viewport()->height() - 70 && vb->value() < 2950)
        vb->setValue(vb->value() + dy);
    else if (pos.y() < 0 && vb->value() > 15)
        vb->setValue(vb->value() - dy);
    suitPositions();
}

// The leading :: calls the free function of the same name; without it the method would call
// itself.
void TOBoxVue::DeplaceTout(int dx, int dy)
{
    ::DeplaceTout(*m_box, dx, dy);
    Redessine();
}

QRect TOBoxVue::GetRect() const { return ::GetRect(*m_box, Reglages.TextSize); }

// With a background picture loaded the arrows resize it by Delta; otherwise they move the current
// hive by four times Delta. Another key, or no current hive, returns before any edit is announced.
void TOBoxVue::FlechesClavier(int key, std::uint8_t Delta)
{
    if (!m_plan->Bmp().isNull()) {
        switch (key) {
        // The limit is applied before the cast: 3 - 5 would otherwise turn into a huge width in 16
        // unsigned bits.
        case Qt::Key_Left: m_box->LargImgFond = static_cast<std::uint16_t>(std::max(0, m_box->LargImgFond - Delta)); break;
        case Qt::Key_Right: m_box->LargImgFond = static_cast<std::uint16_t>(m_box->LargImgFond + Delta); break;
        case Qt::Key_Up: m_box->hautImgFond = static_cast<std::uint16_t>(std::max(0, m_box->hautImgFond - Delta)); break;
        case Qt::Key_Down: m_box->hautImgFond = static_cast<std::uint16_t>(m_box->hautImgFond + Delta); break;
        default: return;
        }
        m_plan->update();
    } else {
        TFigure *f = m_box->Courante();
        if (!f)
            return;
        const int pas = 4 * Delta;
        switch (key) {
        case Qt::Key_Left: f->Left -= pas; break;
        case Qt::Key_Right: f->Left += pas; break;
        case Qt::Key_Up: f->Top -= pas; break;
        case Qt::Key_Down: f->Top += pas; break;
        default: return;
        }
        RedessineRuche(f);
    }
    EditeSoi(nullptr, TChamp::Dessin);
}

// Draws the used part of the plan into an image, which is null when that part is empty. The
// drawing reads its colour and mode from the box, so both are replaced for the time of the drawing
// and put back afterwards.
QImage TOBoxVue::ImagePlan(std::uint8_t mode)
{
    const QRect R = GetRect();
    if (R.isEmpty())
        return QImage();
    const std::uint32_t avantCouleur = m_box->Couleur;
    const std::uint8_t avantCopyPrint = m_box->CopyPrint;
    m_box->CopyPrint = mode;
    // Bit 2 asks for a white background in place of the box's colour.
    if (mode & 2)
        m_box->Couleur = 0xFFFFFF;
    QImage img(R.size(), QImage::Format_RGB32);
    img.fill(BgrToColor(m_box->Couleur));
    {
        // The inner block ends the painter before the image is returned, as a QImage should not be
        // copied while being painted on.
        QPainter p(&img);
        // Moves the corner of R to the image's origin: with R starting at (120,80), that plan
        // point lands on pixel (0,0).
        p.translate(-R.topLeft());
        m_plan->PeintPlanSur(p, mode, m_plan->size());
        // On screen the hives are child widgets that paint themselves, so the canvas painting
        // leaves them out.
        PaintFigs(p, *m_box, mode, Reglages.Gras);
    }
    m_box->Couleur = avantCouleur;
    m_box->CopyPrint = avantCopyPrint;
    return img;
}

void TOBoxVue::CopyAsImage(std::uint8_t mode)
{
    const QRect R = GetRect();
    m_box->CopyPrint = mode; // the printout's title reads it too
    const QImage img = ImagePlan(mode);
    if (!img.isNull()) {
        // Bit 1 sends the image to the printer, otherwise it goes to the clipboard: mode 3 prints
        // on white, mode 2 copies on white.
        if (mode & 1) {
            Imprimer(img, R, 0);
        } else {
            QGuiApplication::clipboard()->setImage(img);
            AffichePatienter(QStringLiteral("Image copiée"), 1000);
        }
    }
    // Back to the value whose bit 0x80 lets the screen show the background picture, also when the
    // image was empty.
    m_box->CopyPrint = 128;
}

QStringList LignesTitreImpression(const TOBox &box)
{
    QString t = QGuiApplication::applicationDisplayName() + QStringLiteral(" - \"");
    if (!Reglages.ExploitNam.isEmpty())
        t += Reglages.ExploitNam + QStringLiteral(" / ");
    t += box.Nom + QStringLiteral("\" le ") + DateToSlashText(CurrentDate().date()) + QStringLiteral("\r\r");
    if ((box.CopyPrint & 0x40) && OutilsPlan.TexteMemo)
        t += OutilsPlan.TexteMemo();
    QStringList l = t.split(QLatin1Char('\r'));
    // The title ends with two returns, which leave a blank line before the memo. Without a memo,
    // "A\r\r" splits into "A" and two empty lines, and those are dropped so the picture starts
    // right under the title.
    while (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

bool ImprimeImage(const QStringList &lignes, const QImage &bmp, const QRect &R, int reduc)
{
    QPrinter printer(QPrinter::HighResolution);
    // The title's steps of 128 device units fit the usual 600 dpi printers.
    printer.setResolution(600);
    // Coordinates now start at the corner of the paper, so the margins are added by hand below.
    printer.setFullPage(true);
    if (!ChoisirImprimante(printer))
        return false;
    // Read after the dialog, since the choice there may change the paper and the resolution.
    const QRect papier = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRect zone = printer.pageLayout().paintRectPixels(printer.resolution());
    // A printer that reports no margin gets 250 pixels, about 10.6 mm at 600 dpi.
    const int gauche = zone.left() > 0 ? zone.left() : 250;
    const int haut = zone.top() > 0 ? zone.top() : 250;
    AffichePatienter(QStringLiteral("Envoi vers l'imprimante"), 1000);
    QPainter p(&printer);
    const int largeurPage = papier.width();
    for (int i = 0; i < lignes.size(); ++i) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSize(i == 0 ? 12 : 10);
        p.setFont(f);
        const int y = haut + 128 * i;
        if (i == 0)
            p.drawText(QRect(0, y, largeurPage, 128 * 2), Qt::AlignHCenter | Qt::AlignTop, lignes[i]);
        else
            p.drawText(QPoint(gauche, y + QFontMetrics(f, &printer).ascent()), lignes[i]);
    }
    const int top = haut + 128 * int(lignes.size());
    // The right edge lies at 16/17 of the page width for reduc 0, and each further step halves it:
    // a page of 4960 pixels gives 4668, then 2334.
    const int droite = int((double(largeurPage) * std::pow(2.0, 4 - reduc)) / 17.0);
    // Bottom edge counted from the top of the page: with R 1000 wide and its bottom at 600, a page
    // of 4960 and reduc 0 give 2976.
    int bas = R.width() > 0 ? int(double(R.bottom()) * (largeurPage / std::pow(2.0, reduc)) / R.width()) : top;
    // A content starting low on the plan must not give an upside-down picture.
    if (bas <= top)
        bas = top + int(double(R.height()) * (droite - gauche) / std::max(1, R.width()));
    p.drawImage(QRect(QPoint(gauche, top), QPoint(droite, bas)), bmp);
    return true;
}

QStringList TOBoxVue::LignesTitre() const
{
    return LignesTitreImpression(*m_box);
}

bool TOBoxVue::Imprimer(const QImage &bmp, const QRect &R, int reduc)
{
    return ImprimeImage(LignesTitre(), bmp, R, reduc);
}
