#pragma once
// Fixtures that need a box in a given state get it through the doors the program uses: an
// edit committed, a write of its file. No test sets a flag of the box by hand.
#include "uApiBox.h"
#include "uEdition.h"

#include <QtCore/QTemporaryDir>

#include <initializer_list>

// The user changed box (a committed edit of its texts, no undo step).
inline void MarqueModifiee(TOBox &box) { TEdition(box, TChamp::Texte, nullptr, TPas::Aucun).Valide(); }
// The user changed the composition of box (a committed Structure edit, with its undo step).
inline void MarqueComposition(TOBox &box) { TEdition(box, TChamp::Structure).Valide(); }
// box as its file holds it: written whole to a scratch file, which clears its modified mark.
inline bool Ecrite(TOBox &box)
{
    QTemporaryDir d;
    return d.isValid() && box.SaveToFile(d.path() + QStringLiteral("/Actuel"));
}
// The undo steps the boxes hold, together.
inline int Pas(std::initializer_list<const TOBox *> boxes)
{
    int n = 0;
    for (const TOBox *b : boxes)
        n += b->iUndo();
    return n;
}
