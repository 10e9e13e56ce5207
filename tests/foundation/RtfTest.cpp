/*
 * Tests the RTF writer DocumentToRtf, the reader RtfToDocument and RtfLooksFormatted. Written
 * output is searched as bytes for exact control words, then in several tests read into a second
 * QTextDocument and compared with the source. fillStyled builds the styled sample that several
 * tests share, and runsOf flattens a document into a list so that two documents can be compared
 * run by run. The reader also gets a fixed foreign text, whole and cut short, and small malformed
 * inputs. The last test hands the written file to the external program unrtf and skips itself
 * where that is not installed.
 */
#include "QtPrinters.h"
#include "uAnsi.h"
#include "uRtf.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextImageFormat>
#include <QtGui/QTextTable>

namespace {

// An invalid bg, which is the default, leaves the background property unset instead of storing an
// empty brush; runsOf relies on that difference when it calls hasProperty.
QTextCharFormat fmt(const QColor &fg, bool bold = false, bool italic = false, bool underline = false,
                    const QColor &bg = QColor())
{
    QTextCharFormat f;
    f.setForeground(fg);
    if (bg.isValid())
        f.setBackground(bg);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    return f;
}

// A pane-like document: coloured runs, a second paragraph, characters of every escape kind.
void fillStyled(QTextDocument &doc)
{
    // The size of 11 points and the name Arial are what the writer test looks for as \fs22 and as
    // the font table entry.
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Reine marquée"), fmt(QColor(0, 128, 0), true));
    c.insertText(QStringLiteral(" le 12/05"), fmt(QColor(0, 0, 128)));
    c.insertBlock();
    c.insertText(QStringLiteral("{a\\b} 5 €"), fmt(QColor(255, 0, 0), false, true, true, QColor(255, 255, 0)));
    c.insertText(QStringLiteral(" ● ok"), fmt(QColor(0, 0, 128)));
}

// One stretch of text with a single format, or a "¶" entry standing for a paragraph break. An
// invalid colour means that the format does not set it.
struct RunView {
    QString text;
    QColor fg;
    QColor bg;
    bool bold;
    bool italic;
    bool underline;
};

std::vector<RunView> runsOf(const QTextDocument &doc)
{
    std::vector<RunView> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The marker goes before every block but the first, so a lost or added paragraph break
        // changes the list even when the block is empty.
        if (b != doc.begin())
            out.push_back({QStringLiteral("¶"), {}, {}, false, false, false});
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // An unset brush reads as black, so without hasProperty a run with no colour could not
            // be told from one that is explicitly black.
            const QColor fg = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
            const QColor bg = f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color() : QColor();
            out.push_back({it.fragment().text(), fg, bg, f.fontWeight() >= QFont::DemiBold, f.fontItalic(),
                           f.fontUnderline()});
        }
    }
    return out;
}

TEST(Rtf, WriterEscapesEveryCharacterKind)
{
    QTextDocument doc;
    fillStyled(doc);
    // An invalid page colour matches no background, so the yellow one is written too.
    const QByteArray rtf = DocumentToRtf(doc, QColor());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // é is byte E9 in Windows-1252 and € is byte 80, hence the \'hh forms. ● is U+25CF, 9679 in
    // decimal, followed by the "?" that a reader without Unicode shows instead.
    EXPECT_TRUE(rtf.contains("Reine marqu\\'e9e")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\{a\\\\b\\}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("5 \\'80")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\u9679?")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\f0\\fnil\\fcharset0 Arial;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\red0\\green128\\blue0;")) << rtf.constData();
    // \fs counts half-points: 11 points give 22.
    EXPECT_TRUE(rtf.contains("\\fs22")) << rtf.constData();
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // pass the comparison.
    for (const char c : rtf)
        EXPECT_LT(uchar(c), 0x80u) << "RTF must be 7-bit";
}

