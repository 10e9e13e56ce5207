#pragma once
// The frame equipment byte: bits 7..5 the format, bit 4 the shape (Hoffman), bit 3 the
// material (plastic), bits 2..0 the foundation. A zone of 12 such bytes is edited as a grid of
// one row per frame (TDefCadresModele); the editor form only shows it.
#include "uApiTypes.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>

// Zones of TFigure::Cadres: 0 and 1 the bodies, 2..4 the supers, 12 frames each.
inline constexpr int NbZonesCadres = 5;
inline constexpr int CadresParZone = 12;

// The labels of each field, by value.
const QStringList &FormatsCadre();    // "Dadant corps" .. "Autre"
const QStringList &GarnituresCadre(); // "Cire et fils verticaux" .. "Plastique pour mâles"

// The fields of one byte. A super frame (zone 2..4) of format 0 reads as format 1.
struct TCadreDecode {
    std::uint8_t format = 0;    // 0..7 (labels 0..5)
    bool hoffman = false;       // bit 4
    bool plastique = false;     // bit 3
    std::uint8_t garniture = 0; // 0..7 (labels 0..4)
};
bool ZoneHausse(int zone);
// The byte as it reads in zone: the super correction applied.
std::uint8_t CorrigeCadre(std::uint8_t octet, int zone);
TCadreDecode DecodeCadre(std::uint8_t octet, int zone);
std::uint8_t CodeCadre(const TCadreDecode &c);
// The four cells of the grid for one byte: format, "Hoffman"/"Droit", "Plastique"/"Bois",
// foundation. A value beyond its labels gives an empty cell.
std::array<QString, 4> TextesCadre(std::uint8_t octet, int zone);

// The editor's working copy of one zone of a hive.
class TDefCadresModele {
public:
    // cadr := the 12 bytes of zone z taken from cadres; voir != 0 is view-only (clicks do
    // nothing). A zone outside 0..4 is read as zone 0.
    TDefCadresModele(const TCadres &cadres, int z, std::uint8_t voir);

    int Zone() const { return m_z; }
    bool VueSeule() const { return m_v != 0; }
    const TCadr &Cadr() const { return m_cadr; }

    // Row l (1..12) of the grid: the super correction is applied to its byte in cadr, then
    // its four cells. Rows outside 1..12 give empty cells.
    std::array<QString, 4> DecodeLigne(int l);
    // A click on cell (col, row), row 1..12: the field of column col (1 format, 2 shape,
    // 3 material, 4 foundation) moves to its next value. True when a byte changed.
    bool Clic(int col, int row);
    // A click on the header of col: row 1 changes as a click, then that field of row 1 is
    // copied into the first n rows (n the frames shown). True when a byte changed.
    bool ClicEntete(int col, int n = CadresParZone);
    // Writes cadr back into the zone of cadres (view-only: nothing). True when a byte of
    // cadres changed.
    bool Ecrit(TCadres &cadres) const;

private:
    std::uint8_t m_v;
    int m_z;
    TCadr m_cadr{};
};

// The frames shown per zone: the hive's frames per body, 10 when that is above 12.
int CadresAffiches(std::uint8_t cadresParCorps);
// The editor's caption: name + " : Equipement " + "de la hausse " + (z - 1) for a super,
// else "du corps " + (z + 1).
QString TitreDefCadres(const QString &nomRuche, int z);

