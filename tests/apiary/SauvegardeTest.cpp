/*
 * Checks that EcritArchive packs a data folder into a zip archive and that ExtraitArchive brings
 * the same tree back. Each test starts from the small tree that SetUp writes in its own temporary
 * folder, and compares folders by the lists that Empreinte returns. Archives the writer would not
 * produce itself, with climbing paths, links or clashing names, are built directly with libzip.
 * When a restore is refused, the tests take the list before and after the call and expect the two
 * to be equal.
 */
#include "uSauvegarde.h"
#include "ArchiveTestOutils.h"

#include "uClock.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

using ArchiveTest::Ecrit;
using ArchiveTest::Empreinte;

class SauvegardeTest : public testing::Test {
protected:
    // The "/" at the end of donnees matters, because tests append relative names to it directly.
    // Accented folder names take non-ASCII paths through every round trip, and the 5000 equal
    // bytes give deflate something to shrink. BackupFolderInsideTheDataIsLeftOut counts on exactly
    // three files here.
    void SetUp() override
    {
        donnees = tmp.path() + QStringLiteral("/Données/");
        Ecrit(donnees + QStringLiteral("Melvado.ini"), "[x]\r\n");
        Ecrit(donnees + QStringLiteral("Ruchers/2026/Été/Actuel"), QByteArray(5000, 'a'));
        Ecrit(donnees + QStringLiteral("Atelier/Contenu"), "c");
    }
    QTemporaryDir tmp;
    QString donnees;
};

TEST_F(SauvegardeTest, ArchiveNameIsTitleAndDayWithoutSeparators)
{
    // The day comes from the clock provider, so a fixed one makes the name predictable: 14
    // December 2026 gives "14122026", day first and year in four digits.
    Clock::SetNowProvider([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); });
    EXPECT_EQ(QStringLiteral("Melvado_14122026.mdk"), NomArchive());
}

TEST_F(SauvegardeTest, BackupListsEveryFileDeflatedAndRestoresEqualTree)
{
    const QString archive = tmp.path() + QStringLiteral("/a.mdk");
    ASSERT_TRUE(EcritArchive(donnees, archive));
    // A successful write leaves nothing under the ".tmp" name, so a later look at the folder finds
    // only the finished archive.
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".tmp")));
    // unzip comes with the build's packages; every entry must be deflated under a "/" name.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-v"), archive});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    const QString sortie = QString::fromUtf8(unzip.readAllStandardOutput());
    for (const char *nom : {"Melvado.ini", "Ruchers/2026/Été/Actuel", "Atelier/Contenu"}) {
        const QString n = QString::fromUtf8(nom);
        // The name must follow a blank and end its line, and escape keeps the "." of "Melvado.ini"
        // literal. Exactly one matching line also rules out an entry written twice.
        const QStringList lignes = sortie.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("\\s") + QRegularExpression::escape(n) + QLatin1Char('$')));
        ASSERT_EQ(1, lignes.size()) << nom << "\n" << sortie.toStdString();
        EXPECT_TRUE(lignes[0].contains(QStringLiteral("Defl:"))) << lignes[0].toStdString();
    }
    const QString copie = tmp.path() + QStringLiteral("/copie/");
    // This file is in the target but not in the archive. A restore merges into the folder instead
    // of emptying it, so the file must survive; it is taken out of the list before the comparison.
    Ecrit(copie + QStringLiteral("autre"), "reste");
    ASSERT_TRUE(ExtraitArchive(archive, copie));
    QStringList attendu = Empreinte(donnees);
    QStringList obtenu = Empreinte(copie);
    obtenu.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("autre ")); });
    EXPECT_EQ(attendu, obtenu);
    EXPECT_TRUE(QFile::exists(copie + QStringLiteral("autre")));
    // No working folder may stay behind, neither beside the target nor in it. QDir::Hidden is
    // needed because a name starting with a dot would otherwise not be listed.
    EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral("*restauration*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(copie).entryList({QStringLiteral("*restauration*")}, QDir::AllEntries | QDir::Hidden).isEmpty());

    // Here the target does not exist yet, so the restore has to create it. diff exits with 0 only
    // when names and contents agree, which gives a second opinion independent of Empreinte.
    const QString neuf = tmp.path() + QStringLiteral("/neuf/");
    ASSERT_TRUE(ExtraitArchive(archive, neuf));
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-r"), donnees, neuf});
    ASSERT_TRUE(diff.waitForFinished(10000));
    EXPECT_EQ(0, diff.exitCode()) << diff.readAllStandardOutput().toStdString();
}

