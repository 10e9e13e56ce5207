#pragma once
// Rich text in RTF: our own writer (Qt writes none) and a tolerant reader for the program's own
// files and those of other word processors.
#include <QtCore/QByteArray>

class QColor;
class QTextDocument;

// doc as RTF: font and colour tables, bold/italic/underline, colours, sizes, table rows,
// pictures (as PNG).
// Characters of Windows-1252 are written as themselves or \'hh, the others as \uN.
// Runs whose background equals pageColour (when valid) carry no highlight.
QByteArray DocumentToRtf(const QTextDocument &doc, const QColor &pageColour);

// Replaces doc's content with the text of rtf: paragraphs, colours, bold/italic/underline,
// fonts and sizes; table cells become tabs, unknown groups are skipped.
// False (doc untouched) when rtf does not start with "{\rtf".
bool RtfToDocument(const QByteArray &rtf, QTextDocument &doc);

// True when the character right after the fifth line feed of rtf is a backslash: the writer puts
// the first paragraph there and opens it with its formatting when it has any.
bool RtfLooksFormatted(const QByteArray &rtf);
