#pragma once
// The portable copy: the program folder and the data folder copied onto another volume (a USB
// key or any disk), in the folder named after the title at its root, the data in its "AppData".
// The logic of the form TPortabForm lives here so it runs without a window; the form only
// binds its controls to it. GUI thread only.
#include <QtCore/QChar>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>

// One volume a copy can go to: its letter (as VolumeRoot gives them), root folder with "/",
// label and free bytes.
struct TVolumePortab {
    QChar Lect;
    QString racine;
    QString Lab;
    std::int64_t libre = 0;
};

// The mounted, writable volumes, letter A to Z (the test's list when one is installed).
QList<TVolumePortab> VolumesPortab();
// Tests: a chosen list of volumes; an empty function gives the real ones back.
void SetVolumesPortabProvider(std::function<QList<TVolumePortab>()> provider);
// The drive list item: letter + ": " + the label, or "Disque" when it is empty or not printable.
QString ItemVolume(const TVolumePortab &v);

// Below this many free megabytes no copy is offered.
inline constexpr std::int64_t MinimumMoPortable = 32;

class TPortab {
public:
    // Where each log line goes as it comes (the form's memo); lines also collect in Memo.
    std::function<void(const QString &)> ajouteLigne;

    QChar Lect;               // the chosen letter
    QString Dest;             // the chosen volume's root + title + "/"
    QStringList Memo;         // the log, one entry per added line ("\r\n" inside stays)
    QStringList items;        // the drive list
    bool installPossible = false; // the state of "Installer"

    // Go's scan: empties the list and fills it with the volumes, then the hint line.
    void scrute();
    // The check of the chosen item: a volume that already holds a copy is refused (error box,
    // nothing else changes); otherwise "Installer" follows the free space (>= 32 Mo).
    void cbAmovClick(const QString &item);
    // The copy: program folder, then data folder into "AppData" (the second only after the
    // first), the desktop link when icone, the log lines; a failure shows the error box
    // naming item. "Installer" is disabled afterwards in every case. True when both copies
    // were made.
    bool bInstallClick(const QString &item, bool icone);

    void ligne(const QString &texte);

private:
    QList<TVolumePortab> volumes;
};

// A desktop link to TargetDir named after the title and " portable", with the program's icon;
// false when it exists already or cannot be written.
bool PlaceIcone(const QString &TargetDir);
// At the start of a portable copy: offers a launch link on the desktop unless the settings
// say never (noRac) or the link is there (any case).
void AjoutIcone();
