/*
 * Converts a QTextDocument to RTF bytes and back. Saving walks frames, blocks and fragments and
 * appends to a body while the font and colour tables fill up, then puts the header with those
 * tables in front. Loading checks the signature, clears the target and goes through the bytes once
 * with a stack of group states; text is gathered until its format changes or a group or paragraph
 * ends, and is then inserted at the cursor. Tables are written as RTF rows but come back as
 * tab-separated lines, and picture groups are skipped on reading.
 */
#include "uRtf.h"

#include "uAnsi.h"

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextImageFormat>
#include <QtGui/QTextTable>

#include <algorithm>
#include <cmath>

namespace {

// ---------------------------------------------------------------- writer

// 1 px = 15 twips at 96 dpi; columns without a fixed width get one inch.
constexpr int kTwipsPerPixel = 15;
// 1440 twips are 96 pixels of 15 twips.
constexpr int kDefaultColumnTwips = 1440;

// A fragment's format reduced to what RTF output needs, so that two runs can be compared field by
// field. font is an index into m_fonts, where 0 is the document's default; 24 half-points are 12
// pt.
struct RunFormat {
    int font = 0;
    int halfPoints = 24;
    int fg = 0; // colour table index, 0 = automatic
    int bg = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Serves a single write(): the body and both tables only grow, so a second call would append the
// document again.
class RtfWriter {
public:
    RtfWriter(const QTextDocument &doc, const QColor &page) : m_doc(doc), m_page(page)
    {
        const QFont f = doc.defaultFont();
        m_defaultFamily = f.family();
        m_defaultHalfPoints = halfPointsOf(f.pointSizeF(), f.pixelSize());
        m_fonts.append(m_defaultFamily);
        // m_cur must start as the header's \f0\fsN leaves the reader, because switchTo writes only
        // differences from it.
        m_cur.halfPoints = m_defaultHalfPoints;
    }

    QByteArray write()
    {
        // The body comes first: walking it registers the fonts and colours that the header then
        // lists.
        writeFrame(m_doc.rootFrame());
        QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            head += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escape(m_fonts[i]) + ";}";
        // The lone ";" is entry 0, the automatic colour, so real colours are numbered from 1.
        head += "}\r\n{\\colortbl ;";
        for (const QRgb c : m_colours)
            head += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue"
                + QByteArray::number(qBlue(c)) + ';';
        head += "}\r\n{\\*\\generator Melvado;}\r\n\\viewkind4\\pard\\plain\\f0\\fs" + QByteArray::number(m_defaultHalfPoints)
            + "\r\n";
        return head + m_body + "}\r\n";
    }

private:
    // 10.5 pt gives 21, and 16 pixels give 24. A font sized in pixels reports a negative point
    // size and so falls to the second case; with neither size, 12 pt is assumed.
    static int halfPointsOf(qreal points, int pixels)
    {
        if (points > 0)
            return int(std::lround(points * 2));
        if (pixels > 0)
            return int(std::lround(pixels * 1.5)); // px * 0.75 pt * 2
        return 24;
    }

    int fontIndex(const QString &family)
    {
        int i = int(m_fonts.indexOf(family));
        if (i < 0) {
            i = int(m_fonts.size());
            m_fonts.append(family);
        }
        return i;
    }

    int colourIndex(const QColor &c)
    {
        // Drops the alpha byte, so colours differing only in transparency share one entry.
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        int i = int(m_colours.indexOf(rgb));
        if (i < 0) {
            i = int(m_colours.size());
            m_colours.append(rgb);
        }
        // One more than the list position, since entry 0 is the automatic colour.
        return i + 1;
    }

