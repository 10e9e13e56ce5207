/*
 * Cuts a line of text into coloured runs and turns such a line into HTML. ScanRichLine goes
 * through one line from left to right, trying at each position a hive name, then a date, then the
 * other kinds, and takes the colours from a scheme. Strings and comments may stay open at a line's
 * end; the caller's TRichState carries that to the next line, so lines must be scanned in order.
 * ScanOpenStates works out such a state from a text without making runs. Hive and queen colours
 * come from two replaceable functions shared by all scans, with fixed colours when they are unset.
 */
#include "kwRichScan.h"

#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uProcessState.h"

#include <QtCore/QSet>

#include <algorithm>
#include <array>

namespace {

// Either may be empty: hiveName then uses silver and date grey.
HiveColourSource g_hiveColours;
QueenColourSource g_queenColours;

void reset()
{
    g_hiveColours = nullptr;
    g_queenColours = nullptr;
}
const ProcessState::Registration registration(reset);

// Colour values below are $BBGGRR.
constexpr quint32 kLight[12] = {0x800000, 0x145CD6, 0xFF8000, 0x008000, 0x800000, 0xFF0000,
                                0x0000FF, 0xFF0000, 0x000000, 0x0070DF, 0x800080, 0x5F6A1A};
constexpr quint32 kDark[12] = {0xFFFF00, 0x00FFFF, 0xFF8000, 0x00FF00, 0x800000, 0xFF0000,
                               0x0000FF, 0xFF0000, 0x000000, 0x0070DF, 0xFF00FF, 0x0DFF0D};
constexpr quint32 kSilver = 0xC0C0C0;
constexpr quint32 kGrey = 0x808080;
// Read as $BBGGRR: red E0, green 70, no blue.
constexpr quint32 kHashBack = 0x0070E0;
constexpr int kMaxStyledLine = 4095;

// Indexes into colText, and so into kLight and kDark, whose entries must keep their places.
enum ColourIndex { cOther = 0, cWeekday = 1, cBee = 2, cAbbrev = 3, cNumber = 6, cString = 9, cComment = 10, cParen = 11 };

// Looked up for every word of every line: sets, not a search through one long string.
QSet<QString> motsDe(QStringView liste)
{
    QSet<QString> mots;
    for (const QStringView mot : liste.split(u' ', Qt::SkipEmptyParts))
        mots.insert(mot.toString());
    return mots;
}
// Compared with the word as written: "OP" is found, "op" is not.
const QSet<QString> kAbbreviations =
    motsDe(u"AF AL AC AZ CC C1 C3J C10J CF CM CP CR CV DT EA GR GAR HE KTBH LGT OP POP RV VT JC VC");
const QSet<QString> kWeekdays = motsDe(u"lun lundi mar mardi mer mercredi jeudi jeu ven vendredi sam samedi dim dimanche");
// Looked up in lower case and without a final s: "corp" is there for "corps".
const QSet<QString> kBeeWords = motsDe(
    u"amorce jambage grille vendu vendue huile essentielle remise ponte cellule abeille reine ruche ruchette "
    u"nucleus nuclei cadre rucher test essaim essaimage remérage apport elevage remarque meteo négative "
    u"division aucune atelier recherche floraison agenda corp hausse haussette toit fond grille_à_reine lien");

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A character as a string. Blanks and punctuation are most of a line's runs: those of Latin-1
// share strings made once instead of each allocating its own.
QString unCaractere(QChar c)
{
    static const std::array<QString, 256> latin1 = [] {
        std::array<QString, 256> t;
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = QString(QChar(char16_t(i)));
        return t;
    }();
    return c.unicode() < latin1.size() ? latin1[c.unicode()] : QString(c);
}

// A word of ASCII letters, digits and "_" in lower case (as QString::toLower makes it), shared
// when it has no capital.
QString minusculesAscii(const QString &w)
{
    const auto capitale = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    if (std::none_of(w.begin(), w.end(), capitale))
        return w;
    QString bas = w;
    for (QChar &c : bas)
        if (capitale(c))
            c = QChar(c.unicode() + ('a' - 'A'));
    return bas;
}

// Scans one line, once. It holds references, so line, state and scheme must outlive it. m_p is the
// next character to read; a method that recognises something writes its run, moves m_p past it and
// returns true, and one that does not leaves m_p alone, save for the tilde in hiveName.
class LineScanner {
public:
    LineScanner(const QString &line, TRichState &state, const TRichScheme &scheme)
        : m_s(line), m_state(state), m_scheme(scheme), m_end(int(line.size()))
    {
    }