// Backup and restore agree on names: ":" is a name here, what no restore could take back is
// left out of the backup and named, and a refused entry says which and why.
TEST_F(SauvegardeTest, BackupAndRestoreAgreeOnWhatANameMayBe)
{
    // Two names with ":" at different depths must survive the round trip, while the real backslash
    // in "x\y" gets that file left out and listed in laisses with its reason.
    Ecrit(donnees + QStringLiteral("a:b.txt"), "deux points");
    Ecrit(donnees + QStringLiteral("Ruchers/2026/Été/c:d"), "encore");
    Ecrit(donnees + QStringLiteral("x\\y"), "oblique");
    const QString archive = tmp.path() + QStringLiteral("/a.mdk");
    QStringList laisses;
    ASSERT_TRUE(EcritArchive(donnees, archive, {}, &laisses));
    EXPECT_EQ(QStringList(QStringLiteral("x\\y (séparateur \"\\\")")), laisses);
    const QString copie = tmp.path() + QStringLiteral("/copie/");
    QString refus;
    ASSERT_TRUE(ExtraitArchive(archive, copie, {}, &refus)) << refus.toStdString();
    QStringList attendu = Empreinte(donnees);
    attendu.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("x\\y ")); });
    EXPECT_EQ(attendu, Empreinte(copie));

    // "C:/x" is refused as a drive although "a:b.txt" was restored above, so a letter and a colon
    // alone do not make a drive. "a/../../b" starts inside the target but ends one level above it.
    const struct {
        const char *nom;
        const char *raison;
    } refuses[] = {
        {"../evade", "élément \"..\""},       {"/abs", "chemin absolu"},
        {"a/../../b", "élément \"..\""},      {"C:/x", "lettre de lecteur"},
        {"Ruchers\\2026", "séparateur \"\\\""}, {"a\x01b", "caractère de contrôle"},
        {"a//b", "élément vide"},
    };
    for (const auto &c : refuses) {
        const QString mal = tmp.path() + QStringLiteral("/mal.zip");
        // An acceptable entry comes first, so one bad name is enough to refuse the whole archive.
        ArchiveTest::EcritZip(mal, {"Melvado.ini", c.nom});
        EXPECT_FALSE(ExtraitArchive(mal, copie, {}, &refus)) << c.nom;
        EXPECT_EQ(QStringLiteral("l'entrée \"") + QString::fromUtf8(c.nom) + QStringLiteral("\" est refusée (") + QString::fromUtf8(c.raison)
                      + QLatin1Char(')'),
                  refus);
    }
}

// The staging folder lies inside the data folder: a data folder whose parent takes no new
// name beside it (here: a name that cannot grow) still restores.
TEST_F(SauvegardeTest, TheRestoreStagesInsideTheDataFolder)
{
    const QString archive = tmp.path() + QStringLiteral("/a.mdk");
    ASSERT_TRUE(EcritArchive(donnees, archive));
    // With 250 of the 255 bytes that usual Linux file systems allow in a name, a sibling named
    // after this folder plus a longer suffix could not be created.
    const QString longue = tmp.path() + QLatin1Char('/') + QString(250, u'd') + QLatin1Char('/');
    QString refus;
    ASSERT_TRUE(ExtraitArchive(archive, longue, {}, &refus)) << refus.toStdString();
    EXPECT_EQ(Empreinte(donnees), Empreinte(longue));
}

TEST_F(SauvegardeTest, BackupFolderInsideTheDataIsLeftOut)
{
    const QString niveau = donnees + QStringLiteral("Sauvegardes/");
    Ecrit(niveau + QStringLiteral("Melvado_01012026.mdk"), "ancienne");
    const QString archive = niveau + QStringLiteral("Melvado_02012026.mdk");
    // The archive is written into the very folder it excludes; without the exclusion the backup
    // would take in the older archives too.
    ASSERT_TRUE(EcritArchive(donnees, archive, {niveau}));
    const QString copie = tmp.path() + QStringLiteral("/copie/");
    ASSERT_TRUE(ExtraitArchive(archive, copie));
    EXPECT_FALSE(QDir(copie + QStringLiteral("Sauvegardes")).exists());
    EXPECT_EQ(3, Empreinte(copie).size());
}

