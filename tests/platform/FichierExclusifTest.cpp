// A lock file is created whole or not at all, and never over one that exists.
#include "uFichierExclusif.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QByteArray lit(const QString &f)
{
    QFile q(f);
    return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray("<absent>");
}
} // namespace

TEST(FichierExclusif, CreatedWithItsContentOnlyWhenAbsentAndNothingLeftBeside)
{
    QTemporaryDir dossier;
    const QString f = dossier.filePath(QStringLiteral("user.txt"));
    EXPECT_TRUE(CreeFichierExclusif(f, "50433175736572\r\n"));
    EXPECT_EQ(QByteArray("50433175736572\r\n"), lit(f));
    // A second creator, or one after an empty file appeared, changes nothing.
    EXPECT_FALSE(CreeFichierExclusif(f, "50433275736572\r\n"));
    EXPECT_EQ(QByteArray("50433175736572\r\n"), lit(f));
    const QString vide = dossier.filePath(QStringLiteral("vide.txt"));
    ASSERT_TRUE(QFile(vide).open(QIODevice::WriteOnly));
    EXPECT_FALSE(CreeFichierExclusif(vide, "x"));
    EXPECT_EQ(QByteArray(), lit(vide));
    // No temporary file stays in the shared folder.
    EXPECT_EQ(QStringList({QStringLiteral("user.txt"), QStringLiteral("vide.txt")}),
              QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name));
    // An unwritable place is a refusal, not a half-made file.
    EXPECT_FALSE(CreeFichierExclusif(dossier.filePath(QStringLiteral("absent/user.txt")), "x"));
}