    RunFormat formatOf(const QTextCharFormat &fmt)
    {
        RunFormat r;
        const QStringList families = fmt.fontFamilies().toStringList();
        // Only the first family is kept; a fragment naming none uses the default font at index 0.
        r.font = families.isEmpty() ? 0 : fontIndex(families.first());
        // A point size wins over a pixel size, and a fragment with neither takes the document's
        // default.
        if (fmt.hasProperty(QTextFormat::FontPointSize))
            r.halfPoints = halfPointsOf(fmt.fontPointSize(), 0);
        else if (fmt.hasProperty(QTextFormat::FontPixelSize))
            r.halfPoints = halfPointsOf(0, fmt.intProperty(QTextFormat::FontPixelSize));
        else
            r.halfPoints = m_defaultHalfPoints;
        if (fmt.hasProperty(QTextFormat::ForegroundBrush) && fmt.foreground().style() != Qt::NoBrush)
            r.fg = colourIndex(fmt.foreground().color());
        if (fmt.hasProperty(QTextFormat::BackgroundBrush) && fmt.background().style() != Qt::NoBrush) {
            const QColor bg = fmt.background().color();
            // A background equal to the page colour is left at 0, so it does not become a
            // highlight in the file. Without a valid page colour every background is kept.
            if (!m_page.isValid() || bg.rgb() != m_page.rgb())
                r.bg = colourIndex(bg);
        }
        r.bold = fmt.fontWeight() >= QFont::DemiBold;
        r.italic = fmt.fontItalic();
        r.underline = fmt.fontUnderline();
        return r;
    }

    // Control words taking the writer from the current format to r.
    void switchTo(const RunFormat &r)
    {
        // Collects just the differences. Body text is not enclosed in groups, so a format stays in
        // force across blocks and cells until it is changed here.
        QByteArray w;
        if (r.font != m_cur.font)
            w += "\\f" + QByteArray::number(r.font);
        if (r.halfPoints != m_cur.halfPoints)
            w += "\\fs" + QByteArray::number(r.halfPoints);
        if (r.fg != m_cur.fg)
            w += "\\cf" + QByteArray::number(r.fg);
        if (r.bg != m_cur.bg)
            w += "\\highlight" + QByteArray::number(r.bg);
        if (r.bold != m_cur.bold)
            w += r.bold ? "\\b" : "\\b0";
        if (r.italic != m_cur.italic)
            w += r.italic ? "\\i" : "\\i0";
        if (r.underline != m_cur.underline)
            w += r.underline ? "\\ul" : "\\ulnone";
        // The blank ends the last control word. Without it "\b" followed by the text "ar" would
        // read as a word "bar"; a reader drops this one blank.
        if (!w.isEmpty())
            m_body += w + ' ';
        m_cur = r;
    }

    static QByteArray escape(const QString &text)
    {
        QByteArray out;
        out.reserve(text.size());
        for (const QChar ch : text) {
            const ushort u = ch.unicode();
            // These three are RTF syntax and need a backslash to count as text.
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (ch == QChar::LineSeparator) {
                out += "\\line ";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u < 0x20) {
                continue; // control characters have no place in the text
            } else if (const char b = CharToAnsi(ch); b != '?') {
                // CharToAnsi gives '?' for a character without an ANSI form. A real question mark
                // was already handled in the plain range above, so the test is unambiguous here.
                // The code always takes two hex digits.
                out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
        return out;
    }

    // The document's picture of fmt; null when it has none.
    QImage imageOf(const QTextImageFormat &fmt) const
    {
        const QVariant v = m_doc.resource(QTextDocument::ImageResource, QUrl(fmt.name()));
        if (v.typeId() == QMetaType::QImage)
            return v.value<QImage>();
        if (v.typeId() == QMetaType::QPixmap)
            return v.value<QPixmap>().toImage();
        if (v.typeId() == QMetaType::QByteArray)
            return QImage::fromData(v.toByteArray());
        return QImage();
    }

    // A picture as PNG, shown at the size the document gives it (else its own), 15 twips a pixel.
    void writePicture(const QTextImageFormat &fmt)
    {
        const QImage img = imageOf(fmt);
        // A picture whose resource is missing or cannot be decoded is left out, and the text
        // around it goes on.
        if (img.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!img.save(&buffer, "PNG"))
            return;
        const int w = fmt.width() > 0 ? int(std::lround(fmt.width())) : img.width();
        const int h = fmt.height() > 0 ? int(std::lround(fmt.height())) : img.height();
        // picw and pich give the image's own pixels, the goal values its displayed size: a width
        // of 100 pixels gives \picwgoal1500.
        m_body += "{\\pict\\pngblip\\picw" + QByteArray::number(img.width()) + "\\pich" + QByteArray::number(img.height())
            + "\\picwgoal" + QByteArray::number(w * kTwipsPerPixel) + "\\pichgoal" + QByteArray::number(h * kTwipsPerPixel)
            + "\r\n";
        // 128 digits a line, that is 64 bytes of PNG; the line breaks are not part of the data.
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            m_body += hex.mid(i, 128) + "\r\n";
        m_body += '}';
    }

    void writeBlock(const QTextBlock &block)
    {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            if (frag.charFormat().isImageFormat()) {
                // Neighbouring pictures with the same format can share a fragment, which then
                // holds one placeholder character for each.
                for (qsizetype i = 0; i < frag.text().size(); ++i)
                    writePicture(frag.charFormat().toImageFormat());
                continue;
            }
            switchTo(formatOf(frag.charFormat()));
            m_body += escape(frag.text());
        }
    }

    void writeTable(const QTextTable *table)
    {
        const QList<QTextLength> widths = table->format().columnWidthConstraints();
        for (int row = 0; row < table->rows(); ++row) {
            m_body += "\\trowd";
            // \cellx takes the right edge of a cell, not its width: a fixed column of 100 pixels
            // followed by a default one gives \cellx1500 and \cellx2940.
            int edge = 0;
            for (int col = 0; col < table->columns(); ++col) {
                int twips = kDefaultColumnTwips;
                if (col < widths.size() && widths[col].type() == QTextLength::FixedLength)
                    twips = int(std::lround(widths[col].rawValue() * kTwipsPerPixel));
                edge += twips;
                m_body += "\\cellx" + QByteArray::number(edge);
            }
            m_body += "\\intbl ";
            for (int col = 0; col < table->columns(); ++col) {
                const QTextTableCell cell = table->cellAt(row, col);
                // The blocks of a cell are separated by \line, so that a cell with several
                // paragraphs stays on the row's one line when RtfReader reads it back.
                bool first = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (!it.currentBlock().isValid())
                        continue;
                    if (!first)
                        m_body += "\\line ";
                    first = false;
                    writeBlock(it.currentBlock());
                }
                m_body += "\\cell ";
            }
            m_body += "\\row\r\n";
        }
        // Makes the next ordinary block start with \pard, which ends the table's \intbl setting.
        m_afterTable = true;
    }

