/*
 * Checks the path, listing, copy, trash and text file helpers on real files in a temporary folder
 * that each FilesTest gets for itself. Expected results fix both the content on disk and the
 * messages shown through TestBoxes, whose answers are set before the call. Tests that need the
 * cache or data folder point the XDG variables into the temporary folder and unset them
 * afterwards. Trash refusal and the folder picker are replaced by fakes or handlers.
 */
#include "TestFichiers.h"
#include "FakeTrash.h"
#include "TestBoxes.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class FilesTest : public testing::Test {
protected:
    QString path(const QString &rel) const { return m_dir.path() + QLatin1Char('/') + rel; }
    // Creates the parent folders, so a test can name a deep path directly.
    void write(const QString &rel, const QByteArray &bytes, const QDateTime &date = QDateTime())
    {
        const QString p = path(rel);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The buffered bytes must reach the file before its date is set, since writing them later
        // would change the modification time again.
        f.flush();
        if (date.isValid())
            f.setFileTime(date, QFileDevice::FileModificationTime);
    }
    QByteArray read(const QString &rel) const { return TestFichiers::LitTout(path(rel)); }

    QTemporaryDir m_dir;
};

// Both dates are whole seconds, so they compare equal after being stored as file times.
const QDateTime kOld(QDate(2020, 1, 1), QTime(10, 0));
const QDateTime kNew(QDate(2024, 6, 1), QTime(10, 0));
} // namespace

TEST(FilePaths, SeparatorAndSuffixHelpers)
{
    // An empty path stays empty: with a separator added it would become "/", the root folder.
    struct Case {
        QString in, added, removed;
    } cases[] = {
        {"", "", ""},
        {"/home/x", "/home/x/", "/home/x"},
        {"/home/x/", "/home/x/", "/home/x"},
    };
    for (const Case &c : cases) {
        // The two helpers change their argument in place, so each works on its own copy.
        QString a = c.in, d = c.in;
        AddBackslash(a);
        DelBackslash(d);
        EXPECT_EQ(a, c.added) << c.in.toStdString();
        EXPECT_EQ(d, c.removed) << c.in.toStdString();
        EXPECT_EQ(WithoutBackslash(c.in), c.removed);
    }
    QString data = QStringLiteral("/home/u/.local/share/melvado");
    // The ending "melvado" counts as already present despite its case, so nothing is added and the
    // result is false.
    EXPECT_FALSE(AppendIfMissing(QStringLiteral("Melvado"), data));
    EXPECT_EQ(data, QStringLiteral("/home/u/.local/share/melvado"));
    data = QStringLiteral("/home/u/");
    EXPECT_TRUE(AppendIfMissing(QStringLiteral("Melvado"), data));
    EXPECT_EQ(data, QStringLiteral("/home/u/Melvado"));

    // A drive path needs a letter before the colon; the digit in "1:\\x" is refused.
    EXPECT_TRUE(IsDrivePath(QStringLiteral("E:\\Melvado")));
    EXPECT_FALSE(IsDrivePath(QStringLiteral("1:\\x")));
    EXPECT_FALSE(IsDrivePath(QStringLiteral("/media/E")));
    EXPECT_EQ(BaseName(QStringLiteral("/a/b/Rucher.Rue"), false), QStringLiteral("Rucher"));
    EXPECT_EQ(BaseName(QStringLiteral("a\\b\\Rucher.Rue"), true), QStringLiteral("Rucher"));
}

