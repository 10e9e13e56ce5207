/*
 * Exercises the TkwRe text pane from end to end: styling lines as they are added or typed, reading
 * the text back, saving and loading files, exporting, searching and filling a long text in parts.
 * A test mostly puts text in through SetText or AddLine, then compares GetText, the RTF or the
 * format of single characters. Message boxes, the desktop and the printer are replaced by test
 * doubles that are prepared before the call and looked at after it. String and comment states
 * carry from one line to the next, so the order of the added lines matters.
 */
#include "TestFichiers.h"
#include "FakeDesktop.h"
#include "PanneEcriture.h"
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "kwRichEdit.h"
#include "uAnsi.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "uRtf.h"

#include <gtest/gtest.h>

#include <functional>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace {

using TestFichiers::LitTout;

// The format of the character at position pos of the pane's text.
QTextCharFormat formatAt(const TkwRe &re, int pos)
{
    QTextCursor c(re.document());
    // The cursor reports the format of the character before it, so it has to stand one past pos.
    c.setPosition(pos + 1);
    return c.charFormat();
}

// Colours compare as blue, green, red: 0x0070E0 is red E0, green 70, blue 0.
quint32 colourAt(const TkwRe &re, int pos)
{
    return ColorToBgr(formatAt(re, pos).foreground().color());
}

// Gives the standard output of a program, waiting up to a minute for its end. The exit code is not
// looked at, so callers first make sure that the program is installed and then judge its output.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return AnsiToString(p.readAllStandardOutput());
}

// Googletest builds a new fixture for each test, so a pane starts without text, modes or scheme
// from the test before. Globals such as FondNoir are not covered by this.
class RichEdit : public testing::Test {
protected:
    TkwRe re;
};

TEST_F(RichEdit, StyledLineDropsItsCharacterAndRedrawShowsItPlain)
{
    re.AddLine(QStringLiteral(",Reine marquée"));
    EXPECT_EQ(re.GetText(), QStringLiteral("Reine marquée \r\n"));
    EXPECT_EQ(colourAt(re, 0), 0x008000u);
    EXPECT_TRUE(formatAt(re, 0).fontWeight() >= QFont::Bold);
    // "Reine marquée" takes positions 0 to 12, so 13 is the blank added after a styled line; it
    // has the pane's own background.
    EXPECT_EQ(formatAt(re, 13).background().color(), re.scheme().pane);
    // Redraw works from the shown text, which has lost its comma, so the line comes back as an
    // ordinary one.
    re.Redraw(true);
    EXPECT_EQ(re.GetText(), QStringLiteral("Reine marquée \r\n"));
    EXPECT_EQ(colourAt(re, 0), 0xFF8000u) << "an ordinary line: 'Reine' is a beekeeping word";
    EXPECT_FALSE(formatAt(re, 0).fontWeight() >= QFont::Bold);
}

TEST_F(RichEdit, LineHeightsAndWidthsGrowFromTheirStart)
{
    re.SetText(QStringLiteral("un\r\n\r\n\tgrand"), true);
    // 40 to start with, 16 for "un", 16 for the empty line and 21 for the line with a tab, 93 in
    // all.
    EXPECT_EQ(re.hText, 40 + 16 + 16 + 21);
    EXPECT_GT(re.wText(), 42);
    EXPECT_EQ(re.GetText(), QStringLiteral("un\r\n\r\n\tgrand\r\n"));
    // Position 6 is the "r" of "grand": the first two lines take 0 to 3 with their breaks, the tab
    // is 4 and "g" is 5.
    EXPECT_EQ(formatAt(re, 6).fontPointSize(), 16.0);
    re.AddLine(QString());
    EXPECT_EQ(re.hText, 40 + 16 + 16 + 21 + 16);
    // Three lines from SetText, the empty one just added, and the empty block after the last
    // break.
    EXPECT_EQ(re.document()->blockCount(), 5);
}