TEST(Rtf, WrittenDocumentReadsBackWithItsRuns)
{
    QTextDocument doc;
    fillStyled(doc);
    QTextDocument back;
    ASSERT_TRUE(RtfToDocument(DocumentToRtf(doc, QColor()), back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    const auto want = runsOf(doc);
    const auto got = runsOf(back);
    // The sizes have to match before the loop, which uses the same index in both lists.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].fg, want[i].fg) << i;
        EXPECT_EQ(got[i].bg, want[i].bg) << i;
        EXPECT_EQ(got[i].bold, want[i].bold) << i;
        EXPECT_EQ(got[i].italic, want[i].italic) << i;
        EXPECT_EQ(got[i].underline, want[i].underline) << i;
    }
}

TEST(Rtf, PageColouredBackgroundsAreLeftOut)
{
    QTextDocument doc;
    // The background equals the page colour passed in the first call, so it would be invisible and
    // is dropped; with no page colour the same run keeps it, at index 2 of the colour table.
    QTextCursor(&doc).insertText(QStringLiteral("x"), fmt(QColor(0, 0, 128), false, false, false, QColor(240, 240, 240)));
    EXPECT_FALSE(DocumentToRtf(doc, QColor(240, 240, 240)).contains("\\highlight"));
    EXPECT_TRUE(DocumentToRtf(doc, QColor()).contains("\\highlight2"));
}

TEST(Rtf, TableRowsCarryTheirCellEdges)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextTableFormat tf;
    // Widths are in pixels at 15 twips each: 128 * 2 / 15 gives 256 twips and 128 * 3 / 15 gives
    // 384. \cellx holds the right edge of a cell, not its width, so the second value expected is
    // 256 + 384 = 640.
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 128.0 * 2 / 15),
                                  QTextLength(QTextLength::FixedLength, 128.0 * 3 / 15)});
    QTextTable *t = c.insertTable(1, 2, tf);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Ruche"));
    t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Poids"));
    const QByteArray rtf = DocumentToRtf(doc, QColor());
    EXPECT_TRUE(rtf.contains("\\trowd\\cellx256\\cellx640\\intbl Ruche\\cell Poids\\cell \\row")) << rtf.constData();
    QTextDocument back;
    ASSERT_TRUE(RtfToDocument(rtf, back));
    // The row comes back as text with a tab after each cell, the last one included.
    EXPECT_TRUE(back.toPlainText().contains(QStringLiteral("Ruche\tPoids\t")));
}

// As another word processor writes it: header groups to skip, \'hh and \uN escapes, colours.
const char kForeign[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
    "{\\f1\\fswiss Arial;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green176\\blue80;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}{\\info{\\author x}}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\cf1\\b\\f0\\fs22\\lang12 Abeilles \\'e0 miel\\cf0\\b0\\par\r\n"
    "\\cf2\\i Reine n\\u233?e\\i0 , \\ul soulign\\'e9\\ulnone\\line suite\\par\r\n"
    "{\\pict\\wmetafile8 0123456789abcdef}fin\\par\r\n}\r\n";

TEST(Rtf, ForeignFixtureReadsWithTextAndColours)
{
    QTextDocument doc;
    ASSERT_TRUE(RtfToDocument(QByteArray(kForeign), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Abeilles à miel\nReine née, souligné\nsuite\nfin\n"));
    // toPlainText turns both a line separator and a paragraph end into \n; only the raw text shows
    // that \line stayed inside its paragraph.
    EXPECT_TRUE(doc.toRawText().contains(QChar(QChar::LineSeparator)));
    const auto runs = runsOf(doc);
    // Entry 1 is the "¶" between the two paragraphs, which is why the second text is looked up at
    // index 2.
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, QStringLiteral("Abeilles à miel"));
    EXPECT_EQ(runs[0].fg, QColor(255, 0, 0));
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[2].text, QStringLiteral("Reine née"));
    EXPECT_EQ(runs[2].fg, QColor(0, 176, 80));
    EXPECT_TRUE(runs[2].italic);
    // The position of the underlined word in the list is not fixed here, so all runs are searched
    // for it.
    bool underlined = false;
    for (const auto &r : runs)
        underlined |= r.text == QStringLiteral("souligné") && r.underline;
    EXPECT_TRUE(underlined);
}

TEST(Rtf, ReaderRefusesWhatIsNoRtfAndSurvivesTruncation)
{
    QTextDocument doc;
    // Known content shows that a refused read leaves the document as it was.
    doc.setPlainText(QStringLiteral("garde"));
    EXPECT_FALSE(RtfToDocument(QByteArray("plain text"), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("garde"));
    const QByteArray whole(kForeign);
    // \cf2 is four characters and \i two more, so the cut falls right after \i, with the outer
    // group still open and the first paragraph complete.
    const QByteArray cut = whole.left(whole.indexOf("\\cf2") + 6);
    ASSERT_TRUE(RtfToDocument(cut, doc));
    EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("Abeilles à miel")));
    ASSERT_TRUE(RtfToDocument(QByteArray("{\\rtf1 a\\'"), doc));
    ASSERT_TRUE(RtfToDocument(QByteArray("{\\rtf1 \\u"), doc));
}

