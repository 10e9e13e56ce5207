#pragma once
// The workspace: every open box (apiaries, the workshop, dead colonies, earlier seasons) with
// its tab's identity, and the rules of opening, saving, closing and read-only. No window here:
// whatever shows the boxes (the main window's tabs) follows through IVueEspace.
//
// Ownership: the workspace owns the open boxes; a view only points at them and goes before its
// box. RucherCourant is written here only (Active, a box opened or freed, the scope guard);
// RucheCourante is the active box's own current hive, which the user designates on its plan
// and the workspace's commands through Designe and Courante.
// A window that outlives a command holds the boxes and hives through handles and follows the
// change notice (uRefRuche.h); a command takes the box and hive it acts on as arguments.
//
// One workspace per process (Espace(), the only way to get it). What it keeps in step is
// process-wide by nature: RucherCourant and RucheCourante, the change notice every window
// listens to, the registry the handles resolve through, the hosts the models reach (tabs,
// read-only) and the data folder itself, which two workspaces would write at once. So it is one
// object, emptied between tests; the commands and the tests take it as a parameter all the same,
// and no routine of src/espace reaches it any other way.
#include "uApiHote.h"
#include "uPool.h"
#include "uRefRuche.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TOBox;
class TFigure;
enum class TSorte : std::uint8_t;

// Hive name with hive colour ($BBGGRR) of every open apiary; the rich-text panes read it.
extern TDWordString CouleursRuches;
// The colour of hive nom (exact case) in CouleursRuches: the rich-text panes' colour source.
std::optional<QColor> CouleurDeRuche(const QString &nom);

// What a save did. Refusee: nothing written because the data are read-only or the user
// declined (the restore question); Echouee: the write itself failed. Only Ecrite clears
// the box's modified state.
enum class TSauvegarde { Ecrite, Refusee, Echouee };

// The answer to a save question.
enum class TReponseSauve {
    RienAFaire, // not modified (or already answered for this close)
    Sauve,      // Yes, and the box is on disk (a copy outside the shared folder on a forced end)
    NonSauve,   // No: the changes are dropped with the box
    Annule,     // Cancel: the caller stops
    Echec,      // Yes, but nothing was written: the caller stops, the box stays modified
};

// How a save question is asked.
enum class TQuestion {
    AvecAnnuler, // Yes / No / Cancel
    SansAnnuler, // Yes / No: the program ends whatever the answer
};

// Whatever shows the open boxes (the main window's tabs).
class IVueEspace {
public:
    virtual ~IVueEspace() = default;
    // A box was opened: it gets its tab, which becomes the active one.
    virtual void BoxOuverte(TOBox &box, const QString &caption) = 0;
    // The box is about to be freed: its tab goes first, without changing the active tab.
    virtual void BoxFermee(TOBox &box) = 0;
    // The box must be shown (its tab activated); the view then makes it current.
    virtual void MontreBox(TOBox &box) = 0;
    // The current box's name changed (the caption follows).
    virtual void CaptionChange() = 0;
    // The open boxes in the order shown (tabs can be moved); empty: the order of opening.
    virtual std::vector<TOBox *> Ordre() const = 0;
    // The tab caption of box changed.
    virtual void CaptionOnglet(TOBox &, const QString &) {}
    // Before box is written: its symbols still unnamed are in no hive list, so they are offered a name.
    virtual void NommeSansNom(TOBox &) {}
};

class TEspaceTravail final : public IHoteOnglets, public IHoteLectureSeule {
public:
    ~TEspaceTravail() override;
    TEspaceTravail(const TEspaceTravail &) = delete;
    TEspaceTravail &operator=(const TEspaceTravail &) = delete;

    void SetVue(IVueEspace *vue) { m_vue = vue; }

