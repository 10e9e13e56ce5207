// The report writer: page head, lines, page breaks and numbers, tables cut across pages, cells
// and their markers, the roll-back of an empty table, and the file it writes.
#include "DossierDonneesTemp.h"
#include "FakeDesktop.h"
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "uHtml.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Text colours for the calls below. Each comes back in the HTML as rgb(r, g, b), so kMarine is the
// rgb(0, 0, 128) in the expected cells; the 0 that often follows them is the background argument
// and writes no background style.
constexpr TColor kBleu = RgbCouleur(0, 0, 255);
constexpr TColor kMarine = RgbCouleur(0, 0, 128);

// Counts plain substrings, not whole lines, so a needle needs delimiters where one value starts
// another: ">H1<" does not match ">H13<".
int Compte(const QString &texte, const QString &quoi)
{
    return int(texte.count(quoi));
}

// The index of the first line equal to ligne, -1 when none.
int Ligne(const TslHtml &w, const QString &ligne)
{
    return int(w.Lignes().indexOf(ligne));
}

// The exact lines the writer emits for the end of the page head and for a page break. The tests
// find positions by full equality, so a changed space here makes Ligne return -1.
const QString kBody = QStringLiteral("<body>");
const QString kSaut = QStringLiteral("<p style=\"page-break-before: always\"></p>");

// The two halves sit on either side of the limit. Five lines give 5 x 40 = 200, which equals
// PageHeight and does not break. Of seven lines, the sixth brings the page to 240, over the limit,
// and the seventh lands on page 2.
TEST(Html, APageThatFitsHasNoPageNumberAndTwoPagesAreNumberedOneOfTwoAndTwoOfTwo)
{
    TslHtml court(QStringLiteral("Essai"));
    court.PageHeight = 200;
    for (int i = 0; i < 5; ++i) // 5 lines of 40 units: exactly full, not over
        court.AdLine(QStringLiteral("ligne"), kBleu, 0, QString());
    // Must come after the last line is added, since the total number of pages is known only then.
    // A report of one page stays without a number.
    court.SetPagesNum();
    EXPECT_EQ(0, Compte(court.Text(), QStringLiteral("- Page")));
    EXPECT_EQ(0, Compte(court.Text(), kSaut));
    EXPECT_EQ(1, court.nPage);

    TslHtml deux(QStringLiteral("Essai"));
    deux.PageHeight = 200;
    for (int i = 0; i < 7; ++i)
        deux.AdLine(QStringLiteral("ligne"), kBleu, 0, QString());
    deux.SetPagesNum();
    const int body = Ligne(deux, kBody);
    // The head takes nine lines, from the doctype at index 0 to <body> at index 8. The number of
    // page 1 goes in directly below it, before the text already written.
    ASSERT_EQ(8, body);
    EXPECT_EQ(QStringLiteral("<div style=\"text-align: center;\">- Page 1/2 -</div>"), deux.Lignes()[body + 1]);
    const int saut = Ligne(deux, kSaut);
    ASSERT_GT(saut, body);
    // After a break the order is fixed: first the anchor Pge2, then the page number. Page 1 has
    // its number right after <body>, with no anchor between them.
    EXPECT_EQ(QStringLiteral("<A NAME=\"Pge2\"></A>"), deux.Lignes()[saut + 1]);
    EXPECT_EQ(QStringLiteral("<div style=\"text-align: center;\">- Page 2/2 -</div>"), deux.Lignes()[saut + 2]);
    EXPECT_EQ(1, Compte(deux.Text(), kSaut));
    EXPECT_EQ(0, deux.hp - 40); // the seventh line is the first of page 2
}

// Twenty lines make 800 units on a page of 200 and the table adds 31 rows, so both the line path
// and the table path would break many times if Pages were true. The single <table shows that the
// table was never closed and reopened.
TEST(Html, WithoutPagesNothingBreaksAndNoTableIsCut)
{
    TslHtml w(QStringLiteral("Essai"));
    w.PageHeight = 200;
    w.Pages = false;
    for (int i = 0; i < 20; ++i)
        w.AdLine(QStringLiteral("ligne"), kBleu, 0, QString());
    w.BeginTable(QStringLiteral("Liste"), LargeursColonnes({50, 50}), QStringLiteral("FFFFFF"), u'1');
    w.FixRow(QStringLiteral("Nom²Nombre"), kMarine, 0, QStringLiteral("g"));
    for (int i = 0; i < 30; ++i)
        w.FixRow(QStringLiteral("A") + QString::number(i) + QStringLiteral("²") + QString::number(i), kMarine, 0, QString());
    w.EndTable();
    w.SetPagesNum();
    EXPECT_EQ(0, Compte(w.Text(), QStringLiteral("- Page")));
    EXPECT_EQ(0, Compte(w.Text(), kSaut));
    EXPECT_EQ(1, Compte(w.Text(), QStringLiteral("<table")));
}

