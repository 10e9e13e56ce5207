#pragma once
// The weight and varroa charts without their window: the options word, the colour index that
// names a hive by the colour of its curve, the two mappings between values and the 750 x 420
// picture (each the exact inverse of the other), the grid's colours and labels, the scale file
// (outside input: a bad line is skipped, never thrown on), and the chart of a list of hives:
// its points, its event markers (each keeping the set of its events), the side pane's lines
// and the summary.
#include "uDatesOutils.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class TFigure;

// ---- Picture -----------------------------------------------------------------------------------
inline constexpr int GraphLargeur = 750;
inline constexpr int GraphHauteur = 420;
inline constexpr int GraphX0 = 20;  // x of 1 January
inline constexpr int GraphY0 = 400; // y of the value 0
inline constexpr std::uint32_t CouleurMarqueur = 0x9E9E9E;
inline constexpr std::uint32_t CouleurTolerable = 0x408000;
inline constexpr std::uint32_t CouleurPoidsSuffisant = 0x0070E0;
inline constexpr std::uint32_t CouleurPoidsMinimum = 0x0000FC;

// What a chart shows.
enum TQuoiGraphe : std::uint8_t { grPoids = 0, grVarroas = 1 };

// ---- Options word (OptionsGraphiques) ------------------------------------------------------------
struct TOptionsGraphe {
    std::uint8_t zoom = 0;        // z: 0 "80 kg", 1 "40 kg", 2 "20 kg", 3 "10 kg" full scale
    bool demi = false;            // stored weights are half weights
    bool relierPoids = false;
    bool relierVarroas = false;
    bool limiteTolerable = false; // varroa
    bool limites = false;         // weights
    static TOptionsGraphe DeMot(std::uint16_t mot);
    // The word with these bits set into ancien; the bits this chart does not own are kept.
    std::uint16_t Mot(std::uint16_t ancien) const;
    bool Relier(std::uint8_t q) const { return q == grVarroas ? relierVarroas : relierPoids; }
};

// ---- Colour index --------------------------------------------------------------------------------
// The two low bits of each byte cleared; for n < 64 bits 5-4 of n go to bits 17-16, bits 3-2 to
// bits 9-8 and bits 1-0 to bits 1-0. n >= 64: only masked (such a hive is never identified).
std::uint32_t CouleurIndexee(std::uint32_t couleur, int n);
// The index a colour holds (0: none).
int IndexDeCouleur(std::uint32_t c);

// ---- Mappings ------------------------------------------------------------------------------------
// x of day of year doy (0-based).
inline constexpr int XDeJour(int doy) { return GraphX0 + 2 * doy; }
int XDeDate(PackedDate d);
// 1 January of 20yy plus (x - 20) div 2 days; 0 left of the grid.
PackedDate DateDeX(int x, std::uint8_t yy);
// A weight as stored (half weights with demi) at zoom z.
int YDePoids(double w, int z, bool demi);
// The real weight at y (the inverse of YDePoids, half weights doubled).
double PoidsDeY(int y, int z);
// A daily drop: below 1 linear (40 pixels for 1), above it 40 pixels a doubling.
int YDeChute(double r);
double ChuteDeY(int y);
// The value panel under the pointer: "12,5 kg" for weights, the drop with 2 decimals up to
// y 201 and none above.
QString TexteValeurY(std::uint8_t q, int y, int z);
// The date panel under the pointer: "10 Février 2025"; empty left of the grid.
QString TexteDateX(int x, std::uint8_t yy);
// French decimals: "12,50".
QString Decimales(double v, int n);

// ---- Grid ----------------------------------------------------------------------------------------
std::uint32_t CouleurMoisPair(std::uint32_t fond);
std::uint32_t CouleurGrille(std::uint32_t fond);
std::uint32_t CouleurTexteMois(std::uint32_t fond);
// x ranges of the January, March, May, July, September and November bands.
inline constexpr std::array<std::array<int, 2>, 6> BandesMois = {
    {{22, 78}, {134, 196}, {256, 318}, {378, 440}, {502, 562}, {624, 684}}};