    // ---- Open boxes
    // In the order shown.
    std::vector<TOBox *> Boxes() const;
    int Nombre() const { return int(m_entrees.size()); }
    bool Ouverte(const TOBox *box) const;
    // The tab caption of box (trimmed); empty when it is not open.
    QString Caption(const TOBox *box) const;
    // The season asked when box was opened (0 = the current one).
    std::uint16_t Saison(const TOBox *box) const;
    // The open box captioned nom (both trimmed, any case); nullptr when none.
    TOBox *Trouve(const QString &nom) const;
    // A new empty box: caption rName (+ " " + wAnnee when earlier than this season), name
    // rName, kind sorte or, without one, by the season only; shown by the view (which
    // sees its kind) and made current.
    TOBox &Ouvre(const QString &rName, std::uint16_t wAnnee, std::optional<TSorte> sorte = std::nullopt);
    // The tab caption of box becomes caption (the view follows).
    void ChangeCaption(TOBox &box, const QString &caption);
    // An open box other than box that writes the current season's "Actuel" of apiary nom
    // (any case); nullptr when none. Two boxes never write one file.
    TOBox *AutreEcrivain(const TOBox *box, const QString &nom) const;
    // Frees box without any question: its view goes first; no current box when it was it.
    void Libere(TOBox &box);
    void LibereTout();
    // Makes box current (nullptr: none); its remembered previous hive is forgotten.
    void Active(TOBox *box);
    // Asks the view to show box (its tab), which makes it current.
    void Montre(TOBox &box);
    // Hive f of box was picked in a window: it becomes the current hive when box is the
    // current box; otherwise nothing changes (the window keeps its own handle).
    void Designe(TOBox &box, TFigure &f);
    // f (a hive of box, or nullptr) becomes box's own current hive, shown as RucheCourante
    // whenever box is the active one; a hive of another box is ignored.
    void Courante(TOBox &box, TFigure *f);
    // f becomes its own box's current hive.
    void Courante(TFigure &f);

    // ---- Saving
    // Writes box to its file by its kind (the workshop, the dead colonies, this season's
    // "Actuel" with the composition archive and last season's move).
    TSauvegarde Enregistrer(TOBox &box);
    // Every open box is let go unsaved (after a restore replaced their files).
    void OublieModifications();
    // Every modified open box in the order shown; the current box is given back. The status
    // text names what was saved and what was not (refused or failed); the count saved is
    // returned.
    int SauvegarderTout(QString &statut);
    // The save question of a modified box: a + "\r\r" + "Sauver "name" ?". A Yes that could
    // not write says so and answers Echec. On a forced end a Yes writes a copy outside the
    // shared folder instead (CopieHorsPartage).
    TReponseSauve SecuSave(TOBox &box, const QString &a = QString(), TQuestion q = TQuestion::AvecAnnuler);
    // The close of box: its question, then the box is freed. False (box kept) on Cancel or a
    // save that did not write.
    bool Ferme(TOBox &box);

    // ---- Ending the program
    // Another computer took the shared folder: nothing may be written there any more, but a
    // Yes keeps the work as a copy outside it.
    void SetFinForcee(bool v) { m_finForcee = v; }
    bool FinForcee() const { return m_finForcee; }
    // Writes box to the per-user data folder under a name made of the apiary, the date and the
    // computer; the path, or empty when the writing failed.
    QString CopieHorsPartage(TOBox &box);
    // The copies written by this run's forced end.
    const QStringList &Copies() const { return m_copies; }
    void OublieCopies() { m_copies.clear(); }
    // The question of box was answered No for this close (Quitter1Click asked it first): the
    // close handler does not ask again. Forgotten when the close ends either way.
    void MarqueRepondu(TOBox &box);
    void OublieReponses() { m_repondus.clear(); }

    // ---- Hive colours
    // CouleursRuches from the hives of every open box.
    void ActualiseCouleurs();

    // ---- Served to the models
    TOBox *DejaCharge(const QString &nom) override { return Trouve(nom); }
    void RucherOuvert(TOBox &box) override;
    bool LectureSeule(bool message) override;

private:
    friend TEspaceTravail &Espace();
    TEspaceTravail() = default;

    struct Entree {
        std::unique_ptr<TOBox> box;
        QString caption;
        std::uint16_t saison = 0;
    };
    const Entree *entree(const TOBox *box) const;
    TSauvegarde enregistreRucher(TOBox &box);

    std::vector<Entree> m_entrees;
    std::vector<const TOBox *> m_repondus;
    QStringList m_copies;
    IVueEspace *m_vue = nullptr;
    bool m_finForcee = false;
};

// The program's one workspace (see the top of this header; a test starts with an empty one).
// For the window and the test fixtures: a command takes it as its first argument.
TEspaceTravail &Espace();

// Makes box the current one for the guard's lifetime (or, without a box, only remembers the
// current one, for a step that may open or activate another tab); then the box and hive that
// were current come back whatever happened: a tab activated meanwhile is shown again. Nothing
// comes back when the box that was current was freed meanwhile, and its hive only while the
// box still holds it (the guard holds handles, never pointers).
class TGardeCourant {
public:
    TGardeCourant();
    explicit TGardeCourant(TOBox &box);
    ~TGardeCourant();
    TGardeCourant(const TGardeCourant &) = delete;
    TGardeCourant &operator=(const TGardeCourant &) = delete;

private:
    TRefRucher m_box;
    TRefRuche m_ruche;
};
