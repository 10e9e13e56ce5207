/*
 * Cuts, searches, pads, converts and cleans up texts. The functions keep no state between calls:
 * they return a new value or change the argument passed by reference, and the helpers at the top
 * give them common rules for blanks, ASCII case and empty search texts. Conventions for positions
 * differ: NthPos and StrPosNoCase count from 1 and give 0 for none, while the line searches count
 * from 0 and give -1. A traced function that calls another traced one records both numbers.
 */
#include "uTextesOutils.h"

#include "uAnsi.h"
#include "uBinStream.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>

#include <algorithm>
#include <limits>

// Routine numbers of this unit, 381xx in the order of the header; TrimText, SplitLines and
// JoinLinesCRLF stand for runtime helpers and record nothing.

namespace {
// Everything up to the blank (32) counts, so tabs and line ends do too; a no-break space (160)
// does not.
bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}

// Only A to Z change; an accented capital stays as it is, so searches built on this tell É from é.
QChar asciiLower(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
}

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// 0-based index of the first sub at or after from; -1 when none (an empty sub never occurs).
qsizetype find(const QString &s, const QString &sub, qsizetype from = 0)
{
    // indexOf finds an empty text at once, so without this test DeleteAll would loop forever on an
    // empty sub.
    return sub.isEmpty() ? -1 : s.indexOf(sub, from);
}