TEST_F(RichEdit, EmptySetTextKeepsContentAndMovesCaretToStart)
{
    re.AddLine(QStringLiteral("garde"));
    re.hText = 99;
    // An empty text is no way to empty the pane: content and height stay and just the caret moves.
    // Use clear() for that.
    re.SetText(QString(), true);
    EXPECT_EQ(re.GetText(), QStringLiteral("garde\r\n"));
    EXPECT_EQ(re.hText, 99);
    EXPECT_EQ(re.textCursor().position(), 0);
}

TEST_F(RichEdit, GetTextDropsBlocksAndDots)
{
    // With false no break is added after the last line, so none is expected below.
    re.SetText(QStringLiteral("a██b●c"), false);
    EXPECT_EQ(re.GetText(), QStringLiteral("abc"));
}

TEST_F(RichEdit, LigneCoulEqualsStyleCharacter)
{
    TkwRe other;
    re.LigneCoul(QLatin1Char('o'), QStringLiteral("x"));
    other.AddLine(QStringLiteral(";x"));
    // Comparing the RTF covers the text and its formats at once, not just the colour of one
    // character.
    EXPECT_EQ(re.rtf(), other.rtf());
    EXPECT_EQ(colourAt(re, 0), 0x0070E0u);
}

TEST_F(RichEdit, StringAndCommentCarryToTheNextAddedLine)
{
    re.AddLine(QStringLiteral("a \"b"));
    EXPECT_TRUE(re.modes().ModeChaine);
    // The line starts inside the string opened above: "c" at 0 still has the string colour, the
    // quote at 1 closes it, and the brace at 3 opens a comment that stays open.
    re.AddLine(QStringLiteral("c\" {d"));
    const int second = re.document()->findBlockByNumber(1).position();
    EXPECT_EQ(colourAt(re, second), 0x0070DFu);
    EXPECT_EQ(colourAt(re, second + 3), 0x800080u);
    EXPECT_TRUE(re.modes().ModeCom);
    re.AddLine(QStringLiteral("e} f"));
    // The "e" at 0 belongs to the carried comment, the brace at 1 ends it, and the "f" at 3 is
    // plain again.
    const int third = re.document()->findBlockByNumber(2).position();
    EXPECT_EQ(colourAt(re, third), 0x800080u);
    EXPECT_EQ(colourAt(re, third + 3), 0x800000u);
}

