#pragma once
// Benchmark data folders: an apiary written where the program reads this season's apiaries.
#include "uApiBox.h"
#include "uApiFichier.h"

#include <QtCore/QDir>

inline void EcritRucherBench(const TOBox &box, const QString &donnees)
{
    QByteArray ms;
    box.Pack(ms);
    const QString dossier = donnees + QStringLiteral("Ruchers/2025/") + box.Nom + u'/';
    QDir().mkpath(dossier);
    EcritFichierDonnees(dossier + QStringLiteral("Actuel"), ms);
}
