// The two trees of the main window: the visit history of the current apiary (VisitTV) with
// the lists of visit dates and structure changes, and the operation tree of the side panel
// (ExploitTV): its captions, its painting, opening by a click, moving hives and queens by
// dragging, copying and printing it.
#include "MainUnit.h"

#include "uDeplacements.h"
#include "uOperationsRuches.h"

#include "ImagesPanel.h"
#include "PageExtControl.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uDiversOutils.h"
#include "uCommandes.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uDiversWidgets.h"
#include "uEspaceTravail.h"
#include "uFichiersOutils.h"
#include "uOBoxVue.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucheTextes.h"
#include "uTable.h"
#include "uTraceur.h"
#include "uVisit.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <memory>

QString IndexNumerosReines;

namespace {

// Item data: the node's image index (years, dates, apiary positions) and Data (hive colour,
// queen state).
constexpr int RoleImage = Qt::UserRole;
constexpr int RoleData = Qt::UserRole + 1;

// The apiary an apiary node names: the workshop's picture, or its name before the "`".
TRucherArbre rucherDuNoeud(const QTreeWidgetItem *r)
{
    if (r->data(0, RoleImage).toInt() == 0)
        return TRucherArbre{QString(), true};
    return TRucherArbre{r->text(0).section(QChar(96), 0, 0).trimmed()};
}

// The hive a hive node names: its text before the counts.
QString rucheDuNoeud(const QTreeWidgetItem *r) { return r->text(0).section(QStringLiteral("   "), 0, 0); }

TmainForm::MontreTexteHandler g_montreTexte;

void reset()
{
    IndexNumerosReines.clear();
    g_montreTexte = nullptr;
}
const ProcessState::Registration registration(reset);

int niveau(const QTreeWidgetItem *it)
{
    int n = 0;
    for (const QTreeWidgetItem *p = it ? it->parent() : nullptr; p; p = p->parent())
        ++n;
    return n;
}

// The inspection form when it is on screen, else nullptr; looking never makes it.
TVisitForm *formeVisiteMontree()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<TVisitForm *>(w); v && v->isVisible())
            return v;
    return nullptr;
}

// The memo window's "show a text" mode until that window exists: a plain read-only page.
void montreTexteSimple(const QString &texte)
{
    auto *d = new QDialog(mainForm);
    d->setObjectName(QStringLiteral("MemoTexte"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Memo"));
    auto *lay = new QVBoxLayout(d);
    auto *t = new QPlainTextEdit(d);
    t->setReadOnly(true);
    t->setPlainText(QString(texte).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    lay->addWidget(t);
    d->resize(480, 400);
    d->show();
}

// The visit tree's colours: a year on its queen-marking colour, dates navy, hive lines green.
class TDessinVisites : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        int n = 0;
        for (QModelIndex q = index.parent(); q.isValid(); q = q.parent())
            ++n;
        const QString t = index.data().toString();
        if (n == 0 && t.size() == 4 && t.startsWith(QStringLiteral("20"))) {
            const std::uint32_t fond = CouleurAnnee(quint8(t.mid(2).toInt()));
            o->backgroundBrush = QBrush(BgrToColor(fond));
            o->palette.setColor(QPalette::Text, BgrToColor(ContrastTextColor(fond)));
        } else if (n == 1) {
            o->palette.setColor(QPalette::Text, BgrToColor(0x800000));
        } else if (n == 2) {
            o->palette.setColor(QPalette::Text, BgrToColor(0x008000));
        }
    }
};

} // namespace

TmainForm::MontreTexteHandler TmainForm::SetMontreTexte(MontreTexteHandler h)
{
    MontreTexteHandler avant = std::move(g_montreTexte);
    g_montreTexte = std::move(h);
    return avant;
}

void TmainForm::MontreTexte(const QString &texte)
{
    if (g_montreTexte)
        g_montreTexte(texte);
    else
        montreTexteSimple(texte);
}

void TmainForm::OuvreFormeVisite(char mode, std::uint16_t date)
{
    DemandesVisite.push_back({mode, date});
    if (FormeVisiteReelle)
        CreeVisite(mode, date, RucheCourante);
}

// ==== Visit tree ===========================================================================