TEST_F(RichEdit, SchemesFollowTheirArgumentAndTheSetting)
{
    EXPECT_EQ(ColorToBgr(re.setBGtext(1)), 0u);
    EXPECT_TRUE(re.dark());
    EXPECT_EQ(re.setBGtext(0), QApplication::palette().color(QPalette::Button));
    FondNoir = true;
    // -1 takes the scheme from FondNoir, whereas 0 and 1 set it whatever that global says.
    re.setBGtext(-1);
    EXPECT_TRUE(re.dark());
    // Put back to false, as the global outlives this test.
    FondNoir = false;
    re.setBGtext(-1);
    EXPECT_FALSE(re.dark());
    re.setBGtext(1);
    re.AddLine(QStringLiteral("x"));
    re.Redraw(true);
    // The palette's text colour is white, yet the characters have the scheme's own colour,
    // 0xFFFF00: the two are set apart.
    EXPECT_EQ(re.palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(colourAt(re, 0), 0xFFFF00u);
}

TEST_F(RichEdit, InsertedLineGoesBeforeItsNumber)
{
    re.SetText(QStringLiteral("un\r\ntrois"), true);
    re.InsLine(QStringLiteral("deux"), 1);
    EXPECT_EQ(re.GetText(), QStringLiteral("un\r\ndeux\r\ntrois\r\n"));
    // A number past the last line puts the text at the very end, with no break after it.
    re.InsLine(QStringLiteral("fin"), 40);
    EXPECT_TRUE(re.GetText().endsWith(QStringLiteral("fin")));
}

TEST_F(RichEdit, CaretPositionAndWordUnderIt)
{
    re.SetText(QStringLiteral("ligne une\r\nle 12/05,3.5 x_y"), false);
    struct Case {
        int column;
        std::uint16_t mode;
        const char *word;
    };
    // The mode is a sum of flags for the signs that may belong to a word: 1 the comma, 2 the dot,
    // 4 the slash; the underscore counts even with 0. At column 10 of "le 12/05,3.5 x_y", mode 1
    // gives "05,3" and mode 5, which is 1 + 4, gives "12/05,3". A word is found when one of its
    // characters stands just before the caret, so columns 0 and 3 give nothing.
    const Case cases[] = {
        {0, 0, ""},          {2, 0, "le"},     {3, 0, ""},           {5, 0, "12"},  {5, 4, "12/05"},
        {10, 1, "05,3"},     {10, 5, "12/05,3"}, {12, 3, "05,3.5"}, {14, 0, "x_y"}, {16, 0, "x_y"},
    };
    const int start = re.document()->findBlockByNumber(1).position();
    for (const Case &c : cases) {
        QTextCursor cur(re.document());
        cur.setPosition(start + c.column);
        re.setTextCursor(cur);
        EXPECT_EQ(re.CaretY(), 1);
        EXPECT_EQ(re.CaretX(), c.column);
        EXPECT_EQ(re.getWordUnderCaret(c.mode), QString::fromUtf8(c.word)) << c.column << " mode " << c.mode;
    }
}

TEST_F(RichEdit, Delete13RemovesTheLastLineBreak)
{
    re.AddLine(QStringLiteral("ab"));
    re.delete13();
    EXPECT_EQ(re.GetText(), QStringLiteral("ab"));
    // With no break left at the end, a second call takes the remaining line itself.
    re.delete13();
    EXPECT_EQ(re.GetText(), QString());
}

// A line as it goes into the pane and as it must stand in the file, both written in UTF-8 here.
struct SaveCase {
    const char *line;
    const char *saved;
};

TEST_F(RichEdit, SaveTxtRules)
{
    // A leading tab, comma, dot, colon or semicolon is dropped, while a star, an equals sign or a
    // pound sign stays. Colour codes go wherever they stand, with the blanks around what is left,
    // so "$12" alone leaves an empty line.
    const SaveCase cases[] = {
        {"\tTitre", "Titre"},    {",vert", "vert"},           {".rouge", "rouge"},       {":sous", "sous"},
        {";orange", "orange"},  {"$FF0000 Rouge $00FF00", "Rouge"}, {"$12", ""},      {"$00FF00  vert ", "vert"},
        {"*étoile", "*étoile"}, {"=x", "=x"},                  {"£x", "£x"},              {"plain é", "plain é"},
    };
    QTemporaryDir dir;
    QString text;
    QByteArray expected;
    for (const SaveCase &c : cases) {
        text += QString::fromUtf8(c.line) + QLatin1String("\r\n");
        expected += StringToAnsi(QString::fromUtf8(c.saved)) + "\r\n";
    }
    re.SetText(text, false);
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(re.SaveTxt(path));
    EXPECT_EQ(LitTout(path), expected);

    // A saved line is cut: these 5001 characters come out as 4095, plus the two of the line break.
    re.SetText(QLatin1Char(',') + QString(5000, QLatin1Char('x')), false);
    ASSERT_TRUE(re.SaveTxt(path));
    EXPECT_EQ(LitTout(path).size(), 4095 + 2);

    TkwRe empty;
    const QString none = dir.filePath(QStringLiteral("vide.txt"));
    // An empty pane still makes a file, without even a line break in it.
    ASSERT_TRUE(empty.SaveTxt(none));
    EXPECT_EQ(LitTout(none), QByteArray());
}

TEST_F(RichEdit, SaveTxtToAnUnwritablePlaceSaysSo)
{
    // The answer is set before the call, as the error box comes up inside SaveTxt.
    TestBoxes::Answer(mrOk);
    re.AddLine(QStringLiteral("x"));
    EXPECT_FALSE(re.SaveTxt(QStringLiteral("/proc/nope/a.txt")));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
}

TEST_F(RichEdit, AFullDiskIsToldWithItsCauseAndKeepsTheOldText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Liste.txt"));
    {
        // The inner block closes the file, so the old text is on disk before the save begins.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancien\r\n");
    }
    TestBoxes::Answer(mrOk);
    re.AddLine(QStringLiteral("nouveau"));
    PanneEcriture panne;
    // Armed after the old file is written, or the failure could hit the preparation instead of the
    // save.
    panne.Arme(1, ENOSPC);
    EXPECT_FALSE(re.SaveTxt(path));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte,
              QStringLiteral("Impossible d'écrire le fichier\r") + path + QStringLiteral("\r\rCause : disque plein"));
    // The old text must outlive a failed save, so the file may not be emptied before the new text
    // is written.
    EXPECT_EQ(LitTout(path), QByteArray("ancien\r\n"));
}

