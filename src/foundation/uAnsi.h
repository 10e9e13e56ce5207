#pragma once
// Windows-1252 ("ANSI") text, the code page of every stored file.
// All 256 byte values round-trip: the five bytes 1252 leaves undefined map to U+0081, U+008D,
// U+008F, U+0090 and U+009D as on Windows. Characters outside the code page become "?".
#include <QtCore/QByteArray>
#include <QtCore/QString>

QString AnsiToString(const QByteArray &bytes);
// The ANSI bytes of n characters written to dst (n bytes).
void StringToAnsiInto(const QChar *src, qsizetype n, char *dst);
QString AnsiToString(const char *data, qsizetype size);
QByteArray StringToAnsi(const QString &text);

// The ANSI byte of one character; '?' when it has none.
char CharToAnsi(QChar ch);
// True when every character of text has an ANSI byte.
bool IsAnsiText(const QString &text);
// The characters of text that have no ANSI byte, each once, in their order (a character
// outside the 16-bit range, an emoji, kept whole).
QString CaracteresHorsAnsi(const QString &text);
// text without them.
QString SansHorsAnsi(const QString &text);
// Number of ANSI bytes of text (one per character).
inline qsizetype AnsiLength(const QString &text) { return text.size(); }
