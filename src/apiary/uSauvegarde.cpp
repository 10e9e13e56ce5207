#include "uSauvegarde.h"

#include "uPartage.h"

#include "uAnsi.h"
#include "uDatesOutils.h"
#include "uFichiersOutils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <zip.h>

#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

struct ZipFermeture {
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipFermeture>;

bool sous(const QString &chemin, const QStringList &exclus)
{
    for (const QString &e : exclus)
        if (!e.isEmpty() && chemin.startsWith(e, Qt::CaseInsensitive))
            return true;
    return false;
}

// The name of an entry: UTF-8 when flagged, Windows-1252 otherwise (archives made on Windows).
// Read strictly, an unflagged name is converted from the old DOS code page: it differs from the
// raw bytes exactly when it holds more than ASCII and is not flagged.
QString nomEntree(zip_t *z, zip_uint64_t i)
{
    const char *brut = zip_get_name(z, i, ZIP_FL_ENC_RAW);
    const char *strict = zip_get_name(z, i, ZIP_FL_ENC_STRICT);
    if (!brut || !strict)
        return QString();
    return std::strcmp(strict, brut) == 0 ? QString::fromUtf8(brut) : AnsiToString(QByteArray(brut));
}

bool entreeSure(zip_t *z, zip_uint64_t i, const QString &nom)
{
    if (nom.isEmpty() || nom.startsWith(QLatin1Char('/')) || nom.startsWith(QLatin1Char('\\')) || nom.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = QString(nom).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &p : parts)
        if (p == QStringLiteral(".."))
            return false;
    zip_uint8_t os = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(z, i, 0, &os, &attr) == 0 && os == ZIP_OPSYS_UNIX && S_ISLNK(attr >> 16))
        return false;
    return true;
}

} // namespace

QString NomArchive()
{
    return QCoreApplication::applicationName() + QLatin1Char('_') + TodayText(true) + QStringLiteral(".mdk");
}

bool EcritArchive(const QString &dossier, const QString &archive, const QStringList &exclus)
{
    QString base = QDir(dossier).absolutePath();
    AddBackslash(base);
    const QString temp = archive + QStringLiteral(".tmp");
    QFile::remove(temp);
    int err = 0;
    ZipPtr z(zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err));
    if (!z)
        return false;
    QStringList fichiers;
    QDirIterator it(base, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString absolu = QFileInfo(f).absoluteFilePath();
        if (sous(absolu + QLatin1Char('/'), exclus) || sous(absolu, exclus) || absolu == QFileInfo(temp).absoluteFilePath()
            || absolu == QFileInfo(archive).absoluteFilePath() || QFileInfo(f).isSymLink())
            continue;
        fichiers << absolu;
    }
    // The sharing lock names the computer holding the data: it is no data to carry elsewhere.
    fichiers.removeIf([&](const QString &f) { return EstFichierVerrou(f.mid(base.size())); });
    fichiers.sort();
    for (const QString &f : fichiers) {
        const QByteArray nom = f.mid(base.size()).toUtf8();
        zip_source_t *src = zip_source_file(z.get(), QFile::encodeName(f).constData(), 0, -1);
        if (!src)
            return false;
        const zip_int64_t idx = zip_file_add(z.get(), nom.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            return false;
        }
        zip_set_file_compression(z.get(), zip_uint64_t(idx), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(z.get()) != 0)
        return false;
    z.release();
    QFile::remove(archive);
    if (!QFile::rename(temp, archive)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool ExtraitArchive(const QString &archive, const QString &dossier)
{
    int err = 0;
    ZipPtr z(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err));
    if (!z)
        return false;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    QStringList noms;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString nom = nomEntree(z.get(), zip_uint64_t(i));
        if (!entreeSure(z.get(), zip_uint64_t(i), nom))
            return false;
        noms << QString(nom).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    QString cible = QDir(dossier).absolutePath();
    QDir().mkpath(cible);
    QTemporaryDir attente(cible + QStringLiteral(".restauration-XXXXXX"));
    if (!attente.isValid())
        return false;
    const QString etape = attente.path() + QLatin1Char('/');
    QStringList fichiers;
    QStringList dossiers;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString &nom = noms[i];
        if (nom.endsWith(QLatin1Char('/'))) {
            dossiers << nom;
            continue;
        }
        // An old archive may carry the sharing lock: the lock in place stays the one in force.
        if (EstFichierVerrou(nom))
            continue;
        const QString dest = etape + QStringLiteral("n/") + nom;
        QDir().mkpath(QFileInfo(dest).absolutePath());
        zip_file_t *zf = zip_fopen_index(z.get(), zip_uint64_t(i), 0);
        if (!zf)
            return false;
        QFile out(dest);
        bool ok = out.open(QIODevice::WriteOnly);
        char tampon[65536];
        zip_int64_t lus = 0;
        while (ok && (lus = zip_fread(zf, tampon, sizeof tampon)) > 0)
            ok = out.write(tampon, lus) == lus;
        zip_fclose(zf);
        if (!ok || lus < 0)
            return false;
        fichiers << nom;
    }
    // Everything was read: only now the data folder changes. The files replaced are kept aside
    // until the end, so a move that fails puts every earlier one back.
    QStringList faits;
    QStringList gardes;
    const auto annule = [&] {
        for (const QString &nom : faits)
            QFile::remove(cible + QLatin1Char('/') + nom);
        for (const QString &nom : gardes)
            QFile::rename(etape + QStringLiteral("a/") + nom, cible + QLatin1Char('/') + nom);
        return false;
    };
    for (const QString &nom : fichiers) {
        const QString dest = cible + QLatin1Char('/') + nom;
        if (!QDir().mkpath(QFileInfo(dest).absolutePath()) || QFileInfo(dest).isDir())
            return annule();
        if (QFileInfo::exists(dest)) {
            const QString garde = etape + QStringLiteral("a/") + nom;
            QDir().mkpath(QFileInfo(garde).absolutePath());
            if (!QFile::rename(dest, garde))
                return annule();
            gardes << nom;
        }
        if (!QFile::rename(etape + QStringLiteral("n/") + nom, dest))
            return annule();
        faits << nom;
    }
    for (const QString &d : dossiers)
        QDir().mkpath(cible + QLatin1Char('/') + d);
    return true;
}
