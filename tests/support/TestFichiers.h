#pragma once
// Reading a whole file in the tests.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

namespace TestFichiers {

// The file's bytes; "<absent>" when it cannot be read, so a missing file never passes for an
// empty one.
inline QByteArray LitTout(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

} // namespace TestFichiers
