#pragma once
// Benchmark data folders: an apiary written where the program reads this season's apiaries.
#include "uApiBox.h"
#include "uApiFichier.h"

#include <QtCore/QDir>

inline void EcritRucherBench(const TOBox &box, const QString &donnees, const QString &annee = QStringLiteral("2025"),
                             const QString &fichier = QStringLiteral("Actuel"))
{
    QByteArray ms;
    box.Pack(ms);
    const QString dossier = donnees + QStringLiteral("Ruchers/") + annee + u'/' + box.Nom + u'/';
    QDir().mkpath(dossier);
    EcritFichierDonnees(dossier + fichier, ms);
}
