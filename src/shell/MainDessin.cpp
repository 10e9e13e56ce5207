// The drawing commands of the apiary plan: the toolbar "Dessin" (background colour, grid,
// bold lines, drawing colour, the tool), erasing lines, fills and texts, the outline popup,
// the topographic marks, re-centring the drawing and the background picture.
#include "MainUnit.h"
#include "MainLiens.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uChoixFichiers.h"
#include "uCommandes.h"
#include "uCouleurs.h"
#include "uDessinPlan.h"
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

// ---- Toolbar "Dessin" --------------------------------------------------------------------

void modeGrilleClick(TmainForm &f, int Tag, TOBox *box)
{
    cocheGrille(f.findChild<QMenu *>(QStringLiteral("PuGrille")), Tag);
    Reglages.Grille = std::uint8_t(Tag);
    if (box)
        f.RedessineRucher(*box);
}

void placerClick(TmainForm &f, int Tag)
{
    OutilsPlan.Outil = Tag;
    for (const TLigneCommande &l : Commandes::Table())
        if (l.menu == u"PuPlacer" && l.tag == Tag)
            f.bPlacer->setText(QString(l.caption).remove(QLatin1Char('&')));
}

// A polyline of a single point on box's plan is dropped; the line tool starts afresh.
void TermineLigne(TOBox *box)
{
    TOBoxVue *vue = box ? TOBoxVue::VueDe(box) : nullptr;
    if (!vue)
        return;
    TPbxVue *plan = vue->Plan();
    if (plan->SegCount == 1)
        EffaceDernierSegment(box->Pbx.Segs);
    plan->SegCount = 0;
    plan->update();
}

void bCoulClick(TmainForm &f, TOBox *box)
{
    std::optional<std::uint32_t> perso0;
    switch (OutilsPlan.Outil) {
    case 39:
        f.Status(QStringLiteral("Couleur du contour"));
        break;
    case 45:
        f.Status(QStringLiteral("Pour rendre le motif tansparent, utiliser la 1ère couleur personnalisée"));
        if (box)
            perso0 = box->Couleur & 0xFFFFFF;
        break;
    case 46:
        f.Status(QString());
        break;
    default:
        break;
    }
    const std::optional<std::uint32_t> c = choixCouleur(OutilsPlan.Couleur, perso0);
    if (!c)
        return;
    OutilsPlan.Couleur = *c & 0xFFFFFF;
    f.bCouleur->setIcon(QIcon(pastille(OutilsPlan.Couleur)));
    TermineLigne(box);
}

// ---- The outline popup and the background picture -----------------------------------------

// The outline popup on the point under the mouse of box's plan (ModifieContour's tags).
void ModifContour(TOBox &box, int Tag)
{
    TOBoxVue *vue = TOBoxVue::VueDe(&box);
    if (!vue)
        return;
    TPbxVue *plan = vue->Plan();
    box.Annulable();
    const bool modifie = ModifieContour(box.Pbx.Segs, box.Pbx.Flood, Tag, plan->SegIndex, plan->mx, plan->my);
    if (Tag == 2) {
        plan->SegCount = 0;
        plan->SegIndex = AucunIndex;
    }
    if (modifie)
        box.Edite(nullptr, TChamp::Dessin);
    else
        vue->Redessine();
}

void Aucune1Click(TOBox &box)
{
    box.Pbx.ImgFond.clear();
    if (TOBoxVue *vue = TOBoxVue::VueDe(&box))
        vue->Plan()->LibereImageFond();
    box.Edite(nullptr, TChamp::Dessin);
}

void Choisir1Click(TOBox &box)
{
    TDemandeFichiers d;
    d.Titre = QStringLiteral("Image de fond");
    d.Filtre = QStringLiteral("Images JPEG|*.jpg");
    const QStringList choix = ChoisirFichiers(d);
    if (!choix.isEmpty() && choix.first() != box.Pbx.ImgFond) {
        box.Pbx.ImgFond = choix.first().left(128);
        // Another picture takes its own size at its first painting.
        box.LargImgFond = 0;
        box.hautImgFond = 0;
        if (TOBoxVue *vue = TOBoxVue::VueDe(&box))
            vue->Plan()->LibereImageFond();
    }
    box.Edite(nullptr, TChamp::Dessin);
}

// A command on the box of the tab it was run on; nothing without one.
TRoutine surBox(std::function<void(TOBox &, const TAppel &)> corps)
{
    return [corps = std::move(corps)](const TAppel &a) {
        if (a.rucher)
            corps(*a.rucher, a);
    };
}

