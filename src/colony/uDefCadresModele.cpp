/*
 * Edits the frames of one hive zone, each frame packed in a single byte. The constructor copies
 * the zone's bytes into m_cadr, the clicks change that copy, and only Ecrit puts it back into the
 * hive's array. DecodeCadre and CodeCadre convert between the byte and its four fields, and the
 * display and the clicks both go through them. Supers follow one extra rule, kept by CorrigeCadre:
 * their frames never have format 0.
 */
#include "uDefCadresModele.h"

#include "uApiBox.h"
#include "uApiHote.h"

#include <algorithm>

namespace {

// Together the four masks cover the byte without overlap. 0x33 reads as format 1, Hoffman, wood
// and garniture 3.
constexpr std::uint8_t kMasqueFormat = 0xE0;
constexpr std::uint8_t kBitHoffman = 0x10;
constexpr std::uint8_t kBitPlastique = 0x08;
constexpr std::uint8_t kMasqueGarniture = 0x07;

// An unknown zone falls back to the first, so that the offsets computed from m_z stay within the
// known zones.
int zoneValide(int z) { return z >= 0 && z < NbZonesCadres ? z : 0; }

// The bits of the field a column edits.
std::uint8_t masqueColonne(int col)
{
    switch (col) {
    case 1: return kMasqueFormat;
    case 2: return kBitHoffman;
    case 3: return kBitPlastique;
    case 4: return kMasqueGarniture;
    default: return 0;
    }
}

} // namespace

const QStringList &FormatsCadre()
{
    static const QStringList l = {QStringLiteral("Dadant corps"), QStringLiteral("Dadant hausse"),
                                  QStringLiteral("Langstroth"),   QStringLiteral("Warré"),
                                  QStringLiteral("Miniplus"),     QStringLiteral("Autre")};
    return l;
}

const QStringList &GarnituresCadre()
{
    static const QStringList l = {QStringLiteral("Cire et fils verticaux"), QStringLiteral("Cire et fils horizontaux"),
                                  QStringLiteral("cire et jambage"), QStringLiteral("Plastique pour ouvrières"),
                                  QStringLiteral("Plastique pour mâles")};
    return l;
}

// Zones 0 and 1 are the bodies; the supers start at 2.
bool ZoneHausse(int zone) { return zone >= 2 && zone < NbZonesCadres; }

// In a super, format 0 becomes format 1 and the other bits stay: 0x13 gives 0x33 in zone 2 but is
// unchanged in zone 0.
std::uint8_t CorrigeCadre(std::uint8_t octet, int zone)
{
    if (ZoneHausse(zone) && (octet & kMasqueFormat) == 0)
        octet = std::uint8_t(octet | 0x20);
    return octet;
}

TCadreDecode DecodeCadre(std::uint8_t octet, int zone)
{
    octet = CorrigeCadre(octet, zone);
    TCadreDecode c;
    c.format = std::uint8_t(octet >> 5);
    c.hoffman = (octet & kBitHoffman) != 0;
    c.plastique = (octet & kBitPlastique) != 0;
    c.garniture = std::uint8_t(octet & kMasqueGarniture);
    return c;
}

// The masks keep an oversized field from spilling into its neighbours.
std::uint8_t CodeCadre(const TCadreDecode &c)
{
    return std::uint8_t(((c.format & 7) << 5) | (c.hoffman ? kBitHoffman : 0) | (c.plastique ? kBitPlastique : 0)
                        | (c.garniture & kMasqueGarniture));
}

std::array<QString, 4> TextesCadre(std::uint8_t octet, int zone)
{
    const TCadreDecode c = DecodeCadre(octet, zone);
    // value() gives an empty text for a number past the list, such as format 6 or garniture 5.
    return {FormatsCadre().value(c.format), c.hoffman ? QStringLiteral("Hoffman") : QStringLiteral("Droit"),
            c.plastique ? QStringLiteral("Plastique") : QStringLiteral("Bois"), GarnituresCadre().value(c.garniture)};
}

TDefCadresModele::TDefCadresModele(const TCadres &cadres, int z, std::uint8_t voir) : m_v(voir), m_z(zoneValide(z))
{
    for (int i = 0; i < CadresParZone; ++i)
        m_cadr[i] = cadres[std::size_t(m_z * CadresParZone + i)];
}

// Lines count from 1. The corrected byte is stored in the copy, so merely showing a super can make
// Ecrit report a change.
std::array<QString, 4> TDefCadresModele::DecodeLigne(int l)
{
    if (l < 1 || l > CadresParZone)
        return {};
    std::uint8_t &o = m_cadr[std::size_t(l - 1)];
    o = CorrigeCadre(o, m_z);
    return TextesCadre(o, m_z);
}

// Moves one field of one frame to its next value. The byte is corrected while decoding, so a
// super's frame at format 0 counts as 1 and goes to 2.
bool TDefCadresModele::Clic(int col, int row)
{
    if (VueSeule() || row < 1 || row > CadresParZone)
        return false;
    std::uint8_t &o = m_cadr[std::size_t(row - 1)];
    const std::uint8_t avant = o;
    TCadreDecode c = DecodeCadre(o, m_z);
    switch (col) {
    case 1:
        // After the last format a body starts again at 0, a super at 1.
        c.format = c.format >= 5 ? (ZoneHausse(m_z) ? 1 : 0) : std::uint8_t(c.format + 1);
        break;
    case 2:
        c.hoffman = !c.hoffman;
        break;
    case 3:
        c.plastique = !c.plastique;
        break;
    case 4:
        c.garniture = c.garniture >= 4 ? 0 : std::uint8_t(c.garniture + 1);
        break;
    default:
        return false;
    }
    o = CodeCadre(c);
    return o != avant;
}

// Clicks the first frame, then copies only that field to frames 2 to n. With column 4, a first
// frame going from 0x01 to 0x02 turns a second one of 0x30 into 0x32.
bool TDefCadresModele::ClicEntete(int col, int n)
{
    if (VueSeule())
        return false;
    bool change = Clic(col, 1);
    const std::uint8_t masque = masqueColonne(col);
    if (masque == 0)
        return change;
    const std::uint8_t champ = std::uint8_t(m_cadr[0] & masque);
    for (int r = 2; r <= std::min(n, CadresParZone); ++r) {
        std::uint8_t &o = m_cadr[std::size_t(r - 1)];
        const std::uint8_t nouveau = std::uint8_t((o & ~masque) | champ);
        change = change || nouveau != o;
        o = nouveau;
    }
    return change;
}

// Writes back this zone's bytes alone; the result tells whether at least one of them differed.
bool TDefCadresModele::Ecrit(TCadres &cadres) const
{
    if (VueSeule())
        return false;
    bool change = false;
    for (int i = 0; i < CadresParZone; ++i) {
        std::uint8_t &o = cadres[std::size_t(m_z * CadresParZone + i)];
        change = change || o != m_cadr[std::size_t(i)];
        o = m_cadr[std::size_t(i)];
    }
    return change;
}

// Zero, or more than a zone can hold, shows 10 frames.
int CadresAffiches(std::uint8_t cadresParCorps)
{
    return cadresParCorps == 0 || cadresParCorps > CadresParZone ? 10 : cadresParCorps;
}

// Numbers start again at 1 for the supers: z 0 and 1 give bodies 1 and 2, z 2 gives super 1.
QString TitreDefCadres(const QString &nomRuche, int z)
{
    return nomRuche + QStringLiteral(" : Equipement ")
           + (z > 1 ? QStringLiteral("de la hausse ") + QString::number(z - 1)
                    : QStringLiteral("du corps ") + QString::number(z + 1));
}