TEST(FilePaths, SpecialFoldersFollowTheDesktopStandard)
{
    // Asked with true the folder ends in a slash, asked with false it does not.
    EXPECT_EQ(SpecialFolder(QLatin1Char('a'), true), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/");
    EXPECT_EQ(SpecialFolder(QLatin1Char('c'), false), QStringLiteral("/var/lib"));
    // These codes have no folder, and the result stays empty even though the slash is asked for.
    for (char code : {'6', 'f', 'n', 'r', 't', 'z'})
        EXPECT_EQ(SpecialFolder(QLatin1Char(code), true), QString()) << code;
}

TEST_F(FilesTest, TemporaryFilesLiveInAFolderOnlyTheUserCanOpen)
{
    // Points the cache into the test's folder, which keeps the user's real one out of the test.
    qputenv("XDG_CACHE_HOME", path("cache").toUtf8());
    const QString name = TempFileName(QStringLiteral("Temp.htm"));
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(name, path("cache/Melvado/Temp.htm"));
    // TempFileName has created the folder by now, and its permissions must keep the group and
    // others from reading it.
    const QFileDevice::Permissions perms = QFileInfo(path("cache/Melvado")).permissions();
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
}

TEST_F(FilesTest, UniqueFileNameTakesTheFirstFreeNumber)
{
    // The number goes between name and suffix and starts at 0, even though photo.jpg itself does
    // not exist.
    EXPECT_EQ(UniqueFileName(path("photo.jpg")), path("photo.0.jpg"));
    write("photo.0.jpg", "x");
    EXPECT_EQ(UniqueFileName(path("photo.jpg")), path("photo.1.jpg"));
    // Together with photo.0.jpg this takes all numbers from 0 to 99. No further number is tried:
    // the result is empty, and a caller has to check for that.
    for (int i = 1; i < 100; ++i)
        write(QStringLiteral("photo.%1.jpg").arg(i), "x");
    EXPECT_EQ(UniqueFileName(path("photo.jpg")), QString());
}

TEST_F(FilesTest, SmallFileLimitIs400Bytes)
{
    // The limit is exclusive: 399 bytes are small, 400 are not. A missing file is not small
    // either.
    write("a", QByteArray(399, 'x'));
    write("b", QByteArray(400, 'x'));
    EXPECT_TRUE(IsSmallFile(path("a")));
    EXPECT_FALSE(IsSmallFile(path("b")));
    EXPECT_FALSE(IsSmallFile(path("none")));
    EXPECT_EQ(FileSize64(path("b")), 400);
    // A pattern is accepted as well and gives the size of a matching file, here "a".
    EXPECT_EQ(FileSize64(path("*")), 399);
    // -1 tells a missing file from an empty one, whose size is 0.
    EXPECT_EQ(FileSize64(path("none")), -1);
}

TEST_F(FilesTest, ListingsAreSortedWithoutRegardToCase)
{
    // Mixed case shows that sorting ignores it, and the hidden .cache must stay out of the
    // listings below.
    for (const char *f : {"b.Rue", "A.rue", "c.txt", ".cache", "Actuel"})
        write(QString::fromLatin1(f), "x");
    for (const char *d : {"Zeta", "alpha", "Beta"})
        QDir().mkpath(path(QString::fromLatin1(d)));

    // This list ends with a separator after its last name, while the one for "*.*" below does not
    // and also holds the folders. Callers that split the text depend on the difference.
    EXPECT_EQ(ListFiles(m_dir.path(), QStringLiteral("*.rue"), QStringLiteral(",")), QStringLiteral("A.rue,b.Rue,"));
    EXPECT_EQ(ListFiles(m_dir.path(), QStringLiteral("*.*"), QStringLiteral("\r\n")),
              QStringLiteral("A.rue\r\nActuel\r\nalpha\r\nb.Rue\r\nBeta\r\nc.txt\r\nZeta"));
    // Folders only: "Actuel" has no extension and stays out.
    EXPECT_EQ(ListFolders(path(""), QStringLiteral("|")), QStringLiteral("alpha|Beta|Zeta"));
    EXPECT_EQ(ListBaseNames(path("*.rue"), QString(), QStringLiteral(";"), false), QStringLiteral("A;b;"));
    // The second argument names an entry to leave out.
    EXPECT_EQ(ListBaseNames(path("*.rue"), QStringLiteral("A"), QStringLiteral(";"), false), QStringLiteral("b;"));
    // The extension is given without its dot, and case is ignored, so A.rue and b.Rue both count.
    EXPECT_EQ(CountFiles(m_dir.path(), QStringLiteral("RUE")), 2);
    // No entry is called just "b": names that begin with it are enough to match.
    EXPECT_FALSE(NothingMatches(path("b")));
    EXPECT_TRUE(NothingMatches(path("q")));
}

TEST_F(FilesTest, FindFilesByExtWalksEveryDepth)
{
    write("x.bak", "1");
    write("S/y.BAK", "1");
    write("S/T/z.bak", "1");
    write("S/T/z.bakx", "1");
    QStringList found;
    FindFilesByExt(m_dir.path(), QStringLiteral(".bak"), found);
    // The order is part of the check. y.BAK is found despite its case, and z.bakx is not, because
    // the whole extension has to agree.
    EXPECT_EQ(found, QStringList({path("S/T/z.bak"), path("S/y.BAK"), path("x.bak")}));
}

TEST_F(FilesTest, TextFilesReadAnsiAndBomAndWriteCrLf)
{
    // Byte E9 is "é" in Windows-1252, the reading used when there is no byte order mark. With the
    // mark the file is read as UTF-8 and the mark is dropped.
    write("ansi.txt", "Ruche \xE9t\xE9\r\nligne 2\r\n");
    write("utf8.txt", "\xEF\xBB\xBFRuche \xC3\xA9t\xC3\xA9\nligne 2");
    write("mac.txt", "a\rb\r");
    // The three kinds of line end all come back as \r\n, and the one that closes the file is
    // removed.
    EXPECT_EQ(ReadTextFile(path("ansi.txt"), false), QStringLiteral("Ruche été\r\nligne 2"));
    EXPECT_EQ(ReadTextFile(path("utf8.txt"), false), QStringLiteral("Ruche été\r\nligne 2"));
    EXPECT_EQ(ReadTextFile(path("mac.txt"), false), QStringLiteral("a\r\nb"));

    ASSERT_TRUE(WriteTextFile(path("out.txt"), QStringLiteral("Ruche été\nfin"), false));
    // Writing goes the other way: "é" becomes the single byte E9, \n becomes \r\n, and a closing
    // line end is added.
    EXPECT_EQ(read("out.txt"), QByteArray("Ruche \xE9t\xE9\r\nfin\r\n"));
    EXPECT_FALSE(WriteTextFile(path("no/such/folder/out.txt"), QStringLiteral("x"), false));
}

TEST_F(FilesTest, MissingFileIsToldWhenAsked)
{
    // Reading a missing file gives an empty text without a box; FileMissing is the one that tells
    // the user.
    EXPECT_EQ(ReadTextFile(path("none.txt"), false), QString());
    EXPECT_TRUE(TestBoxes::Shown().empty());
    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(FileMissing(path("none.txt")));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Le fichier \" ") + path("none.txt") + " \" n'a pas été trouvé.");
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
}

