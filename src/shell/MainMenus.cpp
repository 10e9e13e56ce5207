// The main window's popup menus, built from the command table: the five drop-downs of the
// toolbar "Menus", the Open button's list and the context menus; the handlers that fill and
// caption them when they open.
#include "MainUnit.h"

#include "uApiBox.h"
#include "uBilansModele.h"
#include "uCommandes.h"
#include "uDatesOutils.h"
#include "uFichiersOutils.h"
#include "uMenus.h"
#include "uOBoxVue.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

namespace {

// The popup menus that hold the table's items (puFleur is the flowering menus').
const char *const kRacines[] = {"puExploit", "puRucher", "puEdit",  "puOutils",  "puAide",   "puFig",  "puRuchAtel",
                                "puAtel",    "puCamion", "puTree",  "puExpTv",   "puContour", "puStatus", "puOpen"};

// At most this many visits in the hive popup's list.
constexpr int kVisitesListees = 41;

// A caption given at run time: a hint that was the design caption follows it (the status line
// would otherwise read "en 20").
void renomme(QAction *a, const QString &caption)
{
    // The old caption has to be compared before setText replaces it. With text "en 20" and tooltip
    // "en 20", renaming to "en 2024" changes both; a tooltip that says something else is kept, and
    // so is its status tip.
    if (a->toolTip() == QString(a->text()).remove(u'&').trimmed()) {
        a->setToolTip(QString(caption).remove(u'&').trimmed());
        a->setStatusTip(a->toolTip());
    }
    a->setText(caption);
}

// Captions are looked up by object name at each call; when no action bears the name, nothing
// happens.
void setCaption(const QObject *fenetre, const char *objet, const QString &caption)
{
    if (QAction *a = fenetre->findChild<QAction *>(QLatin1String(objet)))
        renomme(a, caption);
}

} // namespace

// The search is recursive, so it finds the root menus and the submenus nested under them alike.
// Object names must therefore stay unique among the window's menus, and a null result has to be
// handled by the caller.
QMenu *TmainForm::Menu(const QString &objet) const { return findChild<QMenu *>(objet); }

// Builds the menus in one pass over the command table. The roots must exist first, because each
// row finds its parent by name; for the same reason a submenu's row has to come before the rows
// placed in it, otherwise those rows are skipped.
void TmainForm::creeMenus()
{
    for (const char *r : kRacines) {
        auto *m = new QMenu(this);
        m->setObjectName(QLatin1String(r));
    }
    for (const TLigneCommande &l : Commandes::Table()) {
        // Keys, buttons and hidden commands have a row in the table but no menu item.
        if (l.genre == TGenre::Touche || l.genre == TGenre::Bouton || l.genre == TGenre::Cachee)
            continue;
        QMenu *parent = Menu(l.menu);
        if (!parent)
            continue;
        if (l.genre == TGenre::Menu) {
            parent->addAction(Commandes::Action(l.objet, this));
            continue;
        }
        // Being a child of parent and named after its row, the submenu can be found by Menu, both
        // for later rows and for the handlers that fill it.
        auto *sous = new QMenu(l.caption, parent);
        sous->setObjectName(l.objet);
        sous->setToolTipsVisible(true);
        parent->addMenu(sous);
        // The parent menu shows the tip of the submenu's action, so the hint goes there and not on
        // the submenu itself.
        sous->menuAction()->setToolTip(l.hint);
        // A list follows its command's rule; a branch its own.
        Commandes::Suit(sous->menuAction(), l.objet);
    }
    // Every popup handler first keeps the current hive while its menu is open.
    for (const char *r : kRacines)
        connect(Menu(QLatin1String(r)), &QMenu::aboutToShow, this, [] { ::SourisSurPlan = false; });
    // Slots run in the order they were connected, so SourisSurPlan is already false when these
    // handlers start. aboutToShow comes before the menu is displayed, which lets them fill and
    // rename items in time.
    connect(Menu(QStringLiteral("puExploit")), &QMenu::aboutToShow, this, [this] { puExploitPopup(); });
    connect(Menu(QStringLiteral("puRucher")), &QMenu::aboutToShow, this, [this] { puRucherPopup(); });
    connect(Menu(QStringLiteral("puEdit")), &QMenu::aboutToShow, this, [this] { puEditPopup(); });
    connect(Menu(QStringLiteral("puOutils")), &QMenu::aboutToShow, this, [this] { puOutilsPopup(); });
    connect(Menu(QStringLiteral("puAide")), &QMenu::aboutToShow, this, [this] { puOtherPopup(); });
    connect(Menu(QStringLiteral("puFig")), &QMenu::aboutToShow, this, [this] { puFigPopup(); });
    connect(Menu(QStringLiteral("puTree")), &QMenu::aboutToShow, this, [this] { puOtherPopup(); });
    for (QMenu *m : findChildren<QMenu *>())
        m->setToolTipsVisible(true);

    // Context menus of the trees and the status bar.
    auto contexte = [this](QWidget *w, const char *menu) {
        // The menu is looked up by name at each request. Only the pointer to the name is captured,
        // so callers must pass a string literal or another string that lives as long as the
        // connection.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w, menu](const QPoint &p) {
            if (QMenu *m = Menu(QLatin1String(menu)))
                m->popup(w->mapToGlobal(p));
        });
    };
    contexte(VisitTV, "puTree");
    contexte(ExploitTV, "puExpTv");
    contexte(StatusBar, "puStatus");
}

