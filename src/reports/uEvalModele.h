#pragma once
// The colony evaluation without its window: the evaluation byte of a hive (byte 6 of its
// properties), the weighted score, the ranking of an apiary's hives and the rating guide drawn
// from one hive's visits. The ranking and guide lines carry what a click needs (the hive's
// name, the visit's date), so nothing is read back from a line's text.
#include "uDatesOutils.h"
#include "uEdition.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class TOBox;
class TFigure;
class TEspaceVisite;

inline constexpr int OctetEvaluation = 6; // in TFigure::PropRuche
inline constexpr std::uint8_t NonEvalue = 255;

// The three indexes of a rating: production 0..4, gentleness 0..4, cleanliness 0..3.
struct TEvaluation {
    std::uint8_t production = 0;
    std::uint8_t douceur = 0;
    std::uint8_t proprete = 0;
    bool operator==(const TEvaluation &) const = default;
};

// The weights of production, gentleness and cleanliness (the CritSel setting), each 0..3.
using TPoids = std::array<std::uint8_t, 3>;

// The rating a stored byte holds; none for 255 and for any field out of its range.
std::optional<TEvaluation> LitEvaluation(std::uint8_t octet);
// gentleness * 8 + production + cleanliness * 64.
std::uint8_t EcritEvaluation(const TEvaluation &e);
std::optional<TEvaluation> EvaluationRuche(const TFigure &f);
// Sets the hive's byte; True when it changed.
bool PoseEvaluation(TFigure &f, std::uint8_t octet);

// Each criterion's part of the score (index * weight), in weight order.
std::array<int, 3> PartsScore(const TEvaluation &e, const TPoids &poids);
int Score(const TEvaluation &e, const TPoids &poids);
// 4 * first weight + 4 * second weight + 3 * third weight.
int ScoreParfait(const TPoids &poids);
// "Avec les critères choisis,\rune ruche parfaite\robtiendrait 23 points".
QString TexteParfaite(int parfaite);

struct TLigneClassement {
    QString texte;           // "  R1 17", the hive's name alone when unrated, "-------"
    QString ruche;           // the hive's name; empty on the separator
    std::optional<int> score; // none when unrated
    std::array<int, 3> parts{}; // each criterion's part of the score (the chart's bars)
    std::uint32_t couleur = 0;  // the hive's colour ($BBGGRR)
    bool Separateur() const { return ruche.isEmpty(); }
};

struct TClassement {
    std::vector<TLigneClassement> lignes;
    int LeMax = 0;             // best listed score + 5: the chart's maximum
    bool Histogramme = false;  // more than 2 lines once the separator is there
    // The line of hive nom; -1 when it is not listed.
    int Ligne(const QString &nom) const;
    // The hives of the chart: the lines above the separator, at most 6.
    std::vector<TLigneClassement> Meilleures() const;
};

// The hives of the box's plan (named ones, in component order), best score first; the hives
// of score 0 and the unrated ones below the separator, in component order.
TClassement Classement(const TOBox &box, const TPoids &poids);

// A rating session over one apiary (the evaluation window binds its groups to it). Nothing is
// marked modified until a byte changes; the first change takes the undo snapshot, both through
// the workspace.
class TSeanceEvaluation {
public:
    explicit TSeanceEvaluation(TEspaceVisite &espace) : m_espace(espace) {}
    // The three groups' choices (-1 none). A byte is stored only when all three are chosen and
    // within range; True when the hive's byte changed.
    bool Note(TOBox &box, TFigure &f, int production, int douceur, int proprete);
    // "Effacer": back to not rated; True when the byte changed.
    bool Efface(TOBox &box, TFigure &f);

private:
    bool pose(TOBox &box, TFigure &f, std::uint8_t octet);
    TEspaceVisite &m_espace;
    std::vector<TEdition> m_editions;
};

enum TCritere : std::uint8_t { crProduction = 0, crDouceur = 1, crProprete = 2 };

enum class TGenreGuide : std::uint8_t {
    Extrait,     // an excerpt of the visit's remark: a click shows the remark
    Observation, // a dated observation: a click opens the visit
    Total,       // totals and notes: a click does nothing
};

struct TLigneGuide {
    QString texte;
    PackedDate date = 0; // the visit the line comes from; 0 for totals and notes
    TGenreGuide genre = TGenreGuide::Total;
};

struct TGuide {
    std::vector<TLigneGuide> lignes;
    bool abAussi = false; // population lines were added (production)
    QStringList Textes() const;
};

// The guide of hive f for criterion crit, from its visits, oldest first.
TGuide Guide(const TFigure &f, std::uint8_t crit);

// The remark of f's visit of date d, line breaks as CR LF; empty when there is no such visit.
QString RemarqueVisite(const TFigure &f, PackedDate d);
