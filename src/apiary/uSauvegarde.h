#pragma once
// The backup archives (".mdk": a ZIP of the whole data folder, deflate, names relative with
// "/" and flagged UTF-8), their restore, and the main window's backup and restore commands.
// GUI thread only.
#include <QtCore/QString>
#include <QtCore/QStringList>

// What the backup and restore commands ask of the main window. Until one is installed every
// request is answered by "nothing done" (no dialog: cancelled).
class THoteSauvegarde {
public:
    virtual ~THoteSauvegarde() = default;
    // Saves every modified apiary (the save-all command).
    virtual void SauvegarderLesRuchers();
    // The status line: 'p' with the job's text while it runs, 'q' once it ended.
    virtual void SetStatus(char code, const QString &texte = QString());
    // The preferences' folder choice for a backup level (1 or 2); false when cancelled.
    virtual bool SetFolder(int niveau, QString &dossier);
    // The archive open dialog ("Migration Melvado|*.mdk") starting in depart; false when
    // cancelled.
    virtual bool ChoisirArchive(const QString &depart, QString &archive);
    // Hides the main window, starts the program again and ends this run at once with exit
    // code 2 (nothing saved on the way out).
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
// would rewrite the past of a year already changed); restarts the program when the current
// year's apiaries were sent to the trash. Nothing changes when a dialog is cancelled or the
// archive is refused.
void Importer1Click();

// Title + "_" + today as ddMMyyyy + ".mdk".
QString NomArchive();
// Writes every file under dossier (any depth) into archive, except what lies under one of
// exclus (folders, with "/"). Written under a temporary name and renamed once complete, so a
// failed backup never leaves half an archive; false when it cannot be written.
bool EcritArchive(const QString &dossier, const QString &archive, const QStringList &exclus = QStringList());
// Unpacks archive over dossier: files of the same path are replaced, others stay, and the
// files retires (relative to dossier) are removed unless the archive brings them. Every entry
// is checked first (an absolute name, "..", or a link refuses the whole archive) and unpacked
// into a staging folder beside dossier; dossier changes only once all of it was read, and a
// move that fails puts everything back. False when refused or unreadable.
bool ExtraitArchive(const QString &archive, const QString &dossier, const QStringList &retires = QStringList());