    void writeFrame(const QTextFrame *frame)
    {
        // \par is written between blocks and not after each one. The reader opens a new block at
        // every \par, so one after the last block would add an empty paragraph at each save and
        // load.
        bool pendingPar = false;
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame *child = it.currentFrame()) {
                if (pendingPar)
                    m_body += "\\par\r\n";
                pendingPar = false;
                if (const auto *table = qobject_cast<const QTextTable *>(child))
                    writeTable(table);
                else
                    writeFrame(child);
                continue;
            }
            const QTextBlock block = it.currentBlock();
            if (!block.isValid())
                continue;
            if (pendingPar)
                m_body += "\\par\r\n";
            // Placed after the \par test and before the block's text, so the text that follows is
            // already outside the table.
            if (m_afterTable) {
                m_body += "\\pard ";
                m_afterTable = false;
            }
            writeBlock(block);
            pendingPar = true;
        }
    }

    const QTextDocument &m_doc;
    QColor m_page;
    QString m_defaultFamily;
    int m_defaultHalfPoints = 24;
    QStringList m_fonts;
    QList<QRgb> m_colours;
    RunFormat m_cur;
    QByteArray m_body;
    bool m_afterTable = false;
};

// ---------------------------------------------------------------- reader

enum class Dest { Text, Skip, FontTable, ColourTable };

struct ReadState {
    Dest dest = Dest::Text;
    int font = -1;
    int halfPoints = 0;
    int fg = 0;
    int bg = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int uc = 1;
};

// Reads once, from m_pos = 0, and keeps a reference to the input, which must outlive the object.
class RtfReader {
public:
    RtfReader(const QByteArray &rtf, QTextDocument &doc) : m_in(rtf), m_doc(doc), m_cursor(&doc) {}

