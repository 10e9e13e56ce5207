// The rendered document of a text that uses every line style and every scanner rule, run by
// run (text, colours, weight, italic, underline, size, font), in both schemes: a change in how
// the pane fills its document must leave this golden text as it is.
#include "kwRichEdit.h"
#include "uCouleurs.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFragment>
#include <gtest/gtest.h>

namespace {

const char kTexte[] = "\t\tRucher \"Bois\" en //2024\r\n"
                      "\r\n"
                      "*Titre pourpre\r\n"
                      ",Reine marquée\r\n"
                      ".Alerte\r\n"
                      ":Souligné\r\n"
                      ";Orange\r\n"
                      "=Sarcelle\r\n"
                      "£Rouge\r\n"
                      "lundi 12/05/2024 à 12/5 : A12 fait, #R3 et ~Ruche-3. reines mars AF\r\n"
                      "$FF0000 $FF00 (entre parenthèses) {commentaire} \"chaîne\" 42 kg\r\n"
                      "un \"début de chaîne\r\n"
                      "suite\" et {commentaire ouvert\r\n"
                      "fin} normal";

// As the pane rendered it line by line, before it filled its document in one edit.
const char kClair[] = R"GOLD(#0
		|800000|efefef|400|0|0|16|Arial
Rucher|ff8000|efefef|400|0|0|16|Arial
 |800000|efefef|400|0|0|16|Arial
"Bois"|70df|efefef|700|0|0|16|Arial
 en|800000|efefef|400|0|0|16|Arial
 |efefef|efefef|400|0|0|16|Arial
2024|ffffff|808080|700|0|0|16|Arial
 |efefef|efefef|400|0|0|16|Arial
#1
#2
Titre pourpre|800080|efefef|700|1|0|11|Arial
 |efefef|efefef|400|0|0|11|Arial
#3
Reine marquée|8000|efefef|700|0|0|11|Arial
 |efefef|efefef|400|0|0|11|Arial
#4
Alerte|ff|efefef|700|0|0|11|Arial
 |efefef|efefef|400|0|0|11|Arial
#5
Souligné|ff8000|efefef|700|0|1|11|Arial
 |efefef|efefef|400|0|0|11|Arial
#6
Orange|70e0|efefef|700|0|0|11|Arial
 |efefef|efefef|400|0|0|11|Arial
#7
Sarcelle|efefef|808000|700|0|0|11|Arial
 |efefef|efefef|400|0|0|11|Arial
#8
Rouge|efefef|ff|700|0|0|11|Arial
 |efefef|efefef|400|0|0|11|Arial
#9
lundi|145cd6|efefef|400|0|0|11|Arial
 |800000|efefef|400|0|0|11|Arial
 |efefef|efefef|400|0|0|11|Arial
12/05/2024|ffffff|808080|700|0|0|11|Arial
 |efefef|efefef|400|0|0|11|Arial
 à |800000|efefef|400|0|0|11|Arial
12/5|efefef|676767|700|0|0|11|Arial
 : |800000|efefef|400|0|0|11|Arial
A12|1|c0c0c0|700|0|0|11|Arial
 fait, #|800000|efefef|400|0|0|11|Arial
R3|1|c0c0c0|700|0|0|11|Arial
 et |800000|efefef|400|0|0|11|Arial
Ruche-3|1|c0c0c0|700|0|0|11|Arial
. |800000|efefef|400|0|0|11|Arial
reines|ff8000|efefef|400|0|0|11|Arial
 mars |800000|efefef|400|0|0|11|Arial
AF|8000|efefef|400|0|0|11|Arial
#10
$FF0000|ff0000|ff0000|400|0|0|11|Courier New
 |800000|efefef|400|0|0|11|Arial
$FF00|ff|efefef|400|0|0|11|Arial
 |800000|efefef|400|0|0|11|Arial
(entre parenthèses)|5f6a1a|efefef|400|1|0|11|Arial
 |800000|efefef|400|0|0|11|Arial
{commentaire}|800080|efefef|400|1|0|11|Arial
 |800000|efefef|400|0|0|11|Arial
"chaîne"|70df|efefef|700|0|0|11|Arial
 |800000|efefef|400|0|0|11|Arial
42|ff|efefef|700|0|0|11|Arial
 kg|800000|efefef|400|0|0|11|Arial
#11
un |800000|efefef|400|0|0|11|Arial
"début de chaîne|70df|efefef|700|0|0|11|Arial
#12
suite"|70df|efefef|700|0|0|11|Arial
 et |800000|efefef|400|0|0|11|Arial
{commentaire ouvert|800080|efefef|400|1|0|11|Arial
#13
fin}|800080|efefef|400|1|0|11|Arial
 normal|800000|efefef|400|0|0|11|Arial
#14
)GOLD";
// The same runs as in kClair, cut at the same places: the scheme changes colours, not text or
// fonts. Plain text goes from 800000 to ffff00 and the pane from efefef to 0, while the string
// colour 70df is common to both. The added blanks have the pane's colour as text and background,
// so they change with it. Tabs and leading blanks in these lines are part of the expected text.
const char kSombre[] = R"GOLD(#0
		|ffff00|0|400|0|0|16|Arial
