#pragma once
// The line scanner of the coloured text pane: one line and the states carried from the lines
// before it in, the styled runs to write out. No widget here: the pane, its HTML and its RTF
// are all drawn from these runs.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <array>
#include <functional>
#include <optional>

// One run of text written with one set of attributes.
struct TRichRun {
    QString text;
    QColor color;
    QColor back;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString font; // empty: the pane's font
};
// Strings and colours move as their bytes: a line's runs grow without moving each one.
Q_DECLARE_TYPEINFO(TRichRun, Q_RELOCATABLE_TYPE);

// The runs of one line; a line starting with TAB is shown at one and a half times the size.
struct TRichLine {
    QList<TRichRun> runs;
    bool big = false;
    QString text() const;
};

// Open states at the end of the last scanned line.
struct TRichState {
    bool ModeCom = false;    // a brace comment continues on the next line
    bool ModeChaine = false; // a quoted string continues on the next line
    bool ModePar = false;    // a parenthesis was left open (recorded, never continued)
};

// The twelve colours of a scheme, then its background ("pane colour").
using aCols = std::array<QColor, 12>;
struct TRichScheme {
    aCols colText;
    QColor pane;
    bool dark = false;
};

// Light scheme on the given background (the system's button face); dark scheme on black.
TRichScheme LightRichScheme(const QColor &buttonFace);
TRichScheme DarkRichScheme();

// Scans one line (without its line break) and updates the carried states.
TRichLine ScanRichLine(const QString &line, TRichState &state, const TRichScheme &scheme);

// The open states after text, recomputed by toggling on the characters alone: a double quote
// toggles the string, "{" / "}" open and close the comment, "(" / ")" the parenthesis.
TRichState ScanOpenStates(const QString &text);

// The markup of one line: one span per run with its colour, style and background.
QString RichLineToHtml(const TRichLine &line);

// Sources of colours owned by the apiary layer, installed at start-up (process-wide, reset in
// tests): the colour of a hive name, and the queen-marking colour of a year index (year mod 5).
using HiveColourSource = std::function<std::optional<QColor>(const QString &name)>;
using QueenColourSource = std::function<QColor(int yearIndex)>;
void SetHiveColourSource(HiveColourSource source);
void SetQueenColourSource(QueenColourSource source);