    TRichLine scan()
    {
        // An empty line leaves the state as it was: an open string or comment goes on through it.
        if (m_s.isEmpty())
            return m_out;
        m_out.runs.reserve(16); // a line of the history has a dozen runs or so
        // A parenthesis does not reach over the line's end, unlike a string or a comment.
        m_state.ModePar = false;
        bool continued = false;
        if (m_state.ModeChaine) {
            // The search starts at the first character, since the opening quote is on an earlier
            // line. Without a closing quote the whole line is string and m_p ends at m_end.
            closeRun(QLatin1Char('"'), m_p, cString, true, false, m_state.ModeChaine);
            continued = true;
        }
        // Both states may be set on entry; the comment then takes up after the string's closing
        // quote, if any text is left.
        if (m_state.ModeCom && m_p < m_end) {
            closeRun(QLatin1Char('}'), m_p, cComment, false, true, m_state.ModeCom);
            continued = true;
        }
        // A line that began inside a string or comment keeps its first character as text.
        if (!continued && styledLine())
            return m_out;
        // The tab itself still goes through words as a character.
        if (!continued && m_s[0] == QLatin1Char('\t'))
            m_out.big = true;
        words();
        return m_out;
    }

private:
    QColor table(int index) const { return m_scheme.colText[size_t(index)]; }

    void run(const QString &text, const QColor &color, const QColor &back, bool bold = false, bool italic = false,
             bool underline = false, const QString &font = QString())
    {
        if (text.isEmpty())
            return;
        m_out.runs.append(TRichRun{text, color, back, bold, italic, underline, font});
    }

    // The whole-line styles chosen by the first character.
    bool styledLine()
    {
        // The first character picks the style and is not written: "*Visite" gives "Visite" in bold
        // italics, then a blank in the pane's colours. Text past kMaxStyledLine characters is left
        // out.
        const QChar first = m_s[0];
        const QColor pane = m_scheme.pane;
        QColor color;
        QColor back = pane;
        bool italic = false;
        bool underline = false;
        if (first == QLatin1Char('*')) {
            color = BgrToColor(0x800080);
            italic = true;
        } else if (first == QLatin1Char(',')) {
            color = BgrToColor(0x008000);
        } else if (first == QLatin1Char('.')) {
            color = BgrToColor(0x0000FF);
        } else if (first == QLatin1Char(':')) {
            color = table(cBee);
            underline = true;
        } else if (first == QLatin1Char(';')) {
            color = BgrToColor(0x0070E0);
        } else if (first == QLatin1Char('=')) {
            // Here and for the pound sign the text takes the pane's colour and stands on a
            // coloured ground.
            color = pane;
            back = BgrToColor(0x808000);
        } else if (first == QChar(0x00A3)) { // £
            color = pane;
            back = BgrToColor(0x0000FF);
        } else {
            return false;
        }
        run(m_s.mid(1, kMaxStyledLine), color, back, true, italic, underline);
        run(QStringLiteral(" "), pane, pane);
        return true;
    }

    // From the scan position, a run up to and including the next `close` (searched from `from`);
    // the line's end leaves it open.
    void closeRun(QChar close, int from, int colourIndex, bool bold, bool italic, bool &open)
    {
        // A caller standing on the opening mark passes m_p + 1, or a quote would be found as its
        // own close. With "abc" in quotes at 0, from = 1 finds 4 and the run is characters 0 to 4,
        // both quotes included.
        const int q = int(m_s.indexOf(close, from));
        const int stop = q < 0 ? m_end : q + 1;
        run(m_s.mid(m_p, stop - m_p), table(colourIndex), m_scheme.pane, bold, italic);
        open = q < 0;
        m_p = stop;
    }