Rucher|ff8000|0|400|0|0|16|Arial
 |ffff00|0|400|0|0|16|Arial
"Bois"|70df|0|700|0|0|16|Arial
 en|ffff00|0|400|0|0|16|Arial
 |0|0|400|0|0|16|Arial
2024|ffffff|808080|700|0|0|16|Arial
 |0|0|400|0|0|16|Arial
#1
#2
Titre pourpre|800080|0|700|1|0|11|Arial
 |0|0|400|0|0|11|Arial
#3
Reine marquée|8000|0|700|0|0|11|Arial
 |0|0|400|0|0|11|Arial
#4
Alerte|ff|0|700|0|0|11|Arial
 |0|0|400|0|0|11|Arial
#5
Souligné|ff8000|0|700|0|1|11|Arial
 |0|0|400|0|0|11|Arial
#6
Orange|70e0|0|700|0|0|11|Arial
 |0|0|400|0|0|11|Arial
#7
Sarcelle|0|808000|700|0|0|11|Arial
 |0|0|400|0|0|11|Arial
#8
Rouge|0|ff|700|0|0|11|Arial
 |0|0|400|0|0|11|Arial
#9
lundi|ffff|0|400|0|0|11|Arial
 |ffff00|0|400|0|0|11|Arial
 |0|0|400|0|0|11|Arial
12/05/2024|ffffff|808080|700|0|0|11|Arial
 |0|0|400|0|0|11|Arial
 à |ffff00|0|400|0|0|11|Arial
12/5|0|888888|700|0|0|11|Arial
 : |ffff00|0|400|0|0|11|Arial
A12|1|c0c0c0|700|0|0|11|Arial
 fait, #|ffff00|0|400|0|0|11|Arial
R3|1|c0c0c0|700|0|0|11|Arial
 et |ffff00|0|400|0|0|11|Arial
Ruche-3|1|c0c0c0|700|0|0|11|Arial
. |ffff00|0|400|0|0|11|Arial
reines|ff8000|0|400|0|0|11|Arial
 mars |ffff00|0|400|0|0|11|Arial
AF|ff00|0|400|0|0|11|Arial
#10
$FF0000|ff0000|ff0000|400|0|0|11|Courier New
 |ffff00|0|400|0|0|11|Arial
$FF00|ff|0|400|0|0|11|Arial
 |ffff00|0|400|0|0|11|Arial
(entre parenthèses)|dff0d|0|400|1|0|11|Arial
 |ffff00|0|400|0|0|11|Arial
{commentaire}|ff00ff|0|400|1|0|11|Arial
 |ffff00|0|400|0|0|11|Arial
"chaîne"|70df|0|700|0|0|11|Arial
 |ffff00|0|400|0|0|11|Arial
42|ff|0|700|0|0|11|Arial
 kg|ffff00|0|400|0|0|11|Arial