void TmainForm::FillTree()
{
    TraceStep("33140");
    VisitTV->clear();
    TOBox *box = RucherCourant;
    if (!box || box->DatesVisit.Count() == 0)
        return;
    const TDateStack &dates = box->DatesVisit;
    auto ajouteAnnee = [&](int yy, int premier, int dernier) {
        const int sens = Reglages.SensDatArbre < 0 ? -1 : 1;
        if (sens < 0)
            std::swap(premier, dernier);
        auto *an = new QTreeWidgetItem(QStringList(QStringLiteral("20") + QString::number(yy).rightJustified(2, u'0')));
        an->setData(0, RoleImage, yy);
        VisitTV->insertTopLevelItem(0, an);
        const int n = dates.Count();
        // The walk never leaves the list, whatever the bounds.
        for (int i = premier; (sens > 0 ? i <= dernier : i >= dernier) && i >= 0 && i < n; i += sens) {
            const PackedDate d = dates.Items[std::size_t(i)];
            if (!IsValidPackedDate(d))
                break;
            if ((d >> 9) != yy)
                continue;
            auto *jour = new QTreeWidgetItem(an, QStringList(WeekdayName(d, 3) + PackedDateToText(d, 2, QLatin1Char('/'))));
            jour->setData(0, RoleImage, d);
            for (int h = box->Ruches.Count() - 1; h >= 0; --h) {
                const TFigure *f = box->Ruches.Items[std::size_t(h)];
                const std::uint16_t idx = f->Visits.idFromDate(d);
                if (idx != AucunIndex)
                    new QTreeWidgetItem(jour, QStringList(f->NomR + QLatin1Char(' ') + f->Visits.Modifies(idx)));
            }
            an->setExpanded(true);
        }
    };
    const int yy = CurrentYY();
    // Hives that came or went since the file was read changed the list: the index follows it.
    box->LastAnPrec = dates.GetLastAnPrec();
    if (box->LastAnPrec >= 0)
        ajouteAnnee(yy - 1, 0, box->LastAnPrec);
    ajouteAnnee(yy, box->LastAnPrec + 1, dates.Count() - 1);
}

void TmainForm::VisitTVMouseMove(int X, int Y)
{
    TVx = std::uint16_t(std::max(0, X));
    TVy = std::uint16_t(std::max(0, Y));
    TOBox *box = RucherCourant;
    if (box) {
        if (QTreeWidgetItem *it = VisitTV->itemAt(X, Y)) {
            const QString nom = it->text(0).section(QLatin1Char(' '), 0, 0);
            TFigure *f = box->Ruches.GetByName(nom);
            if (f && f != box->OldFCour) {
                TFigure *avant = box->OldFCour;
                box->OldFCour = f;
                Espace().Courante(*box, f);
                if (avant)
                    RedessineRuche(*avant);
                RedessineRuche(*f);
            }
        }
    }
    TVStop = false;
}

void TmainForm::VisitTVMouseUp(Qt::KeyboardModifiers Shift)
{
    TraceStep("33141");
    if (TVStop)
        return;
    // A visit being typed in is not replaced by a click here.
    if (TVisitForm *v = formeVisiteMontree(); v && v->cMod != 'h' && v->cMod != 'd' && v->cMod != 'c')
        return;
    TOBox *box = RucherCourant;
    QTreeWidgetItem *sel = VisitTV->currentItem();
    if (!box || !sel || !sel->isSelected() || VisitTV->itemAt(TVx, TVy) != sel)
        return;
    const int n = niveau(sel);
    PackedDate d = 0;
    if (n == 1)
        d = PackedDate(sel->data(0, RoleImage).toUInt());
    else if (n == 2)
        d = PackedDate(sel->parent()->data(0, RoleImage).toUInt());
    if (n > 0 && !IsValidPackedDate(d))
        return;
    if (!box->Courante() && box->Ruches.Count() > 0)
        Espace().Courante(*box, box->Ruches.Items.front());
    auto *photos = qobject_cast<TImagesPanel *>(phPanel);
    const bool avecPhotos = photos && !phPanel->isHidden();
    auto montrePhotos = [&](const QString &masque, bool ruche) {
        const QString dossier = CheminPhotos(box->Nom);
        QString liste = ListFiles(dossier, masque + QStringLiteral(".bmp"), QStringLiteral("\r\n"));
        if (ruche)
            liste.prepend(QLatin1Char(' '));
        photos->Actualise(true, dossier, liste);
        photos->update();
    };
    if (n == 0) {
        OuvreFormeVisite('c', std::uint16_t(sel->data(0, RoleImage).toUInt()));
        if (avecPhotos)
            montrePhotos(QStringLiteral("RR*"), false);
    } else if (n == 1) {
        OuvreFormeVisite('d', d);
        if (avecPhotos)
            montrePhotos(QStringLiteral("????.") + DayMonthKey(d, QDate()) + QLatin1Char('*'), false);
    } else {
        TFigure *f = box->Ruches.GetByName(sel->text(0).section(QLatin1Char(' '), 0, 0));
        if (!f)
            return;
        Espace().Courante(*box, f);
        OuvreFormeVisite(Shift & Qt::ControlModifier ? 'm' : 'f', d);
        if (avecPhotos)
            montrePhotos(CodeRuche4(f->NomR) + QLatin1Char('.') + DayMonthKey(d, QDate()) + QLatin1Char('*'), true);
    }
}