// A decimal integer with an optional sign, in the signed 32-bit range.
bool parseInt32(QStringView t, qint64 &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    // An empty text or a sign alone is no number.
    if (i == t.size())
        return false;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        if (u < '0' || u > '9')
            return false;
        v = v * 10 + (u - '0');
        // The limit is one above the largest int so that -2147483648 gets through; the final range
        // test then refuses +2147483648. Leaving here also keeps a long row of digits from
        // overflowing v.
        if (v > qint64(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    value = negative ? -v : v;
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// Adds blanks until the text is wider than width, so the result normally passes it by at most one
// blank. With a text of 10, blanks of 4 and a width of 20, the widths run 10, 14, 18, 22: three
// blanks. A text already wider comes back unchanged.
QString padToWidth(const QFont &font, const QString &s, int width, bool right)
{
    QString r = s;
    int previous = -1;
    // Stops too when a blank adds no width, so a degenerate font cannot loop forever.
    for (int w = TextWidthInFont(font, r); w <= width && w > previous; w = TextWidthInFont(font, r)) {
        previous = w;
        if (right)
            r.append(QLatin1Char(' '));
        else
            r.prepend(QLatin1Char(' '));
    }
    return r;
}
} // namespace

// ---- stream strings

void WriteAnsiStr(const QString &s, TBinWriter &w)
{
    TraceStep("38100");
    w.ansiStr16(s);
}

QString ReadAnsiStr(TBinReader &r)
{
    TraceStep("38101");
    return r.ansiStr16();
}

// ---- cutting and searching

QString TrimText(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    // In a text of blanks only, b runs up to e, the second loop does nothing and the result is
    // empty.
    while (b < e && isBlankOrControl(s[b]))
        ++b;
    while (e > b && isBlankOrControl(s[e - 1]))
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype p = start;
        while (p < n && text[p] != QLatin1Char('\r') && text[p] != QLatin1Char('\n'))
            ++p;
        lines.append(text.mid(start, p - start));
        // Testing CR and then LF makes a CR LF pair one line end, while either alone also ends a
        // line. A final line end adds no empty line: "a\r\nb\n" gives a and b.
        if (p < n && text[p] == QLatin1Char('\r'))
            ++p;
        if (p < n && text[p] == QLatin1Char('\n'))
            ++p;
        start = p;
    }
    return lines;
}

QString JoinLinesCRLF(const QStringList &lines)
{
    QString out;
    // The last line gets its CR LF too, and an empty list gives an empty text.
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

// from counts from 1, and 0 is taken as 1. With "/" in "ab/cd/e" and from 4, the search runs in
// "cd/e" and gives "cd"; without the delimiter, everything from that position on is returned.
QString TextBefore(const QString &delim, const QString &s, std::uint16_t from)
{
    TraceStep("38102");
    const qsizetype start = from < 1 ? 0 : qsizetype(from) - 1;
    const QString t = s.mid(start);
    const qsizetype p = find(t, delim);
    return p < 0 ? t : t.left(p);
}

QString TextAfter(const QString &delim, const QString &s, bool emptyIfNone)
{
    TraceStep("38103");
    const qsizetype p = find(s, delim);
    if (p < 0)
        return emptyIfNone ? QString() : s;
    return s.mid(p + delim.size());
}

// Without "(" the whole text goes on to TextBefore, so "ab" gives "ab" and "a)b" gives "a". The
// first ")" ends the result: "f(a(b)c)" gives "a(b".
QString TextInParens(const QString &s)
{
    TraceStep("38104");
    return TextBefore(QStringLiteral(")"), TextAfter(QStringLiteral("("), s, false), 1);
}

QString RemoveParens(const QString &s)
{
    TraceStep("38105");
    QString r = s;
    // Each pass removes the first pair with its content, so "a(b)c(d)" becomes "ac" in two passes;
    // at most 101 pairs go.
    for (int k = 0; k < 101; ++k) {
        const qsizetype open = r.indexOf(QLatin1Char('('));
        const qsizetype close = r.indexOf(QLatin1Char(')'));
        // A ")" before the first "(" deletes nothing, and nothing will change any more.
        if (open < 0 || close < 0 || close < open)
            break;
        r.remove(open, close - open + 1);
    }
    return r;
}

// Gives the position of the n-th occurrence, or of the last one when there are fewer. found is
// both the 1-based result and the 0-based index where the next search starts, so overlapping
// occurrences count. For "a" in "banana", n = 2 gives 4 and n = 9 gives 6; n = 0 never meets the
// stop test and also gives the last.
qsizetype NthPos(const QString &sub, const QString &s, int n)
{
    TraceStep("38106");
    qsizetype found = 0;
    for (int left = n;; --left) {
        const qsizetype i = find(s, sub, found);
        if (i < 0)
            return found;
        found = i + 1;
        if (left == 1)
            return found;
    }
}

qsizetype CharsAfterLast(QChar ch, const QString &s)
{
    TraceStep("38107");
    const qsizetype i = s.lastIndexOf(ch);
    // Without ch the whole length is returned; "a.txt" with a point gives 3.
    return i < 0 ? s.size() : s.size() - 1 - i;
}

int LineOfText(const QString &sub, const QString &text)
{
    TraceStep("38108");
    const qsizetype i = find(text, sub);
    // The line number is the count of CR before the match, so the first line is 0.
    return i < 0 ? -1 : int(QStringView(text).left(i).count(QLatin1Char('\r')));
}

int LineOfTextLF(const QString &sub, const QString &text, bool ignoreCase)
{
    TraceStep("38109");
    // StrPosNoCase counts from 1 with 0 for none; taking 1 off gives the same convention as find.
    const qsizetype i = ignoreCase ? StrPosNoCase(text, sub) - 1 : find(text, sub);
    return i < 0 ? -1 : int(QStringView(text).left(i).count(QLatin1Char('\n')));
}

qsizetype StrPosNoCase(const QString &s, const QString &sub)
{
    TraceStep("3810A");
    if (sub.isEmpty())
        return 0;
    // The bound keeps s[i + k] inside the text, and a sub longer than s never enters the loop.
    for (qsizetype i = 0; i + sub.size() <= s.size(); ++i) {
        qsizetype k = 0;
        while (k < sub.size() && asciiLower(s[i + k]) == asciiLower(sub[k]))
            ++k;
        if (k == sub.size())
            return i + 1;
    }
    return 0;
}

int FieldIndexOf(const QString &item, const QString &list, QChar sep)
{
    TraceStep("3810B");
    // Separators around both list and item make only whole fields match. For b in "a;b;c", hay is
    // ";a;b;c;" and the match is at 2, after one separator, which gives field 2. Fields count from
    // 1; 0 means not found.
    const QString hay = sep + list + sep;
    const qsizetype i = hay.indexOf(sep + item + sep);
    return i < 0 ? 0 : int(QStringView(hay).left(i).count(sep)) + 1;
}

int CountChar(QChar ch, const QString &s)
{
    TraceStep("3810C");
    return int(s.count(ch));
}

int CountWords(const QString &s)
{
    TraceStep("3810D");
    int words = 0;
    bool inWord = false;
    for (QChar c : s) {
        const bool sep = c == QLatin1Char('\t') || c == QLatin1Char(' ') || c == QLatin1Char(';');
        // A word counts at its first character, so a run of separators adds nothing: "a; b" has
        // two. Line ends are not separators here.
        if (!sep && !inWord)
            ++words;
        inWord = !sep;
    }
    return words;
}

int CountOccurrences(const QString &sub, const QString &s)
{
    TraceStep("3810E");
    const QString t = TrimText(sub);
    int count = 0;
    for (qsizetype i = find(s, t); i >= 0; i = find(s, t, i + t.size() + 1))
        ++count;
    return count;
}

std::uint8_t DateTextKind(const QString &s)
{
    TraceStep("3810F");
    // The empty test is needed because AllInCharSet accepts an empty text. The result is 1 for
    // digits only and 2 as soon as there is a slash.
    if (s.isEmpty() || !AllInCharSet(s, u"0123456789/"))
        return 0;
    return s.contains(QLatin1Char('/')) ? 2 : 1;
}

bool AllInCharSet(const QString &s, QStringView set)
{
    TraceStep("38110");
    // An empty text passes, and so AllDigits is true for it; callers that need content must test
    // for it. Characters above 255 fail even when set holds them.
    return std::all_of(s.begin(), s.end(), [set](QChar c) { return c.unicode() <= 255 && set.contains(c); });
}

bool AllDigits(const QString &s)
{
    TraceStep("38111");
    return AllInCharSet(s, u"0123456789");
}

bool IsPrintableText(const QString &s)
{
    TraceStep("38112");
    if (s.isEmpty())
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        const int b = c.unicode() & 0xFF;
        // CR and LF are the only control codes let through; a tab (9) and 127 make the text
        // unprintable.
        return b == 13 || b == 10 || (b >= 32 && b <= 126) || b >= 128;
    });
}