// Page 1 reaches 36 + 5 x 34 = 206 and each further page 76 + 4 x 34 = 212, which places the rows
// as 5 + 4 + 4 = 13. The cut is made when the next row arrives, so page 3 ends over the limit
// without starting a fourth page.
TEST(Html, ATableOverThreePagesRepeatsItsHeaderUnderItsNameOnEachPage)
{
    TslHtml w(QStringLiteral("Essai"));
    w.PageHeight = 200;
    w.BeginTable(QStringLiteral("Hausses"), LargeursColonnes({50, 50}), QStringLiteral("FFFFFF"), u'1');
    w.FixRow(QStringLiteral("Nom²Nombre"), kMarine, 0, QStringLiteral("g"));
    // 36 units with the header, 34 a row: 5 rows on page 1, then 76 units (title, table,
    // header) and 4 rows on each further page.
    for (int i = 1; i <= 13; ++i)
        w.FixRow(QStringLiteral("H") + QString::number(i) + QStringLiteral("²") + QString::number(i), kMarine, 0, QString());
    w.EndTable();
    w.SetPagesNum();
    const QString t = w.Text();
    EXPECT_EQ(3, w.nPage);
    EXPECT_EQ(2, Compte(t, kSaut));
    // Only the cells of a table's first row carry a width, so this string cannot match a data row.
    // Its count is the number of times the header was written.
    const QString entete = QStringLiteral("<td width=\"50%\" align=\"center\" style=\"color: rgb(0, 0, 128); font-weight: bold; \">Nom</td>");
    EXPECT_EQ(3, Compte(t, entete));
    // In a block of its own after the page number (text after a block would join its line).
    const QString suite = QStringLiteral(
        "<div><span style=\"color:#0080FF;background-color:#FFFFFF;\">Hausses</span>"
        "<span style=\"color:#000080;background-color:#FFFFFF;\"> : </span>"
        "<span style=\"color:#0080FF;background-color:#FFFFFF;\">Suite</span></div>");
    EXPECT_EQ(2, Compte(t, suite));
    // The two tables that continue the first one open with their own background and a border of 2,
    // not with the FFFFFF and '1' given to BeginTable. The third </table> is that of page 1.
    EXPECT_EQ(2, Compte(t, QStringLiteral("<table bgcolor=\"#FDF0BB\" width=\"650\" style=\"text-align: center; width: 650px; height: 25px;\" border=\"2\"")));
    EXPECT_EQ(3, Compte(t, QStringLiteral("</table>")));
    // Each page: its number, then the name line, then the table opening with the header.
    for (int page = 2; page <= 3; ++page) {
        // Offsets from the page number: n + 1 is the name line, n + 4 the <table line, then
        // <tbody> and <tr>, which puts the first header cell at n + 7.
        const int n = Ligne(w, QStringLiteral("<div style=\"text-align: center;\">- Page %1/3 -</div>").arg(page));
        ASSERT_GT(n, 0);
        EXPECT_EQ(suite, w.Lignes()[n + 1]);
        EXPECT_TRUE(w.Lignes()[n + 4].startsWith(QStringLiteral("<table"))) << w.Lignes()[n + 4].toStdString();
        EXPECT_EQ(entete, w.Lignes()[n + 7]);
    }
    // The rows were all written, in order, after their pages' headers.
    EXPECT_LT(t.indexOf(QStringLiteral(">H5<")), t.indexOf(QStringLiteral("- Page 2/3 -")));
    // H6 is the first row past the 206 units of page 1, and H10 the first past the 212 units of
    // page 2. Checking the rows on both sides of a break catches a row written before its page's
    // header.
    EXPECT_GT(t.indexOf(QStringLiteral(">H6<")), t.indexOf(QStringLiteral("- Page 2/3 -")));
    EXPECT_GT(t.indexOf(QStringLiteral(">H10<")), t.indexOf(QStringLiteral("- Page 3/3 -")));
    EXPECT_EQ(1, Compte(t, QStringLiteral(">H13<")));
}

