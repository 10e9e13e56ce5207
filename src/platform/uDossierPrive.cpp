/*
 * Derives the private folder from Qt's generic cache location.
 */
#include "uDossierPrive.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

QString DossierTemporairePrive()
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (path.isEmpty())
        return QString();
    // The narrow mode is set only on a folder created here; an existing one keeps its own.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}