TEST_F(FilesTest, DataFilesAreFoundWhateverTheCaseOfTheirName)
{
    write("Ruchers/2024/Rucher1.RUE", "abc");
    // The case is corrected at each level of the path, folders as well as the file name.
    EXPECT_EQ(FindNoCase(path("ruchers/2024/rucher1.rue")), path("Ruchers/2024/Rucher1.RUE"));
    EXPECT_EQ(ReadTextFile(path("RUCHERS/2024/rucher1.rue"), false), QStringLiteral("abc"));
    // Without a full match the path comes back as it was given, not corrected halfway, although
    // "Ruchers" exists.
    EXPECT_EQ(FindNoCase(path("ruchers/2025/x")), path("ruchers/2025/x"));
}

TEST_F(FilesTest, CopyFileCheckedKeepsTheDateAndRaisesOnRefusal)
{
    write("src.txt", "data", kOld);
    // A missing source gives false, whereas the refusals further down raise EInOutError.
    EXPECT_FALSE(CopyFileChecked(path("none"), path("dst.txt"), true));
    EXPECT_TRUE(CopyFileChecked(path("src.txt"), path("dst.txt"), false));
    EXPECT_EQ(read("dst.txt"), QByteArray("data"));
    EXPECT_EQ(FileDate(path("dst.txt")), kOld);
    EXPECT_EQ(FileYear(path("dst.txt")), 2020);
    // With false as third argument an existing target is refused. The next call passes true and
    // still raises, because the target's folder does not exist.
    EXPECT_THROW(CopyFileChecked(path("src.txt"), path("dst.txt"), false), EInOutError);
    EXPECT_THROW(CopyFileChecked(path("src.txt"), path("no/dir/dst.txt"), true), EInOutError);
    EXPECT_FALSE(FileDate(path("none")).isValid());
}

