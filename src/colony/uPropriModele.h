#pragma once
// The hive's equipment as the properties form edits it: named readers of the 15 property
// bytes, the form's values read from a hive (TSaisiePropri: one optional value a box, empty when
// the byte lies outside the box's list), the bytes a validation changes, and the edits that
// write them (validation, model choice, a value extended to other hives, the model of a whole
// apiary). Every write is an edit of the workspace host (properties of the hive): its undo step
// before the first changed byte, committed after; a validation commits even when nothing
// changes, a refused one gives its step back.
#include "uApiTypes.h"
#include "uEdition.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class TEspaceVisite;
class TFigure;
class TOBox;

// Property byte 10 holds the particularities inverted: a cleared bit is present.
inline constexpr std::uint8_t ppParticularites = 10;
inline constexpr std::uint8_t ppEvaluation = 6;
// Particularity bits (of the mask, present = set).
enum : std::uint8_t {
    parCouvreCadresTransparent = 1 << 0,
    parCorpsPlastique = 1 << 1,
    parFondPlastique = 1 << 2,
    parFondVentile = 1 << 3,
    parIsolationRenforcee = 1 << 4,
    parSurBalance = 1 << 5,
    parToitChalet = 1 << 6,
    parDemieBiruche = 1 << 7,
};
// Their labels, bit 0 first.
const QStringList &LibellesParticularites();
// Feeder labels by value ("aucun" .. "goutte à goutte").
const QStringList &LibellesNourrisseur();

// Named readers of the stored bytes.
struct TProprietes {
    explicit TProprietes(const Tp &p) : p(p) {}
    const Tp &p;
    std::uint8_t modele() const { return p[ppModele]; }
    // Low nibble of a nibble pair (15: none recorded); high nibble the previous number.
    std::uint8_t courant(std::uint8_t id) const { return p[id] & 0x0F; }
    std::uint8_t precedent(std::uint8_t id) const { return p[id] >> 4; }
    std::uint8_t particularites() const { return std::uint8_t(~p[ppParticularites]); }
    bool morte() const { return p[ppMorte] == 1; }
};

// What the boxes of the form show; nullopt is an empty box. Counts are numbers (bodies 1..8,
// frames per body 1..12, supers 0..8, frames per super 3..12, nuclei 0..2, excluders 0..7,
// feeder 0..4), the model an index into the kind's list.
struct TSaisiePropri {
    std::optional<std::uint8_t> modele, corps, cadresCorps, hausses, cadresHausse, nucleiHausse, grilles,
        nourrisseur;
    std::uint8_t particularites = 0; // present bits

    bool operator==(const TSaisiePropri &) const = default;
};

// Each box's allowed values (the items of its list).
struct TPlage {
    std::uint8_t min, max;
};
inline constexpr TPlage PlageCorps{1, 8}, PlageCadresCorps{1, 12}, PlageHausses{0, 8}, PlageCadresHausse{3, 12},
    PlageNuclei{0, 2}, PlageGrilles{0, 7}, PlageNourrisseur{0, 4};

// The form's values for F (nothing written): a value outside its box's list gives an empty box;
// a bodies nibble of 0 shows 1 body (written only by a validation).
TSaisiePropri LitPropri(const TFigure &F);

// One byte a validation writes.
struct TOctetPropri {
    std::uint8_t index;
    std::uint8_t valeur;
    bool operator==(const TOctetPropri &) const = default;
};
// The bytes that change when s is validated on p, in byte order: every box not empty writes
// its byte whole, so a count is stored alone (a nibble pair's previous number becomes 0); an
// empty box and a byte already holding its value change nothing.
std::vector<TOctetPropri> ChangementsPropri(const Tp &p, const TSaisiePropri &s);

// How a validation ended.
enum class TValidPropri : std::uint8_t {
    Ecrite,          // the boxes written (operation tree asked for)
    CadresManquants, // "Valider" with frames per body or per super empty: the warning, no byte written
};
// "Valider" (bouton) and the end of the form's opening (its frame counts not checked): an undo
// snapshot and the modified mark first, whatever follows; then the boxes' bytes.
TValidPropri ValidePropri(TEspaceVisite &espace, TOBox &box, TFigure &F, const TSaisiePropri &s, bool bouton = true);

// Byte index of F := valeur at once (snapshot and modified mark when it changes). True when it
// changed.
bool EcritOctetPropri(TEspaceVisite &espace, TOBox &box, TFigure &F, std::uint8_t index, std::uint8_t valeur);
// The model chosen in the list, written at once. True when byte 0 changed.
bool ChoisitModele(TEspaceVisite &espace, TOBox &box, TFigure &F, std::uint8_t index);

// The values a "< = >" button extends.
enum class TExtension : std::uint8_t { Nourrisseur, CadresHausse, CadresCorps };
// valeur (a number of its box) goes into every hive of box named in noms (a chooser answer;
// "_" and unknown names give nothing). The number of hives changed.
int EtendValeur(TEspaceVisite &espace, TOBox &box, TExtension quoi, std::uint8_t valeur, const QString &noms);

// The model of a whole apiary: byte 0 := index for every hive of kind 'R', with byte 2 := 10
// too when dixCadres. The number of hives of kind 'R' (the hives the model now names).
int ModelePourRucher(TEspaceVisite &espace, TOBox &box, std::uint8_t index, bool dixCadres);
// "Etes vous certain que toutes les ruches de "<apiary>" sont de type "<model>" ?"
QString QuestionModeleRucher(const QString &rucher, const QString &modele);
// n " ruche"["s"] " \"" model "\" dans \"" apiary "\"".
QString MessageModeleRucher(int n, const QString &modele, const QString &rucher);

// The form's caption: "Propriètés actuelles de " + hive + "  ( " + model + " )".
QString TitrePropri(const TFigure &F);
// "Type de ruche", with "tte" for kinds N and T.
QString LibelleTypeRuche(char cTyp);
// The current-state text the form shows, with ".Cette colonie est morte" after an empty line
// for a dead colony.
QString TextePropri(const TFigure &F);

// The picture of a model of the hive list ('' none) and the width it is shown at.
QString ImageModele(char cTyp, std::uint8_t index);
int LargeurImageModele(const QString &image);
// SiteEditeur + "images/Ruches/" + image + ".jpg".
QString AdresseImageModele(const QString &image);

// A new text for the user's models (RModels or TModels) is kept only when every model already
// listed stays where it is (hives name models by position) and the whole list fits a byte;
// otherwise the French reason is given and nothing is kept.
bool ControleModeles(int nbFixes, const QString &ancien, const QString &nouveau, QString &raison);

// The edits of the boxes a change reaches (kind champ, the whole box): each box's opened before
// its first change, all committed together; left without Valide, each gives its step back.
// Nothing for a box left untouched.
class TEditionRuchers {
public:
    TEditionRuchers(TEspaceVisite &espace, TChamp champ) : m_espace(espace), m_champ(champ) {}
    // Call before changing box: its edit the first time.
    void Touche(TOBox &box);
    bool Touchee(const TOBox &box) const;
    std::vector<TOBox *> Ruchers() const;
    void Valide();

private:
    TEspaceVisite &m_espace;
    TChamp m_champ;
    std::vector<TEdition> m_editions;
};
