/*
 * Splits texts into fields and lines, converts colours held as $BBGGRR numbers, and wraps a few
 * process services: the yes/no question, the single-instance test, the pause and the beep. The
 * field pickers turn option bits into a set of separator characters and scan the text with it; the
 * line pickers share one walker that stops as soon as their callback has its answer. FondNoir and
 * BipSysteme are state shared with other units, and a reset registered with ProcessState puts them
 * back to their load-time values.
 */
#include "uDiversOutils.h"

#include "uEnvoiTouches.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uSingleInstance.h"
#include "uSystemBeep.h"
#include "uSystemeOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>

#include <bitset>

// Trace ids of this unit: 3A100 ExtractField, 3A101 FieldRange, 3A102 NthLine, 3A103 LineIndex,
// 3A104 LastWord, 3A105 PluralS, 3A106 CssColor, 3A107 ContrastTextColor, 3A108 DarkBgColor,
// 3A109 ConfirmIrreversible, 3A10A AlreadyRunning, 3A10B FindAppWindow, 3A10C WaitPumping,
// 3A10D SetSystemBeep.

bool FondNoir = false;
bool BipSysteme = true;

namespace {

void reset()
{
    FondNoir = false;
    BipSysteme = true;
}
const ProcessState::Registration registration(reset);

using SeparatorSet = std::bitset<256>;

void add(SeparatorSet &set, const char *chars)
{
    // The cast keeps the index between 0 and 255; a negative char would become a huge index and
    // bitset::set would throw.
    for (const char *p = chars; *p; ++p)
        set.set(static_cast<unsigned char>(*p));
}

SeparatorSet separators(std::uint16_t opts)
{
    // The order of the tests decides the result: the two reset calls drop what was gathered before
    // them, while later bits still add. For example efSeulLignes | efParentheses gives CR, LF and
    // both parentheses, but with efSeulAntislash added the backslash alone is left.
    SeparatorSet set;
    add(set, "\t ");
    if (!(opts & efSansPonct))
        add(set, ",:;");
    if (opts & efPoint)
        add(set, ".");
    // This list holds the comma and the colon too, so efSansPonct | efSignes still splits at them;
    // of the three punctuation marks just ";" then stays inside a field.
    if (opts & efSignes)
        add(set, "\"#&'()*+,-/:<=>^|~");
    if (opts & efLignes)
        add(set, "\r\n");
    if (opts & efSeulLignes) {
        set.reset();
        add(set, "\r\n");
    }
    if (opts & efParentheses)
        add(set, "()");
    if (opts & efChemins)
        add(set, "/[]");
    if (opts & efSeulAntislash) {
        set.reset();
        add(set, "\\");
    }
    return set;
}

bool isSeparator(const SeparatorSet &set, QChar c)
{
    // The range is tested first because bitset::test throws past 255; a character beyond it
    // belongs to a field.
    return c.unicode() < 256 && set.test(c.unicode());
}

// Calls fn(line) for each line of list until it returns false.
template <typename Fn>
void forEachLine(const QString &list, Fn fn)
{
    const qsizetype size = list.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && list.at(end) != u'\r' && list.at(end) != u'\n')
            ++end;
        // The view points into list, so a callback that keeps the line has to copy it, as NthLine
        // does.
        if (!fn(QStringView(list).mid(start, end - start)))
            return;
        // CR LF counts as one break: in "a\r\nb" end moves from 1 to 2 and the next line starts at
        // 3, with no empty line between.
        if (end < size && list.at(end) == u'\r' && end + 1 < size && list.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
}

} // namespace

QString ExtractField(std::uint16_t n, const QString &s, std::uint16_t opts, std::int8_t step)
{
    TraceStep("3A100");
    Q_UNUSED(step);
    const SeparatorSet set = separators(opts);
    if (n == 0)
        n = 1;
    const qsizetype size = s.size();
    qsizetype i = 0;
    for (std::uint16_t field = 1;; ++field) {
        // With no options "a, b;c" gives "b" for n = 2, and "b;c " with efReste.
        while (i < size && isSeparator(set, s.at(i)))
            ++i;
        if (i >= size)
            return QString();
        const qsizetype start = i;
        while (i < size && !isSeparator(set, s.at(i)))
            ++i;
        if (field == n)
            return (opts & efReste) ? s.mid(start) + QLatin1Char(' ') : s.mid(start, i - start);
    }
}

QString FieldRange(std::uint16_t first, std::uint16_t last, const QString &s)
{
    TraceStep("3A101");
    QString out;
    // The counter is wider than last, so last = 65535 still ends the loop.
    for (unsigned n = first; n <= last; ++n) {
        const QString field = ExtractField(static_cast<std::uint16_t>(n), s, efSansPonct);
        if (field.isEmpty())
            break;
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += field;
    }
    return out;
}