TEST_F(FilesTest, CopyFolderOnlyIntoANewFolder)
{
    write("A/x.txt", "1");
    write("A/S/y.txt", "2");
    // The copy creates B and its subfolders.
    EXPECT_TRUE(CopyFolder(path("A/"), path("B/"), true));
    EXPECT_EQ(read("B/S/y.txt"), QByteArray("2"));

    TestBoxes::Answer(mrOk);
    // B exists since the first copy, so the same call is now refused and the user is told.
    EXPECT_FALSE(CopyFolder(path("A/"), path("B/"), true));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte,
              QStringLiteral("Le dossier \r") + path("A/") + "\rn'a pu être recopié vers\r" + path("B/"));
    EXPECT_FALSE(CopyFolder(path("none/"), path("C/"), false));
}

TEST_F(FilesTest, SyncCopiesOnlyNewerFilesAndCreatesFolders)
{
    // The contents tell the files apart afterwards: "new" must replace "stale", "kept" must
    // survive the older "old-src", and only.txt needs two folders created first.
    write("src/newer.txt", "new", kNew);
    write("src/older.txt", "old-src", kOld);
    write("src/Sub/Deep/only.txt", "only", kOld);
    write("dst/newer.txt", "stale", kOld);
    write("dst/older.txt", "kept", kNew);

    EXPECT_TRUE(SyncFolders(path("src/"), path("dst/")));
    EXPECT_EQ(read("dst/newer.txt"), QByteArray("new"));
    EXPECT_EQ(read("dst/older.txt"), QByteArray("kept"));
    EXPECT_EQ(read("dst/Sub/Deep/only.txt"), QByteArray("only"));
    // The copy takes over the source's date, not the time of copying.
    EXPECT_EQ(FileDate(path("dst/newer.txt")), kNew);
}

TEST_F(FilesTest, FolderLevels)
{
    // MakeFolder creates one level, so "x/y" fails as long as "x" is missing.
    EXPECT_FALSE(MakeFolder(path("x/y")));
    EXPECT_TRUE(MakeFolder(path("x/")));
    write("x/f", "1");
    // A folder that still holds a file is not removed.
    EXPECT_FALSE(RemoveFolder(path("x")));
    // The file was written as "x/f": deletion finds it in another case too, and the folder can
    // then go.
    DeleteIfExists(path("X/F"));
    EXPECT_TRUE(RemoveFolder(path("x/")));
    EXPECT_FALSE(RemoveFolder(path("x/")));
}

TEST_F(FilesTest, RecycleFileLandsInTheUsersTrash)
{
    QDir().mkpath(path("xdg"));
    // The user's trash lies under XDG_DATA_HOME, so deleted files land inside the test's folder
    // and can be read back.
    qputenv("XDG_DATA_HOME", path("xdg").toUtf8());
    write("data/Memo.txt", "memo");
    TestBoxes::Answer(mrOk);
    RecycleFile(path("data/Memo.txt"), true);
    write("data/Old/a.txt", "a");
    EXPECT_TRUE(RecycleFolder(path("data/Old/")));
    qunsetenv("XDG_DATA_HOME");

    EXPECT_FALSE(QFileInfo::exists(path("data/Memo.txt")));
    EXPECT_EQ(read("xdg/Trash/files/Memo.txt"), QByteArray("memo"));
    // The trash keeps a .trashinfo file for each entry, which desktops use to restore it to its
    // old place.
    EXPECT_TRUE(QFileInfo::exists(path("xdg/Trash/info/Memo.txt.trashinfo")));
    EXPECT_EQ(read("xdg/Trash/files/Old/a.txt"), QByteArray("a"));
    // One box for two deletions: it belongs to RecycleFile, and RecycleFolder shows none.
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte,
              QStringLiteral("Le fichier \"") + path("data/Memo.txt") + "\"\rest placé dans la corbeille de Windows");
    EXPECT_FALSE(RecycleFolder(path("data/none")));
}