TEST_F(RichEdit, LoadFromFileHonoursTheByteOrderMark)
{
    QTemporaryDir dir;
    const QString utf8 = dir.filePath(QStringLiteral("u.txt"));
    const QString ansi = dir.filePath(QStringLiteral("a.txt"));
    {
        QFile f(utf8);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The literal is split before "e" because a hexadecimal escape takes in every hex digit
        // that follows: \xA9e would be read as one number.
        f.write("\xEF\xBB\xBF" "ruch\xC3\xA9" "e\r\n,deux\r\n");
        QFile g(ansi);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("ruch\xE9" "e\r\n");
    }
    re.LoadFromFile(utf8);
    // Loaded lines are styled like added ones: the comma goes and a blank is put after "deux".
    EXPECT_EQ(re.GetText(), QStringLiteral("ruchée\r\ndeux \r\n"));
    re.LoadFromFile(ansi);
    EXPECT_EQ(re.GetText(), QStringLiteral("ruchée\r\n"));
    // A missing file throws, so it cannot be mistaken for an empty one.
    EXPECT_THROW(re.LoadFromFile(dir.filePath(QStringLiteral("absent.txt"))), std::runtime_error);
}

TEST_F(RichEdit, TableRowsJoinAndReachTheRtf)
{
    // Column widths, which the RTF turns into running right edges at 128 a unit: 2 gives 256, and
    // 2 + 3 gives 640.
    re.Lrg = {2, 3};
    re.AddLine(QStringLiteral("Tableau"));
    re.AddTable(2, QStringLiteral("Ruche²Poids"));
    re.AddTable(2, QStringLiteral("A1²12"));
    // Three columns but two values, parted by the ² sign: the row must still close a third, empty
    // cell.
    re.AddTable(3, QStringLiteral("a²b"));
    const QString text = re.GetText();
    EXPECT_TRUE(text.contains(QStringLiteral("Ruche\r\nPoids\r\nA1\r\n12"))) << text.toStdString();
    const QByteArray rtf = re.rtf();
    EXPECT_EQ(rtf.count("\\trowd\\cellx256\\cellx640\\intbl"), 2) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\intbl a\\cell b\\cell \\cell \\row")) << rtf.constData();
}