TEST(Rtf, EscapedControlCharactersAreLeftOutSoTheTextReadsBackTheSame)
{
    QTextDocument doc;
    ASSERT_TRUE(RtfToDocument(QByteArray("{\\rtf1{\\trowd a\\cell\\row}\\u8viewkiro b\\'07c\\tab d}"), doc));
    const QString lu = doc.toPlainText();
    EXPECT_EQ(QStringLiteral("a\t\niewkiro bc\td"), lu);
    QTextDocument relu;
    ASSERT_TRUE(RtfToDocument(DocumentToRtf(doc, QColor(Qt::white)), relu));
    EXPECT_EQ(lu, relu.toPlainText());
}

TEST(Rtf, FormattedTellsStyledFromPlain)
{
    QTextDocument styled;
    fillStyled(styled);
    EXPECT_TRUE(RtfLooksFormatted(DocumentToRtf(styled, QColor())));
    QTextDocument plain;
    // Two paragraphs without character formats must not count as formatting.
    plain.setPlainText(QStringLiteral("une ligne\ndeux"));
    EXPECT_FALSE(RtfLooksFormatted(DocumentToRtf(plain, QColor())));
    EXPECT_FALSE(RtfLooksFormatted(QByteArray("{\\rtf1 a}")));
}

TEST(Rtf, PicturesAreWrittenAsPngAtTheirShownSizeAndTheTextAroundReadsBack)
{
    // The black pixel sits off centre, so a flipped or shifted picture would fail the pixel checks
    // below.
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(1, 2, qRgb(0, 0, 0));
    QTextDocument doc;
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("a.png")), img);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("avant"));
    QTextImageFormat f;
    f.setName(QStringLiteral("a.png"));
    // Shown at twice its pixel size: \picw and \pich keep 6 and 4, while the goal size in twips is
    // 12 * 15 = 180 by 8 * 15 = 120.
    f.setWidth(12);
    f.setHeight(8);
    c.insertImage(f);
    // A picture the document does not hold is left out.
    QTextImageFormat absente;
    absente.setName(QStringLiteral("absente.png"));
    c.insertImage(absente);
    c.insertText(QStringLiteral("après"));
    const QByteArray rtf = DocumentToRtf(doc, QColor());
    // The pattern fixes the order of the control words and captures the hex digits, which may be
    // broken over several lines; the line ends are removed before decoding.
    static const QRegularExpression re(QStringLiteral("\\{\\\\pict\\\\pngblip\\\\picw6\\\\pich4\\\\picwgoal180\\\\pichgoal120\\r\\n([0-9a-f\\r\\n]+)\\}"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(rtf));
    ASSERT_TRUE(m.hasMatch()) << rtf.toStdString();
    EXPECT_EQ(1, rtf.count("\\pict"));
    QString hex = m.captured(1);
    hex.remove(QLatin1Char('\r'));
    hex.remove(QLatin1Char('\n'));
    const QImage lu = QImage::fromData(QByteArray::fromHex(hex.toLatin1()), "PNG");
    ASSERT_EQ(img.size(), lu.size());
    // The OR fills the alpha byte, since qRgb sets it to 255 whatever format the decoded picture
    // has.
    EXPECT_EQ(qRgb(0, 0, 0), lu.pixel(1, 2) | 0xFF000000u);
    EXPECT_EQ(qRgb(255, 255, 255), lu.pixel(2, 2) | 0xFF000000u);
    QTextDocument back;
    ASSERT_TRUE(RtfToDocument(rtf, back));
    // The two words touch: the reader leaves no placeholder character where the picture was.
    EXPECT_EQ(QStringLiteral("avantaprès"), back.toPlainText());
}

TEST(Rtf, ConverterReadsOurRtfWithAccents)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    QTemporaryDir dir;
    QTextDocument doc;
    fillStyled(doc);
    const QString path = dir.filePath(QStringLiteral("pane.rtf"));
    {
        // The inner block closes the file, and so flushes it, before unrtf opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(DocumentToRtf(doc, QColor()));
    }
    QProcess p;
    p.start(unrtf, {QStringLiteral("--text"), path});
    ASSERT_TRUE(p.waitForFinished(30000));
    // unrtf writes the text in the document's code page.
    const QString text = AnsiToString(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Reine marquée le 12/05"))) << text.toStdString();
    // The expected text stops before the €, so the way unrtf renders that sign does not matter.
    EXPECT_TRUE(text.contains(QStringLiteral("{a\\b} 5 "))) << text.toStdString();
}

} // namespace
