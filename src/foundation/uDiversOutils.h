#pragma once
// Miscellaneous helpers: the field and line pickers through which the program reads its own
// texts (settings values, tokens, legend lines, month names), text colours, and the question
// before an irreversible action; the single-instance test, waiting while events are processed,
// the beep setting and the alignment of a form on the main window.
#include <QtCore/QRect>
#include <QtCore/QString>
#include <cstdint>

// ---- Dark theme ------------------------------------------------------------------------------

// The dark-theme setting (texts on a black background). The settings unit copies its value here
// whenever it reads or changes it; false when the program loads.
extern bool FondNoir;

// ---- Texts -----------------------------------------------------------------------------------

// ExtractField option bits (combined with |), applied in this order:
enum : std::uint16_t {
    efReste = 0x01,     // the rest of the text from the start of the field, plus one blank
    efSansPonct = 0x02, // "," ":" ";" are not separators (they are by default)
    efPoint = 0x04,     // "." is a separator
    efSignes = 0x08,    // " # & ' ( ) * + , - / : < = > ^ | ~ are separators
    efLignes = 0x10,    // CR and LF are separators
    efSeulLignes = 0x20, // CR and LF are the only separators
    efParentheses = 0x40, // "(" and ")" are separators
    efChemins = 0x80,   // "/" "[" "]" are separators
    efSeulAntislash = 0x100, // "\" is the only separator
};

// Field n (0 counts as 1) of s: fields are maximal runs of non-separators (tab and blank always,
// unless a "only" bit replaces them); runs of separators count as one. Empty when s has fewer
// than n fields. Only step 1 (forward) is used by the program.
QString ExtractField(std::uint16_t n, const QString &s, std::uint16_t opts = 0, std::int8_t step = 1);

// Fields first..last of s (ExtractField with efSansPonct) joined by single blanks; the fields
// missing at the end of s are left out; empty when first > last.
QString FieldRange(std::uint16_t first, std::uint16_t last, const QString &s);

// Line n (1-based) of list split at CR, LF or CR LF; empty when n = 0 or beyond the last line.
QString NthLine(std::uint16_t n, const QString &list);

// 1-based index of the first line of list equal to s (flags bit 0 lower-cases s, bit 1 the
// list); 0 when absent. A final line break does not make an empty last line.
std::uint16_t LineIndex(const QString &s, const QString &list, std::uint8_t flags = 0);

// The last word of s trimmed: what follows the last tab, LF, blank, "," or "=" before the final
// character (at most 255 characters); texts shorter than 3 characters come back trimmed.
QString LastWord(const QString &s);

// "s" when n >= 2, else empty.
QString PluralS(std::uint16_t n);

// ---- Colours ($BBGGRR, red in the low byte; see uCouleurs.h for QColor) ----------------------

// "color:#RRGGBB;" with upper-case hexadecimal digits.
QString CssColor(std::uint32_t c);

// $000001 (near black) on a light background, $FFFFFF on a dark one.
std::uint32_t ContrastTextColor(std::uint32_t back);

// In the dark theme the four dark text colours turn light: $000080 -> $0000FF,
// $008000 -> $00FF00, $808080 -> $C0C0C0, $FF0000 -> $FFFF00; anything else is unchanged.
std::uint32_t DarkBgColor(std::uint32_t colour);

// ---- Questions -------------------------------------------------------------------------------

// Asks "<what> est irréversible / Continuer ?" (what empty: "Cette action"); true only for Yes.
bool ConfirmIrreversible(const QString &what = QString());

// ---- Process ---------------------------------------------------------------------------------

// The user's logon name (as WindowsUserName).
QString UserName();

// Another instance of this user runs under the application title: true, after the information
// box. Otherwise this instance takes the title over, so the next one finds it.
bool AlreadyRunning();

// Another instance holds title; with warn the information box says it is running.
bool FindAppWindow(const QString &title, bool warn);

// Processes pending events until ms milliseconds have passed; nothing for 0.
void WaitPumping(int ms);

// The beep setting found by the last SetSystemBeep, given back at exit.
extern bool BipSysteme;

// Keeps the current beep setting in BipSysteme, then turns the beep on or off.
void SetSystemBeep(bool on);

// flags bit 1: form takes ref's left and width; bit 0: its top and height (forms or windows).
template <class Ref, class Form>
void AlignOnForm(const Ref &ref, Form &form, unsigned flags)
{
    const QRect r = ref.geometry();
    QRect g = form.geometry();
    if (flags & 2) {
        g.moveLeft(r.left());
        g.setWidth(r.width());
    }
    if (flags & 1) {
        g.moveTop(r.top());
        g.setHeight(r.height());
    }
    form.setGeometry(g);
}