// Starting at hp 195, the header alone takes the page over 200. The A1 row is still kept with it,
// because a cut there would leave a header with no row at the foot of the page. With A1 in place,
// the A2 row triggers the break and is written after it.
TEST(Html, ATableIsNotCutBeforeItHoldsNumColBreakRows)
{
    TslHtml w(QStringLiteral("Essai"));
    w.PageHeight = 200;
    // Set by hand to bring the page almost to its end without writing lines to fill it.
    w.hp = 195;
    w.BeginTable(QStringLiteral("Liste"), LargeursColonnes({50, 50}), QStringLiteral("FFFFFF"), u'1');
    w.FixRow(QStringLiteral("Nom²Nombre"), kMarine, 0, QStringLiteral("g"));
    w.FixRow(QStringLiteral("A1²1"), kMarine, 0, QString()); // over the page, but only the header is there
    EXPECT_EQ(0, Compte(w.Text(), kSaut));
    w.FixRow(QStringLiteral("A2²2"), kMarine, 0, QString());
    EXPECT_EQ(1, Compte(w.Text(), kSaut));
    EXPECT_LT(w.Text().indexOf(kSaut), w.Text().indexOf(QStringLiteral(">A2<")));
    EXPECT_GT(w.Text().indexOf(kSaut), w.Text().indexOf(QStringLiteral(">A1<")));
}

// Each case fills one row of a fresh table with three columns and compares the lines added and the
// height gained. In the text given to FixRow, ² separates cells, £ breaks a line inside a cell,
// and µ followed by 0, 1 or 2 opens a bold, struck or blue span that a later µ closes.
TEST(Html, CellsOfARow)
{
    struct Cas {
        const char *nom;
        // Fills and closes exactly one row, through FixRow or through SetCel followed by adRow,
        // since the checks expect a single <tr> block.
        std::function<void(TslHtml &)> remplit;
        QStringList cellules;
        int hauteur; // units the row adds
    };
    // The opening of a plain data cell. The two spaces before the closing quote are part of the
    // output, left where the style letters would add their text, and the comparison is exact.
    const QString td = QStringLiteral("<td align=\"center\" style=\"color: rgb(0, 0, 128);  \">");
    const std::vector<Cas> cas = {
        {"three pieces, the middle one empty",
         [](TslHtml &w) { w.FixRow(QStringLiteral("a²²c"), kMarine, 0, QString()); },
         {td + "a</td>", td + "-</td>", td + "c</td>"}, 34},
        {"blanks only",
         [](TslHtml &w) { w.FixRow(QStringLiteral("x²   ²z"), kMarine, 0, QString()); },
         {td + "x</td>", td + "-</td>", td + "z</td>"}, 34},
        {"a cell never filled writes nothing",
         [](TslHtml &w) {
             // The last argument is the column, counted from 0. Column 1 is skipped and gets no
             // <td> at all, unlike an empty piece of FixRow, which is written as "-". Column 3
             // does not exist in a row of three, so its text is dropped.
             w.SetCel(QStringLiteral("x"), kMarine, 0, QString(), 0);
             w.SetCel(QStringLiteral("z"), kMarine, 0, QString(), 2);
             w.SetCel(QStringLiteral("hors"), kMarine, 0, QString(), 3); // beyond the row
             w.adRow();
         },
         {td + "x</td>", td + "z</td>"}, 34},
        {"a line break inside a cell counts two lines",
         [](TslHtml &w) { w.FixRow(QStringLiteral("un£deux²b²c"), kMarine, 0, QString()); },
         {td + "un<br>deux</td>", td + "b</td>", td + "c</td>"}, 62},
        {"markers: struck, bold, blue on lavender",
         [](TslHtml &w) {
             // The digit after µ belongs to the marker and is not printed. The second cell has no
             // closing µ, and its span stays open up to </td>.
             w.FixRow(QStringLiteral("µ1Arrêtµ traitement²µ0gras²µ2bleu"), kMarine, 0, QString());
         },
         {td + "<span style=\"text-decoration: line-through;\">Arrêt</span> traitement</td>",
          td + "<span style=\"font-weight: bold;\">gras</td>", // no closing marker
          td + "<span style=\"color: rgb(0, 0, 153); background-color: rgb(204, 204, 255);\">bleu</td>"},
         34},
        {"other markers stay, a span closes at the next marker whatever follows it",
         [](TslHtml &w) { w.FixRow(QStringLiteral("µxaµ2bµ µ1c£dµ²eµ²µ0"), kMarine, 0, QString()); },
         {td + "µxa<span style=\"color: rgb(0, 0, 153); background-color: rgb(204, 204, 255);\">b</span> "
               "<span style=\"text-decoration: line-through;\">c<br>d</span></td>",
          td + "eµ</td>", td + "<span style=\"font-weight: bold;\"></td>"},
         62},
        {"data text is escaped before the markers",
         [](TslHtml &w) { w.FixRow(QStringLiteral("<b>&amp;²\"q\"²µ0<i>µ"), kMarine, 0, QString()); },
         {td + "&lt;b&gt;&amp;amp;</td>", td + "&quot;q&quot;</td>",
          td + "<span style=\"font-weight: bold;\">&lt;i&gt;</span></td>"},
         34},
        {"background, letters and alignment",
         [](TslHtml &w) {
             // Without a column, SetCel fills the cells from left to right. In the letters g is
             // bold, r aligns right, b strikes through, i is italic and s underlines, so b must
             // not be read as bold. A signed number such as +1 becomes a font size.
             w.SetCel(QStringLiteral("a"), kMarine, RgbCouleur(204, 204, 204), QStringLiteral("gr"));
             w.SetCel(QStringLiteral("b"), kMarine, 0, QStringLiteral("+1"));
             w.SetCel(QStringLiteral("c"), kMarine, 0, QStringLiteral("bis"));
             w.adRow();
         },
         {"<td align=\"right\" style=\"background-color: rgb(204, 204, 204); color: rgb(0, 0, 128); font-weight: bold; \">a</td>",
          td + "<font size=\"+1\">b</font></td>",
          "<td align=\"center\" style=\"color: rgb(0, 0, 128); text-decoration: line-through;font-style: italic;text-decoration: underline; \">c</td>"},
         34},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TslHtml w(QStringLiteral("Essai"));
        w.BeginTable(QStringLiteral("Liste"), LargeursColonnes({30, 30, 40}), QStringLiteral("FFFFFF"), u'1');
        // Uses up the header row, whose cells carry widths. The row under test is then a data row
        // and matches td.
        w.FixRow(QStringLiteral("A²B²C"), kMarine, 0, QString());
        // Taken after the header, so that mid(avant) holds just the lines of the tested row and
        // the difference in hp is its height alone: 34 for one line of text, 62 = 34 + 28 when a
        // cell has two.
        const int avant = int(w.Lignes().size());
        const int hp = w.hp;
        c.remplit(w);
        QStringList attendu;
        attendu << QStringLiteral("\t<tr>") << c.cellules << QStringLiteral("\t</tr>");
        EXPECT_EQ(attendu, w.Lignes().mid(avant));
        EXPECT_EQ(c.hauteur, w.hp - hp);
        EXPECT_TRUE(w.RowFound);
    }
}

