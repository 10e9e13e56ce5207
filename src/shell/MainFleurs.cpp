// The main window's plant menus and the recording of a flowering.
#include "MainUnit.h"
#include "MainLiens.h"

#include "uCommandes.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uFloraisons.h"
#include "uFichiersOutils.h"
#include "uInternetOutils.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace {

// The submenu "&Constater une floraison" of the window's drop-down (made by MenuFleurs).
QMenu *sousMenuFloraison(TmainForm &f)
{
    return f.MenuFleurs()->findChild<QMenu *>(QStringLiteral("ConstaterFloraison1"));
}

// Asks the flowering dates of the plant of a menu caption and records them in the season's
// file; nothing while the data are read-only.
void ConstaterFloraison1Click(TmainForm &f, const QString &caption)
{
    TraceStep("33151");
    if (!f.LectureSeule(true))
        ConstateFloraison(caption);
}

} // namespace

QMenu *TmainForm::MenuFleurs()
{
    if (auto *m = findChild<QMenu *>(QStringLiteral("puFleur"), Qt::FindDirectChildrenOnly))
        return m;
    auto *puFleur = new QMenu(this);
    puFleur->setObjectName(QStringLiteral("puFleur"));
    QMenu *floraison = puFleur->addMenu(QStringLiteral("&Constater une floraison"));
    floraison->setObjectName(QStringLiteral("ConstaterFloraison1"));
    Commandes::Suit(floraison->menuAction(), QStringLiteral("ConstaterFloraison1"));
    puFleur->addAction(Commandes::Action(QStringLiteral("Modifierlalistedeplantes1"), this));
    connect(puFleur, &QMenu::aboutToShow, this, [this] { puFleurPopup(*this, nullptr, 0); });
    return puFleur;
}

void puFleurPopup(TmainForm &f, QMenu *bouton, int Tag, const std::function<void(const QString &)> &chercheFleur)
{
    TraceStep("33150");
    // The flowering form's buttons get their own menus; the window fills its submenu.
    QMenu *cible = bouton ? bouton : sousMenuFloraison(f);
    cible->clear();
    const QList<TGroupePlantes> groupes = GroupesDePlantes(ReadTextFile(FichierPlantes(), false));
    for (const TGroupePlantes &g : groupes) {
        QMenu *sous = cible->addMenu(g.groupe);
        for (const QString &plante : g.plantes) {
            QAction *a = sous->addAction(plante);
            if (Tag == 1 && chercheFleur)
                QObject::connect(a, &QAction::triggered, &f, [chercheFleur, plante] { chercheFleur(plante); });
            else
                QObject::connect(a, &QAction::triggered, &f, [plante] {
                    if (const TLigneCommande *l = Commandes::Ligne(QStringLiteral("ConstaterFloraison1")))
                        Commandes::Execute(*l, TAppel{.hint = plante});
                });
        }
    }
}

void TmainForm::LieCommandesFleurs()
{
    using Commandes::Lie;
    Lie(QStringLiteral("puFleurPopup"), [this](const TAppel &) {
        QMenu *m = MenuFleurs();
        QAction *a = findChild<QAction *>(QStringLiteral("bMiel"));
        QWidget *w = a ? tbFichier->widgetForAction(a) : nullptr;
        m->popup(w ? w->mapToGlobal(QPoint(0, w->height())) : QCursor::pos());
    });
    Lie(QStringLiteral("ConstaterFloraison1Click"), [this](const TAppel &a) { ConstaterFloraison1Click(*this, a.hint); });
    Lie(QStringLiteral("Modifierlalistedeplantes1Click"), [](const TAppel &) { OuvreOuDit(FichierPlantes()); });
}