TEST_F(FilesTest, AVolumeWithoutTrashDeletesNothing)
{
    FakeTrash trash;
    // The trash now refuses the file. RecycleFile must then leave it in place and show an error
    // box, even though its second argument is false, and must not delete it for good.
    trash.accept = false;
    write("Memo.txt", "memo");
    TestBoxes::Answer(mrOk);
    RecycleFile(path("Memo.txt"), false);
    EXPECT_EQ(read("Memo.txt"), QByteArray("memo"));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.contains(QStringLiteral("Il n'a pas été supprimé.")));
    EXPECT_EQ(trash.trashed, QStringList{path("Memo.txt")});
}

// The one rule of a name that becomes one folder or file name, with its lengths: the record's
// (Windows-1252 characters) when one is given, the file system's 255 bytes always.
TEST(FilePaths, ANameThatBecomesAFolderHasOneRuleWithItsLength)
{
    // maxAnsi is the limit in Windows-1252 characters, with 0 for none, and refus is empty for an
    // accepted name.
    struct Cas {
        QString nom;
        int maxAnsi;
        QString refus;
    };
    // Characters are checked before bytes: 150 "é" break the limit of 128 characters, but without
    // that limit they fail as 300 bytes of UTF-8. 100 "€" fit in 128 characters yet take three
    // bytes each, again 300. 127 "é" make 254 bytes and pass. U+2713 does not exist in
    // Windows-1252, so it is refused just when a record length is given.
    const Cas cas[] = {
        {QStringLiteral("Bois"), 128, QString()},
        {QString(128, u'x'), 128, QString()},
        {QString(129, u'x'), 128, QStringLiteral("trop long : 129 caractères, 128 au plus")},
        {QString(150, u'é'), 128, QStringLiteral("trop long : 150 caractères, 128 au plus")},
        {QString(150, u'é'), 0, QStringLiteral("trop long pour un nom de dossier : 300 octets, 255 au plus")},
        {QString(100, u'€'), 128, QStringLiteral("trop long pour un nom de dossier : 300 octets, 255 au plus")},
        {QString(127, u'é'), 0, QString()},
        {QStringLiteral("Pré\u2713"), 128, QStringLiteral("le caractère \"\u2713\" ne peut pas être enregistré")},
        {QStringLiteral("Pré\u2713"), 0, QString()},
        {QStringLiteral("a/b"), 0, QStringLiteral("séparateur \"/\"")},
        {QStringLiteral(".."), 128, QStringLiteral("élément \"..\"")},
        {QString(), 128, QStringLiteral("nom vide")},
        {QStringLiteral("a\tb"), 128, QStringLiteral("caractère de contrôle")},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(c.refus, RefusNomComposant(c.nom, c.maxAnsi)) << c.nom.left(20).toStdString() << " " << c.maxAnsi;
}

TEST(FilePaths, BrowseFolderAsksTheInstalledPicker)
{
    QString folder = QStringLiteral("/start");
    // Without a picker (the test main installs one that fails the test) nothing is chosen.
    SetBrowseFolderHandler(nullptr);
    EXPECT_FALSE(BrowseFolder(folder, QStringLiteral("Dossier")));
    // The handler writes its choice through the reference, and its return value becomes the result
    // of BrowseFolder.
    SetBrowseFolderHandler([](QString &f, const QString &title) {
        f = QStringLiteral("/chosen/") + title;
        return true;
    });
    EXPECT_TRUE(BrowseFolder(folder, QStringLiteral("Dossier")));
    EXPECT_EQ(folder, QStringLiteral("/chosen/Dossier"));
}