bool IsIdentStartChar(QChar ch)
{
    TraceStep("38113");
    const char16_t u = ch.unicode();
    return u == '_' || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

QChar LastChar(const QString &s)
{
    TraceStep("38114");
    // back() needs a non-empty text, hence the zero character for an empty one.
    return s.isEmpty() ? QChar(0) : s.back();
}

// ---- building and changing texts

QString RepeatChar(std::uint16_t n, QChar ch)
{
    TraceStep("38115");
    return QString(n, ch);
}

QString Spaces(std::uint8_t n)
{
    TraceStep("38116");
    return QString(n, QLatin1Char(' '));
}

void PadRight(QString &s, std::uint8_t n)
{
    TraceStep("38117");
    // A text already n long or longer is left alone, never cut.
    if (s.size() < n)
        s.append(QString(n - s.size(), QLatin1Char(' ')));
}

QString PadNumLeft(std::uint8_t width, std::uint16_t n)
{
    TraceStep("38118");
    const QString t = QString::number(n);
    // The difference is negative when the number is wider than width, and the clamp makes that no
    // blanks. It also stops at 8: width 4 with 42 gives two blanks, width 20 with 5 gives eight.
    const qsizetype blanks = std::clamp<qsizetype>(width - t.size(), 0, 8);
    return QString(blanks, QLatin1Char(' ')) + t;
}

QString PadRightToWidth(const QFont &font, const QString &s, int width)
{
    TraceStep("38119");
    return padToWidth(font, s, width, true);
}

QString PadLeftToWidth(const QFont &font, const QString &s, int width)
{
    TraceStep("3811A");
    return padToWidth(font, s, width, false);
}

int TextWidthInFont(const QFont &font, const QString &s)
{
    TraceStep("3811B");
    return QFontMetrics(font).horizontalAdvance(s);
}

QString NumberLines(std::uint16_t first, std::uint16_t last, bool premier)
{
    TraceStep("3811C");
    QStringList lines;
    // The counter is an int because a 16-bit one would wrap to 0 after 65535 and never end when
    // last is 65535. With first above last the result is empty.
    for (int i = first; i <= last; ++i)
        lines.append(premier && i == 1 ? QStringLiteral("1er") : QString::number(i));
    return lines.join(QLatin1Char('\r'));
}

QString CharsToLines(const QString &s)
{
    TraceStep("3811D");
    QString out;
    out.reserve(s.size() * 2);
    for (QChar c : s) {
        out += c;
        // The last character gets its CR too: "ab" becomes "a\rb\r".
        out += QLatin1Char('\r');
    }
    return out;
}

QString BytesToStr(const QByteArray &bytes)
{
    TraceStep("3811E");
    return AnsiToString(bytes);
}

QString WordToTextOrEmpty(std::uint16_t w)
{
    TraceStep("3811F");
    return w == 0 ? QString() : QString::number(w);
}

// w keeps its value when the text is refused, which includes an empty text, and the user sees a
// message.
bool TextToWord(const QString &s, std::uint16_t &w)
{
    TraceStep("38120");
    qint64 v = 0;
    // A value outside the 16-bit range is refused rather than wrapped to another value.
    if (!parseInt32(TrimText(s), v) || v < 0 || v > 0xFFFF) {
        InfoBox(QStringLiteral("Mauvaise valeur numérique : ") + s, ibErreur);
        return false;
    }
    w = static_cast<std::uint16_t>(v);
    // 65535 is stored in w but answers false, without a message.
    return w != 0xFFFF;
}

// Reads the number after the first character of tok: "x-3 abc" gives -3. At most 6 characters are
// looked at, up to the first blank or tab. A blank as second character gives 0; a text without a
// valid number there, such as an empty or one-character one, throws EConvertError.
int AgendaDayOffset(const QString &tok)
{
    TraceStep("38121");
    if (tok.size() >= 2 && tok[1] == QLatin1Char(' '))
        return 0;
    QStringView word = QStringView(tok).mid(std::min<qsizetype>(1, tok.size()), 6);
    for (qsizetype i = 0; i < word.size(); ++i)
        if (word[i] == QLatin1Char(' ') || word[i] == QLatin1Char('\t')) {
            word = word.left(i);
            break;
        }
    qint64 v = 0;
    if (!parseInt32(word, v))
        throw EConvertError(QStringLiteral("« %1 » n'est pas un nombre entier valide").arg(word).toStdString());
    return int(v);
}

// The search starts again from the beginning after each removal, so occurrences formed by the
// joined ends go too: removing "ab" from "aabb" leaves nothing.
void DeleteAll(QString &s, const QString &sub)
{
    TraceStep("38122");
    for (qsizetype i = find(s, sub); i >= 0; i = find(s, sub))
        s.remove(i, sub.size());
}

QString ReplaceChar(const QString &s, QChar oldCh, QChar newCh)
{
    TraceStep("38123");
    QString r = s;
    return r.replace(oldCh, newCh);
}

QString CRToSep(const QString &s, const QString &sep)
{
    TraceStep("38124");
    QString r = s;
    // Dropping LF first makes CR LF give one separator; an LF alone vanishes without leaving one.
    r.remove(QLatin1Char('\n'));
    return r.replace(QLatin1Char('\r'), sep);
}

QString TrimTrailingCRLF(const QString &s)
{
    TraceStep("38125");
    qsizetype e = s.size();
    while (e > 0 && (s[e - 1] == QLatin1Char('\r') || s[e - 1] == QLatin1Char('\n')))
        --e;
    return s.left(e);
}

void TrimCharLeft(QString &s, QChar ch)
{
    TraceStep("38127");
    qsizetype b = 0;
    while (b < s.size() && s[b] == ch)
        ++b;
    s.remove(0, b);
}

void TrimCharRight(QString &s, QChar ch)
{
    TraceStep("38128");
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == ch)
        --e;
    s.truncate(e);
}

