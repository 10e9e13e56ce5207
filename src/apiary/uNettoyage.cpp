/*
 * Makes three sweeps of the data folder: obsolete extensions, year folders that are too old, then
 * backup copies in more recent years. Each sweep adds its paragraph to the text and, with
 * executer, recycles what it has just found. No list is kept between calls, so the executing call
 * scans the disk again.
 */
#include "uNettoyage.h"

#include "uPartage.h"
#include "uRucherOutils.h"

#include "uDatesOutils.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace {

// These are wildcard endings, so "htm*" takes both htm and html. The search stays at the top level
// of the data folder and includes hidden files.
const char *const kObsoletes[] = {"rtf", "htm*", "pdf", "txt", "zip"};

void separe(QString &texte)
{
    if (!texte.isEmpty())
        texte += QStringLiteral("\r\r");
}

} // namespace

QString Nettoyage(bool executer)
{
    const QString donnees = DossierDonnees;
    QString texte;

    QStringList noms;
    int total = 0;
    for (const char *ext : kObsoletes) {
        const QString e = QString::fromLatin1(ext);
        QStringList fichiers = QDir(donnees).entryList({QStringLiteral("*.") + e}, QDir::Files | QDir::Hidden, QDir::Name);
        // The sharing lock lies in the shared data folder: it is no obsolete file.
        fichiers.removeIf(EstFichierVerrou);
        // Tested after the locks are taken out, so a folder whose only txt file is the sharing
        // lock reports no txt at all.
        if (fichiers.isEmpty())
            continue;
        noms << e;
        total += int(fichiers.size());
        if (executer)
            for (const QString &f : fichiers)
                RecycleFile(donnees + f, false);
    }
    if (total > 0)
        texte += QString::number(total) + QStringLiteral(" fichiers obsolète") + PluralS(quint16(total)) + QStringLiteral(" trouvé")
                 + PluralS(quint16(total)) + QStringLiteral(" :\r") + noms.join(QStringLiteral(", "));

    const int annee = CurrentYear();
    const QString ruchers = donnees + QStringLiteral("Ruchers/");
    if (annee >= 2018) {
        QStringList annees;
        // In 2024 this covers 2013 to 2019. 2018 is the first year with anything to look at, since
        // 2018 - 5 is 2013.
        for (int a = 2013; a <= annee - 5; ++a) {
            const QString dossier = ruchers + QString::number(a);
            if (!QFileInfo(dossier).isDir())
                continue;
            annees << QString::number(a);
            if (executer)
                RecycleFolder(dossier);
        }
        if (!annees.isEmpty()) {
            separe(texte);
            const QString s = PluralS(quint16(annees.size()));
            texte += QString::number(annees.size()) + QStringLiteral(" année") + s + QStringLiteral(" trop ancienne") + s
                     + QStringLiteral(" trouvée") + s + QStringLiteral(" :\r") + annees.join(QStringLiteral(", "));
        }
    }

    QStringList baks;
    // Starts just after the last year swept above: in 2024 it searches 2020, 2021 and 2022, and
    // the text says "avant 2023". The current and previous years keep their backups.
    for (int a = annee - 4; a <= annee - 2; ++a)
        FindFilesByExt(ruchers + QString::number(a), QStringLiteral(".bak"), baks);
    if (!baks.isEmpty()) {
        separe(texte);
        const QString s = PluralS(quint16(baks.size()));
        texte += QString::number(baks.size()) + QStringLiteral(" fichier") + s + QStringLiteral(" backup trouvé") + s
                 + QStringLiteral(" avant ") + QString::number(annee - 1);
        if (executer)
            for (const QString &f : baks)
                RecycleFile(f, false);
    }

    // The closing question is added only when a sweep found something, so an empty result tells
    // the caller there is nothing to ask.
    if (!texte.isEmpty())
        texte += QStringLiteral("\r\rCes données ne seront plus utilisées par ") + QCoreApplication::applicationName()
                 + QStringLiteral(".\r\rLes placer dans la corbeille ?");
    return texte;
}
