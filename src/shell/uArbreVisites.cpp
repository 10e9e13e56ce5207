/*
 * Lists an apiary's visits as a tree of years, dates and hives, and turns pointer moves and clicks
 * on it into a current hive and requests for the visit form. FillTree stores in each item the
 * year, packed date or hive rank that the mouse handlers read back. The event filter feeds them: a
 * press or a move records the position in TVx and TVy, and a left release runs the VisitTV
 * command. Expanding or collapsing a node sets TVStop, which makes VisitTVMouseUp ignore the click
 * until the pointer moves again.
 */
#include "uArbreVisites.h"

#include "ImagesPanel.h"
#include "uApiBox.h"
#include "uCommandes.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uDiversOutils.h"
#include "uDialogues.h"
#include "uEspaceTravail.h"
#include "uFichiersOutils.h"
#include "uIdentiteColonie.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucheTextes.h"
#include "uTraceur.h"
#include "uVisit.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Item data: the node's image index (years, dates), a hive line's rank in its place's list.
constexpr int RoleImage = Qt::UserRole;
constexpr int RoleRang = Qt::UserRole + 2;

// The hive a hive line names, by its rank while it still bears the name shown.
TFigure *rucheDuNoeud(const TOBox &box, const QTreeWidgetItem &it)
{
    // A line without a rank must pass -1, because toInt() on an empty variant gives 0, which is
    // the rank of a real hive. The name is the label up to its first space.
    const QVariant rang = it.data(0, RoleRang);
    return RecordAuRang(box, it.text(0).section(QLatin1Char(' '), 0, 0), rang.isValid() ? rang.toInt() : -1);
}

// While this is empty, MontreTexte falls back on montreTexteSimple.
MontreTexteHandler g_montreTexte;

void reset() { g_montreTexte = nullptr; }
const ProcessState::Registration registration(reset);

// The memo window's "show a text" mode until that window exists: a plain read-only page.
void montreTexteSimple(const QString &texte)
{
    auto *d = new QDialog(mainForm);
    d->setObjectName(QStringLiteral("MemoTexte"));
    // The page is shown without blocking and no pointer to it is kept, so closing it is what frees
    // it.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Memo"));
    auto *lay = new QVBoxLayout(d);
    auto *t = new QPlainTextEdit(d);
    t->setReadOnly(true);
    // Line ends are taken to be lone carriage returns: "a\rb" shows as two lines, while a CR LF
    // pair would give two breaks.
    t->setPlainText(QString(texte).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    lay->addWidget(t);
    d->resize(480, 400);
    d->show();
}

// The visit tree's colours: a year on its queen-marking colour, dates navy, hive lines green.
class TDessinVisites : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The depth is found by counting parents: 0 is a year, 1 a date, 2 a hive. The base call comes
    // first because it fills the palette that is then overridden.
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        int n = 0;
        for (QModelIndex q = index.parent(); q.isValid(); q = q.parent())
            ++n;
        const QString t = index.data().toString();
        // "2025" passes the test and gives 25 to CouleurAnnee; the text colour is then derived
        // from that background so that it stays readable.
        if (n == 0 && t.size() == 4 && t.startsWith(QStringLiteral("20"))) {
            const std::uint32_t fond = CouleurAnnee(quint8(t.mid(2).toInt()));
            o->backgroundBrush = QBrush(BgrToColor(fond));
            o->palette.setColor(QPalette::Text, BgrToColor(ContrastTextColor(fond)));
        } else if (n == 1) {
            // Colours are written blue first, so 0x800000 is a blue of 128 and not a red.
            o->palette.setColor(QPalette::Text, BgrToColor(0x800000));
        } else if (n == 2) {
            o->palette.setColor(QPalette::Text, BgrToColor(0x008000));
        }
    }
};

} // namespace

// A null item gives 0, the same answer as a top-level one, so callers that care must test for null
// themselves.
int NiveauDansArbre(const QTreeWidgetItem *it)
{
    int n = 0;
    for (const QTreeWidgetItem *p = it ? it->parent() : nullptr; p; p = p->parent())
        ++n;
    return n;
}

TVisitForm *FormeVisiteMontree()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<TVisitForm *>(w); v && v->isVisible())
            return v;
    return nullptr;
}

TArbreVisites::TArbreVisites(TmainForm &f) : TAuxiliaireFenetre(f)
{
    QTreeWidget *tv = f.VisitTV;
    tv->setExpandsOnDoubleClick(false);
    // Without tracking, moves would arrive only while a button is held, and hovering could not
    // change the current hive. The filter sits on the viewport because that is the widget that
    // receives an item view's mouse events.
    tv->viewport()->setMouseTracking(true);
    tv->viewport()->installEventFilter(this);
    connect(tv, &QTreeWidget::itemExpanded, this, [this] { TVStop = true; });
    connect(tv, &QTreeWidget::itemCollapsed, this, [this] { TVStop = true; });
    // The view does not take ownership of its delegate, so the tree is given as its parent to have
    // it freed.
    tv->setItemDelegate(new TDessinVisites(tv));
}

