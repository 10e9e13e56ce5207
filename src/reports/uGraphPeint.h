#pragma once
// Painting a chart model on the 750 x 420 picture, and beside it on an index picture that
// names what lies under the pointer: each hive's curves and discs in its index colour, the
// event markers in a colour of their own, all drawn without antialiasing, with no text and no
// grid, so that nothing but a curve or a marker is ever read there.
#include "uGraphModele.h"

#include <QtGui/QFont>
#include <QtGui/QImage>

// What the grid shows besides its bands and lines.
struct TGrilleGraphe {
    std::uint8_t q = grPoids;
    std::uint32_t fond = 0;      // $BBGGRR
    int zoom = 0;
    bool limites = false;        // weights: the two weight limits
    bool limiteTolerable = false; // varroa: the tolerable limit
    int poidsSuffisant = 35;
    int poidsMinimum = 25;
};

// The font of the month names under the grid: the largest that keeps them apart.
QFont PoliceMois();
// Both pictures 750 x 420 (re)made: the grid on the first, the second emptied.
void PeintGrille(QImage &vue, QImage &index, const TGrilleGraphe &g);
// The markers, then the curves (joined when relier), on both pictures.
void PeintCourbes(QImage &vue, QImage &index, const TGrapheModele &m, bool relier);

// What the 3 x 3 pixels around (x, y) of the index picture show, column by column.
struct TSousPointeur {
    enum Genre : std::uint8_t { Rien, Marqueur, Ruche } genre = Rien;
    int x = 0;     // the marker's x
    int index = 0; // the hive's position in the list (1..63)
};
TSousPointeur SousPointeur(const QImage &index, int x, int y);
