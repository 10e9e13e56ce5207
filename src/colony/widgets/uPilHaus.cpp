/*
 * Shows the model of the super stacks as a table and turns typing, drags and menu commands into
 * calls on it. The model holds the data and the table is only its picture: each command converts
 * the grid cell to a model column and level, changes the model, then calls modifie, which redraws
 * the table through remplit. m_remplit keeps that redraw from being taken for typing. Changes stay
 * in the model until bSauverClick stores them; bAnnulerClick, or a close confirmed without saving,
 * loads the model from the settings again.
 */
#include "uPilHaus.h"

#include "uBoutons.h"
#include "uCouleurs.h"
#include "uPilHausModele.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

TPilHausForm::TPilHausForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PilHausForm"));
    resize(760, 640);
    auto *lay = new QVBoxLayout(this);
    Sg = new QTableWidget(this);
    Sg->setObjectName(QStringLiteral("Sg"));
    Sg->setRowCount(NiveauxPile);
    Sg->verticalHeader()->hide();
    // Rows of one line of text: the twenty levels down to the base fit on the screen.
    Sg->verticalHeader()->setDefaultSectionSize(Sg->fontMetrics().height() + 6);
    Sg->setContextMenuPolicy(Qt::CustomContextMenu);
    Sg->setSelectionMode(QAbstractItemView::SingleSelection);
    lay->addWidget(Sg, 1);
    auto *barre = new QHBoxLayout;
    lay->addLayout(barre);
    bSauver = BoutonDeRangee(this, barre, "bSauver", QStringLiteral("Sauver"));
    bAnnuler = BoutonDeRangee(this, barre, "bAnnuler", QStringLiteral("Annuler"));
    bQuitter = BoutonDeRangee(this, barre, "bQuitter", QStringLiteral("Quitter"));
    bAide = BoutonDeRangee(this, barre, "bAide", QStringLiteral("Aide"));
    connect(bSauver, &QPushButton::clicked, this, &TPilHausForm::bSauverClick);
    connect(bAnnuler, &QPushButton::clicked, this, &TPilHausForm::bAnnulerClick);
    connect(bQuitter, &QPushButton::clicked, this, &TPilHausForm::bQuitterClick);
    connect(bAide, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("Gestiondeshausses"), QStringLiteral("doc"), 0); });
    // itemChanged also comes from changes made by the program, which is why saisie tests
    // m_remplit.
    connect(Sg, &QTableWidget::itemChanged, this, &TPilHausForm::saisie);
    connect(Sg, &QWidget::customContextMenuRequested, this, &TPilHausForm::menu);
    // A table's mouse events go to its viewport, so the filter must be set there and not on Sg.
    Sg->viewport()->installEventFilter(this);
    puSg = new QMenu(this);
    puSg->setObjectName(QStringLiteral("puSg"));
}

TPilHausForm::~TPilHausForm() = default;

TPilesHausses &TPilHausForm::piles() const { return PilesHausses(); }

// Table rows count down from the top and levels count up from the bottom: with twenty levels,
// level 1 is row 19 and level 20 is row 0. The same subtraction serves both ways.
int TPilHausForm::Rangee(int niveau) { return NiveauxPile - niveau; }
int TPilHausForm::Niveau(int rangee) { return NiveauxPile - rangee; }

void TPilHausForm::Go()
{
    TraceStep("0E000");
    const int n = piles().NbPiles();
    setWindowTitle(QStringLiteral("Remisage des hausses sur ") + QString::number(n) + QStringLiteral(" pile")
                   + (n >= 2 ? QStringLiteral("s") : QString()));
    remplit();
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        // Within the screen, the grid's bottom row (the base, where every stack starts) in view.
        const QRect libre = s->availableGeometry();
        // Height of the title bar and borders. resize() sets the inside of the window while move()
        // places its frame, so both sums need it.
        const int cadre = frameGeometry().height() - height();
        resize(width(), std::min(height(), libre.height() - cadre));
        // Centred across; down, the window keeps its place unless its bottom would leave the
        // screen. With 1040 pixels free from 0, a frame of 30 and a height of 640, y is at most
        // 370.
        move(libre.center().x() - width() / 2, std::max(libre.top(), std::min(y(), libre.bottom() + 1 - height() - cadre)));
    }
    show();
    raise();
    Sg->scrollToBottom();
}

// A hidden grid needs no redraw, as Go fills it on opening.
void TPilHausForm::Rafraichit()
{
    if (isVisible())
        remplit();
}