void TmainForm::SensDates1Click()
{
    Reglages.SensDatArbre = Reglages.SensDatArbre < 0 ? 1 : -1;
    ActPanel();
    FillTree();
}

void TmainForm::ModificationsDeStructure1Click()
{
    if (!RucherCourant)
        return;
    const QString t = TexteModifications(*RucherCourant);
    if (t.isEmpty())
        InfoBox(QStringLiteral("Aucune modification n'a été trouvée."));
    else
        MontreTexte(t);
}

// ==== Operation tree =======================================================================

namespace {

// The queen's mark of state etat at the painter's origin (nb: $FFFFFF in black and white).
void dessineReine(QPainter &p, std::uint8_t etat, std::uint32_t nb)
{
    p.setBrush(BgrToColor((CouleurAnnee(etat) | nb) & 0xFFFFFF));
    if (nb == 0xFFFFFF) {
        p.drawEllipse(QRect(QPoint(-8, 8), QPoint(28, 21)));
        p.drawEllipse(QRect(QPoint(23, 8), QPoint(35, 21)));
        return;
    }
    // The queen: a long body and its head, then the marking dot on the thorax.
    p.save();
    p.setBrush(BgrToColor(0x104070));
    p.drawEllipse(QRect(QPoint(-8, 9), QPoint(26, 19)));
    p.drawEllipse(QRect(QPoint(24, 10), QPoint(31, 17)));
    p.restore();
    p.drawEllipse(QRect(QPoint(28, 9), QPoint(40, 21)));
}

// The season's apiaries read for the tree, kept while their files stay as they were.
class TCacheExploit : public QObject {
public:
    explicit TCacheExploit(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("CacheExploit")); }

    // The box of file chemin (nullptr when it is missing or cannot be read).
    TOBox *Box(const QString &chemin)
    {
        const QFileInfo fi(chemin);
        if (!fi.isFile()) {
            m_boxes.remove(chemin);
            return nullptr;
        }
        const QDateTime date = fi.lastModified();
        const qint64 taille = fi.size();
        auto it = m_boxes.find(chemin);
        if (it != m_boxes.end() && it->date == date && it->taille == taille)
            return it->box.get();
        auto box = std::make_unique<TOBox>();
        if (box->ChargeDiscret(chemin) != TLecture::Reussie) {
            m_boxes.remove(chemin);
            return nullptr;
        }
        ++Lectures;
        Entree &e = m_boxes[chemin];
        e.date = date;
        e.taille = taille;
        e.box = std::move(box);
        return e.box.get();
    }
    int Lectures = 0;

private:
    struct Entree {
        QDateTime date;
        qint64 taille = -1;
        std::shared_ptr<TOBox> box;
    };
    QHash<QString, Entree> m_boxes;
};

// Paints the nodes as the small pictures of the operation.
class TDessinExploit : public QStyledItemDelegate {
public:
    TDessinExploit(TmainForm &f) : QStyledItemDelegate(f.ExploitTV), m_f(f) {}

    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        s.setHeight(28);
        s.setWidth(s.width() + 60);
        return s;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        try {
            peint(p, option, index);
        } catch (...) {
            // A failing node paint leaves the node as it is.
        }
    }