struct TEtiquetteGraphe {
    QString texte;
    int x = 0;
    int y = 0;
};
// The twelve month names along the bottom, each at the start of its month (as the points).
std::vector<TEtiquetteGraphe> EtiquettesMois();
// Weight labels at zoom z (decR = z - 1).
std::vector<TEtiquetteGraphe> EtiquettesPoids(int z);
std::vector<TEtiquetteGraphe> EtiquettesVarroas();
// y of the weight limits (sufficient, minimum); none for the zooms "20 kg" and "10 kg".
struct TLimitesPoids {
    int ySuffisant = 0;
    int yMinimum = 0;
};
std::optional<TLimitesPoids> LimitesPoids(int z, int poidsSuffisant, int poidsMinimum);
// The tolerable varroa limit: a start point and two cubic segments (control, control, end).
inline constexpr std::array<std::array<int, 2>, 7> PointsTolerable = {
    {{11, 377}, {418, 357}, {492, 13}, {527, 280}, {546, 380}, {570, 364}, {748, 379}}};

// ---- Events and their markers ----------------------------------------------------------------------
enum TEvenement : std::uint8_t {
    evRetraitHausses = 1,
    evAjoutHausses = 2,
    evNourriture = 3,
    evTraitementLent = 4,
    evTraitementFlash = 5,
};
QString TexteEvenement(int e);

struct TMarqueur {
    int x = 0;
    PackedDate date = 0;      // the first event's date
    std::uint8_t evenements = 0; // bit e for event e
    QStringList ruches;       // in order of the first event, each once
    // "Ajout de hausses, Apport de nourriture sur R1,R2 le 12 Mai" (long: "le 12 Mai 2025").
    QString Texte(bool longue) const;
};

struct TPointGraphe {
    PackedDate date = 0;
    double valeur = 0; // as shown (half weights doubled)
    int x = 0;
    int y = 0;
};

struct TCourbe {
    QString nom;
    int index = 0;            // position in the list, from 1
    std::uint32_t couleur = 0; // $BBGGRR with its index
    std::vector<TPointGraphe> points;
};

// ---- Scale file ----------------------------------------------------------------------------------
struct TFichierBalance {
    QStringList ruches; // line 1, "?" kept for a column without hive
    struct Ligne {
        QString dateTexte;
        PackedDate date = 0;
        std::vector<std::optional<double>> valeurs; // one a column of line 1
    };
    std::vector<Ligne> lignes;
    // The 1-based column of hive nom (whole names); 0 when none.
    int Colonne(const QString &nom) const;
    // The hives named by line 1, joined by ",".
    QString Liste() const;
};
// Reads the text of a scale file; the dates are taken in year annee. A line whose date is no
// real date is skipped, a value that is no number (or "?", or missing) is left empty.
TFichierBalance LitFichierBalance(const QString &texte, int annee);

// ---- The chart of a list of hives ------------------------------------------------------------
// The names of a list, separated by blanks, tabs, ",", ":" or ";".
QStringList NomsDeListe(const QString &liste);

class TGrapheModele {
public:
    std::uint8_t q = grPoids;
    std::uint8_t an = 0; // the two-digit year of the visits shown
    TOptionsGraphe options;

    std::vector<TCourbe> courbes;
    std::vector<TMarqueur> marqueurs;
    QStringList volet;   // the side pane, top line first
    int nTest = 0;
    double somme = 0;    // of the values as stored

    void Vide();
    // Hive f, n-th of the list, from its visits of the year an.
    void AjouteRuche(const TFigure &f, int n);
    // Hive f, n-th of the list, from its column of the scale file.
    void AjouteBalance(const TFigure &f, int n, const TFichierBalance &balance);
    // The hive's name at the top of the pane (after its lines).
    void AjouteNom(const QString &nom) { volet.prepend(nom); }
    double Moyenne() const { return nTest > 0 ? somme / nTest : 0; }
    // The marker at x; nullptr when none.
    const TMarqueur *MarqueurEn(int x) const;
    // The summary box: its title and text.
    QString TitreResume() const;
    QString TexteResume(const QString &rucher) const;

private:
    void marque(int e, PackedDate d, const QString &nom);
    void place(TCourbe &c, PackedDate d, double valeur, int y);
};

// The window's caption.
QString CaptionGraphe(std::uint8_t q, const QString &rucher, bool balance, const QString &sourcePoids, std::uint8_t yy,
                      const QString &liste);
// The warning of names not found in the apiary.
QString TexteIntrouvables(const QStringList &noms);
