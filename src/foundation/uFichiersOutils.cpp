/*
 * Gives the program its path, file and folder operations, with names looked up without regard to
 * case on a file system that may distinguish it. Most operations first pass their path through
 * FindNoCase, which corrects it part by part from sorted folder listings. Masks go through
 * splitMask, entries and matchMask, joined in matching; copies of files and trees meet in copyOne,
 * which also carries the date over. Text is read and written in lines ended by CR LF. Failures are
 * reported by result, by message box or, in CopyFileChecked, by EInOutError.
 */
#include "uFichiersOutils.h"

#include "uAnsi.h"
#include "uDossierPrive.h"
#include "uEcritureSure.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uTrash.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <algorithm>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringDecoder>

#include <algorithm>

namespace {
BrowseFolderHandler g_browse;

void reset()
{
    g_browse = nullptr;
}
const ProcessState::Registration registration(reset);

const QChar kSlash = QLatin1Char('/');

QString appTitle()
{
    return QCoreApplication::applicationName();
}

// Names equal but for case are ordered by an exact comparison, so "README" comes before "Readme"
// on each run and the first match FindNoCase takes does not depend on the order of the listing.
bool lessNoCase(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

void sortNoCase(QStringList &names)
{
    std::sort(names.begin(), names.end(), lessNoCase);
}

// Old-style name masks: "*" and "?", "*.*" for every name, "*." for names without extension;
// compared without regard to case.
bool matchMask(QStringView name, QStringView mask)
{
    if (mask == u"*.*" || mask == u"*")
        return true;
    // For a name without a dot the final dot of the mask is dropped: "ab*." is then compared as
    // "ab*".
    if (mask.endsWith(u"*.") && !name.contains(u'.'))
        return matchMask(name, mask.chopped(1));
    // starM is the last "*" met and starN the place in the name where the text after it is being
    // tried. On a mismatch the star swallows one more character and the rest is tried again. With
    // "aab" and "*ab", "a" fits at 0, "b" fails at 1, starN becomes 1, and "ab" then fits to the
    // end.
    qsizetype n = 0, m = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || mask[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            starM = m++;
            starN = n;
        } else if (starM >= 0) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; only stars, which may stand for nothing, can be left over in the mask.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

// Names of folder's entries (files and folders, hidden ones too, never "." and ".."), sorted.
QStringList entries(const QString &folder, QDir::Filters kinds = QDir::Files | QDir::Dirs)
{
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList names = dir.entryList(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    sortNoCase(names);
    return names;
}

// Splits "folder/pattern" (a pattern without folder lists the current folder).
void splitMask(const QString &mask, QString &folder, QString &pattern)
{
    const qsizetype cut = mask.lastIndexOf(kSlash);
    folder = cut < 0 ? QString() : FindNoCase(mask.left(cut + 1));
    pattern = mask.mid(cut + 1);
    if (pattern.isEmpty())
        pattern = QStringLiteral("*");
}

QStringList matching(const QString &mask, QDir::Filters kinds = QDir::Files | QDir::Dirs)
{
    QString folder, pattern;
    splitMask(mask, folder, pattern);
    QStringList out;
    for (const QString &name : entries(folder, kinds))
        if (matchMask(name, pattern))
            out.append(name);
    return out;
}

// CR LF, a lone CR and a lone LF each end one line. A line end that closes the text adds no empty
// line: "a\r\n\r\nb" gives "a", "" and "b", while "a\n" gives just "a".
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// A byte order mark decides between UTF-8 and the two UTF-16 orders and is cut off before
// decoding. Bytes without a mark are taken as ANSI, even if they happen to be UTF-8.
QString decodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    return AnsiToString(bytes);
}

bool keepDate(const QString &source, const QString &dest)
{
    QFile out(dest);
    // The file must be open for its time to be set; ReadWrite leaves the content in place, where
    // WriteOnly would empty it.
    if (!out.open(QIODevice::ReadWrite))
        return false;
    return out.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
}

// Copies one file through the checked writer, so a failed copy never leaves half a file; the
// copy keeps the source's date (copy-if-newer compares them).
bool copyOne(const QString &source, const QString &dest, QString *error)
{
    if (!CopieFichierSure(source, dest, error))
        return false;
    // The result is ignored: a copy whose date could not be set still counts as made.
    keepDate(source, dest);
    return true;
}

// Copies what it can and goes on after a failure; the call stands before "&& ok" so that an
// earlier failure does not skip it. Links to folders are neither entered nor copied, which keeps a
// link to a parent folder from causing endless recursion.
bool copyTree(const QString &source, const QString &dest, bool onlyNewer)
{
    if (!QDir().mkpath(dest))
        return false;
    bool ok = true;
    for (const QString &name : entries(source)) {
        const QFileInfo from(source + kSlash + name);
        const QString to = dest + kSlash + name;
        if (from.isDir() && !from.isSymLink()) {
            ok = copyTree(from.filePath(), to, onlyNewer) && ok;
            continue;
        }
        if (!from.isFile())
            continue;
        const QFileInfo target(to);
        // Equal dates mean up to date. This relies on copyOne giving the copy its source's date.
        if (onlyNewer && target.exists() && target.lastModified() >= from.lastModified())
            continue;
        ok = copyOne(from.filePath(), to, nullptr) && ok;
    }
    return ok;
}
} // namespace

EInOutError::EInOutError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString EInOutError::message() const
{
    return QString::fromStdString(what());
}

// ---- Paths

void AddBackslash(QString &s)
{
    // An empty path stays empty, since a slash would turn the current folder into the root.
    if (!s.isEmpty() && !s.endsWith(kSlash))
        s += kSlash;
}

void DelBackslash(QString &s)
{
    if (s.endsWith(kSlash))
        s.chop(1);
}

QString WithoutBackslash(const QString &s)
{
    QString out = s;
    DelBackslash(out);
    return out;
}

bool AppendIfMissing(const QString &suffix, QString &s)
{
    if (s.endsWith(suffix, Qt::CaseInsensitive))
        return false;
    s += suffix;
    return true;
}

bool IsDrivePath(const QString &path)
{
    if (path.size() < 3)
        return false;
    const char16_t c = path[0].unicode();
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return letter && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
}

// Only the last extension goes: "dir/a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
// Backslashes count as separators only when slashes is set.
QString BaseName(const QString &path, bool slashes)
{
    QString p = path;
    if (slashes)
        p.replace(QLatin1Char('\\'), kSlash);
    QString name = p.mid(p.lastIndexOf(kSlash) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString SpecialFolder(QChar code, bool slash)
{
    QString path;
    switch (code.unicode()) {
    case u'a':
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case u'b':
        path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case u'c':
        // The FHS place of data that programs change while they run, shared by every user.
        path = QStringLiteral("/var/lib");
        break;
    case u'd':
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case u'p':
        path = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        break;
    default:
        return QString();
    }
    if (slash)
        AddBackslash(path);
    return path;
}

QString TempFolder() { return DossierTemporairePrive(); }

QString TempFileName(const QString &name)
{
    const QString root = TempFolder();
    if (root.isEmpty())
        return QString();
    // The application's name is appended directly, so TempFolder must give a path that ends in a
    // slash.
    const QString folder = root + appTitle();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return QString();
    }
    // Set on each call, so that a folder left from before is also limited to its owner.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder + kSlash + name;
}

QString WordPadPath(bool msg)
{
    if (msg)
        InfoBox(QStringLiteral("WordPad non accessible\r\rImpossible de continuer"), ibErreur);
    return QString();
}

QString UniqueFileName(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(kSlash);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension and gives
    // "a.b/c.0", while "report.txt" gives "report.0.txt". After number 99 the result is empty. The
    // file is not created, so the name stays free only until somebody takes it.
    const bool hasExt = dot > slash;
    const QString stem = hasExt ? name.left(dot) : name;
    const QString ext = hasExt ? name.mid(dot) : QString();
    for (int i = 0; i < 100; ++i) {
        const QString candidate = stem + QLatin1Char('.') + QString::number(i) + ext;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

bool BrowseFolder(QString &folder, const QString &title)
{
    return g_browse ? g_browse(folder, title) : false;
}

void SetBrowseFolderHandler(BrowseFolderHandler handler)
{
    g_browse = std::move(handler);
}

// ---- Files

QString FindNoCase(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(kSlash);
    const bool trailing = path.endsWith(kSlash);
    const QStringList parts = path.split(kSlash, Qt::SkipEmptyParts);
    QString found = absolute ? QStringLiteral("/") : QString();
    // Each part is kept if it exists as written, otherwise replaced by the first entry equal but
    // for case. With only "/data/notes.txt" on disk, "/Data/Notes.txt" becomes "/data/", then
    // "/data/notes.txt". When a part has no match the path comes back as given, which lets callers
    // pass the name of a file yet to be created.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QString next = found + part;
        if (!QFileInfo::exists(next.isEmpty() ? QStringLiteral(".") : next)) {
            QString match;
            if (part != u"." && part != u"..") {
                for (const QString &name : entries(found.isEmpty() ? QStringLiteral(".") : found))
                    if (name.compare(part, Qt::CaseInsensitive) == 0) {
                        match = name;
                        break;
                    }
            }
            if (match.isEmpty())
                return path;
            next = found + match;
        }
        found = next;
        if (i + 1 < parts.size())
            found += kSlash;
    }
    if (trailing)
        AddBackslash(found);
    return found;
}

bool FileExistsMsg(const QString &file, bool msg)
{
    if (QFileInfo(FindNoCase(file)).isFile())
        return true;
    if (msg)
        InfoBox(QStringLiteral("Le fichier \" ") + file + QStringLiteral(" \" n'a pas été trouvé."), ibErreur);
    return false;
}

bool FileMissing(const QString &file)
{
    return !FileExistsMsg(file, true);
}

QString ReadTextFile(const QString &file, bool msg)
{
    if (!FileExistsMsg(file, msg))
        return QString();
    QFile in(FindNoCase(file));
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    // The line ends become CR LF and the last one is dropped. An empty result may mean an empty
    // file as well as one that is missing or cannot be opened.
    return splitLines(decodeText(in.readAll())).join(QStringLiteral("\r\n"));
}

bool WriteTextFile(const QString &file, const QString &text, bool hidden, QString *reason)
{
    Q_UNUSED(hidden);
    QByteArray bytes;
    // The last line gets its CR LF too, even if text had none; an empty text gives an empty file.
    for (const QString &line : splitLines(text)) {
        bytes += StringToAnsi(line);
        bytes += "\r\n";
    }
    return WriteWholeFile(FindNoCase(file), bytes, reason);
}

bool WriteWholeFile(const QString &file, const QByteArray &bytes, QString *reason)
{
    return EcritFichierSur(file, bytes, reason);
}

// False means that source is no file. An existing dest without overwrite, or a failed copy, throws
// EInOutError instead, so callers must be ready for both.
bool CopyFileChecked(const QString &source, const QString &dest, bool overwrite)
{
    const QString from = FindNoCase(source);
    if (!QFileInfo(from).isFile())
        return false;
    const QString to = FindNoCase(dest);
    if (!overwrite && QFileInfo::exists(to))
        throw EInOutError(QStringLiteral("Le fichier \"") + to + QStringLiteral("\" existe déjà."));
    QString error;
    if (!copyOne(from, to, &error))
        throw EInOutError(QStringLiteral("Copie impossible de \"") + from + QStringLiteral("\" vers \"") + to
                          + QStringLiteral("\" : ") + error);
    return QFileInfo::exists(to);
}

void DeleteIfExists(const QString &file)
{
    const QString path = FindNoCase(file);
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

QDateTime FileDate(const QString &file)
{
    const QFileInfo info(FindNoCase(file));
    return info.exists() ? info.lastModified() : QDateTime();
}

int FileYear(const QString &file)
{
    const QDateTime date = FileDate(file);
    return date.isValid() ? date.date().year() : 1899;
}

qint64 FileSize64(const QString &path)
{
    const QString exact = FindNoCase(path);
    if (QFileInfo::exists(exact))
        return QFileInfo(exact).size();
    // Only a path that does not exist as written is tried as a mask. The size is then that of the
    // first match in sorted order, not a total; -1 means no match.
    const QStringList names = matching(path);
    if (names.isEmpty())
        return -1;
    QString folder, pattern;
    splitMask(path, folder, pattern);
    return QFileInfo(folder + names.front()).size();
}

bool IsSmallFile(const QString &file)
{
    const QFileInfo info(FindNoCase(file));
    return info.isFile() && info.size() < 400;
}

bool RecycleFile(const QString &file, bool msg)
{
    const QString path = FindNoCase(file);
    // A file that is already gone counts as success.
    if (!QFileInfo::exists(path))
        return true;
    // The failure box appears even when msg is false, since the file is still in its place.
    if (!Trash().moveToTrash(path)) {
        InfoBox(QStringLiteral("Le fichier \"") + file + QStringLiteral("\"\r")
                    + QStringLiteral("n'a pas pu être placé dans la corbeille (ce volume n'en a pas).\r")
                    + QStringLiteral("Il n'a pas été supprimé."),
                ibErreur);
        return false;
    }
    if (msg)
        InfoBox(QStringLiteral("Le fichier \"") + file + QStringLiteral("\"\r")
                + QStringLiteral("est placé dans la corbeille de Windows"));
    return true;
}

// Replaces characters one for one, so "a/b:c" becomes "a_b_c". A name left empty or made of dots
// alone, such as "..", becomes "_", since it could not name an entry of its own.
QString ComposantSur(QString nom)
{
    for (QChar &c : nom)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32 || c.unicode() == 127 || c.category() == QChar::Other_Control)
            c = u'_';
    nom = nom.trimmed();
    if (nom.isEmpty() || nom.count(u'.') == nom.size())
        nom = QStringLiteral("_");
    return nom;
}

// Gives the reason for refusing a relative path, or an empty text when it is accepted. One final
// slash is allowed, for a folder: "docs/" passes but "docs//" has an empty element. "a/../b" is
// refused for its "..".
QString RefusNomRelatif(const QString &nom)
{
    if (nom.isEmpty() || nom == QStringLiteral("/"))
        return QStringLiteral("nom vide");
    if (nom.startsWith(QLatin1Char('/')) || nom.startsWith(QLatin1Char('\\')))
        return QStringLiteral("chemin absolu");
    for (QChar c : nom) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return QStringLiteral("caractère de contrôle");
        if (c == u'\\')
            return QStringLiteral("séparateur \"\\\"");
    }
    QStringList parts = nom.split(QLatin1Char('/'));
    if (nom.endsWith(QLatin1Char('/')))
        parts.removeLast();
    // "a:b.txt" is a name here; "C:" alone in front is a drive anywhere else.
    if (parts[0].size() == 2 && parts[0][1] == u':' && parts[0][0].isLetter())
        return QStringLiteral("lettre de lecteur");
    for (const QString &p : parts) {
        if (p.isEmpty())
            return QStringLiteral("élément vide");
        if (std::all_of(p.begin(), p.end(), [](QChar c) { return c == u'.'; }))
            return QStringLiteral("élément \"") + p + QLatin1Char('"');
    }
    return QString();
}

QString RefusNomComposant(const QString &nom, int maxAnsi)
{
    // Tested first because RefusNomRelatif accepts slashes between elements and at the end.
    if (nom.contains(QLatin1Char('/')))
        return QStringLiteral("séparateur \"/\"");
    if (const QString r = RefusNomRelatif(nom); !r.isEmpty())
        return r;
    if (maxAnsi > 0) {
        if (nom.size() > maxAnsi)
            return QStringLiteral("trop long : ") + QString::number(nom.size()) + QStringLiteral(" caractères, ")
                   + QString::number(maxAnsi) + QStringLiteral(" au plus");
        for (const QChar c : nom)
            if (!IsAnsiText(QString(c)))
                return QStringLiteral("le caractère \"") + c + QStringLiteral("\" ne peut pas être enregistré");
    }
    // The longest name a folder of Linux file systems takes.
    const qsizetype octets = QFile::encodeName(nom).size();
    // Counted in bytes after encoding: in UTF-8, 200 letters "é" take 400 bytes and are refused,
    // though they are fewer than 255 characters.
    if (octets > 255)
        return QStringLiteral("trop long pour un nom de dossier : ") + QString::number(octets) + QStringLiteral(" octets, 255 au plus");
    return QString();
}

// ---- Folders

bool MakeFolder(const QString &folder)
{
    // Makes the last level only: the parent must exist, and a folder already there gives false.
    return QDir().mkdir(WithoutBackslash(folder));
}

bool RemoveFolder(const QString &folder)
{
    const QString path = WithoutBackslash(FindNoCase(folder));
    // rmdir takes only an empty folder; RecycleFolder is the one that removes a folder with its
    // contents.
    return QFileInfo(path).isDir() && QDir().rmdir(path);
}

bool RecycleFolder(const QString &folder)
{
    const QString path = WithoutBackslash(FindNoCase(folder));
    return QFileInfo(path).isDir() && Trash().moveToTrash(path);
}

bool CopyFolder(const QString &source, const QString &dest, bool msg)
{
    const QString from = WithoutBackslash(FindNoCase(source));
    const QString to = WithoutBackslash(dest);
    // The order matters: copyTree would merge into an existing folder, so it runs only once dest
    // is known to be absent. If it fails midway, what was copied stays.
    bool ok = QFileInfo(from).isDir() && !QFileInfo::exists(to) && copyTree(from, to, false);
    if (!ok && msg)
        InfoBox(QStringLiteral("Le dossier \r") + source + QStringLiteral("\r") + QStringLiteral("n'a pu être recopié vers\r")
                    + dest,
                ibErreur);
    return ok;
}

// Adds missing files and replaces older ones; entries found only in dest are left alone.
bool SyncFolders(const QString &source, const QString &dest)
{
    const QString from = WithoutBackslash(FindNoCase(source));
    if (!QFileInfo(from).isDir())
        return false;
    return copyTree(from, WithoutBackslash(dest), true);
}

QString ListFiles(const QString &folder, const QString &mask, const QString &sep)
{
    QString base = folder;
    AddBackslash(base);
    QString out;
    // Folders that fit the mask are listed too, as matching is called without a kind; names
    // starting with a dot are left out.
    for (const QString &name : matching(base + mask))
        if (!name.startsWith(QLatin1Char('.')))
            out += name + sep;
    // Removes a closing separator only if it is made of line ends: with ";" the last one stays.
    while (out.endsWith(QLatin1Char('\r')) || out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

QString ListFolders(const QString &folder, const QString &sep)
{
    QStringList names = entries(FindNoCase(folder), QDir::Dirs);
    // Cut after sorting, so the first 254 names in order are kept.
    if (names.size() > 254)
        names.resize(254);
    return names.join(sep);
}

QString ListBaseNames(const QString &mask, const QString &excluded, const QString &sep, bool doubleExt)
{
    QString out;
    bool first = true;
    for (const QString &name : matching(mask)) {
        QString base = BaseName(name, false);
        if (!first)
            base = base.toLower();
        first = false;
        if (doubleExt) {
            const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                base.truncate(dot);
        }
        // The base name is looked up inside the excluded text with regard to case, after it has
        // been shortened; with doubleExt "notes.txt.bak" is tested as "notes".
        if (!excluded.isEmpty() && excluded.contains(base))
            continue;
        out += base + sep;
    }
    return out;
}

// Adds to list without clearing it, which the recursion needs. ext includes its dot and must start
// at the last dot of the name: ".gz" finds "a.tar.gz" but ".tar.gz" does not. Links to folders are
// passed over.
void FindFilesByExt(const QString &folder, const QString &ext, QStringList &list)
{
    const QString base = WithoutBackslash(FindNoCase(folder));
    for (const QString &name : entries(base)) {
        const QFileInfo info(base + kSlash + name);
        if (info.isDir() && !info.isSymLink())
            FindFilesByExt(info.filePath(), ext, list);
        else if (info.isFile() && name.endsWith(ext, Qt::CaseInsensitive)
                 && name.lastIndexOf(QLatin1Char('.')) == name.size() - ext.size())
            list.append(info.filePath());
    }
}

int CountFiles(const QString &folder, const QString &ext)
{
    QString base = folder;
    AddBackslash(base);
    // Here ext comes without its dot, unlike in FindFilesByExt: "txt" gives the mask "*.txt".
    // Folders are not counted.
    return int(matching(base + QStringLiteral("*.") + ext, QDir::Files).size());
}

bool NothingMatches(const QString &mask)
{
    // mask is the beginning of a path, not a complete mask: "docs/rep" looks for "rep*.*", that
    // is, names that begin with "rep" and contain a dot. A folder that does not exist also gives
    // true.
    return matching(mask + QStringLiteral("*.*")).isEmpty();
}
