#pragma once
// A new nucleus made by a division, without the form: its first plan, the frame summary, its
// creation visit, and its placement here or in another apiary, which moves it whole or not at
// all.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <cstdint>

class TOBox;
class TFigure;
class TVisite;

// Frame counts the form offers ("Ruchette type ... cadres").
inline constexpr int RuchetteCadresMin = 3;
inline constexpr int RuchetteCadresMax = 8;
inline constexpr int RuchetteCadresDefaut = 6;
inline constexpr const char *NouveauRucherTexte = "Nouveau rucher";

// The plan offered for nCC brood frames in a nucleus of nCadres frames: 1..6 brood frames
// between two blanks, more than 6 a blank plan, padded with blanks and cut to nCadres.
QString PlanInitialRuchette(int nCC, int nCadres);
// The plan fitted to n frames: blanks trimmed at its end, padded with blanks, cut to n.
QString PlanAuNombre(const QString &plan, int n);
// "Compléter le plan avec:\r" and the stores, wax and partition lines.
QString ResumeRuchette(int nCP, int nCV);
// The creation remark: where it comes from, "²", then what the queen state says.
QString RemarqueCreation(const QString &source, const QString &rucher, std::uint16_t etatReine);
// The creation visit of nucleus ruchette made from source of apiary rucher on date d, with the
// brood (nCC) and stores (nCP) frames it was given.
void VisiteCreation(TVisite &v, PackedDate d, const QString &source, const QString &rucher, const TFigure &ruchette, int nCC,
                    int nCP);
// Token P (plan + "----"), foundation frames (the 'g') and drawn frames (the 'b'), these two
// only when not zero. A plan of blanks writes nothing.
void EcritPlanRuchette(TVisite &v, const QString &plan);
// The creation visit stored in the nucleus at its date (with its plan unless sansPlan) and the
// nucleus's frames per body.
void StockeCreation(TFigure &ruchette, const TVisite &creation, const QString &plan, bool sansPlan, int nCadres);

// Where the nuclei of one division land in another apiary: one under the other.
inline int RuchetteGauche() { return 20; }
inline int RuchetteHaut(int ordre) { return 20 + 80 * ordre; }

// What the placement needs from the workspace.
class IEspaceRuchette {
public:
    virtual ~IEspaceRuchette() = default;
    // The season's apiary named rucher, open in its tab; nullptr when it cannot be opened.
    virtual TOBox *OuvreRucher(const QString &rucher) = 0;
    // A new apiary (its name asked); nullptr when cancelled or refused.
    virtual TOBox *NouveauRucher() = 0;
    // f leaves box as moved away (no question); False when it could not.
    virtual bool Enleve(TOBox &box, TFigure &f) = 0;
    // The naming form on f of box (a rename); False when cancelled.
    virtual bool Renomme(TOBox &box, TFigure &f) = 0;
    // box's tab is shown again.
    virtual void Montre(TOBox &box) = 0;
};

enum class TPlacement : std::uint8_t {
    Ici,     // the destination is the nucleus's apiary
    Envoyee, // it is in the destination, out of its apiary
    Restee,  // cancelled, refused or failed: it is still where it was, with its creation visit
};
// Sends nucleus ruchette of source to apiary destination (NouveauRucherTexte: a new one). The
// destination is opened first; a hive of the same name there is asked about (rename now, or
// the nucleus stays); only once the destination holds the nucleus does it leave source.
TPlacement PlaceRuchette(IEspaceRuchette &espace, TOBox &source, TFigure &ruchette, const QString &destination, int ordre,
                         const TVisite &creation);