// RowFound tells EndTable whether the table has anything to show. In a table with one column the
// first row already counts; with two columns the first row is the header, and the flag turns true
// only at the second. It also shows that the true left by the band does not carry over to the next
// table.
TEST(Html, TheHeaderRowOfATableOfTwoColumnsIsNoDataRowButTheRowOfABandIs)
{
    TslHtml w(QStringLiteral("Essai"));
    w.BeginTable(QStringLiteral("Bande"), QStringLiteral("d"), QStringLiteral("FFFFFF"), u'0');
    w.SetCel(QStringLiteral("Titre"), kMarine, 0, QString());
    w.adRow();
    EXPECT_TRUE(w.RowFound);
    w.EndTable();
    w.BeginTable(QStringLiteral("Liste"), LargeursColonnes({50, 50}), QStringLiteral("FFFFFF"), u'1');
    w.FixRow(QStringLiteral("Nom²Nombre"), kMarine, 0, QString());
    EXPECT_FALSE(w.RowFound);
    w.FixRow(QStringLiteral("A1²1"), kMarine, 0, QString());
    EXPECT_TRUE(w.RowFound);
}

// A band is a table of one column that serves as the heading of the list after it. When the list
// ends with only its header row, both tables are removed and one red line takes their place.
// RienPourLe chooses between the two wordings of that line.
TEST(Html, AnEmptyTableGoesWithItsBandAndLeavesItsEmptyLine)
{
    for (const bool hiver : {false, true}) {
        SCOPED_TRACE(hiver);
        TslHtml w(QStringLiteral("Essai"));
        w.RienPourLe = hiver;
        w.AdLine(QStringLiteral("Avant"), kBleu, 0, QString());
        // Copied before the band is opened. The roll-back has to return to exactly these lines
        // before it adds its message.
        const QStringList avant = w.Lignes();
        // The quotes in the name check that the message escapes it, and the capital R that the
        // name is written there with a small first letter.
        const QString nom = QStringLiteral("Rucher \"Bas\"");
        w.BeginTable(nom, QStringLiteral("d"), QStringLiteral("FFFFFF"), u'0');
        w.SetCel(nom, 0, RgbCouleur(238, 238, 238), QStringLiteral("c"));
        w.adRow();
        w.EndTable();
        w.BeginTable(nom, LargeursColonnes({50, 50}), QStringLiteral("FDF0BB"), u'1');
        w.FixRow(QStringLiteral("Colonie²Nourriture"), kMarine, 0, QStringLiteral("g"));
        int retirees = 0;
        // The callback runs when the table is taken out, which lets the caller undo what it had
        // recorded for that table. It must run once, although two tables disappear.
        w.EndTable([&] { ++retirees; });
        EXPECT_EQ(1, retirees);
        QStringList attendu = avant;
        attendu << (hiver ? QStringLiteral("<span style=\"color: rgb(255, 0, 0); font-style: italic; \"><font size=\"-1\">"
                                           "Rien pour le rucher &quot;Bas&quot;</font></span>")
                          : QStringLiteral("<span style=\"color: rgb(255, 0, 0); font-style: italic; \"><font size=\"-1\">"
                                           "Pas de &quot;rucher &quot;Bas&quot;&quot;</font></span>"));
        EXPECT_EQ(attendu, w.Lignes());
        // Longueur has to agree with the real text after lines were removed, not only after lines
        // were added.
        EXPECT_EQ(w.Text().size(), w.Longueur());
    }
}

