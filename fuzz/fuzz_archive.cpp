// The entry check of a restore over any archive bytes, and the name rule it applies: an
// accepted archive names only entries that stay inside the data folder.
#include "FuzzOutils.h"
#include "uFichiersOutils.h"
#include "uSauvegarde.h"

#include <QtCore/QDir>
#include <QtCore/QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// A name the rule takes stays under the folder, whatever a cleaning of it gives.
void dedans(const QString &nom)
{
    if (!RefusNomRelatif(nom).isEmpty())
        return;
    const QString propre = QDir::cleanPath(QStringLiteral("/d/") + nom);
    check(propre.startsWith(QStringLiteral("/d/")) && !nom.contains(QLatin1Char('\\')));
    for (const QString &p : nom.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        check(p != QStringLiteral("..") && p != QStringLiteral("."));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray octets(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size > 0 && data[0] == 'N') {
        dedans(QString::fromUtf8(octets.mid(1)));
        return 0;
    }
    QStringList noms;
    QString refus;
    if (EntreesArchiveSures(octets, &noms, &refus))
        for (const QString &n : noms) {
            check(RefusNomRelatif(n).isEmpty());
            dedans(n);
        }
    return 0;
}
