#pragma once
// Colours are kept as the stored 32-bit values with red in the LOW byte ($BBGGRR).
// These two are the only bridge to QColor: never write QColor(0xRRGGBB) from a stored value.
#include <QtGui/QColor>
#include <cstdint>

// $BBGGRR -> QColor (opaque; the high byte is ignored).
QColor BgrToColor(std::uint32_t bgr);
// QColor -> $BBGGRR (alpha dropped, high byte 0).
std::uint32_t ColorToBgr(const QColor &color);
