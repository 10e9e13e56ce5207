#pragma once
// Every command of the table bound to one recorder (the key tests run nothing of the program).
#include "uCommandes.h"

#include <QtCore/QSet>

#include <functional>

inline void LieToutesCommandes(const std::function<void(const QString &commande, const TAppel &)> &enregistre)
{
    Commandes::DelieTout();
    QSet<QString> vus;
    for (const TLigneCommande &l : Commandes::Table())
        if (!l.commande.isEmpty() && !vus.contains(l.commande)) {
            vus.insert(l.commande);
            const QString c = l.commande;
            Commandes::Lie(c, [enregistre, c](const TAppel &a) { enregistre(c, a); });
        }
}
