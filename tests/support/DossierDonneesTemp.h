#pragma once
// A fresh temporary data folder for one test: from the fixture's construction on, DossierDonnees
// points at it (or at sous, a folder name below it, "/"-terminated, not made). The reset before
// each test clears DossierDonnees again.
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

struct DossierDonneesTemp {
    QTemporaryDir dir;
    explicit DossierDonneesTemp(const QString &sous = QString()) { DossierDonnees = dir.path() + QLatin1Char('/') + sous; }
    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }
    QString filePath(const QString &nom) const { return dir.filePath(nom); }
    // A path and a folder below DossierDonnees.
    QString chemin(const QString &rel) const { return DossierDonnees + rel; }
    void creeDossier(const QString &rel) const { QDir().mkpath(chemin(rel)); }
};