QString NthLine(std::uint16_t n, const QString &list)
{
    TraceStep("3A102");
    QString found;
    unsigned index = 0;
    if (n == 0)
        return found;
    forEachLine(list, [&](QStringView line) {
        if (++index < n)
            return true;
        found = line.toString();
        return false;
    });
    return found;
}

std::uint16_t LineIndex(const QString &s, const QString &list, std::uint8_t flags)
{
    TraceStep("3A103");
    // Lower-casing one side alone does not ignore case; that takes flags = 3.
    const QString needle = (flags & 1) ? s.toLower() : s;
    const QString lines = (flags & 2) ? list.toLower() : list;
    std::uint16_t index = 0;
    std::uint16_t found = 0;
    forEachLine(lines, [&](QStringView line) {
        ++index;
        if (line == needle) {
            found = index;
            return false;
        }
        return index != 0xFFFF;
    });
    return found;
}

QString LastWord(const QString &s)
{
    TraceStep("3A104");
    const QString t = s.trimmed();
    if (s.size() < 3)
        return t;
    // The search starts one character before the end, so a final separator stays in the word:
    // "total = 12," gives "12,". When t is empty p starts at -2 and the loop is skipped.
    for (qsizetype p = t.size() - 2; p >= 0; --p) {
        const QChar c = t.at(p);
        if (c == u'\t' || c == u'\n' || c == u' ' || c == u',' || c == u'=')
            return t.mid(p + 1, 255);
    }
    return t;
}

QString PluralS(std::uint16_t n)
{
    TraceStep("3A105");
    return n >= 2 ? QStringLiteral("s") : QString();
}

QString CssColor(std::uint32_t c)
{
    TraceStep("3A106");
    const auto hex = [](std::uint32_t byte) {
        return QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    // Red is the low byte and comes first in CSS: 0x0000FF gives "color:#FF0000;".
    return QStringLiteral("color:#") + hex(c) + hex(c >> 8) + hex(c >> 16) + QLatin1Char(';');
}

std::uint32_t ContrastTextColor(std::uint32_t back)
{
    TraceStep("3A107");
    const std::uint32_t r = back & 0xFF;
    const std::uint32_t g = (back >> 8) & 0xFF;
    const std::uint32_t b = (back >> 16) & 0xFF;
    // The weights add up to 99, so the grey 0x818181 scores 129 * 99 = 12771 and gets white text,
    // while 0x828282 scores 12870 and gets near black.
    return 25 * r + 62 * g + 12 * b >= 12800 ? 0x000001u : 0xFFFFFFu;
}

std::uint32_t DarkBgColor(std::uint32_t colour)
{
    TraceStep("3A108");
    if (!FondNoir)
        return colour;
    switch (colour) {
    case 0x000080u:
        return 0x0000FFu;
    case 0x008000u:
        return 0x00FF00u;
    case 0x808080u:
        return 0xC0C0C0u;
    // Blue sits in the high byte, so this is pure blue turning to cyan.
    case 0xFF0000u:
        return 0xFFFF00u;
    default:
        return colour;
    }
}

bool ConfirmIrreversible(const QString &what)
{
    TraceStep("3A109");
    const QString subject = what.isEmpty() ? QStringLiteral("Cette action") : what;
    return InfoBox(subject + QStringLiteral(" est irréversible\r\rContinuer ?"), ibOuiNon) == mrOui;
}

QString UserName()
{
    return WindowsUserName();
}

bool AlreadyRunning()
{
    TraceStep("3A10A");
    // This instance's own claim never counts, as its own window did not in the old test.
    const QString title = QCoreApplication::applicationName();
    // The search comes before the claim, and FindAppWindow itself shows the box, so a caller needs
    // no message of its own.
    if (FindAppWindow(title, true))
        return true;
    SingleInstance().claim(title);
    return false;
}

bool FindAppWindow(const QString &title, bool warn)
{
    TraceStep("3A10B");
    if (!SingleInstance().othersRunning(title))
        return false;
    if (warn)
        InfoBox(title + QStringLiteral(" est déjà en cours d'éxécution") + QStringLiteral("\r")
                + QStringLiteral("Utiliser la barre des taches pour basculer"));
    return true;
}

void WaitPumping(int ms)
{
    TraceStep("3A10C");
    if (ms > 0)
        PauseMs(ms);
}

void SetSystemBeep(bool on)
{
    TraceStep("3A10D");
    // Read before the change, or BipSysteme would hold the new setting instead of the one to give
    // back.
    BipSysteme = SystemBeep().enabled();
    SystemBeep().setEnabled(on);
}
