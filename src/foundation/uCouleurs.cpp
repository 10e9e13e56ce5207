/*
 * Converts between stored colour numbers and QColor by shifting bytes; 0x0000FF is pure red both
 * ways.
 */
#include "uCouleurs.h"

QColor BgrToColor(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::uint32_t ColorToBgr(const QColor &color)
{
    const QColor c = color.toRgb();
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}
