// The note colouriser of the report writer: lines and cells written without colours.
#include "QtPrinters.h"
#include "TestCourant.h"
#include "uApiBox.h"
#include "uHtml.h"

#include <gtest/gtest.h>

namespace {

// A span as the colouriser writes it: text colour, style, background.
QString S(const char *cl, const char *style, const char *bg, const QString &texte)
{
    // All four arguments go in through one arg() call, so a text that itself contains %1 or %2 is
    // not substituted a second time. The style is placed directly before the background and
    // therefore has to end with its own semicolon, or be empty.
    return QStringLiteral("<span style=\"color:#%1;%2background-color:#%3;\">%4</span>")
        .arg(QLatin1String(cl), QLatin1String(style), QLatin1String(bg), texte);
}
const char *const B = "font-weight: bold;";
const char *const I = "font-style: italic;";

// The expected look of text that no word rule claims, such as " belle" after the keyword in "reine
// belle".
QString Marine(const QString &t)
{
    return S("000080", "", "FFFFFF", t);
}
QString MotCle(const QString &t)
{
    return S("0080FF", "", "FFFFFF", t);
}

// The line the colouriser writes for each given line, in turn, in one writer.
QStringList Lignes(const QStringList &textes, const TOBox *ob = nullptr)
{
    // One writer serves the whole list because an open quote or comment is carried from one line
    // to the next. A new writer per line would lose that state.
    TslHtml w(QStringLiteral("Essai"));
    w.OB = ob;
    // Counted before the first AdStr, so that mid(n) leaves out whatever the writer already holds
    // once constructed.
    const int n = int(w.Lignes().size());
    for (const QString &t : textes)
        w.AdStr(t, 0, 0, QString());
    return w.Lignes().mid(n);
}

TEST(Colorise, LineRules)
{
    struct Cas {
        QString ligne;
        QString attendu;
    };
    // The leading marker stays in the output but is written white on white, so it is present and
    // invisible. "$0000FF" is read as blue, green, red and gives FF0000 for both text and
    // background, a plain swatch, while the four-digit "$00FF" keeps a white background. Case
    // matters for "CC", since "cc" stays navy, but not for "ruches" and "Ruche".
    const std::vector<Cas> cas = {
        {QStringLiteral(".Traitement fini"),
         S("FFFFFF", "", "FFFFFF", ".") + S("FF0000", B, "FFFFFF", "Traitement fini")},
        {QStringLiteral("*Essaim 12"), S("FFFFFF", "", "FFFFFF", "*") + S("800080", "font-style: italic;font-weight: bold;", "FFFFFF", "Essaim 12")},
        {QStringLiteral(",vert"), S("FFFFFF", "", "FFFFFF", ",") + S("008000", B, "FFFFFF", "vert")},
        {QStringLiteral(":lien"), S("FFFFFF", "", "FFFFFF", ":") + S("0080FF", "text-decoration: underline;font-weight: bold;", "FFFFFF", "lien")},
        {QStringLiteral(";note"), S("FFFFFF", "", "FFFFFF", ";") + S("E07000", B, "FFFFFF", "note")},
        {QStringLiteral("$0000FF et $00FF"),
         S("FF0000", "", "FF0000", "$0000FF") + Marine(" et ") + S("FF0000", "", "FFFFFF", "$00FF")},
        {QStringLiteral("ruches Ruche CC cc"),
         MotCle("ruches") + Marine(" ") + MotCle("Ruche") + Marine(" ") + S("008000", "", "FFFFFF", "CC") + Marine(" cc")},
        {QStringLiteral("reine belle"), MotCle("reine") + Marine(" belle")},
        {QStringLiteral("A dans 12 (vu) {x}"),
         Marine("A dans ") + S("FF0000", B, "FFFFFF", "12") + Marine(" ") + S("1A6A5F", I, "FFFFFF", "(vu)") + Marine(" ")
             + S("800080", I, "FFFFFF", "{x}")},
        {QStringLiteral("a<b & \"c\""), Marine("a&lt;b &amp; ") + S("DF7000", B, "FFFFFF", "&quot;c&quot;")},
        {QStringLiteral("\tRuche"),
         QStringLiteral("&nbsp;").repeated(9) + QStringLiteral("<big><big>") + MotCle("Ruche") + QStringLiteral("</big></big>")},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(QStringList{c.attendu}, Lignes({c.ligne})) << c.ligne.toStdString();
    // An empty text adds no line at all, not even an empty one.
    EXPECT_TRUE(Lignes({QString()}).isEmpty());
}

TEST(Colorise, HiveNamesTakeTheirHiveColourAndDatesTheirBlue)
{
    TOBox box;
    TFigure *f = box.NouvelleFigure();
    f->NomR = QStringLiteral("A12");
    f->ColRuche = 0x00FFFF; // yellow ($BBGGRR)
    box.Ruches.PlaceEnOrdre(f);
    // The full stop after A12 ends the name and is written as ordinary text. The stored colour
    // 0x00FFFF has its red and blue swapped for HTML, hence FFFF00.
    const QString attendu = Marine("Traitée le ") + S("0000FF", B, "D6D6FF", "12/03/2025") + Marine(" dans ")
        + S("010000", B, "FFFF00", "A12") + Marine(".");
    EXPECT_EQ(QStringList{attendu}, Lignes({QStringLiteral("Traitée le 12/03/2025 dans A12.")}, &box));
    // Unknown hive: silver; no box given: silver too, whatever apiary is current (the caller
    // gives the report's own).
    EXPECT_EQ(QStringList{S("010000", B, "C0C0C0", "B7")}, Lignes({QStringLiteral("B7")}, &box));
    // A12 exists in the apiary made current here, yet the call below passes no box and must still
    // give silver. This proves that the colouriser does not fall back on the current apiary.
    TCourantPourTests::Rucher(&box);
    EXPECT_EQ(QStringList{S("010000", B, "C0C0C0", "A12") + Marine(":")}, Lignes({QStringLiteral("A12:")}));
    // The box is local to this test, so the current apiary is reset before it is destroyed. Later
    // tests would otherwise find a dangling pointer.
    TCourantPourTests::Rucher(nullptr);
    // Followed by a letter, or a lone letter: no hive name.
    EXPECT_EQ(QStringList{Marine("A") + S("FF0000", B, "FFFFFF", "12") + Marine("b")}, Lignes({QStringLiteral("A12b")}, &box));
}

TEST(Colorise, AnOpenQuoteOrCommentGoesOnOnTheNextLine)
{
    // The extra parentheses are needed because the preprocessor would take the commas inside the
    // braces for separators between macro arguments.
    EXPECT_EQ((QStringList{S("800080", I, "FFFFFF", "{ouvert"), S("800080", I, "FFFFFF", "fin}") + Marine(" reste")}),
              Lignes({QStringLiteral("{ouvert"), QStringLiteral("fin} reste")}));
    // The continuation takes the first character in any case.
    EXPECT_EQ((QStringList{S("800080", I, "FFFFFF", "{a"), S("800080", I, "FFFFFF", "}b"), S("800080", I, "FFFFFF", "c}") + Marine("d")}),
              Lignes({QStringLiteral("{a"), QStringLiteral("}b"), QStringLiteral("c}d")}));
    // The closing quote still belongs to the orange span, and the text after it goes back to navy
    // on the same line.
    EXPECT_EQ((QStringList{Marine("Dit ") + S("DF7000", B, "FFFFFF", "&quot;bonjour"),
                           S("DF7000", B, "FFFFFF", "tout&quot;") + Marine(" fini")}),
              Lignes({QStringLiteral("Dit \"bonjour"), QStringLiteral("tout\" fini")}));
    // A line with a style of its own is written once, whole.
    EXPECT_EQ((QStringList{Marine("x ") + S("DF7000", B, "FFFFFF", "&quot;a"),
                           S("FFFFFF", "", "FFFFFF", ".") + S("FF0000", B, "FFFFFF", "b&quot; c")}),
              Lignes({QStringLiteral("x \"a"), QStringLiteral(".b\" c")}));
}

TEST(Colorise, AStyledLineKeepsAtMostItsCharacters2To256)
{
    // The line has 301 characters: the marker is the first, characters 2 to 256 are 255 times x,
    // and the last 45 are dropped.
    const QString corps = QString(300, u'x');
    const QStringList l = Lignes({QStringLiteral("*") + corps});
    EXPECT_EQ(QStringList{S("FFFFFF", "", "FFFFFF", "*") + S("800080", "font-style: italic;font-weight: bold;", "FFFFFF", corps.left(255))}, l);
}

TEST(Colorise, ACellWithoutTextColourGoesThroughTheWordRules)
{
    TslHtml w(QStringLiteral("Essai"));
    w.BeginTable(QStringLiteral("Liste"), QStringLiteral("d"), QStringLiteral("FFFFFF"), u'0');
    w.SetCel(QStringLiteral("  Rucher \"Bas\"£2 ruches "), 0, RgbCouleur(238, 238, 238), QStringLiteral("c"));
    // Taken after the cell is set and before adRow, so the comparison covers just the lines that
    // adRow writes.
    const int n = int(w.Lignes().size());
    w.adRow();
    // The blanks at both ends of the cell are gone, the £ has become a line break, and the words
    // on either side of it are coloured as in an ordinary line. The cell background is written as
    // rgb(), unlike the hexadecimal colours of the spans.
    const QStringList attendu = {
        QStringLiteral("\t<tr>"),
        QStringLiteral("<td width=\"100%\" align=\"center\" style=\"background-color: rgb(238, 238, 238);  \">"),
        MotCle("Rucher") + Marine(" ") + S("DF7000", B, "FFFFFF", "&quot;Bas&quot;") + QStringLiteral("<br>")
            + S("FF0000", B, "FFFFFF", "2") + Marine(" ") + MotCle("ruches"),
        QStringLiteral("</td>"),
        QStringLiteral("\t</tr>"),
    };
    EXPECT_EQ(attendu, w.Lignes().mid(n));
}

} // namespace
