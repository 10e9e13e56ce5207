#pragma once
// Number helpers: bits, floats written without useless zeros, and the tolerant integer parser
// through which every number held in a text (settings, legends, tokens, edits) is read.
// Texts use the French decimal comma whatever the process locale.
#include <QtCore/QString>
#include <cstdint>

// Bit n (0..7) of a byte set, cleared or inverted.
void SetBit(std::uint8_t &b, int n);
void ClearBit(std::uint8_t &b, int n);
void ToggleBit(std::uint8_t &b, int n);

// Bit n (0..15) of a 16-bit word set (state true) or cleared; tested.
void SetBitW(std::uint16_t &w, int n, bool state);
bool TestBitW(std::uint16_t w, int n);

// The high and the low 16 bits of x.
std::uint16_t HiWord(std::uint32_t x);
std::uint16_t LoWord(std::uint32_t x);

// v shifted right by n when n > 0, left by -n otherwise; a shift of 32 or more gives 0.
std::uint32_t ShiftBits(std::uint32_t v, std::int8_t n);

// a <= x <= b, bounds included; unless ordered, a and b are swapped first when b < a.
bool DansIntervalle(int x, int a, int b, bool ordered);

// Decimal n preceded by "0"s up to width characters (at most ten "0"s).
QString IntToStrZeros(int n, int width);

// When s holds ",": trailing "0"s removed, then a final "," too ("1,500" -> "1,5", "2,000" -> "2").
void OteZerosFinaux(QString &s);

// Fixed notation, 7 significant digits, the given decimals, decimal comma, then OteZerosFinaux.
// A value with more than 7 integer digits is written in exponent form ("1,234568E8").
QString FloatToStrFixe(double x, int decimals);

// As FloatToStrFixe with thousands grouped by a non-breaking space (U+00A0) and 18 digits.
QString FloatToStrNombre(double x, int decimals);

// Exchanges two texts.
void SwapStr(QString &a, QString &b);

// Binary digits read from the right, blanks skipped; any other character gives 0;
// at most 16 digits count.
std::uint16_t BinStrToInt(const QString &s);

// The tolerant integer parser: decimal digits, hexadecimal as $1F, #$1F, 0x1F or 1Fh, binary
// as %101; surrounding blanks ignored; no sign. Never throws: a text it cannot read, or a value
// outside the signed 32-bit range, gives 0, or with msg the error box and 2147483647.
std::int32_t StrToIntSouple(const QString &s, bool msg = false);