// A popup menu (objectName nom) of the command rows of menu nom, their actions the window's.
QMenu *MenuDeLignes(TmainForm &f, const QString &nom)
{
    auto *m = new QMenu(&f);
    m->setObjectName(nom);
    for (const TLigneCommande &l : Commandes::Table())
        if (l.menu == nom)
            m->addAction(Commandes::Action(l.objet, &f));
    return m;
}

} // namespace

// ---- Wiring ------------------------------------------------------------------------------

void LieCommandesDessin(TmainForm &w)
{
    using Commandes::Lie;
    Lie(QStringLiteral("bFondClick"), surBox([](TOBox &box, const TAppel &) { box.ChangeCoulFond(); }));
    Lie(QStringLiteral("bGrilleClick"), surBox([&w](TOBox &box, const TAppel &) { w.RedessineRucher(box); }));
    Lie(QStringLiteral("modeGrilleClick"), [&w](const TAppel &a) { modeGrilleClick(w, a.tag, a.rucher); });
    // The plan reads the bold state from the settings.
    Lie(QStringLiteral("bGrasClick"), [&w](const TAppel &a) {
        Reglages.Gras = a.coche;
        if (a.rucher)
            w.RedessineRucher(*a.rucher);
    });
    Lie(QStringLiteral("bCouleurClick"), [&w](const TAppel &a) { bCoulClick(w, a.rucher); });
    Lie(QStringLiteral("placerClick"), [&w](const TAppel &a) { placerClick(w, a.tag); });
    Lie(QStringLiteral("Lignes1Click"), surBox([](TOBox &box, const TAppel &a) { EffaceLignes(box, a.tag); }));
    Lie(QStringLiteral("Textes1Click"), surBox([](TOBox &box, const TAppel &) { EffaceTextes(box); }));
    Lie(QStringLiteral("EraseLastLine"), surBox([](TOBox &box, const TAppel &) { EraseLastLine(box); }));
    Lie(QStringLiteral("Donneinutiles1Click"), surBox([](TOBox &box, const TAppel &) { RetirePointsInutiles(box); }));
    // The same erasing as "Effacer": kept as a change like any other.
    Lie(QStringLiteral("SupprimerRemplissage1Click"), surBox([](TOBox &box, const TAppel &) { EffaceLignes(box, 0); }));
    Lie(QStringLiteral("SupprimerContoursEtRemplissage1Click"),
        surBox([](TOBox &box, const TAppel &) { EffaceLignes(box, 1); }));
    Lie(QStringLiteral("ModifContour"), surBox([](TOBox &box, const TAppel &a) { ModifContour(box, a.tag); }));
    Lie(QStringLiteral("Recentrerledessin1Click"),
        surBox([](TOBox &box, const TAppel &a) { RecentreDessin(box, a.tag); }));
    Lie(QStringLiteral("Aucune1Click"), surBox([](TOBox &box, const TAppel &) { Aucune1Click(box); }));
    Lie(QStringLiteral("Choisir1Click"), surBox([](TOBox &box, const TAppel &) { Choisir1Click(box); }));
    // The tool button shows its drop-down; run from elsewhere, the drop-down opens at the pointer.
    Lie(QStringLiteral("bPlacerClick"), [&w](const TAppel &) {
        if (auto *b = qobject_cast<QToolButton *>(w.tbDraw->widgetForAction(w.bPlacer)))
            b->showMenu();
        else if (w.bPlacer->menu())
            w.bPlacer->menu()->popup(QCursor::pos());
    });
    if (w.property("dessinLie").toBool())
        return;
    w.setProperty("dessinLie", true);
    // The drop-downs of the grid and tool buttons.
    QMenu *grille = MenuDeLignes(w, QStringLiteral("PuGrille"));
    w.bGrille->setMenu(grille);
    // The settings are read after the window is made: the tick follows them when the menu opens.
    QObject::connect(grille, &QMenu::aboutToShow, &w, [grille] { cocheGrille(grille, Reglages.Grille); });
    w.bPlacer->setMenu(MenuDeLignes(w, QStringLiteral("PuPlacer")));
    if (auto *b = qobject_cast<QToolButton *>(w.tbDraw->widgetForAction(w.bGrille)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    if (auto *b = qobject_cast<QToolButton *>(w.tbDraw->widgetForAction(w.bPlacer)))
        b->setPopupMode(QToolButton::InstantPopup);
    w.bCouleur->setIcon(QIcon(pastille(OutilsPlan.Couleur)));
    modeGrilleClick(w, Reglages.Grille, nullptr);
}
