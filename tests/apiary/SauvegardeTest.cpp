#include "uSauvegarde.h"

#include "uClock.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

void ecrit(const QString &fichier, const QByteArray &contenu)
{
    QDir().mkpath(fichier.section(QLatin1Char('/'), 0, -2));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// Every file under dossier with its content's hash, sorted by relative path.
QStringList empreinte(const QString &dossier)
{
    QStringList r;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile in(f);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        r << f.mid(dossier.size()) + QLatin1Char(' ')
                 + QString::fromLatin1(QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256).toHex());
    }
    r.sort();
    return r;
}

class SauvegardeTest : public testing::Test {
protected:
    void SetUp() override
    {
        donnees = tmp.path() + QStringLiteral("/Données/");
        ecrit(donnees + QStringLiteral("Melvado.ini"), "[x]\r\n");
        ecrit(donnees + QStringLiteral("Ruchers/2026/Été/Actuel"), QByteArray(5000, 'a'));
        ecrit(donnees + QStringLiteral("Atelier/Contenu"), "c");
    }
    QTemporaryDir tmp;
    QString donnees;
};

TEST_F(SauvegardeTest, ArchiveNameIsTitleAndDayWithoutSeparators)
{
    Clock::SetNowProvider([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); });
    EXPECT_EQ(QStringLiteral("Melvado_14122026.mdk"), NomArchive());
}

TEST_F(SauvegardeTest, BackupListsEveryFileDeflatedAndRestoresEqualTree)
{
    const QString archive = tmp.path() + QStringLiteral("/a.mdk");
    ASSERT_TRUE(EcritArchive(donnees, archive));
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".tmp")));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-v"), archive});
    if (unzip.waitForFinished(10000)) {
        const QString sortie = QString::fromUtf8(unzip.readAllStandardOutput());
        EXPECT_TRUE(sortie.contains(QStringLiteral("Defl:N"))) << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(QStringLiteral("Ruchers/2026/Été/Actuel"))) << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(QStringLiteral("Atelier/Contenu")));
    }
    const QString copie = tmp.path() + QStringLiteral("/copie/");
    ecrit(copie + QStringLiteral("autre"), "reste");
    ASSERT_TRUE(ExtraitArchive(archive, copie));
    QStringList attendu = empreinte(donnees);
    QStringList obtenu = empreinte(copie);
    obtenu.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("autre ")); });
    EXPECT_EQ(attendu, obtenu);
    EXPECT_TRUE(QFile::exists(copie + QStringLiteral("autre")));
    EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral("*restauration*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(SauvegardeTest, BackupFolderInsideTheDataIsLeftOut)
{
    const QString niveau = donnees + QStringLiteral("Sauvegardes/");
    ecrit(niveau + QStringLiteral("Melvado_01012026.mdk"), "ancienne");
    const QString archive = niveau + QStringLiteral("Melvado_02012026.mdk");
    ASSERT_TRUE(EcritArchive(donnees, archive, {niveau}));
    const QString copie = tmp.path() + QStringLiteral("/copie/");
    ASSERT_TRUE(ExtraitArchive(archive, copie));
    EXPECT_FALSE(QDir(copie + QStringLiteral("Sauvegardes")).exists());
    EXPECT_EQ(3, empreinte(copie).size());
}

TEST_F(SauvegardeTest, UnsafeEntriesLeaveTheTreeUnchanged)
{
    const char *const noms[] = {"../evade", "/abs", "a/../../b", "C:/x", "lien"};
    for (const char *nom : noms) {
        const QString archive = tmp.path() + QStringLiteral("/mal.zip");
        QFile::remove(archive);
        int err = 0;
        zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &err);
        ASSERT_NE(nullptr, z);
        static const char bon[] = "ok";
        zip_file_add(z, "Melvado.ini", zip_source_buffer(z, bon, 2, 0), ZIP_FL_OVERWRITE);
        const zip_int64_t i = zip_file_add(z, nom, zip_source_buffer(z, bon, 2, 0), ZIP_FL_OVERWRITE);
        ASSERT_GE(i, 0) << nom;
        if (std::string(nom) == "lien")
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
        ASSERT_EQ(0, zip_close(z));
        const QStringList avant = empreinte(tmp.path());
        EXPECT_FALSE(ExtraitArchive(archive, donnees)) << nom;
        EXPECT_EQ(avant, empreinte(tmp.path())) << nom;
    }
}

TEST_F(SauvegardeTest, UnflaggedNamesAreReadAsWindows1252)
{
    const QString archive = tmp.path() + QStringLiteral("/win.zip");
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &err);
    ASSERT_NE(nullptr, z);
    static const char bon[] = "ok";
    zip_file_add(z, "Mod\xE8les/a", zip_source_buffer(z, bon, 2, 0), ZIP_FL_ENC_RAW);
    ASSERT_EQ(0, zip_close(z));
    const QString copie = tmp.path() + QStringLiteral("/copie/");
    ASSERT_TRUE(ExtraitArchive(archive, copie));
    EXPECT_TRUE(QFile::exists(copie + QStringLiteral("Modèles/a")));
}

} // namespace