    void read()
    {
        m_doc.clear();
        m_cursor = QTextCursor(&m_doc);
        m_colours.clear();
        QList<ReadState> stack;
        ReadState st;
        // True only directly after "{" (line breaks aside): \* and most destination words count
        // only as the first thing in their group.
        bool groupStart = false;
        int skipChars = 0; // fallback characters of a \uN still to drop
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            if (c == '{') {
                // The inner group starts with a copy of the outer state, so changes made inside
                // end with it.
                stack.append(st);
                groupStart = true;
                continue;
            }
            if (c == '}') {
                flush();
                // A fallback does not reach past the end of its group, so the text after "}" is
                // kept even when fallback characters were lacking.
                skipChars = 0;
                // Stores a font name that has no closing ";". When the ";" was there, the name is
                // already stored and this does nothing. A skipped group nested in a font entry
                // does not come here, so it cannot cut the name short.
                if (st.dest == Dest::FontTable)
                    endFontName();
                // A "}" without a matching "{" ends the reading.
                if (stack.isEmpty())
                    break;
                st = stack.takeLast();
                groupStart = false;
                continue;
            }
            // Line breaks in the source only wrap it; they are neither text nor fallback
            // characters.
            if (c == '\r' || c == '\n')
                continue;
            if (c != '\\') {
                if (skipChars > 0) {
                    --skipChars;
                    continue;
                }
                // One byte at a time; text() joins characters of equal format again before they
                // are inserted.
                text(st, AnsiToString(&c, 1));
                groupStart = false;
                continue;
            }
            // A control symbol or word.
            if (m_pos >= m_in.size())
                break;
            const char s = m_in[m_pos];
            if (!isLetter(s)) {
                ++m_pos;
                const bool wasStart = groupStart;
                groupStart = false;
                if (s == '\'') {
                    // Both digits are stepped over even when they are not valid hex, which then
                    // adds nothing. The whole escape counts as one fallback character.
                    const QByteArray hex = m_in.mid(m_pos, 2);
                    m_pos += 2;
                    bool ok = false;
                    const char b = char(hex.toInt(&ok, 16));
                    if (skipChars > 0) {
                        --skipChars;
                    } else if (ok) {
                        text(st, AnsiToString(&b, 1));
                    }
                } else if (s == '*') {
                    // \* opening a group marks a destination that may be ignored, and here the
                    // whole group is dropped up to its "}". The writer's own generator group goes
                    // this way.
                    if (wasStart)
                        st.dest = Dest::Skip;
                } else if (s == '~') {
                    text(st, QString(QChar::Nbsp));
                } else if (s == '_') {
                    text(st, QStringLiteral("-"));
                } else if (s == '\\' || s == '{' || s == '}') {
                    text(st, QString(QLatin1Char(s)));
                } else if (s == '\r' || s == '\n') {
                    // A backslash before a line break means the same as \par.
                    paragraph(st);
                }
                continue;
            }
            QByteArray word;
            while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
                word += m_in[m_pos++];
            bool hasParam = false;
            int param = 0;
            {
                // Remembers the position after the word: a "-" without digits is no parameter, so
                // m_pos returns here and the dash is read as text.
                int start = m_pos;
                if (m_pos < m_in.size() && m_in[m_pos] == '-')
                    ++m_pos;
                while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9')
                    ++m_pos;
                const QByteArray num = m_in.mid(start, m_pos - start);
                if (!num.isEmpty() && num != "-") {
                    hasParam = true;
                    // The clamp keeps the value in int range and leaves out the lowest int.
                    param = int(std::clamp(num.toLongLong(), -2147483647LL, 2147483647LL));
                } else {
                    m_pos = start;
                }
                // Exactly one blank belongs to the word; a second one is text.
                if (m_pos < m_in.size() && m_in[m_pos] == ' ')
                    ++m_pos;
            }
            const bool wasStart = groupStart;
            groupStart = false;
            // Steps over raw bytes, which may contain braces or backslashes. It must come before
            // the test for skipped groups, since such data can sit inside them and would upset the
            // group count. A negative count moves nothing.
            if (word == "bin" && hasParam) {
                m_pos += qMax(0, param);
                continue;
            }
            // Inside a skipped group only the braces and \bin still matter, to find its end.
            if (st.dest == Dest::Skip)
                continue;
            if (controlWord(st, word, hasParam, param, wasStart, skipChars))
                continue;
        }
        flush();
    }