    // Takes the current character, then the following ones while `in` accepts them.
    template <typename Pred>
    int collect(int from, Pred in) const
    {
        // The first character is taken untested, which lets date start on a blank and guarantees
        // that the scan moves on.
        int q = from + 1;
        while (q < m_end && m_s[q].unicode() < 256 && in(m_s[q]))
            ++q;
        return q;
    }

    // Past the end it gives the null character, which matches none of the marks looked for, so
    // callers can look ahead without a bound check.
    QChar at(int i) const { return i < m_end ? m_s[i] : QChar(); }

    bool hiveName()
    {
        // A name is a capital or "#" followed by digits or "_", or, after a tilde, a freer mix of
        // letters, digits and a few signs. "A12," gives A12; in "Abeille" the run stops after one
        // character and the word is left to word.
        const QChar c = m_s[m_p];
        if (!(c == QLatin1Char('#') || c == QLatin1Char('~') || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
        // A part of a path ("/media/S3.") is no hive.
        if (m_p > 0 && (m_s[m_p - 1] == QLatin1Char('/') || m_s[m_p - 1] == QLatin1Char('\\')))
            return false;
        int start = m_p;
        int stop;
        if (c == QLatin1Char('~')) {
            // m_p moves even if no name follows, so the tilde is dropped and the next character is
            // read as ordinary text.
            m_p = ++start; // the tilde is never written
            // True although nothing was written: words must go back to its end test before it
            // reads a character.
            if (start >= m_end)
                return true;
            stop = collect(start, [](QChar ch) {
                return isAsciiLetter(ch) || isDigit(ch) || ch == QLatin1Char('_') || ch == QLatin1Char('!')
                    || ch == QLatin1Char('-');
            });
        } else {
            stop = collect(start, [](QChar ch) { return isDigit(ch) || ch == QLatin1Char('_'); });
        }
        const QChar after = at(stop);
        const bool ends = stop >= m_end || after == QLatin1Char(' ') || after == QLatin1Char(',')
            || after == QLatin1Char('.') || after == QLatin1Char(':');
        // A name needs two characters and a proper end: "C3J" stops at the J, so it is no hive and
        // word finds it among the abbreviations.
        if (stop - start < 2 || !ends)
            return false;
        const QString name = m_s.mid(start, stop - start);
        QColor back;
        QColor text;
        if (name.startsWith(QLatin1Char('#'))) {
            back = BgrToColor(kHashBack);
            text = BgrToColor(0x000000);
        } else {
            std::optional<QColor> found;
            // The source may also answer with no colour for a name it does not know; silver serves
            // then too.
            if (g_hiveColours)
                found = g_hiveColours(name);
            back = found ? *found : BgrToColor(kSilver);
            text = BgrToColor(ContrastTextColor(ColorToBgr(back)));
        }
        run(name, text, back, true);
        // A name that ends the line gets a blank after it in the pane's colour, which the line
        // itself does not have.
        if (stop >= m_end)
            run(QStringLiteral(" "), BgrToColor(0x000000), m_scheme.pane);
        m_p = stop;
        return true;
    }

    bool date()
    {
        const QChar c = m_s[m_p];
        // A slash must come one or two places on: "5/", "12/", a blank and "5/", or "//". For a
        // blank before "12/" this fails, the blank is written by itself and the date is found at
        // the next character.
        if (!(at(m_p + 1) == QLatin1Char('/') || (at(m_p + 2) == QLatin1Char('/') && c != QLatin1Char('\t'))))
            return false;
        // The parts of a path are no dates: a date starts with its day (or the blank before it) or
        // with the "//" of a date without day and month, and never right after a separator.
        const QChar avant = m_p > 0 ? m_s[m_p - 1] : QChar();
        if (avant == QLatin1Char('/') || avant == QLatin1Char('\\'))
            return false;
        const auto debut = [this](int i) { // "5/..." or "//2024"
            return isDigit(at(i)) || (at(i) == QLatin1Char('/') && at(i + 1) == QLatin1Char('/'));
        };
        if (!debut(m_p) && !(c == QLatin1Char(' ') && debut(m_p + 1)))
            return false;
        const int stop = collect(m_p, [](QChar ch) { return isDigit(ch) || ch == QLatin1Char('/'); });
        QString token = m_s.mid(m_p, stop - m_p);
        m_p = stop;
        const QColor pane = m_scheme.pane;
        // A short date such as "12/05" is kept as it stands, a blank before it included. The
        // exclusive or shifts each channel of the pane by at least 120, so text in the pane's
        // colour shows on it: F0 becomes 78.
        if (token.size() <= 5) {
            run(token, pane, QColor::fromRgb(pane.rgb() ^ 0x888888), true);
            return true;
        }
        // "//2024" is written as "2024".
        if (const int dd = int(token.indexOf(QLatin1String("//"))); dd >= 0)
            token = token.mid(dd + 2);
        bool ok = false;
        const int y = token.right(2).toInt(&ok);
        QColor back = BgrToColor(kGrey);
        // The last two characters must both be digits: "12/5/2" ends in "/2" and stays grey.
        if (ok && token.size() >= 2 && isDigit(token[token.size() - 1]) && isDigit(token[token.size() - 2])) {
            // 100 is a multiple of 5, so two digits give the same result as the full year: 24 and
            // 2024 both give 4. The source is asked for 0 to 4.
            if (g_queenColours)
                back = g_queenColours(y % 5);
        }
        // The blanks around the year's colour are added whatever the line has there; trimmed drops
        // the blank the token may have begun with.
        run(QStringLiteral(" "), pane, pane);
        run(token.trimmed(), BgrToColor(ContrastTextColor(ColorToBgr(back))), back, true);
        run(QStringLiteral(" "), pane, pane);
        return true;
    }

    void colourCode()
    {
        const int stop = collect(m_p, isHexDigit);
        const QString token = m_s.mid(m_p, stop - m_p);
        m_p = stop;
        bool ok = false;
        // "$" and exactly six hexadecimal digits, read as $BBGGRR. Any other length is written as
        // a number.
        const quint32 value = token.size() == 7 ? token.mid(1).toUInt(&ok, 16) : 0;
        if (ok) {
            const QColor swatch = BgrToColor(value);
            // Text and ground have the same colour, so the code shows as a solid patch.
            run(token, swatch, swatch, false, false, false, QStringLiteral("Courier New"));
        } else {
            run(token, table(cNumber), m_scheme.pane);
        }
    }

    void word()
    {
        const int stop = collect(m_p, [](QChar ch) { return isAsciiLetter(ch) || isDigit(ch) || ch == QLatin1Char('_'); });
        const QString w = m_s.mid(m_p, stop - m_p);
        m_p = stop;
        int index = cOther;
        if (kAbbreviations.contains(w)) {
            index = cAbbrev;
        } else {
            QString key = minusculesAscii(w);
            // The plural is dropped before the search: "Ruches" becomes "ruche". "mars" is spared,
            // or the month would be found as "mar" among the weekdays.
            if (key.endsWith(QLatin1Char('s')) && key != QLatin1String("mars"))
                key.chop(1);
            if (kWeekdays.contains(key))
                index = cWeekday;
            else if (kBeeWords.contains(key))
                index = cBee;
        }
        run(w, table(index), m_scheme.pane);
    }

    void words()
    {
        // Every branch moves m_p on, so the loop ends. The order matters: word would take "A12"
        // before hiveName saw it, and the digits branch would take the 12 of "12/05" before date
        // did.
        while (m_p < m_end) {
            // After a skipped tilde that led to no hive name, the next character goes on below.
            if (hiveName())
                continue;
            // Read after hiveName, which may have stepped over a tilde.
            const QChar cur = m_s[m_p];
            if (date())
                continue;
            if (cur == QLatin1Char('"')) {
                closeRun(QLatin1Char('"'), m_p + 1, cString, true, false, m_state.ModeChaine);
            } else if (cur == QLatin1Char('$')) {
                colourCode();
            } else if (cur == QLatin1Char('(')) {
                closeRun(QLatin1Char(')'), m_p + 1, cParen, false, true, m_state.ModePar);
            } else if (isDigit(cur)) {
                const int stop = collect(m_p, isDigit);
                run(m_s.mid(m_p, stop - m_p), table(cNumber), m_scheme.pane, true);
                m_p = stop;
            } else if (isAsciiLetter(cur) || cur == QLatin1Char('_')) {
                word();
            } else if (cur == QLatin1Char('{')) {
                closeRun(QLatin1Char('}'), m_p + 1, cComment, false, true, m_state.ModeCom);
            } else {
                run(unCaractere(cur), table(cOther), m_scheme.pane);
                ++m_p;
            }
        }
    }

    const QString &m_s;
    TRichState &m_state;
    const TRichScheme &m_scheme;
    const int m_end;
    int m_p = 0;
    TRichLine m_out;
};

QString escapeHtml(const QString &text)
{
    // The same four characters as ever: & < > "
    return text.toHtmlEscaped();
}

} // namespace

// May differ from the line scanned: a style mark or a tilde is missing, and blanks were added
// around dates and after some names. Positions in the runs are positions in this text, not in the
// source line.
QString TRichLine::text() const
{
    QString t;
    for (const TRichRun &r : runs)
        t += r.text;
    return t;
}

// The pane is the caller's colour here, while the dark scheme has its own black one.
TRichScheme LightRichScheme(const QColor &buttonFace)
{
    TRichScheme s;
    for (size_t i = 0; i < 12; ++i)
        s.colText[i] = BgrToColor(kLight[i]);
    s.pane = buttonFace;
    s.dark = false;
    return s;
}

TRichScheme DarkRichScheme()
{
    TRichScheme s;
    for (size_t i = 0; i < 12; ++i)
        s.colText[i] = BgrToColor(kDark[i]);
    s.pane = BgrToColor(0x000000);
    s.dark = true;
    return s;
}

// state is read and updated: pass the same one from line to line, in the order of the text.
TRichLine ScanRichLine(const QString &line, TRichState &state, const TRichScheme &scheme)
{
    return LineScanner(line, state, scheme).scan();
}

// Each mark counts by itself, without nesting: one ")" closes any number of "(", and a brace
// inside a string counts as well.
TRichState ScanOpenStates(const QString &text)
{
    TRichState st;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            st.ModeChaine = !st.ModeChaine;
            break;
        case '{':
            st.ModeCom = true;
            break;
        case '}':
            st.ModeCom = false;
            break;
        case '(':
            st.ModePar = true;
            break;
        case ')':
            st.ModePar = false;
            break;
        default:
            break;
        }
    }
    return st;
}