bool TArbreVisites::eventFilter(QObject *, QEvent *e)
{
    if (e->type() == QEvent::MouseMove) {
        const QPoint pt = static_cast<QMouseEvent *>(e)->position().toPoint();
        VisitTVMouseMove(pt.x(), pt.y());
    } else if (e->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton) {
            TAppel a;
            a.touches = m->modifiers();
            Commandes::Execute(QStringLiteral("VisitTV"), a);
        }
    } else if (e->type() == QEvent::MouseButtonPress) {
        const QPoint pt = static_cast<QMouseEvent *>(e)->position().toPoint();
        // Negative coordinates are clamped before the narrowing, since -1 would otherwise become
        // 65535.
        TVx = std::uint16_t(std::max(0, pt.x()));
        TVy = std::uint16_t(std::max(0, pt.y()));
    }
    // False lets the tree handle the event as well; selection and expansion depend on it.
    return false;
}

MontreTexteHandler SetMontreTexte(MontreTexteHandler h)
{
    // The previous handler is handed back so that the caller can reinstall it; an empty one
    // restores the plain page.
    MontreTexteHandler avant = std::move(g_montreTexte);
    g_montreTexte = std::move(h);
    return avant;
}

void MontreTexte(const QString &texte)
{
    if (g_montreTexte)
        g_montreTexte(texte);
    else
        montreTexteSimple(texte);
}

void TArbreVisites::OuvreFormeVisite(TOBox &box, TFigure *f, char mode, std::uint16_t date)
{
    // The request is recorded first, so it is listed whether or not a real form is then created.
    DemandesVisite.push_back({mode, date});
    if (FormeVisiteReelle)
        m_f.CreeVisite(box, f, mode, date);
}

void TArbreVisites::FillTree()
{
    TraceStep("33140");
    // Clearing comes before the early return, so an apiary without visits shows an empty tree and
    // not the previous one's lines.
    m_f.VisitTV->clear();
    TOBox *box = RucherCourant;
    if (!box || box->DatesVisit.Count() == 0)
        return;
    const TDateStack &dates = box->DatesVisit;
    auto ajouteAnnee = [&](int yy, int premier, int dernier) {
        // A negative setting walks the same range backwards: bounds 0 and 4 become 4 down to 0.
        const int sens = Reglages.SensDatArbre < 0 ? -1 : 1;
        if (sens < 0)
            std::swap(premier, dernier);
        auto *an = new QTreeWidgetItem(QStringList(QStringLiteral("20") + QString::number(yy).rightJustified(2, u'0')));
        an->setData(0, RoleImage, yy);
        // Each year goes in at the top, so the year added last, the current one, stands first. The
        // line exists before its dates are looked for and stays even if none is found.
        m_f.VisitTV->insertTopLevelItem(0, an);
        const int n = dates.Count();
        // The walk never leaves the list, whatever the bounds.
        for (int i = premier; (sens > 0 ? i <= dernier : i >= dernier) && i >= 0 && i < n; i += sens) {
            const PackedDate d = dates.Items[std::size_t(i)];
            // An invalid date ends the walk for this year, whereas a valid date of another year is
            // only skipped.
            if (!IsValidPackedDate(d))
                break;
            // The year sits above the low nine bits: 12923 >> 9 is 25. The first range can also
            // reach back to older seasons, whose dates are dropped here.
            if ((d >> 9) != yy)
                continue;
            auto *jour = new QTreeWidgetItem(an, QStringList(WeekdayName(d, 3) + PackedDateToText(d, 2, QLatin1Char('/'))));
            jour->setData(0, RoleImage, d);
            for (int h = box->Ruches.Count() - 1; h >= 0; --h) {
                const TFigure *f = box->Ruches.Items[std::size_t(h)];
                const std::uint16_t idx = f->Visits.idFromDate(d);
                if (idx != AucunIndex) {
                    // The dead colonies may hold namesakes: each says which it is, and keeps its rank.
                    auto *r = new QTreeWidgetItem(jour, QStringList(NomLisible(*f) + QLatin1Char(' ') + f->Visits.Modifies(idx)));
                    r->setData(0, RoleRang, h);
                }
            }
            an->setExpanded(true);
        }
    };
    const int yy = CurrentYY();
    // Hives that came or went since the file was read changed the list: the index follows it.
    box->LastAnPrec = dates.GetLastAnPrec();
    // A negative index means that no date comes before the current season. With six dates and an
    // index of 3, last year is looked for in 0 to 3 and the current year in 4 to 5; with -1 the
    // second range starts at 0.
    if (box->LastAnPrec >= 0)
        ajouteAnnee(yy - 1, 0, box->LastAnPrec);
    ajouteAnnee(yy, box->LastAnPrec + 1, dates.Count() - 1);
}

