#pragma once
// Field types of a hive shared by the model, the files and the forms.
#include <array>
#include <cstdint>
#include <vector>

// Outline of a hive symbol: up to 16 (x, y) byte pairs in the symbol's own pixels, ended by x = 0.
using Td = std::array<std::uint8_t, 32>;
// Queen block: twelve 16-bit words (word 3 the colony's queen state, word 4 the race...).
using Tr = std::array<std::uint16_t, 12>;
// Property bytes of a hive.
using Tp = std::array<std::uint8_t, 15>;
// One body or super: one byte per frame.
using TCadr = std::array<std::uint8_t, 12>;
// Frame equipment of a hive: five blocks of 12 frames.
using TCadres = std::array<std::uint8_t, 60>;
// Honey amounts per kind.
using aMiels = std::vector<float>;

// Property bytes read and written by the model.
enum : std::uint8_t {
    ppModele = 0,       // hive model
    ppCorps = 1,        // bodies: nibble pair
    ppCadresCorps = 2,  // frames per body
    ppHausses = 3,      // supers: nibble pair
    ppNucleiHausse = 4, // rearing nuclei placed on supers
    ppContourVert = 5,  // 1 = green outline
    ppGrilles = 7,      // queen excluders: nibble pair
    ppNourrisseur = 8,  // feeder kind
    ppMorte = 11,       // 1 = dead colony
    ppPartitionG = 12,  // left partition (0 = none)
    ppPartitionD = 13,  // right partition (0 = none)
    ppCadresHausse = 14 // frames per super
};

// Queen states (word 3 of the queen block).
enum : std::uint16_t {
    etCellule = 5,      // royal cell
    etOrpheline = 6,
    etBourdonneuse = 7,
    etElevage = 8,      // queen rearing in this hive
    etAucun = 0xFFFF    // not set
};

// Where a hive removed from its apiary goes. The numbers are the removal menu items' Tags (0, 1,
// 2) and the truck's and cellar's (1, 2) in the Tags that bring a colony back; 5, a destruction
// the log records as a departure, is reached by no menu item.
enum class TDestination : std::uint8_t {
    Detruite = 0,
    Camion = 1,
    Cave = 2,
    Atelier = 3,     // stored in the workshop as an empty box
    AutreRucher = 4, // moved to another apiary
    DetruiteSortie = 5,
};
