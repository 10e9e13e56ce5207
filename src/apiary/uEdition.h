#pragma once
// The one way a box changes on the user's behalf: a scoped edit, opened before the change and
// committed after it. Opened, it takes the box's undo step (once a box for a whole command,
// TCommandeEdition); committed, the box is modified and the workspace's notifier sends one
// Edition naming what changed; left without a commit (the command gave up), it gives its step
// back and the box is as it was, nothing marked, nothing sent.
#include "uRefRuche.h"

#include <cstdint>

class TOBox;
class TFigure;

// How an edit stands in the undo ring.
enum class TPas : std::uint8_t {
    Pris,  // the command's step of the box, taken by the first edit of it, shared by the others
    Aucun, // no step of its own: a change inside an edit that holds it, or one no undo takes
           // back (a setting, a layout)
    Ecrit, // no step, and what its file holds already: the other side of a move another box's
           // step holds (its composition is not the one to archive)
};

class TEdition {
public:
    // champ: what the edit changes; f: the hive it touches (nullptr: the box as a whole). A
    // Structure edit marks the composition changed at once (a move written during the edit
    // archives the old composition first), unless its file holds the change already.
    TEdition(TOBox &box, TChamp champ, TFigure *f = nullptr, TPas pas = TPas::Pris);
    // Not committed: the step this edit took is given back (the box rebuilt from it when it
    // changed since) and the flags are as they were; an edit that shared an earlier step, or
    // took none, leaves that one to its owner. Either way the steps taken since it was opened
    // (a rename's) go too.
    ~TEdition();
    // Moved, the edit is the new object's: the old one gives nothing back.
    TEdition(TEdition &&autre) noexcept;
    TEdition(const TEdition &) = delete;
    TEdition &operator=(const TEdition &) = delete;
    TEdition &operator=(TEdition &&) = delete;

    // The hive the edit touches, once known (a hive the edit brought in).
    void Sur(TFigure *f) { m_f = f; }
    // The change is made: the box modified (and its composition changed for Structure), nothing
    // left to redo, one notice. A second call sends another notice (a command telling two
    // stages).
    void Valide();

    // The change stands as the edits made inside this one told it: nothing more is sent.
    void Garde() { m_validee = true; }
    // Given up now rather than at the end of the scope (what follows sees the box as it was).
    void Abandonne();

    TOBox &Box() const { return m_box; }
    bool Validee() const { return m_validee; }
    // The undo step this edit belongs to (the position it was opened at when it took none).
    std::uint8_t Pas() const { return m_pas; }

private:
    TOBox &m_box;
    TChamp m_champ;
    TFigure *m_f;
    bool m_prise = false;   // this edit took the step
    bool m_validee = false;
    bool m_modifie = false; // the flags when it took it
    bool m_structure = false;
    std::uint64_t m_avis = 0;
    std::uint8_t m_avant = 0;
    std::uint8_t m_pas = 0;
    bool m_vivante = true; // false once moved from
};
