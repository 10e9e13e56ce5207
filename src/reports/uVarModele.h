#pragma once
// The yearly varroa population model: the mite load of a colony day by day from a starting
// month and load, under events placed on the year, its verdict, and the picture that shows it.
// Single precision throughout: each day's load and factor are stored back as float.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <array>
#include <cstdint>

class QImage;
class QPainter;

// Event codes of the year (0 = none).
enum TVarEvenement : std::uint8_t {
    veAucun = 0,
    veReprisePonte = 1,
    veArretPonte = 2,
    veFlash90 = 3,
    veFlash95 = 4,
    veLent90 = 5,
    veLent95 = 6,
    vePiegeage = 7,
};
// The choice texts of the events 1..7, as offered to the user.
extern const std::array<const char *, 8> VarChoixEvenements; // [0] = "Aucun"
// The marker labels and colours of the events 1..7 ([0] unused).
extern const std::array<const char *, 8> VarLabelsEvenements;
QColor VarCouleurEvenement(std::uint8_t ev);

// The events of the year by day of the year counted from 1 (index 1..365; 0 unused).
using TVarJours = std::array<std::uint8_t, 366>;

// First day of each month (0-based day of a 365-day year).
int VarJ0(std::uint8_t m0);
// The day of the year (1..365) of simulation day i (1..365) for the starting month m0.
int VarJourAnnee(int i, std::uint8_t m0);

// The default events and starting month from the wintering bounds (month * 32 + day): a brood
// restart 15 days before the end of wintering (on its day when that is within the first 15), a
// brood stop at its start; the starting month is the month before the end's month.
struct TVarDefauts {
    TVarJours ev{};
    std::uint8_t m0 = 0;
};
TVarDefauts VarDefauts(std::uint16_t debHiver, std::uint16_t finHiver);

// Nearest integer, halves to the even one.
int ArrondiPair(double x);

struct TVarMarqueur {
    int jour;          // simulation day 1..365
    std::uint8_t ev;   // event code
};
struct TVarResultat {
    std::array<int, 366> y{};    // plotted value of day i (varroas per 1000 bees), index 1..365
    std::array<float, 366> charge{}; // load of day i (varroas per 100 bees) after the day
    std::array<float, 366> facteur{}; // daily factor used on day i
    QList<TVarMarqueur> marqueurs;
    float chargeFinale = 0;
    int bilan = 0;                // nearest integer of the final load * 10
    bool positif = false;         // the final load is below 1
    QString texteBilan;
};
// Runs the year. var0: varroas per 1000 bees at the start (1..20).
TVarResultat VarSimule(const TVarJours &ev, std::uint8_t m0, int var0);

// The colour of a plotted value on a black or white background.
QColor VarCouleurPoint(int y, bool fondNoir);

// The picture: 750 x 220 pixels with the month bands, grid, month names, load scale, the event
// markers and the curve.
inline constexpr int VarLargeur = 750;
inline constexpr int VarHauteur = 220;
void VarPeint(QImage &img, const TVarResultat &r, std::uint8_t m0, bool fondNoir);
