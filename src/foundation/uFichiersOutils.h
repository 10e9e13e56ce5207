#pragma once
// Files and folders: special folders by code letter, trailing separators, text files read and
// written whole, sorted listings, tree copies and syncs, the trash and file dates.
// Paths use "/"; a folder path "with slash" ends with "/". A file of the data folder is found
// whatever the case of its name (data folders come over from Windows machines).
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <stdexcept>

class QChar;

// The copy error CopyFileChecked lets reach its caller.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const QString &message);
    QString message() const;
};

// ---- Paths
// Appends "/" unless s is empty or already ends with it.
void AddBackslash(QString &s);
// Removes one trailing "/".
void DelBackslash(QString &s);
QString WithoutBackslash(const QString &s);
// Appends suffix unless s already ends with it (any case); true when appended.
bool AppendIfMissing(const QString &suffix, QString &s);
// A letter, ":" and a separator ("C:\", "D:/").
bool IsDrivePath(const QString &path);
// The file name without folder and extension; with slashes "\" counts as a separator too.
QString BaseName(const QString &path, bool slashes);
// The folder of a code letter ("a" application data, "b" desktop, "c" all users' data,
// "d" documents, "p" start-menu programs); empty for a code without a folder here.
QString SpecialFolder(QChar code, bool slash);
// The user's own temporary folder (only the user can read it), with "/".
QString TempFolder();
// TempFolder + application title (created when missing) + "/" + name; empty when impossible.
QString TempFileName(const QString &name);
// Always empty here (no WordPad); with msg the error box says it cannot go on.
QString WordPadPath(bool msg);
// The first free of name.0.ext .. name.99.ext; empty when all 100 exist.
QString UniqueFileName(const QString &name);
// The folder picker (through the installed handler); true and folder set when one was chosen.
bool BrowseFolder(QString &folder, const QString &title);
using BrowseFolderHandler = std::function<bool(QString &folder, const QString &title)>;
// The widgets layer installs the real picker; tests install their answer.
void SetBrowseFolderHandler(BrowseFolderHandler handler);

// ---- Files
// The existing path for path, matching its missing components whatever their case; path itself
// when it exists or nothing matches.
QString FindNoCase(const QString &path);
// The file exists; otherwise with msg the error box names it.
bool FileExistsMsg(const QString &file, bool msg);
bool FileMissing(const QString &file);
// The lines joined by CR LF, no final break: a byte-order mark is honoured, otherwise ANSI.
// Empty when missing (with msg, after the error box).
QString ReadTextFile(const QString &file, bool msg);
// Writes text as ANSI lines each ended by CR LF, atomically; false when writing failed, with
// the system's reason in reason.
// hidden is accepted for the callers' sake: names starting with "." are the hidden ones here.
bool WriteTextFile(const QString &file, const QString &text, bool hidden, QString *reason = nullptr);
// Writes bytes as the whole of file through the checked writer (the old file stays whole on
// failure); false when writing failed, with the system's reason in reason.
bool WriteWholeFile(const QString &file, const QByteArray &bytes, QString *reason = nullptr);
// False when source is missing; else copies it with its date (throws EInOutError when the copy
// fails, an existing dest without overwrite included) and says whether dest exists.
bool CopyFileChecked(const QString &source, const QString &dest, bool overwrite);
void DeleteIfExists(const QString &file);
// Last-write date and time; invalid when the file is missing.
QDateTime FileDate(const QString &file);
// The year of FileDate; 1899 (the year of the zero date) when the file is missing.
int FileYear(const QString &file);
// Size of the first entry matching path (a mask may end it); -1 when none.
qint64 FileSize64(const QString &path);
// Exists and is smaller than 400 bytes.
bool IsSmallFile(const QString &file);
// Moves file (or folder) to the trash; with msg the information box says so. When the trash
// refuses (a volume without one) the user is told and nothing is deleted. False only then.
bool RecycleFile(const QString &file, bool msg);

// The one rule of a relative name that may become a path under a folder (backup entries,
// restored files, names of apiary folders): components separated by "/", none empty (a
// folder's name may end with "/"), none made of dots only, no "\\", no control character,
// no drive letter ("C:") in front. Empty when safe, else why not, as told to the user.
QString RefusNomRelatif(const QString &nom);
// The same rule for a name that becomes one folder or file name, with its length: no "/"
// either, at most 255 bytes on disk and, when maxAnsi > 0 (the name is also kept in a record
// of maxAnsi Windows-1252 bytes), at most maxAnsi characters, each with its Windows-1252 byte.
// Empty when it may be used, else why not, as told to the user.
QString RefusNomComposant(const QString &nom, int maxAnsi = 0);
// A name from the data or the user made fit to be one path component: the separators, ":" and
// control characters become "_", blanks around go, and a name left empty or made of dots is "_".
// What it gives always passes RefusNomRelatif as a single component.
QString ComposantSur(QString nom);

// ---- Folders
// Creates one folder level.
bool MakeFolder(const QString &folder);
// Removes the folder when it exists and is empty.
bool RemoveFolder(const QString &folder);
// Moves the folder and its content to the trash, silently; false when missing or refused.
bool RecycleFolder(const QString &folder);
// Copies the whole tree only when source exists and dest does not; else false (with msg the
// error box).
bool CopyFolder(const QString &source, const QString &dest, bool msg);
// Copies every file of source's tree that is missing or older in dest, creating folders;
// false when a copy failed.
bool SyncFolders(const QString &source, const QString &dest);
// Entries (files and folders, hidden too) of folder matching mask whose name does not begin
// with ".", sorted, each followed by sep.
QString ListFiles(const QString &folder, const QString &mask, const QString &sep);
// The sub-folders of folder, sorted, joined by sep (at most 254).
QString ListFolders(const QString &folder, const QString &sep);
// Base names of the entries matching mask (folder + pattern), sorted, each followed by sep: the
// first as found, the further ones in lower case; without a second extension when doubleExt;
// names found in excluded are left out.
QString ListBaseNames(const QString &mask, const QString &excluded, const QString &sep, bool doubleExt);
// Appends the full path of every file under folder, at any depth, whose extension is ext
// ("." included, any case), sorted folder by folder.
void FindFilesByExt(const QString &folder, const QString &ext, QStringList &list);
// Files of folder (not sub-folders) whose extension is ext (without the dot, any case).
int CountFiles(const QString &folder, const QString &ext);
// True when nothing matches mask + "*.*" (mask a folder with "/", or a folder and a name start).
bool NothingMatches(const QString &mask);
