// The drawing commands of the apiary plan: the toolbar "Dessin" (background colour, grid,
// bold lines, drawing colour, the tool), erasing lines, fills and texts, the outline popup,
// the topographic marks, re-centring the drawing and the background picture.
#include "MainUnit.h"

#include "uApiBox.h"
#include "uChoixFichiers.h"
#include "uCommandes.h"
#include "uCouleurs.h"
#include "uDialoguesSysteme.h"
#include "uOBoxVue.h"
#include "uPlanRucher.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uTraceur.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

// The colour dialog of the drawing colour ($BBGGRR): the custom colours are white but the first,
// perso0 when given.
std::optional<std::uint32_t> choixCouleur(std::uint32_t depart, std::optional<std::uint32_t> perso0)
{
    QList<QColor> perso(16, Qt::white);
    if (perso0)
        perso[0] = BgrToColor(*perso0);
    const std::optional<QColor> c = ChoisirCouleur({QStringLiteral("Couleur du dessin"), BgrToColor(depart), perso});
    if (!c)
        return std::nullopt;
    return ColorToBgr(*c);
}

// The grid item of Tag ticked, the others not.
void cocheGrille(QMenu *m, int Tag)
{
    if (!m)
        return;
    for (QAction *a : m->actions()) {
        const TLigneCommande *l = Commandes::Ligne(a->objectName());
        a->setCheckable(true);
        a->setChecked(l && l->tag == Tag);
    }
}

QPixmap pastille(std::uint32_t bgr)
{
    QPixmap p(16, 16);
    p.fill(BgrToColor(bgr));
    QPainter(&p).drawRect(0, 0, 15, 15);
    return p;
}

} // namespace

// ---- Toolbar "Dessin" --------------------------------------------------------------------

void TmainForm::bFondClick()
{
    if (RucherCourant)
        RucherCourant->ChangeCoulFond();
}

void TmainForm::modeGrilleClick(int Tag)
{
    cocheGrille(findChild<QMenu *>(QStringLiteral("PuGrille")), Tag);
    Reglages.Grille = std::uint8_t(Tag);
    if (RucherCourant)
        RedessineRucher(*RucherCourant);
}

void TmainForm::bGrasClick(bool down)
{
    // The plan reads the bold state from the settings.
    Reglages.Gras = down;
    if (RucherCourant)
        RedessineRucher(*RucherCourant);
}

void TmainForm::placerClick(int Tag)
{
    OutilsPlan.Outil = Tag;
    for (const TLigneCommande &l : Commandes::Table())
        if (l.menu == u"PuPlacer" && l.tag == Tag)
            bPlacer->setText(QString(l.caption).remove(QLatin1Char('&')));
}

void TmainForm::TermineLigne()
{
    TOBox *box = RucherCourant;
    TOBoxVue *vue = box ? TOBoxVue::VueDe(box) : nullptr;
    if (!vue)
        return;
    TPbxVue *plan = vue->Plan();
    if (plan->SegCount == 1)
        EffaceDernierSegment(box->Pbx.Segs);
    plan->SegCount = 0;
    plan->update();
}

void TmainForm::bCoulClick()
{
    std::optional<std::uint32_t> perso0;
    switch (OutilsPlan.Outil) {
    case 39:
        Status(QStringLiteral("Couleur du contour"));
        break;
    case 45:
        Status(QStringLiteral("Pour rendre le motif tansparent, utiliser la 1ère couleur personnalisée"));
        if (RucherCourant)
            perso0 = RucherCourant->Couleur & 0xFFFFFF;
        break;
    case 46:
        Status(QString());
        break;
    default:
        break;
    }
    const std::optional<std::uint32_t> c = choixCouleur(OutilsPlan.Couleur, perso0);
    if (!c)
        return;
    OutilsPlan.Couleur = *c & 0xFFFFFF;
    bCouleur->setIcon(QIcon(pastille(OutilsPlan.Couleur)));
    TermineLigne();
}

// ---- Erasing -----------------------------------------------------------------------------

namespace {
// The current box's plan after an undo snapshot; nullptr without a box.
TOBox *avecInstantane()
{
    TOBox *box = RucherCourant;
    if (box)
        box->_do();
    return box;
}
} // namespace

void TmainForm::Lignes1Click(int Tag)
{
    TOBox *box = avecInstantane();
    if (!box)
        return;
    box->Pbx.Flood.Clear();
    if (Tag == 1)
        box->Pbx.Segs.Clear();
    box->Modified = true;
    RedessineRucher(*box);
}

void TmainForm::Textes1Click()
{
    TOBox *box = avecInstantane();
    if (!box)
        return;
    box->Pbx.Txt._clear();
    box->Modified = true;
    RedessineRucher(*box);
}

void TmainForm::EraseLastLine()
{
    TOBox *box = RucherCourant;
    if (!box || box->Pbx.Segs.Count() < 4)
        return;
    box->_do();
    EffaceDernierSegment(box->Pbx.Segs);
    // An erased segment is a change to keep like any other.
    box->Modified = true;
    RedessineRucher(*box);
}

void TmainForm::Donneinutiles1Click()
{
    if (RucherCourant)
        CleanSegs(*RucherCourant);
    if (RucherCourant)
        RedessineRucher(*RucherCourant);
}

// The same erasing as "Effacer": kept as a change like any other.
void TmainForm::SupprimerRemplissage1Click() { Lignes1Click(0); }

void TmainForm::SupprimerContoursEtRemplissage1Click() { Lignes1Click(1); }

