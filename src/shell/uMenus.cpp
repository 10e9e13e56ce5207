/*
 * Makes a menu's colour icon and its run-time items, whose click looks up the command row by name
 * at that moment and does nothing when none is found.
 */
#include "uMenus.h"

#include "uCommandes.h"
#include "uCouleurs.h"
#include "uRucherOutils.h"

#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>

QIcon IconeAnnee(int y)
{
    QPixmap p(12, 12);
    // The year is cut to two digits: 2024 and 24 both give 24.
    p.fill(BgrToColor(CouleurAnnee(std::uint8_t(y % 100))));
    return QIcon(p);
}

QAction *ItemDynamique(QMenu *menu, const QString &objet, const QString &caption, int tag, const QString &hint)
{
    QAction *a = menu->addAction(caption);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    a->setData(tag);
    QObject::connect(a, &QAction::triggered, a, [objet, tag, hint] {
        if (const TLigneCommande *l = Commandes::Ligne(objet))
            Commandes::Execute(*l, TAppel{.tag = tag, .hint = hint});
    });
    return a;
}