void TArbreVisites::VisitTVMouseMove(int X, int Y)
{
    TVx = std::uint16_t(std::max(0, X));
    TVy = std::uint16_t(std::max(0, Y));
    TOBox *box = RucherCourant;
    if (box) {
        if (QTreeWidgetItem *it = m_f.VisitTV->itemAt(X, Y)) {
            TFigure *f = rucheDuNoeud(*box, *it);
            // Comparing with OldFCour avoids repainting on every pixel of movement over the same
            // line.
            if (f && f != box->OldFCour) {
                // The former hive is saved before being overwritten, and both are redrawn only
                // after the change, so that each is painted in its new state.
                TFigure *avant = box->OldFCour;
                box->OldFCour = f;
                Espace().Courante(*box, f);
                if (avant)
                    m_f.RedessineRuche(*avant);
                m_f.RedessineRuche(*f);
            }
        }
    }
    // Any move ends the hold set by expanding or collapsing, even when no hive is under the
    // pointer.
    TVStop = false;
}

void TArbreVisites::VisitTVMouseUp(TOBox &rucher, Qt::KeyboardModifiers Shift)
{
    TraceStep("33141");
    if (TVStop)
        return;
    // A visit being typed in is not replaced by a click here.
    if (TVisitForm *v = FormeVisiteMontree(); v && v->cMod != 'h' && v->cMod != 'd' && v->cMod != 'c')
        return;
    TOBox *box = &rucher;
    QTreeWidgetItem *sel = m_f.VisitTV->currentItem();
    // The line under the last recorded position must be both current and selected, so a release
    // over blank space or another line does nothing.
    if (!sel || !sel->isSelected() || m_f.VisitTV->itemAt(TVx, TVy) != sel)
        return;
    const int n = NiveauDansArbre(sel);
    PackedDate d = 0;
    // A date line holds its own date and a hive line takes its parent's. A year line leaves d at
    // 0, which is why validity is tested only below the top level.
    if (n == 1)
        d = PackedDate(sel->data(0, RoleImage).toUInt());
    else if (n == 2)
        d = PackedDate(sel->parent()->data(0, RoleImage).toUInt());
    if (n > 0 && !IsValidPackedDate(d))
        return;
    // The year and date forms are opened on the current hive, so the first one is made current
    // when there is none.
    if (!box->Courante() && box->Ruches.Count() > 0)
        Espace().Courante(*box, box->Ruches.Items.front());
    auto *photos = qobject_cast<TImagesPanel *>(m_f.phPanel);
    const bool avecPhotos = photos && !m_f.phPanel->isHidden();
    auto montrePhotos = [&](const QString &masque, bool ruche) {
        const QString dossier = CheminPhotos(box->Nom);
        QString liste = ListFiles(dossier, masque + QStringLiteral(".bmp"), QStringLiteral("\r\n"));
        if (ruche)
            liste.prepend(QLatin1Char(' '));
        photos->Actualise(true, dossier, liste);
        photos->update();
    };
    if (n == 0) {
        // For a year the date argument is the bare two-digit year, such as 25, and not a packed
        // date.
        OuvreFormeVisite(*box, box->Courante(), 'c', std::uint16_t(sel->data(0, RoleImage).toUInt()));
        if (avecPhotos)
            montrePhotos(QStringLiteral("RR*"), false);
    } else if (n == 1) {
        OuvreFormeVisite(*box, box->Courante(), 'd', d);
        // The four wildcards stand where the hive line's mask puts the hive's code, so this one
        // takes in the photos of all hives for that day.
        if (avecPhotos)
            montrePhotos(QStringLiteral("????.") + DayMonthKey(d, QDate()) + QLatin1Char('*'), false);
    } else {
        // The hive is looked up again at click time; if it can no longer be found, no form opens.
        TFigure *f = rucheDuNoeud(*box, *sel);
        if (!f)
            return;
        Espace().Courante(*box, f);
        OuvreFormeVisite(*box, f, Shift & Qt::ControlModifier ? 'm' : 'f', d);
        if (avecPhotos)
            montrePhotos(CodeRuche4(f->NomR) + QLatin1Char('.') + DayMonthKey(d, QDate()) + QLatin1Char('*'), true);
    }
}

void TArbreVisites::SensDates1Click()
{
    // Zero counts as ascending, as it does in FillTree, so the first click from 0 gives -1.
    Reglages.SensDatArbre = Reglages.SensDatArbre < 0 ? 1 : -1;
    m_f.ActPanel();
    FillTree();
}

void TArbreVisites::ModificationsDeStructure1Click(const TOBox &box)
{
    const QString t = TexteModifications(box);
    if (t.isEmpty())
        InfoBox(QStringLiteral("Aucune modification n'a été trouvée."));
    else
        MontreTexte(t);
}

