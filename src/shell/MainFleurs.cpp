// The main window's plant menus and the recording of a flowering.
#include "MainUnit.h"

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

QMenu *TmainForm::MenuFleurs()
{
    if (!puFleur) {
        puFleur = new QMenu(this);
        puFleur->setObjectName(QStringLiteral("puFleur"));
        ConstaterFloraison1 = puFleur->addMenu(QStringLiteral("&Constater une floraison"));
        ConstaterFloraison1->setObjectName(QStringLiteral("ConstaterFloraison1"));
        Commandes::Suit(ConstaterFloraison1->menuAction(), QStringLiteral("ConstaterFloraison1"));
        puFleur->addAction(Commandes::Action(QStringLiteral("Modifierlalistedeplantes1"), this));
        connect(puFleur, &QMenu::aboutToShow, this, [this] { puFleurPopup(nullptr, 0); });
    }
    return puFleur;
}

void TmainForm::puFleurPopup(QMenu *bouton, int Tag, const std::function<void(const QString &)> &chercheFleur)
{
    TraceStep("33150");
    MenuFleurs();
    // The flowering form's buttons get their own menus; the window fills its submenu.
    QMenu *cible = bouton ? bouton : ConstaterFloraison1;
    cible->clear();
    const QList<TGroupePlantes> groupes = GroupesDePlantes(ReadTextFile(FichierPlantes(), false));
    for (const TGroupePlantes &g : groupes) {
        QMenu *sous = cible->addMenu(g.groupe);
        for (const QString &plante : g.plantes) {
            QAction *a = sous->addAction(plante);
            if (Tag == 1 && chercheFleur)
                connect(a, &QAction::triggered, this, [chercheFleur, plante] { chercheFleur(plante); });
            else
                connect(a, &QAction::triggered, this, [plante] {
                    if (const TLigneCommande *l = Commandes::Ligne(QStringLiteral("ConstaterFloraison1")))
                        Commandes::Execute(*l, TAppel{nullptr, 0, plante});
                });
        }
    }
}

bool TmainForm::ConstaterFloraison1Click(const QString &caption)
{
    TraceStep("33151");
    if (LectureSeule(true))
        return false;
    return ConstateFloraison(caption);
}

void TmainForm::Modifierlalistedeplantes1Click() { ShellOpen(FichierPlantes()); }

void TmainForm::LieCommandesFleurs()
{
    using Commandes::Lie;
    Lie(QStringLiteral("puFleurPopup"), [this](const TAppel &) {
        QMenu *m = MenuFleurs();
        QAction *a = findChild<QAction *>(QStringLiteral("bMiel"));
        QWidget *w = a ? tbFichier->widgetForAction(a) : nullptr;
        m->popup(w ? w->mapToGlobal(QPoint(0, w->height())) : QCursor::pos());
    });
    Lie(QStringLiteral("ConstaterFloraison1Click"), [this](const TAppel &a) { ConstaterFloraison1Click(a.hint); });
    Lie(QStringLiteral("Modifierlalistedeplantes1Click"), [this](const TAppel &) { Modifierlalistedeplantes1Click(); });
}
