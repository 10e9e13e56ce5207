/*
 * Describes the machine and acts on it: version text, user rights, drive letters, desktop links,
 * program starts. The letter functions share one path: VolumeInfo and VolumeFreeBytes ask
 * VolumeRoot for a folder, and VolumeRoot picks it by position from the sorted list that
 * extraVolumes builds. That list is built anew on each use, so a letter from D on can stand for
 * another volume once a mount appears or goes.
 */
#include "uSystemeOutils.h"

#include "uAccount.h"
#include "uFichiersOutils.h"
#include "uProcessLauncher.h"
#include "uRichInfo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>
#include <QtCore/QSysInfo>
#include <QtCore/QUrl>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Storage behind each letter from "D" on: the volumes a user plugs in or mounts.
QList<QStorageInfo> extraVolumes()
{
    QList<QStorageInfo> out;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        if (v.isValid() && v.isReady()
            && (root.startsWith(u"/media/") || root.startsWith(u"/run/media/") || root.startsWith(u"/mnt/")))
            out.append(v);
    }
    // The sort fixes the letters: with /mnt/b and /media/a mounted, /media/a is D and /mnt/b is E,
    // whatever order the system lists them in.
    std::sort(out.begin(), out.end(), [](const QStorageInfo &a, const QStorageInfo &b) { return a.rootPath() < b.rootPath(); });
    return out;
}

bool plainName(const QString &name)
{
    return RefusNomComposant(name).isEmpty();
}

// A line feed in a target would end its line in the desktop entry and start another key, so
// DesktopShortcut refuses such text.
bool hasControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// A string value of a desktop entry, escaped as the freedesktop format wants.
QString entryValue(QString s)
{
    // Backslashes are doubled first; the other way round, the backslash of the added \s would be
    // doubled too.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    if (s.startsWith(QLatin1Char(' ')))
        s.replace(0, 1, QStringLiteral("\\s"));
    return s;
}
} // namespace

QString VersionTextOf(const QString &description)
{
    QString text = description;
    const qsizetype at = text.indexOf(QStringLiteral(" Build "));
    if (at < 0)
        return text;
    // The number starts 7 characters on, after the word and its two blanks. For a four-digit
    // build, as in "9600,", the fifth character is the comma, dropped so that toInt accepts the
    // rest.
    QString digits = text.mid(at + 7, 5);
    if (digits.size() == 5 && digits[4] == u',')
        digits.chop(1);
    bool ok = false;
    const int build = digits.toInt(&ok);
    // Index 9 is the last digit of "Windows 10", so 10 becomes 11; the length test keeps that
    // index inside the text.
    if (ok && build >= 22000 && build <= 23000 && text.size() >= 10)
        text[9] = QLatin1Char('1');
    return text;
}

QString WindowsVersionText()
{
    return VersionTextOf(QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + QLatin1Char(' ')
                         + QSysInfo::kernelVersion() + QStringLiteral(", ") + QSysInfo::currentCpuArchitecture()
                         + QLatin1Char(')'));
}

bool AdminRights(const QString &action, const QString &machine)
{
    Q_UNUSED(machine);
    if (Account().effectiveUserId() == 0)
        return true;
    InfoBox(QStringLiteral("Vos droits sont insuffisants pour ") + action + QStringLiteral(".\r\r")
                + QStringLiteral("Fermer et relancer ") + QCoreApplication::applicationName()
                + QStringLiteral(" en tant qu'administrateur\r") + QStringLiteral("puis recommencer."),
            ibErreur);
    return false;
}

bool DesktopShortcut(const QString &target, const QString &name, bool withIcon)
{
    const QString desktop = SpecialFolder(QLatin1Char('b'), true);
    if (desktop.isEmpty() || !plainName(name) || hasControl(target) || target.isEmpty())
        return false;
    // The name is appended directly, so desktop has to end with its separator.
    const QString file = desktop + name + QStringLiteral(".desktop");
    // An existing link is never overwritten. mkpath also succeeds when the folder is already
    // there.
    if (QFileInfo::exists(file) || !QDir().mkpath(desktop))
        return false;
    const QString folder = WithoutBackslash(target);
    QString entry = QStringLiteral("[Desktop Entry]\nType=Link\n");
    entry += QStringLiteral("Name=") + entryValue(name) + QLatin1Char('\n');
    entry += QStringLiteral("Comment=") + entryValue(QStringLiteral("Emplacement: ") + target) + QLatin1Char('\n');
    entry += QStringLiteral("URL=") + QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded) + QLatin1Char('\n');
    entry += QStringLiteral("Icon=") + (withIcon ? QCoreApplication::applicationName().toLower() : QStringLiteral("folder"))
             + QLatin1Char('\n');
    if (!WriteWholeFile(file, entry.toUtf8()))
        return false;
    // Desktops only follow links their owner marked executable.
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
    return true;
}

QString WindowsUserName()
{
    return Account().userName().left(256);
}

QString VolumeRoot(QChar letter)
{
    const char16_t c = letter.toUpper().unicode();
    if (c == u'C')
        return QStringLiteral("/");
    if (c < u'D' || c > u'Z')
        return QString();
    const QList<QStorageInfo> extra = extraVolumes();
    // D is index 0, E index 1; a letter past the end of the list has no volume.
    const qsizetype i = c - u'D';
    if (i >= extra.size())
        return QString();
    QString root = extra[i].rootPath();
    AddBackslash(root);
    return root;
}

void VolumeInfo(QChar letter, TInfoVol &info)
{
    // Resetting first lets the early returns leave noDisk true and no values from an earlier call.
    info = TInfoVol();
    const QString root = VolumeRoot(letter);
    if (root.isEmpty())
        return;
    const QStorageInfo volume(root);
    if (!volume.isValid() || !volume.isReady())
        return;
    info.noDisk = false;
    // The hash can be 64 bits wide; the mask keeps the low 32 that Sn holds.
    info.Sn = qHash(volume.device()) & 0xFFFFFFFFu;
    info.Lab = volume.name();
    info.Taille = volume.bytesTotal();
    info.Tout = root + QLatin1Char(' ') + info.Lab + QLatin1Char(' ') + QString::number(info.Taille);
}

std::int64_t VolumeFreeBytes(QChar letter)
{
    // The -1 stays distinct from 0, which a full volume gives.
    const QString root = VolumeRoot(letter);
    if (root.isEmpty())
        return -1;
    const QStorageInfo volume(root);
    return volume.isValid() && volume.isReady() ? volume.bytesAvailable() : -1;
}

bool RunProcess(const QString &program, const QStringList &args, std::uint16_t waitMs, bool show)
{
    Q_UNUSED(show);
    // waitMs has 16 bits, so the longest wait a caller can ask for is 65535 ms.
    return ProcessLauncher().start(program, args, waitMs, nullptr);
}

bool WineVersion(QString &version)
{
    version = QStringLiteral("Unknown");
    return false;
}

bool RunningUnderWine()
{
    QString version;
    return WineVersion(version);
}

void RendMemoireLibre()
{
#if defined(__GLIBC__)
    // The 0 asks for no spare room to be kept at the top of the heap. Without glibc the function
    // does nothing.
    malloc_trim(0);
#endif
}
