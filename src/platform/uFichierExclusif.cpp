#include "uFichierExclusif.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <cerrno>
#include <unistd.h>

namespace {
// Where the folder's file system has no hard links: created empty, then written.
bool creeOuvert(const QString &fichier, const QByteArray &contenu)
{
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool ok = f.write(contenu) == contenu.size() && f.flush();
    f.close();
    if (!ok)
        f.remove();
    return ok;
}
} // namespace

bool CreeFichierExclusif(const QString &fichier, const QByteArray &contenu)
{
    // Written whole beside it, then linked under its name: the link fails if the name exists.
    QTemporaryFile temp(QFileInfo(fichier).absolutePath() + QStringLiteral("/.cree-XXXXXX"));
    if (!temp.open() || temp.write(contenu) != contenu.size() || !temp.flush())
        return false;
    temp.close();
    if (::link(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(fichier).constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EXDEV)
        return creeOuvert(fichier, contenu);
    return false;
}