private:
    void peint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        int n = 0;
        for (QModelIndex q = index.parent(); q.isValid(); q = q.parent())
            ++n;
        const QString caption = index.data().toString();
        const std::uint32_t nb = m_f.NBmask;
        // The selection is drawn only while no visit form hides which hive it means.
        const bool choisi = (option.state & QStyle::State_Selected) && !formeVisiteMontree();
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        // The text as a whole, only the name's accent left out.
        const QRect r = option.rect;
        if (choisi) {
            p->fillRect(r, Qt::white);
            p->setPen(Qt::red);
        } else {
            p->setPen(BgrToColor(0x800000));
        }
        QFont f8 = option.font;
        f8.setPointSize(8);
        QFont f10 = option.font;
        f10.setPointSize(10);
        p->setFont(f8);
        p->drawText(r.adjusted(7, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString(caption).replace(QChar(96), u' '));
        const int sX = r.left() + 7, Sy = r.top();
        p->translate(sX, Sy);
        auto brosse = [nb](std::uint32_t c) { return QBrush(BgrToColor((c | nb) & 0xFFFFFF)); };
        auto texte = [p](int x, int y, const QString &t) { p->drawText(QRect(x, y, 400, 20), Qt::AlignLeft | Qt::AlignTop, t); };
        const QString nom = caption.section(QChar(96), 0, 0);
        switch (n) {
        case 0:
            p->setPen(QPen(Qt::red));
            p->setBrush(brosse(0x8080FF));
            p->drawEllipse(QRect(QPoint(-8, 3), QPoint(75, 25)));
            p->setFont(f10);
            p->setPen(choisi ? QColor(Qt::red) : QColor(Qt::black));
            texte(1, 6, QStringLiteral("Exploitation"));
            break;
        case 1:
            if (index.data(RoleImage).toInt() == 0) {
                p->setPen(BgrToColor(0x0070E0));
                p->setBrush(brosse(0x0070E0));
                p->drawRect(QRect(QPoint(-6, 6), QPoint(40, 20)));
                p->drawEllipse(QRect(QPoint(0, 3), QPoint(35, 10)));
                p->setPen(choisi ? QColor(Qt::red) : QColor(Qt::black));
                p->setFont(f8);
                texte(1, 6, QStringLiteral("Atelier"));
            } else {
                p->setFont(f10);
                const int w = QFontMetrics(f10).horizontalAdvance(nom);
                p->setPen(QPen(BgrToColor(0x008000)));
                p->setBrush(brosse(0xDAFEC7));
                p->drawRoundedRect(QRect(QPoint(-6, 5), QPoint(w + int(nom.size()) + 14, 26)), 5, 5);
                p->setPen(choisi ? QColor(Qt::red) : BgrToColor(0x800000));
                texte(1, 6, nom);
            }
            break;
        case 2: {
            const std::uint32_t c = index.data(RoleData).toUInt() & 0xFFFFFF;
            const QString nomR = caption.section(QStringLiteral("   "), 0, 0);
            const int w = QFontMetrics(f8).horizontalAdvance(nomR);
            p->setPen(QPen(Qt::blue));
            p->setBrush(brosse(c));
            p->drawRect(QRect(QPoint(-6, 7), QPoint(w, 24)));
            p->drawRect(QRect(QPoint(-6, 23), QPoint(w, 28)));
            p->setPen(BgrToColor(ContrastTextColor((c | nb) & 0xFFFFFF)));
            texte(-4, 8, nomR);
            break;
        }
        default: {
            const int etat = index.data(RoleData).toInt();
            p->setPen(QPen(Qt::black));
            dessineReine(*p, std::uint8_t(etat), nb);
            if (etat == 6 || etat == 7) {
                p->setPen(QPen(etat == 7 ? QColor(Qt::black) : QColor(Qt::red), 2));
                p->drawLine(-12, 0, 52, 25);
                p->drawLine(-12, 25, 52, 0);
            }
            break;
        }
        }
        p->restore();
    }
    TmainForm &m_f;
};

TCacheExploit &cacheDe(TmainForm &f)
{
    if (auto *c = f.findChild<TCacheExploit *>(QStringLiteral("CacheExploit"), Qt::FindDirectChildrenOnly))
        return *c;
    return *new TCacheExploit(&f);
}

// The mouse on the operation tree: clicks, the hand-made drag (no nested drag loop) and the
// auto-scroll near its edges.
class SourisExploit : public TAuxiliaireFenetre {
public:
    using TAuxiliaireFenetre::TAuxiliaireFenetre;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto *m = static_cast<QMouseEvent *>(e);
            const QPoint pt = m->position().toPoint();
            Commandes::Execute([this, b = m->button(), pt] { m_f.ExploitTVMouseDown(b, pt.x(), pt.y()); });
            return false;
        }
        case QEvent::MouseMove: {
            auto *m = static_cast<QMouseEvent *>(e);
            const QPoint pt = m->position().toPoint();
            m_f.sTn = m_f.ExploitTV->itemAt(pt);
            if (m_f.EnGlisse()) {
                const bool ok = m_f.ExploitTVDragOver(pt.x(), pt.y());
                m_f.ExploitTV->viewport()->setCursor(ok ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto *m = static_cast<QMouseEvent *>(e);
            if (!m_f.EnGlisse())
                return false;
            m_f.ExploitTV->viewport()->unsetCursor();
            const QPoint pt = m->position().toPoint();
            // A command: its questions hold off the tree's rebuild under the dragged node.
            if (m_f.ExploitTVDragOver(pt.x(), pt.y()))
                Commandes::Execute([this, pt] { m_f.ExploitTVDragDrop(pt.x(), pt.y()); });
            m_f.FinGlisse();
            return true;
        }
        default:
            return false;
        }
    }
};