// With no band before it, the roll-back stops at the start of the table itself. The nine lines of
// the head stay and the message becomes the tenth, at index 9.
TEST(Html, AnEmptyTableWithoutBandKeepsThePageHead)
{
    TslHtml w(QStringLiteral("Essai"));
    w.BeginTable(QStringLiteral("Hausses"), LargeursColonnes({50, 50}), QStringLiteral("FFFFFF"), u'1');
    w.FixRow(QStringLiteral("Nom²Nombre"), kMarine, 0, QString());
    w.EndTable();
    ASSERT_EQ(10, w.Lignes().size());
    EXPECT_EQ(kBody, w.Lignes()[8]);
    EXPECT_TRUE(w.Lignes()[9].contains(QStringLiteral("Pas de &quot;hausses&quot;")));
}

// The roll-back point is a line index, and a page number inserted above it moves every later line
// down by one. Here head and intro take 9 + 3 = 12 lines, so the point moves from 12 to 13; left
// at 12, it would also remove the <br> that ends the intro.
TEST(Html, TheRollBackPointFollowsTheFirstPageNumberInsertedAboveIt)
{
    TslHtml w(QStringLiteral("Essai"));
    w.PageHeight = 200;
    w.AdLine(QStringLiteral("Intro"), kBleu, 0, QString());
    const QStringList avant = w.Lignes();
    w.BeginTable(QStringLiteral("Bande"), QStringLiteral("d"), QStringLiteral("FFFFFF"), u'0');
    w.SetCel(QStringLiteral("Bande"), kMarine, 0, QString());
    w.adRow();
    w.EndTable();
    for (int i = 0; i < 4; ++i) // breaks the page: page 1 gets its number above everything
        w.AdLine(QStringLiteral("ligne"), kBleu, 0, QString());
    // Guards the premise: without a break no number is inserted above the point, and the rest
    // would prove nothing.
    ASSERT_EQ(2, w.nPage);
    w.BeginTable(QStringLiteral("Liste"), LargeursColonnes({50, 50}), QStringLiteral("FFFFFF"), u'1');
    w.FixRow(QStringLiteral("Nom²Nombre"), kMarine, 0, QString());
    w.EndTable();
    QStringList attendu = avant;
    // Index 9 is the line after <body>. The total still reads _? because SetPagesNum, which fills
    // it in, has not been called. All that followed the band's start is gone, including the four
    // lines and the page break.
    attendu.insert(9, QStringLiteral("<div style=\"text-align: center;\">- Page 1/_?</div>"));
    attendu << w.Lignes().last();
    EXPECT_EQ(attendu, w.Lignes());
    EXPECT_TRUE(w.Lignes().last().contains(QStringLiteral("Pas de &quot;liste&quot;")));
}

