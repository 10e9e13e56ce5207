#pragma once
// Where the data folder lives (0 this user only, 1 every user of the computer, 2 a folder
// shared between computers) and, in mode 2, the lock "user.txt" that lets one computer at a
// time change the data; the others work read-only. GUI thread only.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <cstdint>
#include <functional>

// The identity written in the lock: the ANSI bytes of host then user, two upper-case hex
// digits each (PC1 + user gives "50433175736572").
QString IdentitePartage(const QString &hote, const QString &utilisateur);
// The lock "user.txt" or a synchroniser's conflicting copy "user (1).txt" (any case): files of
// the shared folder that are no data, so no sweep, backup or restore touches them.
bool EstFichierVerrou(const QString &nom);
// This computer's name (the real one, or the test's).
QString NomOrdinateur();
// Tests: a chosen computer name; an empty function gives the real one back.
void SetNomOrdinateurProvider(std::function<QString()> provider);

class TpartageForm {
public:
    // Minutes a lock is held; a lock older than this is taken over.
    static constexpr int DureeVerrou = 60;

    TpartageForm();

    QDateTime dateUser; // time of the lock held or seen
    QString nfConf;     // the per-user "Partage.ini"
    QString nfUser;     // the lock file, path + "user.txt"
    bool rOnly = false; // never returns to false during a run
    std::uint8_t mode = 0;
    QString path; // the shared folder, with a trailing "/"
    QString localID;
    QString fileID;
    // The shared folder could not be reached at start: this run uses mode 0 (after a
    // warning), but cnfWrite keeps the configured mode 2 and its folder.
    bool repli = false;
    // How the main window closes itself (the watch's forced end); empty = nothing.
    std::function<void()> fermeFenetre;

    // False when "Partage.ini" is missing or malformed; else mode, path and nfUser are set.
    bool cnfRead();
    // Writes "Partage.ini" whole; false when the writing fails.
    bool cnfWrite(QString *raison = nullptr);
    // False when the lock is missing or unreadable; else dateUser and fileID are set.
    bool usrRead();
    // Takes or renews the lock for localID. A missing lock is created exclusively, a lock
    // older than DureeVerrou is moved aside first, our own lock is replaced atomically. False
    // when another computer holds it or the writing fails.
    bool usrWrite();
    // Whole minutes between dateUser and now.
    int usrAge() const;
    bool canPropri() const;
    // The guard of every writing action: true (after the warning) when the data may not be
    // changed. In mode 2 the lock is read again first: one that is no longer ours makes the
    // run read-only.
    bool readOnly();
    // The start-up decision; false when the user declines the read-only start.
    bool start();
    // The sharing watch (about once a minute, mode 2).
    void suivi();
    // The mode switch asked from the preferences.
    void newMode(std::uint8_t newM, const QString &newPath);
    // At exit: removes the lock when it still names this computer.
    void libere();
    // The text for the about box and the main window.
    QString infos() const;

private:
    void passeEnLectureSeule();
    // The read-only question; false when declined.
    bool accepteLectureSeule();
};

// The program's sharing state: nullptr until CreePartageForm, owned by this unit.
extern TpartageForm *partageForm;
// Start-up: creates the one sharing state (replacing an earlier one) and returns it; the
// start-up sequence then asks partageForm->start() before deriving the data folder (false:
// the user declined the read-only start and the run must end).
TpartageForm &CreePartageForm();
// The one read-only test of the writing actions: the data are held by another computer
// (the sharing state, or the run went read-only). With message the lock is read again and,
// when read-only, the warning "Action impossible maintenant..." is shown.
bool PartageLectureSeule(bool message = true);
// Where the report pages and exports are written ("Temp.htm", "Export.html"...), with "/": the
// data folder, or while the data are read-only the program's temporary folder, so that a report
// still shows without a write into the folder another computer holds.
QString DossierDesPages();