// The visit tree's mouse.
class SourisVisites : public TAuxiliaireFenetre {
public:
    using TAuxiliaireFenetre::TAuxiliaireFenetre;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseMove) {
            const QPoint pt = static_cast<QMouseEvent *>(e)->position().toPoint();
            m_f.VisitTVMouseMove(pt.x(), pt.y());
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::LeftButton)
                Commandes::Execute([this, mods = m->modifiers()] { m_f.VisitTVMouseUp(mods); });
        } else if (e->type() == QEvent::MouseButtonPress) {
            const QPoint pt = static_cast<QMouseEvent *>(e)->position().toPoint();
            m_f.TVx = std::uint16_t(std::max(0, pt.x()));
            m_f.TVy = std::uint16_t(std::max(0, pt.y()));
        }
        return false;
    }
};

} // namespace

void TmainForm::BuildExploitTV()
{
    TraceStep("33142");
    IndexNumerosReines = QStringLiteral(" ");
    ExploitTV->setUpdatesEnabled(false);
    ExploitTV->clear();
    m_construction = true;
    QString racine;
    const QStringList apicult = Reglages.Apicult.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!apicult.isEmpty()) {
        const QStringList mots = apicult.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        racine = QString(29, u' ')
                 + (!Reglages.ExploitNam.isEmpty() ? Reglages.ExploitNam
                                                   : QStringLiteral("de ") + mots.value(1) + QLatin1Char(' ') + mots.value(0));
    }
    auto *root = new QTreeWidgetItem(QStringList(racine));
    const QStringList entrees = TrrList().sListe;
    SPanel->setVisible(true);
    TCacheExploit &cache = cacheDe(*this);
    QSet<QString> couleursConnues;
    for (const QString &l : CouleursRuches.Lines())
        couleursConnues.insert(l);
    for (int i = 0; i < entrees.size(); ++i) {
        const QString nom = entrees[i];
        TOBox *box = Espace().Trouve(nom);
        if (box && i > 0 && box->rrSorte != rrSaison)
            box = nullptr;
        if (!box)
            box = cache.Box(i == 0 ? DossierDonnees + QStringLiteral("Atelier/Contenu") : CheminRucher(nom) + QStringLiteral("Actuel"));
        auto *noeud = new QTreeWidgetItem(root, QStringList(i == 0 ? (box ? CaptionAtelier(*box) : CaptionAtelierVide())
                                                                    : (box ? CaptionRucher(*box, nom) : nom)));
        noeud->setData(0, RoleImage, i);
        if (!box)
            continue;
        QList<QTreeWidgetItem *> ruches;
        for (int h = box->Ruches.Count() - 1; h >= 0; --h) {
            const TFigure &f = *box->Ruches.Items[std::size_t(h)];
            if (!couleursConnues.contains(f.NomR)) {
                CouleursRuches._add(f.ColRuche, f.NomR);
                couleursConnues.insert(f.NomR);
            }
            auto *r = new QTreeWidgetItem(QStringList(CaptionRuche(f)));
            r->setData(0, RoleData, f.ColRuche);
            QString reine;
            if (LigneReine(f, reine)) {
                auto *q = new QTreeWidgetItem(r, QStringList(reine));
                q->setData(0, RoleData, int(f.Reine[3]));
                if (f.Reine[3] < 5 && f.Reine[2] >= 1 && f.Reine[2] <= 9999)
                    IndexNumerosReines += QString::number(f.Reine[2]) + QLatin1Char('(') + f.NomR + QStringLiteral(") ");
            }
            ruches.append(r);
        }
        noeud->addChildren(ruches);
    }
    ExploitTV->addTopLevelItem(root);
    if (!nfACharger.isEmpty()) {
        const QString nf = nfACharger;
        nfACharger.clear();
        Charge(Espace(), *this, nf, QString(), 0, true);
    } else if (sPage < NbOnglets()) {
        Classeur->SetActivePageIndex(sPage);
        ClasseurChange();
    }
    // The tab is given back once, to the rebuild SToDraw asked for: a rebuild that another
    // window asked later never brings back a tab the user has left since.
    sPage = kAucunePage;
    if (RucherCourant)
        RedessineRucher(*RucherCourant);
    root->setExpanded(true);
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem *n = root->child(i);
        const bool ouvert = (Reglages.RRState >> (i % 32)) & 1u;
        n->setExpanded(ouvert);
        if (ouvert && Reglages.Rn)
            for (int h = 0; h < n->childCount(); ++h)
                n->child(h)->setExpanded(true);
    }
    m_construction = false;
    ExploitTV->scrollToTop();
    ExploitTV->horizontalScrollBar()->setValue(0);
    ExploitTV->setUpdatesEnabled(true);
    ExploitTV->setEnabled(true);
}