TEST_F(SauvegardeTest, UnsafeEntriesLeaveTheTreeUnchanged)
{
    const char *const noms[] = {"../evade", "/abs", "a/../../b", "C:/x", "lien"};
    for (const char *nom : noms) {
        const QString archive = tmp.path() + QStringLiteral("/mal.zip");
        // ZIP_CREATE opens an archive that already exists, so the entries of the previous round
        // would still be in it.
        QFile::remove(archive);
        int err = 0;
        zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &err);
        ASSERT_NE(nullptr, z);
        // libzip reads the buffer at zip_close, not when the source is made, so the bytes must
        // live until then; static storage ensures it, and the final 0 tells libzip not to free
        // them.
        static const char bon[] = "ok";
        zip_file_add(z, "Melvado.ini", zip_source_buffer(z, bon, 2, 0), ZIP_FL_OVERWRITE);
        const zip_int64_t i = zip_file_add(z, nom, zip_source_buffer(z, bon, 2, 0), ZIP_FL_OVERWRITE);
        ASSERT_GE(i, 0) << nom;
        // "lien" is an ordinary name; its attributes make it special. The Unix mode sits in the
        // upper 16 bits, and 0120777 is a symbolic link with all permissions.
        if (std::string(nom) == "lien")
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
        ASSERT_EQ(0, zip_close(z));
        // The list covers the parent of the data folder as well, so a file written through "../"
        // would show up, as would forgotten working files.
        const QStringList avant = Empreinte(tmp.path());
        EXPECT_FALSE(ExtraitArchive(archive, donnees)) << nom;
        EXPECT_EQ(avant, Empreinte(tmp.path())) << nom;
    }
}

TEST_F(SauvegardeTest, EntryClashingWithTheTreePutsEveryReplacedFileBack)
{
    // "Ruchers" is a folder of the data, "Melvado.ini" a file: neither can take the other's place.
    for (const char *nom : {"Ruchers", "Melvado.ini/x"}) {
        const QString archive = tmp.path() + QStringLiteral("/conflit.zip");
        QFile::remove(archive);
        int err = 0;
        zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &err);
        ASSERT_NE(nullptr, z);
        static const char neuf[] = "neuf";
        // The clashing entry is added after one that replaces a file and one that is new. Equal
        // lists afterwards mean the old "Atelier/Contenu" is back and "Autre" is gone.
        zip_file_add(z, "Atelier/Contenu", zip_source_buffer(z, neuf, 4, 0), ZIP_FL_OVERWRITE);
        zip_file_add(z, "Autre", zip_source_buffer(z, neuf, 4, 0), ZIP_FL_OVERWRITE);
        zip_file_add(z, nom, zip_source_buffer(z, neuf, 4, 0), ZIP_FL_OVERWRITE);
        ASSERT_EQ(0, zip_close(z));
        const QStringList avant = Empreinte(donnees);
        EXPECT_FALSE(ExtraitArchive(archive, donnees)) << nom;
        EXPECT_EQ(avant, Empreinte(donnees)) << nom;
    }
}

TEST_F(SauvegardeTest, SharingLockIsNeitherSavedNorRestored)
{
    Ecrit(donnees + QStringLiteral("user.txt"), "414243\r\n");
    const QString archive = tmp.path() + QStringLiteral("/a.mdk");
    ASSERT_TRUE(EcritArchive(donnees, archive));
    const QString copie = tmp.path() + QStringLiteral("/copie/");
    ASSERT_TRUE(ExtraitArchive(archive, copie));
    EXPECT_FALSE(QFile::exists(copie + QStringLiteral("user.txt")));

    // An archive made elsewhere with a lock inside leaves the lock in place alone.
    int err = 0;
    const QString ancienne = tmp.path() + QStringLiteral("/ancienne.mdk");
    zip_t *z = zip_open(QFile::encodeName(ancienne).constData(), ZIP_CREATE, &err);
    ASSERT_NE(nullptr, z);
    static const char autre[] = "58\r\n";
    zip_file_add(z, "user.txt", zip_source_buffer(z, autre, 4, 0), ZIP_FL_OVERWRITE);
    ASSERT_EQ(0, zip_close(z));
    // Skipping the lock is not a failure: the restore succeeds although the archive holds nothing
    // else.
    ASSERT_TRUE(ExtraitArchive(ancienne, donnees));
    QFile f(donnees + QStringLiteral("user.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("414243\r\n"), f.readAll());
}

TEST_F(SauvegardeTest, UnflaggedNamesAreReadAsWindows1252)
{
    const QString archive = tmp.path() + QStringLiteral("/win.zip");
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &err);
    ASSERT_NE(nullptr, z);
    static const char bon[] = "ok";
    // ZIP_FL_ENC_RAW stores the bytes as given, without marking them as UTF-8. 0xE8 is "è" in
    // Windows-1252, but would be "Φ" in code page 437, the traditional zip encoding.
    zip_file_add(z, "Mod\xE8les/a", zip_source_buffer(z, bon, 2, 0), ZIP_FL_ENC_RAW);
    ASSERT_EQ(0, zip_close(z));
    const QString copie = tmp.path() + QStringLiteral("/copie/");
    ASSERT_TRUE(ExtraitArchive(archive, copie));
    EXPECT_TRUE(QFile::exists(copie + QStringLiteral("Modèles/a")));
}

} // namespace