// To be called for each plan view, as the connections belong to that view. Codes other than those
// tested fall back to puFig for a hive and puEdit for the plan.
void TmainForm::lieMenusVue(TOBoxVue *vue)
{
    // The figure sent with the signal is not used: puFigPopup fills the menu from RucheCourante.
    connect(vue, &TOBoxVue::MenuRuche, this, [this](TFigure *, int menu, QPoint global) {
        QMenu *m = Menu(menu == mpRuchAtel ? QStringLiteral("puRuchAtel") : QStringLiteral("puFig"));
        if (m)
            m->popup(global);
    });
    connect(vue, &TOBoxVue::MenuPlan, this, [this](int menu, QPoint global) {
        const QString nom = menu == mpAtel      ? QStringLiteral("puAtel")
                            : menu == mpContour ? QStringLiteral("puContour")
                                                : QStringLiteral("puEdit");
        if (QMenu *m = Menu(nom))
            m->popup(global);
    });
}

// ---- Popup handlers ---------------------------------------------------------------------

void TmainForm::puExploitPopup()
{
    TraceStep("33160");
    ::SourisSurPlan = false;
    const int yy = CurrentYY();
    const char *recoltes[] = {"Recolteann1", "Recolteann2", "Recolteann3"};
    for (int i = 0; i < 3; ++i) {
        // The three harvest items cover the two previous years and the current one: with yy at 24
        // they read "en 2022", "en 2023" and "en 2024". Padding to two digits turns 5 into "05",
        // hence "en 2005".
        const int an = yy - 2 + i;
        if (QAction *a = findChild<QAction *>(QLatin1String(recoltes[i]))) {
            renomme(a, QStringLiteral("en 20") + QStringLiteral("%1").arg(an, 2, 10, QLatin1Char('0')));
            // The item carries its two-digit year as data, since its object name stays the same
            // from year to year.
            a->setData(an);
            a->setIcon(IconeAnnee(an));
        }
    }
    if (QAction *a = findChild<QAction *>(QStringLiteral("Syntheseannee1"))) {
        renomme(a, QStringLiteral("en 20") + QStringLiteral("%1").arg(yy, 2, 10, QLatin1Char('0')));
        a->setIcon(IconeAnnee(yy));
    }
    // Gives a range such as "de 2019 à 2024", from the first year to the current one.
    setCaption(this, "Synthesedepuis1",
               QStringLiteral("de 20") + QStringLiteral("%1").arg(int(FirstYear()), 2, 10, QLatin1Char('0')) + QStringLiteral(" à ")
                   + CurrentYearText());
}

void TmainForm::puRucherPopup()
{
    TraceStep("33161");
    ::SourisSurPlan = false;
    // Mode 1 fills the Ouvrir1 submenu and, as a side effect, empties puOpen.
    RuchersMenus(1);
    OldMenus(Menu(QStringLiteral("Anciennescompositions1")), 0);
    OldMenus(Menu(QStringLiteral("Coloniesmortesouvendues1")), 2);
    // An emptied list is disabled by its rule at once, not at the next tick.
    Commandes::MiseAJour();
}