int TmainForm::LecturesExploit()
{
    return cacheDe(*this).Lectures;
}

void TmainForm::sTvPlace()
{
    SPanel->setVisible(Reglages.VoletExp != 0);
    if (auto *centre = qobject_cast<QSplitter *>(centralWidget())) {
        const int voulu = Reglages.VoletExp == 2 ? 0 : centre->count() - 1;
        if (Reglages.VoletExp != 0 && centre->indexOf(SPanel) != voulu)
            centre->insertWidget(voulu, SPanel);
    }
    if (Reglages.VoletExp != 0) {
        int n = 0;
        for (QTreeWidgetItemIterator it(ExploitTV); *it && n < 3; ++it)
            ++n;
        if (n < 3)
            SToDraw();
    }
}

void TmainForm::VoletVisClick(int Tag)
{
    Reglages.VoletExp = std::uint16_t(Tag);
    sTvPlace();
    if (Tag == 0)
        InfoBox(QStringLiteral("Pour rétablir ce volet :\r\rMenu Edition/Préférences/Affichage.."));
}

void TmainForm::VoirVolet1Click()
{
    Reglages.VoletExp = Reglages.VoletExp != 0 ? 0 : 2;
    sTvPlace();
}

void TmainForm::MontrerClick(int Tag)
{
    if (Tag == 0) {
        ExploitTV->expandAll();
        return;
    }
    ExploitTV->collapseAll();
    QTreeWidgetItem *root = ExploitTV->topLevelItem(0);
    if (!root)
        return;
    root->setExpanded(true);
    if (Tag == 1)
        ExploitTV->expandRecursively(ExploitTV->indexFromItem(root));
    for (int i = 0; i < root->childCount(); ++i)
        for (int h = 0; h < root->child(i)->childCount(); ++h) {
            QTreeWidgetItem *r = root->child(i)->child(h);
            r->setExpanded(false);
            for (int q = 0; q < r->childCount(); ++q)
                r->child(q)->setExpanded(false);
        }
}

void TmainForm::ExploitTVExpansion(QTreeWidgetItem *it, bool ouvert)
{
    if (niveau(it) != 1)
        return;
    const std::uint32_t bit = 1u << (it->data(0, RoleImage).toInt() % 32);
    if (m_construction)
        return;
    if (ouvert)
        Reglages.RRState |= bit;
    else
        Reglages.RRState &= ~bit;
}

// ---- Opening and dragging ----------------------------------------------------------------

std::uint8_t TmainForm::ChargeRucher(QTreeWidgetItem *tn, bool RnGo)
{
    TraceStep("33143");
    const int n = niveau(tn);
    if (n < 1)
        return 255;
    QTreeWidgetItem *rucher = tn;
    while (niveau(rucher) > 1)
        rucher = rucher->parent();
    const TRucherArbre r = rucherDuNoeud(rucher);
    const bool atelier = r.atelier;
    OuvreRucherArbre(Espace(), *this, r);
    if (n == 1)
        return 255;
    TOBox *box = Espace().Trouve(r.Caption());
    if (!box || box != RucherCourant)
        return 255;
    TFigure *f = box->Ruches.GetByName(rucheDuNoeud(n == 3 ? tn->parent() : tn));
    if (!f)
        return 255;
    Espace().Courante(*box, f);
    box->OldFCour = f;
    RedessineRuche(*f);
    if (n == 2) {
        if (atelier)
            Repeindre1Click();
        else
            OuvreFormeVisite('e', 0);
        return 255;
    }
    const std::uint8_t etat = std::uint8_t(std::min<int>(f->Reine[3], 255));
    if ((RnGo && etat < 5) || etat == 6 || etat == 7)
        OuvreFormeReine(*box, *f);
    return etat;
}