#11
un |ffff00|0|400|0|0|11|Arial
"début de chaîne|70df|0|700|0|0|11|Arial
#12
suite"|70df|0|700|0|0|11|Arial
 et |ffff00|0|400|0|0|11|Arial
{commentaire ouvert|ff00ff|0|400|1|0|11|Arial
#13
fin}|ff00ff|0|400|1|0|11|Arial
 normal|ffff00|0|400|0|0|11|Arial
#14
)GOLD";

// The colour is written as blue, green, red in hexadecimal without leading zeros: red DF, green
// 70, blue 0 gives 0x0070DF, written 70df.
QString nomCouleur(const QBrush &b)
{
    // An unset brush still reports black as its colour, so without the dash it would look the same
    // as the real black background of the dark scheme.
    return b.style() == Qt::NoBrush ? QStringLiteral("-") : QString::number(ColorToBgr(b.color()), 16);
}

// One line a fragment: block|text|colour|background|weight|italic|underline|size|font.
QString rendu(const QTextDocument &doc)
{
    QString out;
    int n = 0;
    // An empty block has no fragment and leaves just its number, as #1 does.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++n) {
        out += QStringLiteral("#") + QString::number(n) + u'\n';
        // Qt joins neighbouring characters of equal format into one fragment, so the golden text
        // also fixes where the formats change. Two blanks in a row that differ in colour give two
        // lines, as after "lundi".
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            out += f.text() + u'|' + nomCouleur(c.foreground()) + u'|' + nomCouleur(c.background()) + u'|'
                   + QString::number(c.fontWeight()) + u'|' + QString::number(c.fontItalic()) + u'|'
                   + QString::number(c.fontUnderline()) + u'|' + QString::number(c.fontPointSize()) + u'|'
                   + c.fontFamilies().toStringList().join(u',') + u'\n';
        }
    }
    return out;
}

} // namespace

TEST(RichEditRendu, EveryStyleRendersAsItsGoldenText)
{
    TkwRe re;
    // The scheme is named outright, so the result does not hang on the FondNoir setting.
    re.setBGtext(0);
    re.SetText(QString::fromUtf8(kTexte));
    const QString clair = rendu(*re.document());
    EXPECT_EQ(QString::fromUtf8(kClair), clair) << clair.toStdString();
    // 40 to start with, 21 for the line that begins with a tab and 16 for each of the other
    // thirteen, the empty one included: 40 + 21 + 208 = 269.
    EXPECT_EQ(269, re.hText);
    re.resetModes();
    // The same pane is filled again, so a colour left over from the light pass would show up in
    // the dark text.
    re.setBGtext(1);
    re.SetText(QString::fromUtf8(kTexte));
    const QString sombre = rendu(*re.document());
    EXPECT_EQ(QString::fromUtf8(kSombre), sombre) << sombre.toStdString();
}

TEST(RichEditRendu, TheTextWidthIsTheWidestLineAndRestartsWithEachText)
{
    TkwRe re;
    re.SetText(QStringLiteral("court"));
    const int court = re.wText();
    const QString longue = QStringLiteral("une ligne bien plus longue que la première");
    // The longest line stands in the middle: a width taken from the first or the last line alone
    // would fail.
    re.SetText(QStringLiteral("court\n") + longue + QStringLiteral("\nmoyenne ligne"));
    // The font is read from the first run of the long line, block 1, so the expected width follows
    // whatever font the pane gave it.
    const QFont police = re.document()->findBlockByNumber(1).begin().fragment().charFormat().font();
    // The expected width is that line's advance plus 10.
    const int attendu = 10 + QFontMetrics(police).horizontalAdvance(longue);
    // Measured word by word, so kerning across words may move it by a pixel or two.
    EXPECT_NEAR(re.wText(), attendu, 2 * QFontMetrics(police).horizontalAdvance(u' '));
    // The width has to come down again; a maximum kept from the earlier text would still be that
    // of the long line.
    re.SetText(QStringLiteral("court"));
    EXPECT_EQ(court, re.wText());
}