private:
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // Handles one control word; returns true always (unknown words are ignored).
    bool controlWord(ReadState &st, const QByteArray &w, bool hasParam, int param, bool groupStart, int &skipChars)
    {
        static const QList<QByteArray> skipped = {
            "stylesheet", "info", "pict", "object", "header", "footer", "headerl", "headerr", "headerf",
            "footerl", "footerr", "footerf", "footnote", "fldinst", "themedata", "colorschememapping",
            "latentstyles", "datastore", "xmlnstbl", "listtable", "listoverridetable", "rsidtbl",
            "generator", "filetbl", "revtbl", "pgdsctbl", "userprops", "docvar", "bkmkstart", "bkmkend",
        };
        // A switch is on without a parameter or with a nonzero one: \b and \b1 turn bold on, \b0
        // turns it off.
        const bool on = !hasParam || param != 0;
        if (w == "fonttbl") {
            st.dest = Dest::FontTable;
        } else if (w == "colortbl") {
            st.dest = Dest::ColourTable;
            m_colours.clear();
            m_colourPending = false;
        } else if (skipped.contains(w)) {
            // Skipped when the word opens its group, so a stray one in the text hides nothing;
            // \fldinst is skipped wherever it stands, which leaves out a field's instructions. The
            // state saved at "{" ends the skipping.
            if (groupStart || w == "fldinst")
                st.dest = Dest::Skip;
        } else if (st.dest == Dest::ColourTable) {
            if (w == "red")
                m_red = param, m_colourPending = true;
            else if (w == "green")
                m_green = param, m_colourPending = true;
            else if (w == "blue")
                m_blue = param, m_colourPending = true;
        } else if (st.dest == Dest::FontTable) {
            if (w == "f") {
                // Stores the previous font first, for tables that list fonts without a group or a
                // ";" for each.
                endFontName();
                m_fontNumber = param;
            }
        } else if (w == "par" || w == "row") {
            paragraph(st);
        } else if (w == "line") {
            // Stays within the block, and the writer turns this character into \line again.
            text(st, QString(QChar::LineSeparator));
        } else if (w == "tab" || w == "cell") {
            // Cells become tabs and \row a new paragraph, so a row of "a" and "b" reads as "a",
            // tab, "b", tab.
            text(st, QStringLiteral("\t"));
        } else if (w == "u" && hasParam) {
            // Undoes the signed form: -1279 gives 64257, U+FB01.
            const ushort u = ushort(param < 0 ? param + 65536 : param);
            text(st, QString(QChar(u)));
            skipChars = st.uc;
        } else if (w == "uc") {
            st.uc = qMax(0, param);
        } else if (w == "b") {
            st.bold = on;
        } else if (w == "i") {
            st.italic = on;
        } else if (w == "ul") {
            st.underline = on;
        } else if (w == "ulnone") {
            st.underline = false;
        } else if (w == "cf") {
            st.fg = param;
        } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
            st.bg = param;
        } else if (w == "f") {
            st.font = param;
        } else if (w == "fs") {
            st.halfPoints = param;
        } else if (w == "plain") {
            // \plain resets the character format only. Where text goes and the fallback count must
            // survive, or a \plain inside a font table would send its names into the document.
            const Dest d = st.dest;
            const int uc = st.uc;
            st = ReadState();
            st.dest = d;
            st.uc = uc;
        } else if (w == "emdash") {
            text(st, QString(QChar(0x2014)));
        } else if (w == "endash") {
            text(st, QString(QChar(0x2013)));
        } else if (w == "bullet") {
            text(st, QString(QChar(0x2022)));
        } else if (w == "lquote") {
            text(st, QString(QChar(0x2018)));
        } else if (w == "rquote") {
            text(st, QString(QChar(0x2019)));
        } else if (w == "ldblquote") {
            text(st, QString(QChar(0x201C)));
        } else if (w == "rdblquote") {
            text(st, QString(QChar(0x201D)));
        }
        return true;
    }

    // Files the collected name under its number and resets both, so calling it again is harmless.
    // An empty name is not stored, and a later entry with the same number replaces the earlier
    // one.
    void endFontName()
    {
        if (m_fontNumber >= 0) {
            QString name = m_fontName.trimmed();
            if (name.endsWith(QLatin1Char(';')))
                name.chop(1);
            if (!name.isEmpty())
                m_fontNames.insert(m_fontNumber, name.trimmed());
        }
        m_fontNumber = -1;
        m_fontName.clear();
    }

    // Sends t where the current group wants it: dropped, added to a font name, used to end a
    // colour, or gathered as document text.
    void text(const ReadState &st, const QString &t)
    {
        switch (st.dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            m_fontName += t;
            // The characters of a font table arrive one by one, so the separator is seen as a text
            // of its own.
            if (t == QLatin1String(";"))
                endFontName();
            return;
        case Dest::ColourTable:
            if (t == QLatin1String(";")) {
                // An entry without any component, such as the leading ";", becomes an invalid
                // colour, which formatOf treats as automatic. The components go back to 0 because
                // an entry may give only some of them.
                m_colours.append(m_colourPending ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colourPending = false;
            }
            return;
        case Dest::Text:
            break;
        }
        // An escaped control character (\u8, \'07) is no text: the writer leaves them out too,
        // so what is read is what a save writes back.
        QString propre;
        for (QChar c : t)
            if (c.unicode() >= 0x20 || c == u'\t')
                propre += c;
        if (propre.isEmpty())
            return;
        const QTextCharFormat fmt = formatOf(st);
        // Characters of one format are gathered into a single insertion; the earlier run must go
        // in before its format is overwritten.
        if (!m_pending.isEmpty() && fmt != m_pendingFormat)
            flush();
        m_pendingFormat = fmt;
        m_pending += propre;
    }

    void paragraph(const ReadState &st)
    {
        if (st.dest != Dest::Text)
            return;
        // The gathered text belongs to the paragraph being ended, so it goes in before the new
        // block opens. The block starts with a fresh block format, as alignment and indents are
        // not read.
        flush();
        m_cursor.insertBlock(QTextBlockFormat(), formatOf(st));
    }

    void flush()
    {
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending, m_pendingFormat);
        m_pending.clear();
    }

    QTextCharFormat formatOf(const ReadState &st) const
    {
        QTextCharFormat fmt;
        // The table's first entry is the automatic colour (index 0).
        const auto colour = [this](int i) { return i > 0 && i < m_colours.size() ? m_colours[i] : QColor(); };
        // Index 0, one beyond the table or an automatic entry gives an invalid colour, and the
        // property stays unset.
        if (const QColor fg = colour(st.fg); fg.isValid())
            fmt.setForeground(fg);
        if (const QColor bg = colour(st.bg); bg.isValid())
            fmt.setBackground(bg);
        if (st.bold)
            fmt.setFontWeight(QFont::Bold);
        if (st.italic)
            fmt.setFontItalic(true);
        if (st.underline)
            fmt.setFontUnderline(true);
        // A number missing from the font table, such as the initial -1, leaves the family to the
        // document.
        if (const auto f = m_fontNames.constFind(st.font); f != m_fontNames.constEnd())
            fmt.setFontFamilies({*f});
        // 21 half-points give 10.5 pt, the reverse of halfPointsOf.
        if (st.halfPoints > 0)
            fmt.setFontPointSize(st.halfPoints / 2.0);
        return fmt;
    }

    const QByteArray &m_in;
    qsizetype m_pos = 0;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourPending = false;
    QHash<int, QString> m_fontNames;
    int m_fontNumber = -1;
    QString m_fontName;
    QString m_pending;
    QTextCharFormat m_pendingFormat;
};

} // namespace

// Pass the colour the text is shown on, so that it is not saved as a highlight; an invalid colour
// keeps every background.
QByteArray DocumentToRtf(const QTextDocument &doc, const QColor &pageColour)
{
    return RtfWriter(doc, pageColour).write();
}

bool RtfToDocument(const QByteArray &rtf, QTextDocument &doc)
{
    // Blanks before the signature are accepted. Without it the document stays untouched, while
    // from here on its former content is replaced.
    if (!rtf.trimmed().startsWith("{\\rtf"))
        return false;
    RtfReader(rtf, doc).read();
    return true;
}

// Fits the layout of RtfWriter: its header takes five lines, as escape() lets no line break into a
// font name, so the body begins on the sixth. A backslash there is a format change or an escape
// ahead of the first plain character; data with fewer than five line breaks gives false.
bool RtfLooksFormatted(const QByteArray &rtf)
{
    qsizetype pos = -1;
    for (int i = 0; i < 5; ++i) {
        pos = rtf.indexOf('\n', pos + 1);
        if (pos < 0)
            return false;
    }
    return pos + 1 < rtf.size() && rtf[pos + 1] == '\\';
}