void TmainForm::ExploitTVMouseDown(Qt::MouseButton Button, int X, int Y)
{
    m_glisse = nullptr;
    QTreeWidgetItem *it = ExploitTV->itemAt(X, Y);
    if (formeVisiteMontree() || Button != Qt::LeftButton || !it || X > 140)
        return;
    const int n = niveau(it);
    if (n == 0) {
        if (X > 35)
            Tableau(qtFiche, nullptr);
        return;
    }
    if (n == 1) {
        if (X > 43)
            ChargeRucher(it, true);
        return;
    }
    if (X <= n * 12 + 35)
        return;
    sXmin = std::uint16_t(std::max(0, ExploitTV->visualItemRect(it).left()));
    if (n == 2) {
        m_glisse = it;
        return;
    }
    if (ChargeRucher(it, false) <= 4) {
        // Opening the apiary rebuilds nothing at once: the node is still there.
        m_glisse = it;
    }
}

bool TmainForm::ExploitTVDragOver(int X, int Y)
{
    if (ExploitTV->width() < 120 || X < 40)
        return false;
    if (Y <= 9 || Y > ExploitTV->viewport()->height() - 40) {
        // One line a half-second while the pointer stays near the edge.
        if (!m_defile.isValid() || m_defile.elapsed() >= 500) {
            QScrollBar *sb = ExploitTV->verticalScrollBar();
            sb->setValue(sb->value() + (Y <= 9 ? -1 : 1) * sb->singleStep());
            m_defile.start();
        }
        return false;
    }
    if (X > 140 || !m_glisse)
        return false;
    const int n = niveau(m_glisse);
    if (n == 3 && m_glisse->data(0, RoleData).toInt() > 4)
        return false;
    if (n != 2 && n != 3)
        return false;
    QTreeWidgetItem *cible = ExploitTV->itemAt(X, Y);
    if (!cible)
        return false;
    if (cible == m_glisse)
        return true;
    return niveau(cible) == n - 1 && cible != m_glisse->parent();
}

void TmainForm::ExploitTVDragDrop(int X, int Y)
{
    TraceStep("33144");
    QTreeWidgetItem *cible = ExploitTV->itemAt(X, Y);
    QTreeWidgetItem *source = m_glisse;
    m_glisse = nullptr;
    if (!cible || !source)
        return;
    if (cible == source) {
        if (X - sXmin >= 0 && X - sXmin <= 65)
            ChargeRucher(source, true);
        return;
    }
    // The nodes go with the next rebuild: the names are taken before anything opens.
    const int n = niveau(source);
    if (n == 2 && niveau(cible) == 1) {
        DeplaceRuche(Espace(), *this, rucherDuNoeud(source->parent()), rucheDuNoeud(source), rucherDuNoeud(cible));
        return;
    }
    if (n == 3 && niveau(cible) == 2) {
        DeplaceReine(Espace(), *this, rucherDuNoeud(source->parent()->parent()), rucheDuNoeud(source->parent()),
                     rucherDuNoeud(cible->parent()), rucheDuNoeud(cible));
        return;
    }
    SToDraw();
}

// ---- Copy and print ----------------------------------------------------------------------

QImage TmainForm::ImageExploitTV(std::uint8_t Mode)
{
    int visibles = 0, largeur = 0;
    for (QTreeWidgetItemIterator it(ExploitTV); *it; ++it) {
        bool vu = true;
        for (QTreeWidgetItem *p = (*it)->parent(); p && vu; p = p->parent())
            vu = p->isExpanded();
        if (!vu)
            continue;
        ++visibles;
        const QRect r = ExploitTV->visualItemRect(*it);
        const int texte = QFontMetrics(ExploitTV->font()).horizontalAdvance((*it)->text(0));
        largeur = std::max(largeur, r.left() + 7 + texte + 60);
    }
    const int hauteur = 28 * visibles;
    largeur += 5;
    if (visibles == 0)
        return QImage();
    NBmask = Mode == 1 ? 0xFFFFFF : 0;
    // The tree is laid out at the picture's size for the time of the copy.
    const QSize avant = ExploitTV->size();
    const bool etaitCache = ExploitTV->isHidden();
    ExploitTV->resize(largeur + ExploitTV->frameWidth() * 2, std::min(hauteur, 2000) + ExploitTV->frameWidth() * 2);
    QImage img(largeur, hauteur, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        PaintTreeView(*ExploitTV, p);
    }
    ExploitTV->resize(avant);
    if (etaitCache)
        ExploitTV->hide();
    NBmask = 0;
    return img;
}

