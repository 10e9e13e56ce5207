// Reader of the settings file: any bytes read as an INI text, then as the settings. What reads
// must write and read back to the same settings, and the INI text to the same values.
#include "FuzzOutils.h"
#include "uFichierIni.h"
#include "uReglages.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray octets(reinterpret_cast<const char *>(data), qsizetype(size));
    const TFichierIni ini = TFichierIni::depuisOctets(octets);
    for (const QString &section : ini.sections())
        for (const QString &cle : ini.cles(section)) {
            const std::optional<QString> v = ini.valeur(section, cle);
            check(v.has_value());
            EntierIni(*v);
        }
    const TFichierIni relu = TFichierIni::depuisOctets(ini.octets());
    check(relu.texte() == TFichierIni::depuisOctets(relu.octets()).texte());

    TEtatReglages etat;
    LitReglages(ini, QSize(1400, 900), etat);
    const TFichierIni ecrit = EcritReglages(etat, true);
    TEtatReglages encore;
    LitReglages(TFichierIni::depuisOctets(ecrit.octets()), QSize(1400, 900), encore);
    check(EcritReglages(encore, true).texte() == ecrit.texte());
    return 0;
}
