#pragma once
// How a plan is copied as a picture or printed: the six boxes of the options dialog, which of
// them may be ticked, and the flag byte the apiary's view is handed. One pure function gives
// every box's state from what the user ticked and the plan's situation; the dialog applies it
// again after every click.
#include <array>
#include <cstdint>

// The boxes in their order on the form, each setting flag bit (index + 1).
enum TCaseCopie : std::uint8_t {
    ccNoirBlanc = 0, // "En noir et blanc"
    ccCadres,        // "Ruches encadrées"
    ccReperes,       // "Repères topographiques"
    ccQuadrillage,   // "Quadrillage"
    ccImage,         // "Image de fond"
    ccCommentaires,  // "Commentaires"
    NbCasesCopie,
};

using TCochesCopie = std::array<bool, NbCasesCopie>;

// The boxes as the dialog opens.
inline constexpr TCochesCopie CochesCopieInitiales = {false, false, true, true, true, false};

struct TSituationCopie {
    bool imprimer = false;   // print (else copy)
    bool grille = false;     // the main window's grid button is down
    bool imageFond = false;  // the plan has a background picture
};

struct TEtatCopie {
    TCochesCopie actives{};
    TCochesCopie cochees{};
    std::uint8_t drapeaux = 0;
};

// "Quadrillage" only with the grid shown and no background picture ticked, "Image de fond"
// only with a picture and not in black and white, "Commentaires" only when printing; a box
// that may not be ticked is unticked. Flag bit 0 is the print.
TEtatCopie EtatCopie(const TSituationCopie &s, const TCochesCopie &voulues);
