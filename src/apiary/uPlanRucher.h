#pragma once
// The apiary plan's own rules over its word lists, free of any window: what the polyline list
// Segs, the fill list Flood and the labels Txt hold, the fill rule, the cleaning of Segs, the
// grid and the hit tests of the mouse. PeintPlan draws the plan with any QPainter (screen,
// picture, printer).
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QString>

#include "uVisiStack.h"

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class TOBox;
class TWordStack;
class TDWordString;

// "none" for the hit tests below: AucunIndex ($FFFF).

// Segs is read in pairs; a pair whose first word has bit 15 set starts a polyline and gives
// its colour ((w0 and $7FFF) shl 16 + w1).
inline bool EstDebutSeg(std::uint16_t w) { return (w & 0x8000) != 0; }
inline std::uint32_t CouleurDebutSeg(std::uint16_t w0, std::uint16_t w1)
{
    return (std::uint32_t(w0 & 0x7FFF) << 16) | w1;
}

struct TPolyligne {
    std::uint32_t Couleur = 0;
    std::uint16_t Debut = 0;     // index in Segs of the start pair
    std::vector<QPoint> Points;  // start point first
};

// Every polyline of Segs, walked in pairs with bounds checked: a trailing odd word is
// ignored, points before the first start pair belong to no polyline.
std::vector<TPolyligne> LitPolylignes(const TWordStack &Segs);

// Appends a start pair of colour col.
void AjouteDebutSeg(TWordStack &Segs, std::uint32_t col);

// The outline popup on the point at word index i of Segs (a point, never a start pair; the
// list is walked in pairs with every index checked): 5 inserts the point (x + 20, y + 20)
// before it, 4 clears the fills, 0 deletes the point (and its start pair when no point of
// that polyline is left), 1 deletes its whole polyline, 2 clears every polyline and fill.
// False when nothing was done (an index that names no point, an unknown tag).
bool ModifieContour(TWordStack &Segs, TWordStack &Flood, int Tag, std::uint16_t i, int x, int y);

// The key L: the last 4 words (one segment) go when the list holds at least 4; False otherwise.
bool EffaceDernierSegment(TWordStack &Segs);

// The line tool at (x, y): with SegCount 0 a start pair left without points at the end is
// removed and a new start pair of colour col added; then the point, SegCount + 1.
void AjoutePointLigne(TWordStack &Segs, std::uint8_t &SegCount, std::uint32_t col, int x, int y);

// The fill tool: the fill (col, x, y).
void AjouteRemplissage(TWordStack &Flood, std::uint32_t col, int x, int y);

// True when pt lies inside the polygon under the winding (non-zero) rule.
bool PointDansPolygone(QPoint pt, const std::vector<QPoint> &points);

// The colour of polygon poly by the fill rule: the last fill whose seed lies inside it; a
// fill in the box colour erases (deleted); an earlier fill inside the same polygon is
// deleted. The seed x of each fill found is noted in motifs when given. No fill: boxColor.
std::uint32_t RegleRemplissage(const std::vector<QPoint> &poly, TWordStack &Flood,
                               std::uint32_t boxColor, std::vector<std::uint16_t> *motifs);

// Fills whose seed x is not in motifs are deleted.
void GardeMotifs(TWordStack &Flood, const std::vector<std::uint16_t> &motifs);

struct TNettoyage {
    int Avortes = 0; // a start pair with a single point followed by another start pair
    int Doubles = 0; // a point equal to the point before it in the same polyline
};
// Removes aborted starts and double points from Segs.
TNettoyage NettoieSegs(TWordStack &Segs);
// The user command: cleans the plan of box and reports the counts (or that the list is too
// short to hold anything useless); the box is modified when something went.
void CleanSegs(TOBox &box);

// Grid lines of setting grille (0..3) on a plan of background fond, for positions 0..etendue
// (the same steps across and down).
struct TLigneGrille {
    int Pos = 0;
    std::uint32_t Couleur = 0;
};
std::vector<TLigneGrille> LignesGrille(std::uint8_t grille, std::uint32_t fond, int etendue);

// Index in Segs of the point (not a start pair) within 3 pixels of (x, y) in x and y;
// AucunIndex when none.
std::uint16_t PointSousSouris(const TWordStack &Segs, int x, int y);

// Moves the point at index i of Segs (a point, never a start pair); False otherwise.
bool DeplacePoint(TWordStack &Segs, std::uint16_t i, int x, int y);

// Index of the label under (x, y): from 3 pixels left of it to its width at size 8
// (largeur8) x textSize / 8 right of it, from 3 pixels above it to 20 below; AucunIndex
// when none.
std::uint16_t TexteSousSouris(const TDWordString &Txt, int x, int y,
                              const std::function<int(const QString &)> &largeur8, int textSize);

inline std::uint32_t CleTexte(int x, int y) { return (std::uint32_t(x & 0xFFFF) << 16) | std::uint32_t(y & 0xFFFF); }
inline QPoint PosTexte(std::uint32_t cle) { return QPoint(int(cle >> 16), int(cle & 0xFFFF)); }

// How the plan is painted (the apiary's CopyPrint flags and the main window's state).
struct TOptionsPlan {
    std::uint8_t CopyPrint = 0x80;
    bool Gras = false;             // the bold button is down
    std::uint8_t Grille = 0;
    int TextSize = 8;
    std::uint32_t FondTextes = 0xFFFFFF; // CouleurFondRucher
    std::vector<std::uint16_t> *Motifs = nullptr; // fills used, when copying
};

// Grid (when asked), polylines with their fills, then texts, on p. Fills that the fill rule
// deletes are deleted from box.Pbx.Flood.
void PeintPlan(QPainter &p, TOBox &box, const TOptionsPlan &o);

// The move (dx, dy) of DeplaceTout cut to the room between the content (hives' corners, drawn
// points, fill seeds, text positions) and the plan's edges: (0, 0) when nothing can move.
QPoint DeplacementPossible(const TOBox &box, int dx, int dy);
// Moves the whole plan content by (-dx, -dy): hives, drawn points (never the start pairs),
// fill seeds and text labels. A move beyond the plan's edge (0) or the coordinates' limit is
// cut to the room left, so that the drawing keeps its shape.
void DeplaceTout(TOBox &box, int dx, int dy);

// The rectangle holding the plan's content, for copying and printing (hives 200 pixels
// square, points 5 before and 25 after, labels measured at the settings' text size, 5 around);
// empty when the plan holds nothing.
QRect GetRect(const TOBox &box, int textSize);
