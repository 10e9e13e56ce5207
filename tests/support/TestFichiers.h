#pragma once
// Reading a whole file in the tests.
#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace TestFichiers {

// The file's bytes; "<absent>" when it cannot be read, so a missing file never passes for an
// empty one.
inline QByteArray LitTout(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Every file under dossier with its content's hash, sorted by relative path.
inline QStringList Empreinte(const QString &dossier)
{
    QStringList r;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        r << f.mid(dossier.size()) + QLatin1Char(' ')
                 + QString::fromLatin1(QCryptographicHash::hash(LitTout(f), QCryptographicHash::Sha256).toHex());
    }
    r.sort();
    return r;
}

} // namespace TestFichiers
