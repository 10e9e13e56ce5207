#pragma once
// The rich-edit helpers of the text routines: coloured text and lines appended to any text
// edit, a line recoloured, the content as RTF. Colours are $BBGGRR.
#include <QtCore/QString>

#include <cstdint>

class QTextEdit;

// Font style bits of AddColoredText.
using TFontStyles = std::uint8_t;
enum : TFontStyles { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// The background value that means the edit's own colour.
inline constexpr std::uint32_t kEditColour = 0xFFFFFE;

// Inserts s at the caret in color (through DarkBgColor) on backColor (kEditColour: the edit's own).
void AddColoredText(QTextEdit *re, const QString &s, std::uint32_t color, std::uint32_t backColor, TFontStyles style);
// AddColoredText of s followed by a line break.
void AddColoredLine(QTextEdit *re, const QString &s, std::uint32_t color, std::uint32_t backColor, TFontStyles style);
// Gives line (0-based) the colour and, with italic, the italic style; the caret keeps its place.
void ColorRichLine(QTextEdit *re, int line, std::uint32_t color, bool italic);
// Appends s to the last line (the one before a final line break).
void AppendToLastLine(QTextEdit *re, const QString &s);
// The content as RTF.
QString RichEditRtfText(const QTextEdit *re);
// True when the RTF has formatting at the start of its text (see RtfLooksFormatted).
bool RichEditIsFormatted(const QTextEdit *re);
// Focuses the edit, caret after the last character, scrolled into view.
void RichEditToEnd(QTextEdit *re);
