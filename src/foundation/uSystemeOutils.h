#pragma once
// Questions about the machine: the system's description, administrator rights, the user's name,
// volumes, a desktop shortcut, starting another program, and the (always false) Wine test.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

class QChar;

// One volume, found by its letter (see VolumeRoot).
struct TInfoVol {
    bool noDisk = true;    // no readable volume behind the letter
    std::uint32_t Sn = 0;  // a number derived from the device name
    QString Lab;           // the volume's label
    std::int64_t Cle = 0;  // unused
    std::int64_t Taille = 0; // total size in bytes
    QString Tout;          // a display line: root, label, size
};

// The system's description (name, version, kernel) for the about box and the error report.
QString WindowsVersionText();
// The description rule: a "Windows 10 ... Build n" with n in 22000..23000 reads Windows 11.
QString VersionTextOf(const QString &description);
// True for the administrator (effective user id 0); else the error box and false.
bool AdminRights(const QString &action, const QString &machine = QString());
// Writes desktop folder + name + ".desktop", a link to target; false when the link already
// exists, name is not a plain file name, or saving failed.
bool DesktopShortcut(const QString &target, const QString &name, bool withIcon);
// The user's logon name.
QString WindowsUserName();
// The root folder of a letter: "C" the system volume "/", then "D", "E"... the mounted
// removable and extra volumes (under /media, /run/media, /mnt) in the order of their paths;
// empty for a letter without volume.
QString VolumeRoot(QChar letter);
// Fills info for the letter; only noDisk when no readable volume is there. Never throws.
void VolumeInfo(QChar letter, TInfoVol &info);
// Free bytes for the user on the letter's volume; -1 without volume.
std::int64_t VolumeFreeBytes(QChar letter);
// Starts program with args (never through a shell); with waitMs > 0 waits up to waitMs for it
// to end. show is kept for the callers (no console window here). True when it started.
bool RunProcess(const QString &program, const QStringList &args, std::uint16_t waitMs, bool show);
// A native build never runs under Wine: false, version "Unknown".
bool WineVersion(QString &version);
bool RunningUnderWine();
// Hands the memory the process freed back to the system (a closed report's pages and seasons:
// the allocator otherwise keeps it for the process).
void RendMemoireLibre();