// In AdLine an underscore becomes a non-breaking space, c centres and -2 sets the font size. AdStr
// writes its text without a line break, so the empty line and <br> after "retrait" come from the
// title that follows. With colour 0, no background and no letters, AdStr hands the text to the
// colouriser, which picks the colour itself.
TEST(Html, LinesTitlesAndTheColourlessLineThroughTheColouriser)
{
    TslHtml w(QStringLiteral("Essai"));
    const int n = int(w.Lignes().size());
    w.AdLine(QStringLiteral("a_b <c>"), kBleu, 0, QStringLiteral("c-2"), 0);
    w.AdStr(QStringLiteral("retrait"), RgbCouleur(0, 128, 0), RgbCouleur(255, 255, 255), QStringLiteral("i"), 2);
    w.AdTitre(QStringLiteral("Exploitation"), 1, 0, 0);
    w.AdTitre(QString(), 1, 1, 2);
    w.AdStr(QStringLiteral("reine"), 0, 0, QString());
    const QStringList attendu = {
        QStringLiteral("<div style=\"text-align: center;\"><span style=\"color: rgb(0, 0, 255);  \"><font size=\"-2\">a&nbsp;b &lt;c&gt;</font></span></div>"),
        QString(), QStringLiteral("<br>"),
        // after an aligned line, a line of text gets a block of its own
        QStringLiteral("<div><span style=\"background-color: rgb(255, 255, 255); color: rgb(0, 128, 0); font-style: italic; \">&nbsp;&nbsp;&nbsp;retrait</span></div>"),
        QString(), QStringLiteral("<br>"),
        QStringLiteral("<div style=\"text-align: center;\"><span style=\"background-color: rgb(249, 194, 6); color: rgb(0, 128, 0);  \"><font size=\"+2\">&nbsp;Exploitation&nbsp;</font></span></div>"),
        QString(), QStringLiteral("<br>"),
        QString(), QStringLiteral("<br>"), QStringLiteral("<br>"),
        QStringLiteral("<div><span style=\"color:#0080FF;background-color:#FFFFFF;\">reine</span></div>"),
    };
    EXPECT_EQ(attendu, w.Lignes().mid(n));
    // The sum follows the calls: 40 for AdLine, 80 for the title with a break before and after it,
    // 40 for the title without text. The two AdStr calls add no height.
    EXPECT_EQ(40 + 80 + 40, w.hp);
}

// The cases fit a comparison of hp in whole tens with the threshold, breaking only when it is
// greater: 1 gives 0 and 10 gives 1 against 0, 250 gives 25 and 260 gives 26 against 25. An empty
// page is never broken, even with threshold 0.
TEST(Html, NewPageThresholds)
{
    struct Cas {
        int hp;
        std::uint8_t seuil;
        bool saut;
    };
    for (const Cas c : {Cas{0, 0, false}, Cas{1, 0, false}, Cas{10, 0, true}, Cas{250, 25, false},
                        Cas{260, 25, true}, Cas{500, 50, false}, Cas{510, 50, true}}) {
        TslHtml w(QStringLiteral("Essai"));
        w.hp = c.hp;
        w.NewPage(c.seuil);
        EXPECT_EQ(c.saut, w.nPage == 2) << c.hp << " " << int(c.seuil);
    }
}

