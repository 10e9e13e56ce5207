/*
 * Copies the program folder, then the data folder, onto a chosen volume, and offers a launch link
 * on the desktop. The calls depend on each other: scrute takes the list of volumes, cbAmovClick
 * looks the chosen item up in that list and works out Dest and installPossible, and bInstallClick
 * copies to that Dest. The volumes come from the machine, or from a provider function when one is
 * set.
 */
#include "uPortab.h"

#include "uReglages.h"
#include "uRucherOutils.h"

#include "uDialogues.h"
#include "uFichiersOutils.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uSystemeOutils.h"
#include "uTextesOutils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>

namespace {

std::function<QList<TVolumePortab>()> g_volumes;

// Registered with ProcessState just below, so that a provider set through SetVolumesPortabProvider
// can be dropped and the real volumes come back.
void reset() { g_volumes = nullptr; }
const ProcessState::Registration registration(reset);

QString titre() { return QCoreApplication::applicationName(); }

QList<TVolumePortab> volumesReels()
{
    QList<TVolumePortab> r;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        TInfoVol info;
        VolumeInfo(QChar(c), info);
        if (info.noDisk)
            continue;
        const QString racine = VolumeRoot(QChar(c));
        // Only volumes this user can write to can take a copy.
        if (racine.isEmpty() || QStorageInfo(racine).isReadOnly() || !QFileInfo(racine).isWritable())
            continue;
        r.append({QChar(c), racine, info.Lab, VolumeFreeBytes(QChar(c))});
    }
    return r;
}

} // namespace

QList<TVolumePortab> VolumesPortab() { return g_volumes ? g_volumes() : volumesReels(); }

void SetVolumesPortabProvider(std::function<QList<TVolumePortab>()> provider) { g_volumes = std::move(provider); }

QString ItemVolume(const TVolumePortab &v)
{
    // The letter must stay the first character of the item, since cbAmovClick finds the volume
    // again from item.at(0).
    const QString lab = v.Lab.isEmpty() || !IsPrintableText(v.Lab) ? QStringLiteral("Disque") : v.Lab;
    return QString(v.Lect) + QStringLiteral(": ") + lab;
}

void TPortab::ligne(const QString &texte)
{
    // Memo gets the line even when no ajouteLigne callback is bound, so the log is complete
    // without a window.
    Memo << texte;
    if (ajouteLigne)
        ajouteLigne(texte);
}

void TPortab::scrute()
{
    items.clear();
    // The list is kept as a member so that cbAmovClick resolves the letter against the same scan
    // that filled items, with its root and free bytes.
    volumes = VolumesPortab();
    for (const TVolumePortab &v : volumes)
        items << ItemVolume(v);
    ligne(QStringLiteral("Choisir le disque dans la liste déroulante"));
}

void TPortab::cbAmovClick(const QString &item)
{
    if (item.isEmpty())
        return;
    const QChar lettre = item.at(0);
    const TVolumePortab *v = nullptr;
    for (const TVolumePortab &x : volumes)
        if (x.Lect == lettre)
            v = &x;
    if (!v)
        return;
    Lect = lettre;
    Dest = v->racine + titre() + QLatin1Char('/');
    if (QFileInfo::exists(Dest)) {
        InfoBox(QStringLiteral("Ce disque contient déjà une version de ") + titre() + QStringLiteral("..\r\r")
                    + QStringLiteral("En installer une nouvelle risquerait d'écraser des données.")
                    + QStringLiteral("\r\rImpossible de continuer"),
                ibErreur);
        return;
    }
    // A negative free size counts as 0. The division drops the fraction: 33554432 bytes give 32
    // and pass, one byte less gives 31 and is refused.
    const std::int64_t f = std::max<std::int64_t>(0, v->libre) / 1048576;
    installPossible = f >= MinimumMoPortable;
    if (installPossible)
        ligne(QString::number(f) + QStringLiteral(" Mo libres sur le disque ") + Lect + QLatin1Char(':'));
    else
        ligne(QStringLiteral("Pas assez d'espace libre (") + QString::number(f) + QStringLiteral(" Mo) sur le disque ") + Lect);
}

// Works on the Dest left by cbAmovClick; item only serves to name the disk in the error message.
bool TPortab::bInstallClick(const QString &item, bool icone)
{
    ligne(QStringLiteral("\r\nInstallation en cours, patienter..."));
    // The program folder is the one above "Bin": anything else is no program folder to copy.
    bool ok = !Dest.isEmpty() && !DossierProgramme.isEmpty() && QFileInfo(FindNoCase(DossierProgramme + QStringLiteral("Bin"))).isDir()
              && CopyFolder(DossierProgramme, Dest, false);
    // The tests above stop at the first failure, so CopyFolder is not called with an empty Dest or
    // without a "Bin" folder to copy from.
    if (ok) {
        ligne(QStringLiteral("Programme et ressources installés"));
        const QString donnees = Dest + QStringLiteral("AppData/");
        // Reusing ok sends a failure of either copy to the same error branch below. Files already
        // copied are not removed there.
        ok = CopyFolder(DossierDonnees, donnees, false);
        if (ok)
            ligne(QStringLiteral("Données recopiées sur ") + donnees);
    }
    if (!ok) {
        InfoBox(QStringLiteral("Erreur d'écriture sur \"") + item + QLatin1Char('"'), ibErreur);
        ligne(QStringLiteral("\r\nEchec de l'installation"));
    } else {
        if (icone) {
            PlaceIcone(Dest);
            ligne(QStringLiteral("\r\nRaccourci placé sur le bureau"));
            ligne(QStringLiteral("Sur les autres PC, la 1ère fois, il faudra"));
            ligne(QStringLiteral("lancer \"/") + titre() + QStringLiteral("/Bin/")
                  + QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral("\".\r\n"));
        }
        ligne(QStringLiteral("\r\nInstallation terminée.."));
    }
    // Cleared after a success as well as a failure: only cbAmovClick can set it again, after a new
    // check of the volume.
    installPossible = false;
    return ok;
}

bool PlaceIcone(const QString &TargetDir) { return DesktopShortcut(TargetDir, titre() + QStringLiteral(" portable"), true); }

void AjoutIcone()
{
    if (Reglages.noRac)
        return;
    const QString bureau = SpecialFolder(QLatin1Char('b'), true);
    const QString lien = titre() + QStringLiteral(" Portable.desktop");
    // PlaceIcone spells the title with " portable" and lien has " Portable", so the comparison
    // must ignore case to see them as the same link.
    if (!bureau.isEmpty())
        for (const QString &f : QDir(bureau).entryList(QDir::Files | QDir::Hidden))
            if (f.compare(lien, Qt::CaseInsensitive) == 0)
                return;
    const TChoix &c = Choisir(QStringLiteral("\rCeci est une version portable de ") + titre() + QStringLiteral(".\r\r")
                                  + QStringLiteral("Ajouter une icône de lancement sur le bureau ?"),
                              QStringLiteral("OUI|NON|Ne plus demander|"), false, QStringLiteral("Comment lancer le programme ?"));
    // Closed without a click: nothing placed, and asked again next time.
    if (!c.Clic)
        return;
    // Quoi follows the order of the buttons: 0 is OUI, 2 is "Ne plus demander". NON (1) changes
    // nothing, so the question returns at the next call.
    if (c.Quoi == 0)
        PlaceIcone(QCoreApplication::applicationFilePath());
    else if (c.Quoi == 2)
        Reglages.noRac = true;
}