void TPilHausForm::remplit()
{
    // setText and setBackground send itemChanged; without this flag each cell refilled would come
    // back through saisie as typed text and start another refill.
    m_remplit = true;
    const TPilesHausses &p = piles();
    // One column more than the model has, for the level labels: grid column c is model column c -
    // 1 throughout. With 3 stacks the headings are Niveau, Pile 1 to Pile 3 and Pas rangées.
    Sg->setColumnCount(p.NbColonnes() + 1);
    QStringList entetes{QStringLiteral("   Niveau")};
    for (int c = 0; c < p.NbPiles(); ++c)
        entetes << QStringLiteral("     Pile ") + QString::number(c + 1);
    entetes << QStringLiteral("Pas rangées");
    Sg->setHorizontalHeaderLabels(entetes);
    // Items are kept and refilled: a cell's own change notice may be the caller.
    const auto item = [this](int r, int c) {
        QTableWidgetItem *it = Sg->item(r, c);
        if (!it) {
            it = new QTableWidgetItem;
            Sg->setItem(r, c, it);
        }
        return it;
    };
    for (int r = 0; r < NiveauxPile; ++r) {
        QTableWidgetItem *niveau = item(r, 0);
        niveau->setText(LibelleNiveau(Niveau(r)));
        // Enabled only, so a level label can be neither edited nor selected.
        niveau->setFlags(Qt::ItemIsEnabled);
        for (int c = 0; c < p.NbColonnes(); ++c) {
            const QString nom = p.Cellule(c, Niveau(r));
            QTableWidgetItem *it = item(r, c + 1);
            it->setText(nom);
            it->setTextAlignment(Qt::AlignCenter);
            const bool pasRangee = c == p.ColonnePasRangees();
            // The background is set for empty cells too, because a kept item may still have the
            // colour of a super that has left.
            it->setBackground(nom.isEmpty() ? BgrToColor(pasRangee ? 0xEEEEEE : 0xFFFFFF)
                                            : (pasRangee ? BgrToColor(0x8080FF) : QColor(Qt::yellow)));
        }
    }
    bSauver->setEnabled(p.Modifie());
    m_remplit = false;
}

// Must follow each change of the model made here. The button is turned on after remplit, which has
// just set it from the model.
void TPilHausForm::modifie()
{
    remplit();
    bSauver->setEnabled(true);
}

void TPilHausForm::saisie(QTableWidgetItem *item)
{
    if (m_remplit || !item || item->column() == 0)
        return;
    // The text goes to the model as typed, and the redraw then shows what the model made of it.
    piles().Saisir(item->column() - 1, Niveau(item->row()), item->text());
    modifie();
}

void TPilHausForm::Supprimer(int c, int r)
{
    piles().Supprimer(c - 1, Niveau(r));
    modifie();
}

void TPilHausForm::Ajouter(int c, int n)
{
    piles().Ajouter(c - 1, n);
    modifie();
}

void TPilHausForm::AjouterPasRangee()
{
    piles().AjouterPasRangee();
    modifie();
}

void TPilHausForm::RemplirTout()
{
    // Here -1 goes to the model as it is, not as a converted grid column, with the same 25 that
    // "Remplir cette pile" passes.
    piles().Ajouter(-1, 25);
    modifie();
}

void TPilHausForm::Vider(int c)
{
    piles().Vider(c - 1);
    modifie();
}

void TPilHausForm::ViderTout()
{
    piles().ViderTout();
    modifie();
}

bool TPilHausForm::Deposer(int c, int r)
{
    TraceStep("0E001");
    // Refuses a drop without a pressed cell (SourceCol is -1), from or onto the level column, or
    // outside the rows.
    if (SourceCol < 1 || c < 1 || r < 0 || r >= NiveauxPile)
        return false;
    // Pressed at column 1, row 19 and dropped on column 2, row 19, this moves model column 0,
    // level 1 to column 1, level 1. When the model refuses, nothing is redrawn.
    const bool ok = piles().Deplacer(SourceCol - 1, Niveau(SourceRow), c - 1, Niveau(r));
    if (ok)
        modifie();
    return ok;
}

