#pragma once
// Helpers of the sharing, backup and portable-copy tests: fixture files and a tree's print.
#include "TestFichiers.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace ArchiveTest {

// Writes contenu into fichier, making its folders.
inline void Ecrit(const QString &fichier, const QByteArray &contenu)
{
    QDir().mkpath(fichier.section(QLatin1Char('/'), 0, -2));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << fichier.toStdString();
    f.write(contenu);
}

using TestFichiers::Empreinte;

// The hash Empreinte gives for contenu.
inline QString Hash(const QByteArray &contenu)
{
    return QString::fromLatin1(QCryptographicHash::hash(contenu, QCryptographicHash::Sha256).toHex());
}

// Writes a ZIP archive (replacing one there) whose entries are the given names (UTF-8 flagged),
// each holding "ok".
inline void EcritZip(const QString &archive, std::initializer_list<const char *> noms)
{
    QFile::remove(archive);
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(nullptr, z) << archive.toStdString();
    static const char ok[] = "ok";
    for (const char *nom : noms) {
        // Flagged UTF-8 when it is more than ASCII (libzip refuses the flag on control bytes).
        const bool ascii = std::all_of(nom, nom + std::strlen(nom), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        ASSERT_GE(zip_file_add(z, nom, zip_source_buffer(z, ok, 2, 0), ZIP_FL_OVERWRITE | (ascii ? 0u : ZIP_FL_ENC_UTF_8)), 0)
            << nom;
    }
    ASSERT_EQ(0, zip_close(z));
}

} // namespace ArchiveTest
