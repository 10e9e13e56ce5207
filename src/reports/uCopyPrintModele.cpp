/*
 * Settles which boxes are allowed first, then keeps the wishes that fit and packs them into the
 * flag byte.
 */
#include "uCopyPrintModele.h"

TEtatCopie EtatCopie(const TSituationCopie &s, const TCochesCopie &voulues)
{
    TEtatCopie e;
    e.actives.fill(true);
    e.actives[ccImage] = s.imageFond && !voulues[ccNoirBlanc];
    e.actives[ccCommentaires] = s.imprimer;
    const bool image = e.actives[ccImage] && voulues[ccImage];
    e.actives[ccQuadrillage] = s.grille && !image;
    e.drapeaux = s.imprimer ? 1 : 0;
    // Printing with the initial wishes, grid and picture present, gives 1 + 8 + 32 = 41.
    for (int i = 0; i < NbCasesCopie; ++i) {
        e.cochees[i] = e.actives[i] && voulues[i];
        if (e.cochees[i])
            e.drapeaux |= std::uint8_t(2u << i);
    }
    return e;
}