QString RichLineToHtml(const TRichLine &line)
{
    QString html;
    // Opens the larger size for the whole line; the matching end is added after the last run.
    if (line.big)
        html += QLatin1String("&nbsp;&nbsp;&nbsp&nbsp;&nbsp;&nbsp&nbsp;&nbsp;&nbsp<big><big>");
    for (const TRichRun &r : line.runs) {
        QString style = CssColor(ColorToBgr(r.color));
        if (r.italic)
            style += QLatin1String("font-style: italic;");
        if (r.underline)
            style += QLatin1String("text-decoration: underline;");
        if (r.bold)
            style += QLatin1String("font-weight: bold;");
        // The same colour declaration as for the text, turned into the background's by the prefix.
        style += QLatin1String("background-") + CssColor(ColorToBgr(r.back));
        if (!r.font.isEmpty())
            style += QLatin1String("font-family: '") + r.font + QLatin1String("';");
        // The text is escaped because a line may hold "<" or "&", which would otherwise be read as
        // markup.
        html += QLatin1String("\r\n<span style=\"") + style + QLatin1String("\">") + escapeHtml(r.text)
            + QLatin1String("</span>");
    }
    if (line.big)
        html += QLatin1String("</big></big>");
    return html;
}

// Runs store their colours, so a new source shows in lines scanned from then on; those already
// scanned must be scanned again.
void SetHiveColourSource(HiveColourSource source)
{
    g_hiveColours = std::move(source);
}

void SetQueenColourSource(QueenColourSource source)
{
    g_queenColours = std::move(source);
}