TEST_F(RichEdit, ClipboardGetsPlainHtmlAndRtf)
{
    re.AddLine(QStringLiteral(".Alerte é"));
    re.Exporter(0);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The clipboard text has a bare line feed where GetText gives a carriage return and a line
    // feed.
    EXPECT_EQ(mime->text(), QStringLiteral("Alerte é \n"));
    EXPECT_TRUE(mime->hasHtml());
    QTextDocument back;
    ASSERT_TRUE(RtfToDocument(mime->data(QStringLiteral("text/rtf")), back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Alerte é \n"));
}

TEST_F(RichEdit, WordPadExportWritesRtfAndOpensItInLightColours)
{
    FakeDesktop desktop;
    re.setBGtext(1);
    re.AddLine(QStringLiteral("le rucher"));
    re.AddLine(QStringLiteral(",Reine marquée"));
    re.Exporter(1);
    ASSERT_EQ(desktop.opened.size(), 1);
    const QString path = desktop.opened[0].toLocalFile();
    EXPECT_EQ(QFileInfo(path).fileName(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".rtf");
    // In the program's own temporary folder, which only its user opens.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(TempFileName(QStringLiteral("x"))).absolutePath());
    EXPECT_FALSE(QFileInfo(QFileInfo(path).absolutePath()).permissions().testAnyFlags(QFile::ReadOther | QFile::ReadGroup));
    const QByteArray rtf = LitTout(path);
    // The same colours as in the pane, in RTF order: 0x800000 is blue 128, and the dark scheme's
    // 0xFFFF00 would be green 255 with blue 255.
    EXPECT_TRUE(rtf.contains("\\red0\\green0\\blue128;")) << "light colour 0 (navy) exported";
    EXPECT_TRUE(rtf.contains("\\red0\\green128\\blue0;")) << "the styled line in its light green";
    EXPECT_FALSE(rtf.contains("\\red0\\green255\\blue255;")) << "no dark colour exported";
    // The light scheme lasts for the export alone; afterwards the pane is dark again, colours
    // included.
    EXPECT_TRUE(re.dark());
    EXPECT_EQ(colourAt(re, 0), 0xFFFF00u);

    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    const QString text = run(unrtf, {QStringLiteral("--text"), path});
    EXPECT_TRUE(text.contains(QStringLiteral("le rucher\nReine marquée"))) << text.toStdString();
    QFile::remove(path);
}

// Every character's colours and weight, to tell whether the pane changed.
QStringList formats(const TkwRe &re)
{
    QStringList out;
    // The count includes the mark that ends the last block, which is not a character of the text,
    // so the loop stops one short.
    for (int i = 0; i + 1 < re.document()->characterCount(); ++i) {
        const QTextCharFormat f = formatAt(re, i);
        out << QStringLiteral("%1/%2/%3").arg(ColorToBgr(f.foreground().color())).arg(ColorToBgr(f.background().color())).arg(f.fontWeight());
    }
    return out;
}

// With the dark scheme every export is made in the light one and the pane stays as shown.
TEST_F(RichEdit, ExportsInTheDarkSchemeLeaveThePaneAsItWas)
{
    FakeDesktop desktop;
    QTemporaryDir dir;
    // Printing goes to a PDF in the temporary folder, so the round with 3 needs no real printer.
    SetPrinterSetup([&dir](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
    });
    // 0 is the clipboard, 1 the RTF file and 3 the printer.
    for (const std::uint8_t q : {0, 1, 3}) {
        re.clear();
        re.setBGtext(1);
        re.AddLine(QStringLiteral("le rucher"));
        re.AddLine(QStringLiteral(",Reine marquée"));
        const QStringList avant = formats(re);
        re.Exporter(q, QStringLiteral("Essai"));
        EXPECT_TRUE(re.dark()) << int(q);
        EXPECT_EQ(avant, formats(re)) << int(q);
    }
    QTextDocument back;
    // The clipboard still holds what the round with 0 put there, since the later exports leave it
    // alone.
    ASSERT_TRUE(RtfToDocument(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf")), back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("le rucher\nReine marquée \n"));
}

TEST_F(RichEdit, TextKeepsItsNonBreakingSpaces)
{
    re.SetText(QStringLiteral("1\u00A0234,50 kg\r\n"), true);
    // QTextDocument::toPlainText turns non-breaking spaces into ordinary ones, so GetText cannot
    // return its result as it is.
    EXPECT_EQ(re.GetText(), QStringLiteral("1\u00A0234,50 kg\r\n"));
}

TEST_F(RichEdit, HtmlExportIsEscapedDeclaredAndOpened)
{
    FakeDesktop desktop;
    QTemporaryDir dir;
    re.AddLine(QStringLiteral("a <b> & \"c\" é ✓"));
    const QString html = re.HtmlText();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html>\r\n<head><meta")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("\r\n</html>\r\n")));
    EXPECT_TRUE(html.contains(QStringLiteral("charset=windows-1252")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&amp;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&quot;c&quot;")));
    // The check mark has no place in Windows-1252, so it is written as its code point, 0x2713 or
    // 10003; the "é" has one and becomes the byte E9.
    EXPECT_TRUE(html.contains(QStringLiteral("&#10003;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    const QString path = dir.filePath(QStringLiteral("Export.html"));
    re.Exporter(2, path);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), path);
    EXPECT_TRUE(LitTout(path).contains("\xE9")) << "written in Windows-1252";
}

TEST_F(RichEdit, PrintedPdfShowsTheColouredLines)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pane.pdf"));
    SetPrinterSetup([pdf](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    re.AddLine(QStringLiteral(",Vert vert vert vert vert vert vert"));
    re.AddLine(QStringLiteral(".Rouge rouge rouge rouge rouge rouge"));
    re.Exporter(3, QStringLiteral("Essai"));
    ASSERT_TRUE(QFile::exists(pdf));
    // Draws the first page at 100 dots an inch; pdftoppm adds the page number to the given name,
    // hence p-1.png.
    run(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("p"))});
    QImage page(dir.filePath(QStringLiteral("p-1.png")));
    ASSERT_FALSE(page.isNull());
    int green = 0;
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A comparison adds 0 or 1. The limits leave room for smoothed letter edges, and white
            // or black paper and text fail both tests.
            green += c.green() > 90 && c.red() < 60 && c.blue() < 60;
            red += c.red() > 180 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(green, 50);
    EXPECT_GT(red, 50);
}

TEST_F(RichEdit, TypingRestylesTheCaretLine)
{
    re.setReadOnly(false);
    re.show();
    re.SetText(QStringLiteral("{note\r\n"), true);
    // 1 goes to the end of the text, here the empty line below the open comment; 0 goes to its
    // start.
    re.Go_To(1);
    QTest::keyClicks(&re, QStringLiteral("la reine 12"));
    const int line = re.document()->findBlockByNumber(1).position();
    EXPECT_EQ(re.document()->findBlockByNumber(1).text(), QStringLiteral("la reine 12"));
    // The comment opened on the line above carries over to the typed line.
    EXPECT_EQ(colourAt(re, line), 0x800080u);

    // A new text starts afresh: the comment left open by the first one must not colour this line.
    re.SetText(QStringLiteral("x\r\n"), true);
    re.Go_To(1);
    QTest::keyClicks(&re, QStringLiteral("la reine 12"));
    const int plain = re.document()->findBlockByNumber(1).position();
    // In "la reine 12" the "r" is at 3 and the "1" at 9, so a known word and a number are both
    // coloured while typed. The caret must then stand after all 11 characters, not where the
    // restyling left it.
    EXPECT_EQ(colourAt(re, plain + 3), 0xFF8000u);
    EXPECT_EQ(colourAt(re, plain + 9), 0x0000FFu);
    EXPECT_EQ(re.textCursor().position(), plain + 11);
}

TEST_F(RichEdit, TypingNeverChangesTheTypedCharacters)
{
    // The styles of a date or a hive name add blanks or drop a tilde when a line is shown:
    // applied to a line being typed, they would move the caret and scramble what follows.
    re.setReadOnly(false);
    re.show();
    for (const QString &typed : {QStringLiteral("20 dont 5 neufs le 12/05/2024 pour R12"),
                                 QStringLiteral("vue le 3/4 sur ~A12, puis B7."), QStringLiteral("#12 et ~N3")}) {
        re.SetText(QStringLiteral("Nourrisseurs\r\n"), true);
        re.Go_To(1);
        QTest::keyClicks(&re, typed);
        EXPECT_EQ(re.document()->findBlockByNumber(1).text(), typed);
    }
}

TEST_F(RichEdit, UndoTakesBackWhatWasTypedNeverTheTextPutInWhole)
{
    re.setReadOnly(false);
    re.show();
    re.SetText(QStringLiteral("ancien\r\n"), true);
    // Put in over a first text, so that an undo reaching too far would show "ancien" again.
    re.SetText(QStringLiteral("Historique\r\n"), true);
    re.document()->undo();
    EXPECT_EQ(re.GetText(), QStringLiteral("Historique\r\n"));
    re.Go_To(1);
    QTest::keyClicks(&re, QStringLiteral("vu"));
    EXPECT_TRUE(re.document()->isUndoAvailable());
    // Undoes all there is to undo, which must stop at the text put in whole.
    while (re.document()->isUndoAvailable())
        re.document()->undo();
    EXPECT_EQ(re.GetText(), QStringLiteral("Historique\r\n"));
}

TEST_F(RichEdit, SearchSelectsAndWrapsAtMostFourTimes)
{
    re.SetText(QStringLiteral("une ruche\r\nune Ruche"), true);
    re.Go_To(0);
    // The search minds the case: "ruche" on the first line is passed by.
    re.SearchAndSelect(QStringLiteral("Ruche"), 2);
    EXPECT_EQ(re.textCursor().selectedText(), QStringLiteral("Ruche"));
    EXPECT_EQ(re.CaretY(), 1);
    re.nBoucle = 0;
    re.SearchAndSelect(QStringLiteral("absent"), 4);
    // With 4 as its limit, a search that finds nothing goes round four times and gives up without
    // a note.
    EXPECT_EQ(re.nBoucle, 4);
    EXPECT_TRUE(TestDialogs::Notes().empty()) << "the wrap limit stops silently";
    // With 0 it does not go round at all, and a note says that the end was reached.
    re.SearchAndSelect(QStringLiteral("absent"), 0);
    ASSERT_EQ(TestDialogs::Notes().size(), 1u);
    EXPECT_EQ(TestDialogs::Notes()[0].ms, 2000);
    EXPECT_EQ(TestDialogs::Notes()[0].a, QStringLiteral("Fin du texte atteinte"));
}

// "Search next" goes on right after the previous match: none is passed by.
TEST_F(RichEdit, SearchNextFindsEveryMatchInTurn)
{
    re.SetText(QStringLiteral("A1 A1 A1 x"), false);
    re.Go_To(0);
    for (const int debut : {0, 3, 6}) {
        re.SearchAndSelect(QStringLiteral("A1"), 0);
        EXPECT_EQ(re.textCursor().selectionStart(), debut);
    }
}

// Lines "ligne 0" to "ligne n-1" with no break after the last; SetText adds it, so 1000 of them
// make 1001 blocks.
QString lignesNumerotees(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("ligne %1").arg(i);
    return l.join(QStringLiteral("\r\n"));
}

// A long text in a pane filled in parts: its first lines at once, the rest by the idle job, and
// in the end the document a pane filled whole gives, the strings left open carried across parts.
TEST_F(RichEdit, ALongTextFilledInPartsEndsAsTheWholeText)
{
    QStringList lignes;
    for (int i = 0; i < 5000; ++i)
        lignes << (i % 7 == 0 ? QStringLiteral("R%1 \"pesée").arg(i) : QStringLiteral("%1 kg\" {note} 12/05/2025 visite").arg(i));
    const QString texte = lignes.join(QStringLiteral("\r\n"));
    TkwRe entier;
    entier.SetText(texte);
    re.setRemplissageEnParties(true);
    re.SetText(texte);
    ASSERT_TRUE(re.EnAttente());
    EXPECT_EQ(re.document()->blockCount(), 401) << "400 lines at once";
    // The line count takes in the waiting lines, although the document does not hold them yet.
    EXPECT_EQ(re.NombreLignes(), entier.document()->blockCount());
    int parties = 0;
    while (re.EnAttente()) {
        // Called by hand in place of the idle job; the 4600 lines left after the first 400 take
        // five calls.
        re.RemplitSuite();
        ++parties;
    }
    EXPECT_EQ(parties, 5);
    EXPECT_EQ(re.NombreLignes(), entier.document()->blockCount());
    EXPECT_EQ(re.GetText(), entier.GetText());
    EXPECT_EQ(re.rtf(), entier.rtf()) << "every run with its formats";
    EXPECT_EQ(re.textCursor().position(), 0) << "the caret stays at the start";
}

// Whatever reads the whole text or adds to it writes the waiting lines first.
TEST_F(RichEdit, WhatReadsOrAddsToAPaneFilledInPartsWritesTheWaitingLinesFirst)
{
    re.setRemplissageEnParties(true);
    // Each entry does one thing to the pane and tells whether it reached the lines past the first
    // part.
    const struct {
        const char *quoi;
        std::function<bool(TkwRe &)> voit;
    } cas[] = {
        {"GetText", [](TkwRe &r) { return r.GetText().endsWith(QStringLiteral("ligne 999\r\n")); }},
        {"HtmlText", [](TkwRe &r) { return r.HtmlText().contains(QStringLiteral("999")); }},
        {"rtf", [](TkwRe &r) { return r.rtf().contains("999"); }},
        {"AddLine",
         [](TkwRe &r) {
             r.AddLine(QStringLiteral("fin"));
             // Blocks count from 0, so 1000 is the one after "ligne 999"; "fin" put in before the
             // waiting lines were written would stand elsewhere.
             return r.document()->findBlockByNumber(1000).text() == QStringLiteral("fin");
         }},
        {"SearchAndSelect",
         [](TkwRe &r) {
             r.SearchAndSelect(QStringLiteral("ligne 998"), 0);
             return r.textCursor().selectedText() == QStringLiteral("ligne 998");
         }},
        {"Go_To end", [](TkwRe &r) {
             r.Go_To(1);
             return r.textCursor().block().previous().text() == QStringLiteral("ligne 999");
         }},
        {"Ctrl+End",
         [](TkwRe &r) {
             QTest::keyClick(&r, Qt::Key_End, Qt::ControlModifier);
             return r.textCursor().block().previous().text() == QStringLiteral("ligne 999");
         }},
        {"a scheme change", [](TkwRe &r) {
             r.setBGtext(1);
             return r.document()->blockCount() == 1001;
         }},
    };
    for (const auto &c : cas) {
        re.SetText(lignesNumerotees(1000));
        // Without lines still waiting, the check below would prove nothing.
        ASSERT_TRUE(re.EnAttente());
        EXPECT_TRUE(c.voit(re)) << c.quoi;
        EXPECT_FALSE(re.EnAttente()) << c.quoi;
    }
}

// A new text, or the pane emptied, drops the lines still waiting: they never come after it.
TEST_F(RichEdit, ANewTextDropsTheLinesStillWaiting)
{
    re.setRemplissageEnParties(true);
    re.SetText(lignesNumerotees(1000));
    re.SetText(QStringLiteral("court"));
    EXPECT_FALSE(re.EnAttente());
    // With nothing waiting this must do nothing, as the idle job may still come after a new text.
    re.RemplitSuite();
    EXPECT_EQ(re.GetText(), QStringLiteral("court\r\n"));
    re.SetText(lignesNumerotees(1000));
    re.clear();
    // AddLine writes waiting lines first, so any that clear() had left would show up before "x".
    re.AddLine(QStringLiteral("x"));
    EXPECT_EQ(re.GetText(), QStringLiteral("x\r\n"));
}

} // namespace