void TrimChar(QString &s, QChar ch)
{
    TraceStep("38126");
    TrimCharLeft(s, ch);
    TrimCharRight(s, ch);
}

// Cuts back to the last ASCII letter, digit or underscore: "Total_1 :)" becomes "Total_1".
// Accented letters are cut as well.
void TrimRightNonIdent(QString &s)
{
    TraceStep("38129");
    qsizetype e = s.size();
    while (e > 0 && !isAsciiLetterOrDigit(s[e - 1]) && s[e - 1] != QLatin1Char('_'))
        --e;
    s.truncate(e);
}

void CollapseDoubleChar(QString &s, QChar ch)
{
    TraceStep("3812A");
    const QString twice(2, ch);
    // The search resumes at the same index, so a longer run also shrinks to one: "a---b" becomes
    // "a--b", then "a-b".
    for (qsizetype i = s.indexOf(twice); i >= 0; i = s.indexOf(twice, i))
        s.remove(i, 1);
}

QString DropLastChar(const QString &s)
{
    TraceStep("3812B");
    return s.isEmpty() ? s : s.chopped(1);
}

QChar LowerChar(QChar ch)
{
    TraceStep("3812C");
    return asciiLower(ch);
}

bool SameTrimText(const QString &a, const QString &b)
{
    TraceStep("3812D");
    // This comparison folds accented letters as well, unlike asciiLower: É equals é here.
    return TrimText(a).compare(TrimText(b), Qt::CaseInsensitive) == 0;
}

