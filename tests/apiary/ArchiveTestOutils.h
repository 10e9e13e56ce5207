#pragma once
// Helpers of the sharing, backup and portable-copy tests: fixture files and a tree's print.
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace ArchiveTest {

// Writes contenu into fichier, making its folders.
inline void Ecrit(const QString &fichier, const QByteArray &contenu)
{
    QDir().mkpath(fichier.section(QLatin1Char('/'), 0, -2));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << fichier.toStdString();
    f.write(contenu);
}

// Every file under dossier with its content's hash, sorted by relative path.
inline QStringList Empreinte(const QString &dossier)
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

} // namespace ArchiveTest