void TmainForm::puEditPopup()
{
    TraceStep("33162");
    ::SourisSurPlan = false;
    OldMenus(Menu(QStringLiteral("Anciennesstructures1")), 1);
    Commandes::MiseAJour();
    setCaption(this, "Visitesanterieures1",
               QStringLiteral("&Visites antérieures à ") + CurrentYearText());
    // Emptied before the early return below, so that no entry from an earlier apiary remains when
    // none is current. Only the first of the three is refilled here; puFigPopup fills the other
    // two.
    for (const char *n : {"Placericilaruche1", "Modifierlavisitedu1", "Runiravec1"})
        if (QMenu *m = Menu(QLatin1String(n)))
            m->clear();
    QMenu *placer = Menu(QStringLiteral("Placericilaruche1"));
    if (!RucherCourant || !placer)
        return;
    const TRuchesStack &ruches = RucherCourant->Ruches;
    // Last hive of the stack first. Each item carries its index in Ruches, which holds only while
    // the stack is unchanged; the list is therefore rebuilt at each opening.
    for (int i = ruches.Count() - 1; i >= 0; --i) {
        const QString nom = ruches.Items[std::size_t(i)]->NomR;
        ItemDynamique(placer, QStringLiteral("Placericilaruche1"), nom, i, nom);
    }
}

void TmainForm::puOutilsPopup()
{
    TraceStep("33163");
    ::SourisSurPlan = false;
    RuchersMenus(2);
}

void TmainForm::puOtherPopup()
{
    TraceStep("33164");
    ::SourisSurPlan = false;
    const QString titre = QCoreApplication::applicationName();
    // The caption "+" marks an item not yet given its text. Once replaced, the test fails and
    // later openings leave it alone.
    if (QAction *a = findChild<QAction *>(QStringLiteral("SoutenirMelvado1")); a && a->text() == u"+")
        a->setText(TexteSoutenir());
    setCaption(this, "Apropos1", QStringLiteral("A propos de ") + titre);
    // The visit tree's order item names the order it would switch to.
    setCaption(this, "SensDates1",
               Reglages.SensDatArbre < 0 ? QStringLiteral("&Dates croissantes") : QStringLiteral("&Dates décroissantes"));
}

// Fills the visit, merge and swap lists for the current hive. All the lists are cleared before the
// checks, so a missing apiary or hive leaves them empty rather than showing another hive's
// entries.
void TmainForm::puFigPopup()
{
    TraceStep("33165");
    ::SourisSurPlan = false;
    QMenu *visites = Menu(QStringLiteral("Modifierlavisitedu1"));
    QMenu *reunir = Menu(QStringLiteral("Runiravec1"));
    QMenu *permuter = Menu(QStringLiteral("Permuteravec1"));
    for (QMenu *m : {visites, reunir, permuter, Menu(QStringLiteral("Placericilaruche1"))})
        if (m)
            m->clear();
    TOBox *box = RucherCourant;
    TFigure *f = RucheCourante;
    if (!box || !f || !visites || !reunir || !permuter)
        return;
    // With visits from two or more years, captions take the other date format and valid dates get
    // their year's icon.
    const bool avecAnnee = box->DatesVisit.NbAnnees() >= 2;
    const std::vector<TVisData> &v = f->Visits.Items;
    int n = 0;
    // Goes back from the last stored visit and stops at the limit: with 50 visits, indexes 49 down
    // to 9 are listed.
    for (int i = int(v.size()) - 1; i >= 0 && n < kVisitesListees; --i, ++n) {
        // The packed date, not the index, is what the item carries to its command, even when it is
        // invalid and the caption says so.
        const std::uint16_t d = v[std::size_t(i)].dw[0];
        const bool valide = IsValidPackedDate(d);
        QString caption = valide ? PackedDateToText(d, avecAnnee ? 1 : 2, QLatin1Char('/'))
                                 : QStringLiteral("Date invalide");
        if (n == 0)
            caption += QStringLiteral("    F3");
        QAction *a = ItemDynamique(visites, QStringLiteral("Modifierlavisitedu1"), caption, d, QString());
        // Renamed after creation so that each visit item has its own object name, built on its
        // index in the list.
        a->setObjectName(QStringLiteral("D_visit") + QString::number(i));
        if (avecAnnee && valide)
            a->setIcon(IconeAnnee(PackedYearText(d).toInt()));
    }
    const TRuchesStack &ruches = box->Ruches;
    for (int i = ruches.Count() - 1; i >= 0; --i) {
        TFigure *autre = ruches.Items[std::size_t(i)];
        // The current hive is skipped but the indexes are not renumbered: with four hives and the
        // current one at 2, the items carry 3, 1 and 0, which are still positions in Ruches.
        if (autre == f)
            continue;
        ItemDynamique(reunir, QStringLiteral("Runiravec1"), autre->NomR, i, autre->NomR)
            ->setObjectName(QStringLiteral("R_") + QString::number(i));
        ItemDynamique(permuter, QStringLiteral("Permuteravec1"), autre->NomR, i, autre->NomR)
            ->setObjectName(QStringLiteral("P_") + QString::number(i));
    }
}