void TPilHausForm::menu(const QPoint &pos)
{
    const QModelIndex i = Sg->indexAt(pos);
    if (!i.isValid() || i.column() == 0)
        return;
    const int c = i.column(), r = i.row();
    const QString nom = piles().Cellule(c - 1, Niveau(r));
    // The entries are made again at each opening, since they hold the cell and the name clicked;
    // clear() deletes the previous ones.
    puSg->clear();
    QAction *sup = puSg->addAction(QStringLiteral("&Supprimer cette hausse"), this, [this, c, r] { Supprimer(c, r); });
    sup->setEnabled(!nom.isEmpty());
    QAction *histo = puSg->addAction(QStringLiteral("&Chercher son historique"), this, [this, nom] {
        if (ChercheHistorique)
            ChercheHistorique(nom);
    });
    histo->setEnabled(!nom.isEmpty() && ChercheHistorique);
    puSg->addSeparator();
    puSg->addAction(QStringLiteral("Ajouter 1 hausse"), this, [this, c] { Ajouter(c, 1); });
    puSg->addAction(QStringLiteral("Ajouter 2 hausses"), this, [this, c] { Ajouter(c, 2); });
    puSg->addAction(QStringLiteral("Ajouter 5 hausses"), this, [this, c] { Ajouter(c, 5); });
    puSg->addAction(QStringLiteral("Remplir cette pile"), this, [this, c] { Ajouter(c, 25); });
    puSg->addAction(QStringLiteral("Ajouter hausse pas rangée"), this, [this] { AjouterPasRangee(); });
    puSg->addAction(QStringLiteral("Remplir tout"), this, [this] { RemplirTout(); });
    puSg->addSeparator();
    puSg->addAction(QStringLiteral("Vider cette pile"), this, [this, c] { Vider(c); });
    puSg->addAction(QStringLiteral("Vider tout"), this, [this] { ViderTout(); });
    // popup() returns at once and the chosen entry runs later, which is why the entries capture c,
    // r and nom by value.
    puSg->popup(Sg->viewport()->mapToGlobal(pos));
}

bool TPilHausForm::eventFilter(QObject *o, QEvent *e)
{
    if (o != Sg->viewport())
        return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonPress) {
        const auto *m = static_cast<QMouseEvent *>(e);
        const QModelIndex i = Sg->indexAt(m->position().toPoint());
        // The press only notes the possible start of a drag and still goes on to the table, so
        // selecting and typing work as usual.
        SourceCol = i.isValid() ? i.column() : -1;
        SourceRow = i.isValid() ? i.row() : -1;
        m_appui = m->position().toPoint();
        m_glisse = false;
    } else if (e->type() == QEvent::MouseMove) {
        const auto *m = static_cast<QMouseEvent *>(e);
        // A drag needs the left button, a cell holding a super and more than 4 pixels across and
        // down together: 3 and 2 start one, 2 and 2 do not.
        if ((m->buttons() & Qt::LeftButton) && SourceCol >= 1
            && !piles().Cellule(SourceCol - 1, Niveau(SourceRow)).isEmpty()
            && (m->position().toPoint() - m_appui).manhattanLength() > 4)
            m_glisse = true;
    } else if (e->type() == QEvent::MouseButtonRelease && m_glisse) {
        const auto *m = static_cast<QMouseEvent *>(e);
        m_glisse = false;
        const QModelIndex i = Sg->indexAt(m->position().toPoint());
        // A release on the starting cell or outside the cells moves nothing.
        if (i.isValid() && (i.column() != SourceCol || i.row() != SourceRow))
            Deposer(i.column(), i.row());
        // The release that ends a drag is kept from the table; that of a plain click goes through.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TPilHausForm::bSauverClick()
{
    TraceStep("0E067");
    EnregistrePiles();
    bSauver->setEnabled(false);
}

void TPilHausForm::bAnnulerClick()
{
    // The model is shared by the program, so changes not yet saved that came from elsewhere are
    // dropped too.
    piles().Charge(PilesDeHausses, Reglages.nPilHaus);
    remplit();
}

void TPilHausForm::bQuitterClick() { close(); }

bool TPilHausForm::QuestionFin()
{
    // The tests run in order, so the question appears only for a visible window with changes. A
    // Yes leaves the model as it is, unlike closeEvent.
    return !isVisible() || !piles().Modifie() || InfoBox(QStringLiteral("Quitter sans sauver ?"), ibOuiNon) == mrOui;
}

void TPilHausForm::closeEvent(QCloseEvent *e)
{
    if (piles().Modifie()) {
        if (InfoBox(QStringLiteral("Quitter sans sauver ?"), ibOuiNon) != mrOui) {
            e->ignore();
            return;
        }
        // The model outlives the window: without this reload the abandoned changes would be back
        // at the next Go.
        piles().Charge(PilesDeHausses, Reglages.nPilHaus);
    }
    QWidget::closeEvent(e);
}

namespace {
// Kept outside PilHausForm so that PilesChangees can look for the window without making one.
QPointer<TPilHausForm> g_form;
}

TPilHausForm &PilHausForm()
{
    if (!g_form)
        g_form = new TPilHausForm;
    return *g_form;
}

void PilesChangees()
{
    if (g_form)
        g_form->Rafraichit();
}
