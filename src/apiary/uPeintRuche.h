#pragma once
// How a hive symbol paints itself: into a picture of the symbol's size (the label placing reads
// the body's pixels back), which the screen view, the apiary copy and the printout then draw.
#include <QtGui/QImage>

#include <cstdint>

class QFont;
class QPainter;
class TFigure;
class TOBox;
enum class TSorte : std::uint8_t;

// What steers one painting (the apiary's fields and the main window's state).
struct TOptionsRuche {
    std::uint8_t CopyPrint = 0x80;
    bool Gras = false;            // the bold button is down
    bool Courante = false;        // the hive is the current one: details
    bool PropreCanevas = true;    // the symbol's own canvas (screen), not the apiary picture
    TSorte rrSorte{}; // the box's kind
    std::uint8_t Display = 0;
    std::uint32_t Fond = 0xFFFFFF; // the apiary's colour
    std::uint32_t Plume = 0x000000; // the symbol's pen: green while pressed, blue to turn it
};

// The options of F in its box as the screen shows it.
TOptionsRuche OptionsEcran(const TFigure &F, const TOBox &box);

// The symbol of F on a transparent picture of its size. A highlighted hive (Montrer > 0) uses
// up one red painting.
QImage ImageFigure(TFigure &F, const TOptionsRuche &o);

// The symbol drawn at its place (F.Left, F.Top) on p.
void DessineFigure(QPainter &p, TFigure &F, const TOptionsRuche &o);

// Every hive of box drawn on p (plan coordinates): the apiary copy and its printout.
void PaintFigs(QPainter &p, TOBox &box, std::uint8_t CopyPrint, bool Gras);

// The font of the plan and the symbols at a size in points of the old screens (96 dpi), given
// in pixels so that the screen, pictures and printouts agree.
QFont PolicePlan(int points, bool gras = false);
