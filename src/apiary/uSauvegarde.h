#pragma once
// The backup archives (".mdk": a ZIP of the whole data folder, deflate, names relative with
// "/" and flagged UTF-8), their restore, and the main window's backup and restore commands.
// GUI thread only.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

// What the backup and restore commands ask of the main window. Until one is installed every
// request is answered by "nothing done" (no dialog: cancelled).
class THoteSauvegarde {
public:
    virtual ~THoteSauvegarde() = default;
    // Saves every modified apiary (the save-all command).
    virtual void SauvegarderLesRuchers();
    // Before a restore replaces anything: names the modified tabs and offers to save them;
    // false when the user cancels or a save failed (the restore stops).
    virtual bool SauveAvantRestauration();
    // The status line: 'p' with the job's text while it runs, 'q' once it ended.
    virtual void SetStatus(char code, const QString &texte = QString());
    // The preferences' folder choice for a backup level (1 or 2); false when cancelled.
    virtual bool SetFolder(int niveau, QString &dossier);
    // The archive open dialog ("Migration Melvado|*.mdk") starting in depart; false when
    // cancelled.
    virtual bool ChoisirArchive(const QString &depart, QString &archive);
    // After a restore: ends this run without writing any apiary or setting, then starts the
    // program again once this run no longer holds its single-instance claim.
    virtual void Redemarre();
};

// The host in use: the installed one, or the one that does nothing.
THoteSauvegarde &HoteSauvegarde();
// Installs host (not owned; nullptr gives the do-nothing host back) and returns the previous one.
THoteSauvegarde *SetHoteSauvegarde(THoteSauvegarde *host);

// The backup command. Tag 0 ("Exporter") asks for each level's folder; 1 (the other menu
// items and the toolbar button) uses the level's folder of the settings. Offers the sweep
// first, then writes one archive per level (Reglages.SCount); stops at the first refusal,
// cancel or write failure, after its message.
void Exporter2Click(int Tag);
// The restore command: unpacks a chosen archive over the data folder (asking first when it
// would rewrite the past of a year already changed; this year's apiaries go to the trash only
// once the archive is in place), then restarts the program through the host. Nothing changes
// when a dialog is cancelled or the archive is refused (the message names the entry and why).
void Importer1Click();

// Title + "_" + today as ddMMyyyy + ".mdk".
QString NomArchive();
// Writes every file under dossier (any depth, links followed) into archive, except the
// archives lying in one of exclus (the backup folders inside the data), a restore's staging
// folder, the sharing lock, and what it cannot carry: a file whose relative name
// RefusNomRelatif refuses, a link leading nowhere or to a folder already taken, what is no
// file (each listed in laisses with the reason). nombre receives how many files it holds.
// Written under a temporary name that replaces the old archive in one rename, so a failed
// backup never leaves half an archive nor loses the old one; false when it cannot be written,
// with the reason when known.
bool EcritArchive(const QString &dossier, const QString &archive, const QStringList &exclus = QStringList(),
                  QStringList *laisses = nullptr, QString *raison = nullptr, int *nombre = nullptr);
// Unpacks archive over dossier: files of the same path are replaced, others stay, and the
// files retires (relative to dossier) are removed unless the archive brings them. Every entry
// is checked first (a name RefusNomRelatif refuses, or a link, refuses the whole archive, refus
// then says which and why) and staged by the checked writer in a folder inside dossier;
// dossier changes only once all of it is on disk. Any write, move or sync that fails puts
// every file and folder back as it was, and echec then names the file and why (refus empty);
// what the roll-back itself could not put back goes to nonRemis, one line each (a file kept
// aside that could not go back stays in the staging folder, named there).
// ecrits receives the relative names of the files written. False when refused or failed.
bool ExtraitArchive(const QString &archive, const QString &dossier, const QStringList &retires = QStringList(),
                    QString *refus = nullptr, QStringList *ecrits = nullptr, QString *echec = nullptr,
                    QStringList *nonRemis = nullptr);
// Removes the staging folders a killed restore left in dossier, except one still holding
// files it had kept aside (the files of the data it was replacing): those are given back.
QStringList RetireEtapesRestauration(const QString &dossier);
// The entry check of a restore over an archive's bytes (no file written); false with refus
// ("archive illisible", or the entry and why).
bool EntreesArchiveSures(const QByteArray &octets, QStringList *noms = nullptr, QString *refus = nullptr);