// Only the first equal entry goes, with case respected; later duplicates stay.
void DeleteListItem(const QString &s, QStringList &list)
{
    TraceStep("3812E");
    const qsizetype i = list.indexOf(s);
    if (i >= 0)
        list.removeAt(i);
}

void DeleteLinesWith(const QString &sub, QString &s)
{
    TraceStep("3812F");
    QStringList kept = SplitLines(s);
    kept.removeIf([&sub](const QString &line) { return find(line, sub) >= 0; });
    // The text is rebuilt even when no line was removed, so its line ends all become CR LF: "a\nb"
    // comes back as "a\r\nb\r\n".
    s = JoinLinesCRLF(kept);
}

// Only the listed small letters change; for others, capitals included, ch stays and the result is
// false.
bool UnaccentChar(QChar &ch)
{
    TraceStep("38130");
    char16_t plain;
    switch (ch.unicode()) {
    case u'à': plain = u'a'; break;
    case u'ç': plain = u'c'; break;
    case u'è':
    case u'é':
    case u'ê': plain = u'e'; break;
    case u'ô': plain = u'o'; break;
    case u'ù':
    case u'û': plain = u'u'; break;
    default: return false;
    }
    ch = QChar(plain);
    return true;
}

QString RemoveAccents(const QString &s, bool warn, bool nameOnly)
{
    TraceStep("38131");
    qsizetype nameStart = 0;
    // lastIndexOf gives -1 when there is no separator, so the sum is 0 and the whole text is
    // treated. Otherwise the folders keep their accents: "/é/é.txt" becomes "/é/e.txt".
    if (nameOnly)
        nameStart = std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\'))) + 1;
    QString name = s.mid(nameStart);
    bool replaced = false;
    for (QChar &c : name)
        replaced = UnaccentChar(c) || replaced;
    if (warn && replaced)
        InfoBox(QStringLiteral("Des accents ont été supprimés\rpour la compatibilité réseaux :\r\r") + name,
                ibAvertissement);
    return s.left(nameStart) + name;
}
