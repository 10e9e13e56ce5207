// The main window's plant menus and the recording of a flowering.
#include "MainUnit.h"

#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uFloraisons.h"
#include "uFichiersOutils.h"
#include "uInternetOutils.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtWidgets/QMenu>

QMenu *TmainForm::MenuFleurs()
{
    if (!puFleur) {
        puFleur = new QMenu(this);
        puFleur->setObjectName(QStringLiteral("puFleur"));
        ConstaterFloraison1 = puFleur->addMenu(QStringLiteral("&Constater une floraison"));
        ConstaterFloraison1->setObjectName(QStringLiteral("ConstaterFloraison1"));
        QAction *modifier = puFleur->addAction(QStringLiteral("&Modifier la liste de plantes"));
        modifier->setObjectName(QStringLiteral("Modifierlalistedeplantes1"));
        connect(modifier, &QAction::triggered, this, [this] { Modifierlalistedeplantes1Click(); });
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
                connect(a, &QAction::triggered, this, [this, plante] { ConstaterFloraison1Click(plante); });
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
