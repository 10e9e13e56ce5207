// The menus of the archived compositions and dead colonies of the current apiary; the commands
// themselves are window-free (uEnregistrement.h).
#include "MainUnit.h"

#include "uApiBox.h"
#include "uEnregistrement.h"
#include "uMenus.h"
#include "uTraceur.h"

#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>

// Rebuilds mn from the archives on each call, so its old entries never survive. The result is true
// only when at least one season was listed; a null menu, no current apiary or an empty archive
// gives false.
bool TmainForm::OldMenus(QMenu *mn, std::uint8_t Mode)
{
    if (!mn)
        return false;
    mn->setEnabled(RucherCourant != nullptr);
    mn->clear();
    if (!RucherCourant)
        return false;
    const QString objet = Mode == 0   ? QStringLiteral("Anciennescompositions1")
                          : Mode == 1 ? QStringLiteral("Anciennesstructures1")
                                      : QStringLiteral("Coloniesmortesouvendues1");
    const std::vector<TSaisonArchivee> saisons = SaisonsArchivees(*RucherCourant, Mode);
    for (const TSaisonArchivee &s : saisons) {
        const int an = s.annee.toInt();
        // Dead colonies get one flat item per season, carrying the year and an empty string. The
        // other two modes open a submenu per season, each file name serving as both caption and
        // argument.
        if (Mode == 2) {
            ItemDynamique(mn, objet, QStringLiteral("En ") + s.annee, an, QString())->setIcon(IconeAnnee(an));
            continue;
        }
        QMenu *saison = mn->addMenu(IconeAnnee(an), s.annee);
        saison->setToolTip(s.annee);
        for (const QString &f : s.fichiers)
            ItemDynamique(saison, objet, f, an, f);
    }
    return !saisons.empty();
}