// Compares the whole file byte for byte, so any change to the head, to the spacing or to the line
// ends shows here. The colour "eeeee" is given with five digits and must come out as #eeeeee.
TEST(Html, TheWriterWritesItsFileInWindows1252WithCrLf)
{
    DossierDonneesTemp dir;
    FakeDesktop bureau;
    TslHtml w(QStringLiteral("Melvado - Essai"));
    w.AdLine(QStringLiteral("Bilan été"), kBleu, 0, QStringLiteral("c-2"));
    w.BeginTable(QStringLiteral("Liste"), LargeursColonnes({40, 60}), QStringLiteral("eeeee"), u'1');
    w.FixRow(QStringLiteral("Nom²Note"), kMarine, 0, QStringLiteral("g"));
    w.FixRow(QStringLiteral("A1²<5 & → ok>"), RgbCouleur(1, 0, 0), 0, QString());
    w.EndTable();
    w.SetPagesNum();
    ASSERT_TRUE(w.ToHtm(QStringLiteral("Essai"), false));
    QFile f(DossierDonnees + QStringLiteral("Essai.htm"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // é is the single byte E9 in Windows-1252, while the arrow has no place in that code page and
    // is written as the reference &#8594;. A \x escape takes in every hex digit after it; these
    // end properly because t and < are not hex digits.
    const QByteArray attendu =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//FR\" \"http://www.w3.org/TR/html4/strict.dtd\">\r\n"
        "<html>\r\n"
        "<head>\r\n"
        "\t<meta content=\"text/html; charset=ISO-8859-1\"\r\n"
        "\thttp-equiv=\"content-type\">\r\n"
        "\t<title>Melvado - Essai</title>\r\n"
        "\t<style type=\"text/css\">.break (pagebreak-before: always)</style>\r\n"
        "</head>\r\n"
        "<body>\r\n"
        "<div style=\"text-align: center;\"><span style=\"color: rgb(0, 0, 255);  \"><font size=\"-2\">Bilan \xE9t\xE9</font></span></div>\r\n"
        "\r\n"
        "<br>\r\n"
        "<table bgcolor=\"#eeeeee\" width=\"650\" style=\"text-align: center; width: 650px; height: 25px;\" border=\"1\" cellpadding=\"2\" cellspacing=\"2\">\r\n"
        "<tbody>\r\n"
        "\t<tr>\r\n"
        "<td width=\"40%\" align=\"center\" style=\"color: rgb(0, 0, 128); font-weight: bold; \">Nom</td>\r\n"
        "<td width=\"60%\" align=\"center\" style=\"color: rgb(0, 0, 128); font-weight: bold; \">Note</td>\r\n"
        "\t</tr>\r\n"
        "\t<tr>\r\n"
        "<td align=\"center\" style=\"color: rgb(1, 0, 0);  \">A1</td>\r\n"
        "<td align=\"center\" style=\"color: rgb(1, 0, 0);  \">&lt;5 &amp; &#8594; ok&gt;</td>\r\n"
        "\t</tr>\r\n"
        "</tbody>\r\n"
        "</table>\r\n"
        "</body>\r\n"
        "</html>\r\n";
    EXPECT_EQ(attendu, f.readAll());
    EXPECT_TRUE(bureau.opened.isEmpty());
}

// A bare name gets .htm, and a name that already ends in .html keeps it. The second argument asks
// for the file to be opened, but an empty name writes Temp.htm and opens it even when that
// argument is false.
TEST(Html, ToHtmNamesAndOpening)
{
    DossierDonneesTemp dir;
    // Shared by all the blocks below, so the count in opened builds up: 0, then 1 for Page.html,
    // then 2 for Temp.htm. It must still be 2 after the refused name, although opening was asked
    // for.
    FakeDesktop bureau;
    {
        TslHtml w(QStringLiteral("Essai"));
        ASSERT_TRUE(w.ToHtm(QStringLiteral("Rapport"), false));
        EXPECT_TRUE(QFile::exists(DossierDonnees + QStringLiteral("Rapport.htm")));
        EXPECT_TRUE(bureau.opened.isEmpty());
    }
    {
        TslHtml w(QStringLiteral("Essai"));
        ASSERT_TRUE(w.ToHtm(QStringLiteral("Page.html"), true));
        ASSERT_EQ(1, bureau.opened.size());
        EXPECT_EQ(DossierDonnees + QStringLiteral("Page.html"), bureau.opened[0].toLocalFile());
    }
    {
        TslHtml w(QStringLiteral("Essai"));
        ASSERT_TRUE(w.ToHtm(QString(), false));
        ASSERT_EQ(2, bureau.opened.size());
        EXPECT_EQ(DossierDonnees + QStringLiteral("Temp.htm"), bureau.opened[1].toLocalFile());
    }
    {
        // A name that would leave the data folder is refused with the write-failure message.
        TestBoxes::Answer(mrNon);
        TslHtml w(QStringLiteral("Essai"));
        EXPECT_FALSE(w.ToHtm(QStringLiteral("../Evade"), true));
        EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/../Evade")));
        ASSERT_EQ(1u, TestBoxes::Shown().size());
        EXPECT_TRUE(TestBoxes::Shown()[0].texte.contains(QStringLiteral("../Evade")));
        EXPECT_EQ(2, bureau.opened.size());
    }
}

// Text is cut after a comma as long as the rest is longer than len, and £ is the mark that a table
// cell turns into <br>. Without a comma one character goes at a time: "abcdef" with 3 gives a, b
// and c, then stops because "def" fits.
TEST(Html, ScindeBreaksADateListAtItsCommas)
{
    struct Cas {
        QString a;
        int len;
        QString attendu;
    };
    const std::vector<Cas> cas = {
        {QStringLiteral("12/3, 14/3, 20/3"), 8, QStringLiteral("12/3,£ 14/3,£ 20/3")},
        {QStringLiteral("12/3"), 8, QStringLiteral("12/3")},
        {QStringLiteral("1/1,2/2,3/3"), 4, QStringLiteral("1/1,£2/2,£3/3")},
        {QStringLiteral("abcdef"), 3, QStringLiteral("a£b£c£def")},
        {QString(), 25, QString()},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(c.attendu, scinde(c.a, std::uint8_t(c.len))) << c.a.toStdString();
}

// The anchor name loses the word "et", and its quote is escaped because it would otherwise end the
// NAME attribute.
TEST(Html, AnchorsAndSymbols)
{
    EXPECT_EQ(QStringLiteral("Rucas"), Symbolise(QStringLiteral("Rucher Bas")));
    TslHtml w(QStringLiteral("Essai"));
    w.PlaceTarget(QStringLiteral("A\"1 et Z"));
    EXPECT_EQ(QStringLiteral("<A NAME=\"A&quot;1 Z\"></A>"), w.Lignes().last());
}

} // namespace

namespace {

// Each turn forces one break, so 300 turns give 301 pages. A counter of eight bits would wrap to
// 301 - 256 = 45, which is why "/45 -" must not appear.
TEST(PagesHtml, AReportOfMoreThan255PagesCountsThemAll)
{
    TslHtml w(QStringLiteral("Essai"));
    w.PageHeight = 100;
    for (int i = 0; i < 300; ++i) {
        w.AdLine(QStringLiteral("ligne"), 1, 0, QString());
        // Puts the page just over its height of 100, so that NewPage breaks on every turn whatever
        // AdLine added.
        w.hp = 101;
        w.NewPage(0);
    }
    w.SetPagesNum();
    EXPECT_EQ(301, w.nPage);
    EXPECT_TRUE(w.Text().contains(QStringLiteral("- Page 300/301 -")));
    EXPECT_FALSE(w.Text().contains(QStringLiteral("/45 -")));
}

// A viewer shows one piece at a time: every piece is a whole page of its own, the report's lines
// each in exactly one piece, in their order, and no break left in any.
TEST(PagesHtml, TheReportCutAtItsBreaksGivesWholePagesHoldingEveryLineOnce)
{
    DossierDonneesTemp dir;
    TslHtml w(QStringLiteral("Essai"));
    w.PageHeight = 200;
    // At 40 units a line, six lines fill a page of 200, and 14 lines fall into pieces of 6, 6 and
    // 2.
    for (int i = 0; i < 14; ++i)
        w.AdLine(QStringLiteral("ligne %1").arg(i), kBleu, 0, QString());
    w.SetPagesNum();
    ASSERT_EQ(3, w.nPage);
    // The first pass cuts a report that is still open, the second one that ToHtm has closed. Both
    // must give the same pieces, each with exactly one </body>.
    for (const bool ferme : {false, true}) {
        if (ferme) {
            ASSERT_TRUE(w.ToHtm(QStringLiteral("x.htm"), false)); // closed: the pieces keep one closing
        }
        const QStringList pages = w.DecoupePages();
        ASSERT_EQ(3, pages.size());
        // The next line number expected, carried across all three pieces. A line that is repeated,
        // missing or out of order makes i differ from it, and the final 14 shows that none was
        // lost at the end.
        int suivante = 0;
        for (int k = 0; k < 3; ++k) {
            const QString &p = pages[k];
            EXPECT_TRUE(p.startsWith(QStringLiteral("<!DOCTYPE html"))) << k;
            EXPECT_TRUE(p.contains(QStringLiteral("<title>Essai</title>\r\n")));
            EXPECT_TRUE(p.endsWith(QStringLiteral("<br>\r\n</body>\r\n</html>\r\n"))) << k;
            EXPECT_EQ(1, Compte(p, QStringLiteral("</body>"))) << k;
            EXPECT_EQ(0, Compte(p, kSaut)) << k;
            EXPECT_EQ(1, Compte(p, QStringLiteral("- Page %1/3 -").arg(k + 1))) << k;
            for (int i = 0; i < 14; ++i) {
                if (p.contains(QStringLiteral(">ligne %1<").arg(i))) {
                    EXPECT_EQ(suivante, i) << k;
                    ++suivante;
                }
            }
        }
        EXPECT_EQ(14, suivante);
        // Six lines fill a page of 200 (40 a line): the piece that holds a text.
        const std::vector<int> coupes = w.Coupes();
        ASSERT_EQ(3u, coupes.size());
        EXPECT_EQ(0, w.PieceContenant(coupes, QStringLiteral(">ligne 5<")));
        EXPECT_EQ(1, w.PieceContenant(coupes, QStringLiteral(">ligne 6<")));
        EXPECT_EQ(1, w.PieceContenant(coupes, QStringLiteral(">ligne 11<")));
        EXPECT_EQ(2, w.PieceContenant(coupes, QStringLiteral(">ligne 12<")));
        // Text from the head or the closing belongs to every piece and is reported as being in the
        // first, even in the pass where the report is not yet closed.
        EXPECT_EQ(0, w.PieceContenant(coupes, QStringLiteral("<title>Essai")));
        EXPECT_EQ(0, w.PieceContenant(coupes, QStringLiteral("</html>")));
        EXPECT_EQ(-1, w.PieceContenant(coupes, QStringLiteral(">ligne 14<")));
        // The break itself is in the report but is left out of all the pieces, so looking for it
        // finds nothing.
        EXPECT_EQ(-1, w.PieceContenant(coupes, kSaut));
    }
    // Without page breaks the report is one piece: its whole text.
    TslHtml sans(QStringLiteral("Essai"));
    // With Pages false there is nowhere to cut. The closing tags are still added, because this
    // report never went through ToHtm.
    sans.Pages = false;
    for (int i = 0; i < 14; ++i)
        sans.AdLine(QStringLiteral("ligne %1").arg(i), kBleu, 0, QString());
    EXPECT_EQ(QStringList{sans.Text() + QStringLiteral("</body>\r\n</html>\r\n")}, sans.DecoupePages());
}

} // namespace