void TmainForm::CopyPrintTV(std::uint8_t Mode)
{
    const QImage img = ImageExploitTV(Mode);
    if (img.isNull())
        return;
    if (Mode == 0) {
        QGuiApplication::clipboard()->setImage(img);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!DemandeImpression(printer))
        return;
    QPainter p(&printer);
    p.drawImage(QRect(QPoint(100, 100), QPoint(8 * img.width(), 8 * img.height())), img);
}

// ---- Wiring ------------------------------------------------------------------------------

QMenu *TmainForm::MenuDeLignes(QWidget *parent, const QString &nom, const QString &titre)
{
    auto *m = new QMenu(titre, parent);
    m->setObjectName(nom);
    for (const TLigneCommande &l : Commandes::Table())
        if (l.menu == nom)
            m->addAction(Commandes::Action(l.objet, this));
    return m;
}

void TmainForm::LieCommandesArbres()
{
    using Commandes::Lie;
    Lie(QStringLiteral("Dpliertout1Click"), [this](const TAppel &) { VisitTV->expandAll(); });
    Lie(QStringLiteral("Repliertout1Click"), [this](const TAppel &) { VisitTV->collapseAll(); });
    Lie(QStringLiteral("SensDates1Click"), [this](const TAppel &) { SensDates1Click(); });
    Lie(QStringLiteral("Datesdevisite1Click"), [this](const TAppel &) {
        if (RucherCourant && RucherCourant->FcourOk(false) && RucheCourante)
            MontreTexte(TexteDatesRuche(*RucheCourante));
    });
    Lie(QStringLiteral("DatesVisiteToucheClick"), [](const TAppel &) {
        if (RucheCourante)
            InfoBox(RucheCourante->Visits.ListeDates(QLatin1Char(' '), 6, 2), ibInformation);
    });
    Lie(QStringLiteral("Datesdevisite2Click"), [this](const TAppel &) {
        if (RucherCourant)
            MontreTexte(TexteDatesRucher(*RucherCourant));
    });
    Lie(QStringLiteral("ModificationsDeStructure1Click"), [this](const TAppel &) { ModificationsDeStructure1Click(); });
    Lie(QStringLiteral("VoletVisClick"), [this](const TAppel &a) { VoletVisClick(a.tag); });
    Lie(QStringLiteral("VoirVolet1Click"), [this](const TAppel &) { VoirVolet1Click(); });
    Lie(QStringLiteral("SToDraw"), [this](const TAppel &) { SToDraw(); });
    Lie(QStringLiteral("MontrerClick"), [this](const TAppel &a) { MontrerClick(a.tag); });
    Lie(QStringLiteral("Audebut1Click"), [this](const TAppel &) { ExploitTV->scrollToTop(); });
    Lie(QStringLiteral("Alafin1Click"), [this](const TAppel &) { ExploitTV->scrollToBottom(); });
    Lie(QStringLiteral("CopyPrintXTVClick"), [this](const TAppel &a) { CopyPrintTV(std::uint8_t(a.tag)); });
    if (property("arbresLies").toBool())
        return;
    setProperty("arbresLies", true);

    // Visit tree
    VisitTV->setExpandsOnDoubleClick(false);
    VisitTV->viewport()->setMouseTracking(true);
    VisitTV->viewport()->installEventFilter(new SourisVisites(*this));
    connect(VisitTV, &QTreeWidget::itemExpanded, this, [this] { TVStop = true; });
    connect(VisitTV, &QTreeWidget::itemCollapsed, this, [this] { TVStop = true; });
    VisitTV->setItemDelegate(new TDessinVisites(VisitTV));

    // Operation tree
    ExploitTV->setItemDelegate(new TDessinExploit(*this));
    ExploitTV->setUniformRowHeights(true);
    ExploitTV->setIndentation(12);
    ExploitTV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ExploitTV->setExpandsOnDoubleClick(false);
    ExploitTV->viewport()->setMouseTracking(true);
    ExploitTV->viewport()->installEventFilter(new SourisExploit(*this));
    connect(ExploitTV, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *it) { ExploitTVExpansion(it, true); });
    connect(ExploitTV, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *it) { ExploitTVExpansion(it, false); });
    // The node under the pointer tells its text in the status line.
    connect(ExploitTV, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *it) {
        if (it)
            Status(QLatin1Char(' ') + it->text(0).section(QChar(96), 0, 0).trimmed());
    });
}