void TmainForm::ModifContour(int Tag)
{
    TOBox *box = RucherCourant;
    TOBoxVue *vue = box ? TOBoxVue::VueDe(box) : nullptr;
    if (!vue)
        return;
    TPbxVue *plan = vue->Plan();
    box->_do();
    if (ModifieContour(box->Pbx.Segs, box->Pbx.Flood, Tag, plan->SegIndex, plan->mx, plan->my))
        box->Modified = true;
    if (Tag == 2) {
        plan->SegCount = 0;
        plan->SegIndex = AucunIndex;
    }
    RedessineRucher(*box);
}

// ---- Re-centring and the background picture ---------------------------------------------

void TmainForm::Recentrerledessin1Click(int Tag)
{
    TOBox *box = avecInstantane();
    if (!box)
        return;
    box->Modified = true;
    int dx = 0, dy = 0;
    switch (Tag) {
    case 0: {
        const QRect r = GetRect(*box, Reglages.TextSize);
        if (!r.isEmpty()) {
            dx = r.left();
            dy = r.top();
        }
        break;
    }
    case 1:
        dx = 50;
        break;
    case 2:
        // The item says 20 points; the drawing has always moved by 50.
        dy = 50;
        break;
    default:
        break;
    }
    DeplaceTout(*box, dx, dy);
    RedessineRucher(*box);
}

void TmainForm::Aucune1Click()
{
    TOBox *box = RucherCourant;
    if (!box)
        return;
    box->Pbx.ImgFond.clear();
    if (TOBoxVue *vue = TOBoxVue::VueDe(box))
        vue->Plan()->LibereImageFond();
    box->Modified = true;
    RedessineRucher(*box);
}

void TmainForm::Choisir1Click()
{
    TOBox *box = RucherCourant;
    if (!box)
        return;
    TDemandeFichiers d;
    d.Titre = QStringLiteral("Image de fond");
    d.Filtre = QStringLiteral("Images JPEG|*.jpg");
    const QStringList choix = ChoisirFichiers(d);
    if (!choix.isEmpty() && choix.first() != box->Pbx.ImgFond) {
        box->Pbx.ImgFond = choix.first().left(128);
        // Another picture takes its own size at its first painting.
        box->LargImgFond = 0;
        box->hautImgFond = 0;
        if (TOBoxVue *vue = TOBoxVue::VueDe(box))
            vue->Plan()->LibereImageFond();
    }
    box->Modified = true;
    RedessineRucher(*box);
}

// ---- Wiring ------------------------------------------------------------------------------

void TmainForm::LieCommandesDessin()
{
    using Commandes::Lie;
    Lie(QStringLiteral("bFondClick"), [this](const TAppel &) { bFondClick(); });
    Lie(QStringLiteral("bGrilleClick"), [this](const TAppel &) {
        if (RucherCourant)
            RedessineRucher(*RucherCourant);
    });
    Lie(QStringLiteral("modeGrilleClick"), [this](const TAppel &a) { modeGrilleClick(a.tag); });
    Lie(QStringLiteral("bGrasClick"), [this](const TAppel &a) { bGrasClick(a.coche); });
    Lie(QStringLiteral("bCouleurClick"), [this](const TAppel &) { bCoulClick(); });
    Lie(QStringLiteral("placerClick"), [this](const TAppel &a) { placerClick(a.tag); });
    Lie(QStringLiteral("Lignes1Click"), [this](const TAppel &a) { Lignes1Click(a.tag); });
    Lie(QStringLiteral("Textes1Click"), [this](const TAppel &) { Textes1Click(); });
    Lie(QStringLiteral("EraseLastLine"), [this](const TAppel &) { EraseLastLine(); });
    Lie(QStringLiteral("Donneinutiles1Click"), [this](const TAppel &) { Donneinutiles1Click(); });
    Lie(QStringLiteral("SupprimerRemplissage1Click"), [this](const TAppel &) { SupprimerRemplissage1Click(); });
    Lie(QStringLiteral("SupprimerContoursEtRemplissage1Click"),
        [this](const TAppel &) { SupprimerContoursEtRemplissage1Click(); });
    Lie(QStringLiteral("ModifContour"), [this](const TAppel &a) { ModifContour(a.tag); });
    Lie(QStringLiteral("Recentrerledessin1Click"), [this](const TAppel &a) { Recentrerledessin1Click(a.tag); });
    Lie(QStringLiteral("Aucune1Click"), [this](const TAppel &) { Aucune1Click(); });
    Lie(QStringLiteral("Choisir1Click"), [this](const TAppel &) { Choisir1Click(); });
    // The tool button shows its drop-down; run from elsewhere, the drop-down opens at the pointer.
    Lie(QStringLiteral("bPlacerClick"), [this](const TAppel &) {
        if (auto *b = qobject_cast<QToolButton *>(tbDraw->widgetForAction(bPlacer)))
            b->showMenu();
        else if (bPlacer->menu())
            bPlacer->menu()->popup(QCursor::pos());
    });
    if (property("dessinLie").toBool())
        return;
    setProperty("dessinLie", true);
    // The drop-downs of the grid and tool buttons.
    QMenu *grille = MenuDeLignes(this, QStringLiteral("PuGrille"));
    bGrille->setMenu(grille);
    // The settings are read after the window is made: the tick follows them when the menu opens.
    connect(grille, &QMenu::aboutToShow, this, [grille] { cocheGrille(grille, Reglages.Grille); });
    bPlacer->setMenu(MenuDeLignes(this, QStringLiteral("PuPlacer")));
    if (auto *b = qobject_cast<QToolButton *>(tbDraw->widgetForAction(bGrille)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    if (auto *b = qobject_cast<QToolButton *>(tbDraw->widgetForAction(bPlacer)))
        b->setPopupMode(QToolButton::InstantPopup);
    bCouleur->setIcon(QIcon(pastille(OutilsPlan.Couleur)));
    modeGrilleClick(Reglages.Grille);
}
