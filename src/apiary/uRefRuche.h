#pragma once
// Handles on apiaries and hives, and the workspace's change notice.
//
// The pattern every window that outlives a command follows (the inspection form, the histories,
// the choosers, every colony form): it never keeps a TOBox* or TFigure* beyond the call that gave
// it one. Undo and redo rebuild every hive of a box, a removal frees one, a close frees the box:
// the window keeps a TRefRucher / TRefRuche instead, resolves it each time it needs the object
// (get(), or the pointer-like operators), and listens to AvisEspace().Change to refresh or close:
//
//     TRefRuche m_ruche;      // set from the hive the command gave
//     connect(&AvisEspace(), &TAvisEspace::Change, this, [this](const TChangeEspace &c) {
//         if (c.Concerne(m_ruche))
//             m_ruche ? refresh() : close(); // gone: close, or say so and empty the window
//     });
//
// A handle names the box by a serial number (never a freed address) and the hive by its name in
// that box; a generation the boxes bump on undo, redo, removal, rename and close tells it when its
// last answer may be stale, and it then looks the hive up again by name (following a rename). It
// resolves to nullptr when the box was closed or the hive is no longer in it. The workspace owns
// the boxes; this unit sits with the model so the colony forms can hold handles without the shell.
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>

class TOBox;
class TFigure;

// A hive travels in signals (the notices, the plan view's) as a pointer the receiver resolves.
Q_DECLARE_OPAQUE_POINTER(TFigure *)
Q_DECLARE_METATYPE(TFigure *)

// ---- Apiary handle

class TRefRucher {
public:
    TRefRucher() = default;
    TRefRucher(TOBox *box); // NOLINT: a handle is made wherever a box pointer was kept
    // The box while it is open; nullptr once freed.
    TOBox *get() const;
    operator TOBox *() const { return get(); }
    TOBox *operator->() const { return get(); }
    std::uint64_t Id() const { return m_id; }
    bool Nul() const { return m_id == 0; }

private:
    std::uint64_t m_id = 0;
};

// ---- Hive handle

class TRefRuche {
public:
    TRefRuche() = default;
    // The hive's box and name. A hive read on its own (no box) belongs to its caller, who keeps
    // it for as long as the handle.
    TRefRuche(TFigure *f); // NOLINT: see TRefRucher
    // The hive of that name in that box; nullptr when the box was freed or holds it no more.
    TFigure *get() const;
    operator TFigure *() const { return get(); }
    TFigure *operator->() const { return get(); }
    // The box the hive belongs to (nullptr once freed).
    TOBox *Rucher() const { return m_box.get(); }
    std::uint64_t IdRucher() const { return m_box.Id(); }
    // The hive's name as last resolved (a rename is followed).
    const QString &Nom() const { return m_nom; }
    bool Nul() const { return m_box.Nul() && !m_seule; }

private:
    TRefRucher m_box;
    mutable QString m_nom;
    mutable std::uint64_t m_gen = 0;
    mutable TFigure *m_cache = nullptr; // valid while the box's generation is m_gen
    TFigure *m_seule = nullptr;         // a hive without a box
};

// ---- The change notice

enum class TGenreChange : std::uint8_t {
    Reconstruit, // undo or redo: every hive of the box was freed and rebuilt
    Retiree,     // hive Ruche left the box (removed, or handed to another box)
    Renommee,    // hive Ruche is now named Nouveau
    Fermee,      // the box is being freed
};

struct TChangeEspace {
    std::uint64_t IdRucher = 0;
    TGenreChange Genre = TGenreChange::Reconstruit;
    QString Ruche;
    QString Nouveau;
    // The change touches the box of h.
    bool Concerne(const TRefRucher &h) const { return !h.Nul() && h.Id() == IdRucher; }
    bool Concerne(const TRefRuche &h) const { return h.IdRucher() != 0 && h.IdRucher() == IdRucher; }
};

// What an edit of a box changed (TEdition, uEdition.h).
enum class TChamp : std::uint8_t {
    Structure,  // hives added, removed, renamed, swapped or rebuilt (an undo, a redo)
    Visites,    // visits or their dates
    Reine,      // a queen
    Hausses,    // supers or frames
    Dessin,     // the plan: a hive's place or outline, colours, lines, texts
    Texte,      // a hive's or the apiary's texts and settings
    Proprietes, // a hive's properties: its model, frames, particularities, colour
    Elevage,    // the queen rearing of a hive
};

class TAvisEspace : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("uApiBox.h")
public:
    using QObject::QObject;
Q_SIGNALS:
    // Sent after the change (for Fermee, while the box still exists: do not follow it).
    void Change(const TChangeEspace &c);
    // Box was edited on the user's behalf (f: the hive the edit touched; nullptr: the box) and
    // is modified; sent once per edit, after it (an undo or a redo sends its own, Structure).
    void Edition(TOBox &box, TFigure *f, TChamp champ);
    // The box IdRucher was given another name (its Nom): captions that name it follow.
    void RucherRenomme(std::uint64_t IdRucher);
};

// The process-wide notice.
TAvisEspace &AvisEspace();

// ---- Served to TOBox (the boxes register, bump and announce)
namespace RefRuches {
std::uint64_t Enregistre(TOBox *box);
void Retire(std::uint64_t id);
// A new generation (process-wide, so generations of all boxes compare).
std::uint64_t Nouvelle();
void Annonce(std::uint64_t id, TGenreChange genre, const QString &ruche = QString(), const QString &nouveau = QString());
} // namespace RefRuches