// Lists the current year's apiaries and returns how many were added. Mode 0 fills puOpen, mode 2
// the deletion submenu, any other value Ouvrir1; if puOpen or the submenu is missing, nothing is
// touched and the result is 0.
int TmainForm::RuchersMenus(std::uint8_t mode)
{
    TraceStep("33166");
    QMenu *ouvrir = Menu(QStringLiteral("puOpen"));
    QMenu *cible = Menu(mode == 2 ? QStringLiteral("Supprimerunrucher1") : QStringLiteral("Ouvrir1"));
    if (!ouvrir || !cible)
        return 0;
    // Both are emptied whatever the mode, so puOpen must be refilled by mode 0 just before it is
    // shown.
    ouvrir->clear();
    cible->clear();
    QMenu *dans = mode == 0 ? ouvrir : cible;
    // Items of puOpen and of the Ouvrir1 submenu run the same command; only the deletion list
    // differs.
    const QString objet = mode == 2 ? QStringLiteral("Supprimerunrucher1") : QStringLiteral("Ouvrir1");
    const QString racine = DossierDonnees + QStringLiteral("Ruchers/");
    const int an = CurrentYear();
    int n = 0;
    for (const QString &y : ListFolders(racine, QStringLiteral("\r")).split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        // The folder's year is derived from its path and compared as text. Several folders may
        // match, and their apiaries then end up in the same list.
        if (AnneeDuChemin(racine + y + QLatin1Char('/')) != CurrentYearText())
            continue;
        const QString saison = racine + y + QLatin1Char('/');
        for (const QString &nom :
             ListFolders(saison, QStringLiteral("\r")).split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
            ItemDynamique(dans, objet, nom, 0, nom)->setIcon(IconeAnnee(an));
            ++n;
        }
    }
    return n;
}

// Unlike the other drop-downs, puOpen is filled before popup and not on aboutToShow, because an
// empty list must lead to a question instead of a menu.
void TmainForm::puOpenPopup()
{
    TraceStep("33167");
    ::SourisSurPlan = false;
    if (RuchersMenus(0) > 0) {
        QMenu *m = Menu(QStringLiteral("puOpen"));
        QAction *a = findChild<QAction *>(QStringLiteral("bOuvrir"));
        QWidget *w = a ? tbFichier->widgetForAction(a) : nullptr;
        // A positive count proves that puOpen was found, so m needs no test. The menu drops from
        // the button's lower left corner, or opens at the pointer when the toolbar has no widget
        // for the action.
        m->popup(w ? w->mapToGlobal(QPoint(0, w->height())) : QCursor::pos());
        return;
    }
    // Answering yes runs the creation command through the table, as its button would.
    if (InfoBox(QStringLiteral("Pas encore de rucher...\r\rEn construire un maintenant ?"), ibOuiNon) == mrOui)
        Commandes::Enchaine(QStringLiteral("bNouveau"));
}

// ---- Bindings ---------------------------------------------------------------------------

void TmainForm::LieCommandesMenus()
{
    using Commandes::Lie;
    // The drop-down buttons open their menu below themselves.
    auto deroule = [this](const char *menu, const char *bouton) {
        // Menu and button are looked up when the command runs, not when it is bound. popup then
        // emits aboutToShow, which fills the menu, so nothing has to be prepared here.
        return [this, menu, bouton](const TAppel &) {
            QMenu *m = Menu(QLatin1String(menu));
            QAction *a = findChild<QAction *>(QLatin1String(bouton));
            QWidget *w = a ? tbMenu->widgetForAction(a) : nullptr;
            if (m)
                m->popup(w ? w->mapToGlobal(QPoint(0, w->height())) : QCursor::pos());
        };
    };
    Lie(QStringLiteral("puExploitPopup"), deroule("puExploit", "bExploitation"));
    Lie(QStringLiteral("puRucherPopup"), deroule("puRucher", "bRucher"));
    Lie(QStringLiteral("puEditPopup"), deroule("puEdit", "bEdition"));
    Lie(QStringLiteral("puOutilsPopup"), deroule("puOutils", "bOutils"));
    // The Help button opens puAide; puOtherPopup is also the handler of the visit tree's menu,
    // which opens by right click instead.
    Lie(QStringLiteral("puOtherPopup"), deroule("puAide", "bAide"));
    Lie(QStringLiteral("puOpenPopup"), [this](const TAppel &) { puOpenPopup(); });
    // The keyboard and plant commands are bound from here too, so one call to this method covers
    // all three families.
    LieCommandesClavier();
    LieCommandesFleurs();
}
