/*
 * Moves files to the trash through Qt and tells whether a path lies in a real desktop trash.
 */
#include "uTrash.h"

#include "uProcessState.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <unistd.h>

namespace {
class RealTrash final : public ITrash {
public:
    bool moveToTrash(const QString &path) override
    {
        // Cleared first so that a failed move does not leave the previous place behind.
        m_place.clear();
        const bool ok = QFile::moveToTrash(path, &m_place);
        // Qt's fallback names a folder relative to the working folder.
        if (!m_place.isEmpty())
            m_place = QFileInfo(m_place).absoluteFilePath();
        return ok;
    }
    QString lastTrashedPath() const override { return m_place; }

private:
    QString m_place;
};

ITrash *g_service = nullptr;

void reset()
{
    g_service = nullptr;
}
const ProcessState::Registration registration(reset);
} // namespace

ITrash &Trash()
{
    static RealTrash real;
    return g_service ? *g_service : real;
}

void SetTrash(ITrash *service)
{
    g_service = service;
}

bool EstDansUneCorbeille(const QString &place)
{
    // For /mnt/.Trash-1000/files/a.txt this is /mnt/.Trash-1000/files, and haut below is
    // /mnt/.Trash-1000; place must sit directly in the "files" folder, which must exist.
    const QFileInfo fichiers(QFileInfo(place).absolutePath());
    if (place.isEmpty() || fichiers.fileName() != QLatin1String("files") || !fichiers.isDir())
        return false;
    const QFileInfo haut(fichiers.absolutePath());
    const QString maison = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    if (QDir::cleanPath(haut.absoluteFilePath()) == QDir::cleanPath(maison))
        return true;
    // A volume's trash carries the user's number: with uid 1000, .Trash-1000 or a folder 1000
    // inside .Trash.
    const QString uid = QString::number(::getuid());
    return haut.fileName() == QStringLiteral(".Trash-") + uid
           || (haut.fileName() == uid && QFileInfo(haut.absolutePath()).fileName() == QLatin1String(".Trash"));
}
