// The memo window's logic: rearing calendar, day lines, supers taken off, queens sold.
#include "FakeVisitHotes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uMemoModele.h"
#include "uReglages.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

namespace {

// Pins the date and gives each rearing test an empty apiary. A test writes rearing tokens into
// hive visits, asks CalendElev for the text of one hive or of the whole apiary, then compares the
// day lines that Jours cuts out of it. Today has to be fixed because the calendar leaves out the
// visits of an earlier season.
struct CalendrierElevage : testing::Test {
    void SetUp() override { FixToday(15, 6, 2025); }

    // A visit of f on d carrying the rearing token jeton.
    static void Elevage(TFigure &f, PackedDate d, const char *jeton)
    {
        // The date goes in before vSet, which files the visit under d. The token's third number
        // moves with that date in the tests below: 12972 for 12/5/2025, 12977 for 17/5/2025, 12460
        // for 12/5/2024.
        TVisite v;
        v.Clear(true);
        v.VisData.dw[dwDate] = d;
        v.SetToken(tkElevage, QString::fromUtf8(jeton));
        f.Visits.vSet(d, v);
    }
    // The calendar lines after the heading, each cut to what follows its weekday.
    static QStringList Jours(const QString &texte)
    {
        // The heading ends with a quote, a colon, a space and a return, so what follows that first
        // mark is the list of days. Month marks start with a star and have no weekday, so they are
        // kept whole; other lines lose what stands before their first tab.
        QStringList l = texte.section(QStringLiteral("\": \r"), 1).split(u'\r');
        for (QString &s : l)
            if (!s.startsWith(u'*'))
                s = s.section(u'\t', 1);
        return l;
    }

    TOBox box;
};

TEST_F(CalendrierElevage, OneEntryAtEachDetail)
{
    // The token's second number is the label shown as #3, then 20 cups grafted and 15 cells
    // accepted, and the X gives the incubator wording. From the graft on 12/5 the steps fall at
    // -1, 0, +1, +5, +10, +12 and +35 days, so the last lands on 16/6.
    TFigure *f = RucheDeTest(box, QStringLiteral("E1"));
    Elevage(*f, PackedOf(12, 5, 2025), "0 3 12972 _ 20 15 X 1");

    const TCalendrier complet = CalendElev(box, f, 2, QStringLiteral("Calendrier"));
    EXPECT_EQ(complet.n, 1);
    EXPECT_TRUE(complet.texte.startsWith(QStringLiteral("\tCalendrier\r\r1 session (#1) sur éleveuse \"E1\": \r")));
    const QStringList attendu = {
        QStringLiteral("*Mai"),
        QStringLiteral("11/5\t#3:Familiariser barrette."),
        QStringLiteral("12/5\t#3:Greffer 20 cupules."),
        QStringLiteral("13/5\t#3:Contrôler acceptation."),
        QStringLiteral("17/5\t#3:Incuber 15 CR."),
        QStringLiteral("22/5\t#3:Utiliser 15 CR."),
        QStringLiteral("24/5\t#3:Contrôler naissance."),
        QStringLiteral("*Juin"),
        QStringLiteral("16/6\t#3:Vérifier ponte, marquer reine."),
    };
    EXPECT_EQ(Jours(complet.texte), attendu);
    // Month marks count as lines: 7 days and 2 marks make 9.
    EXPECT_EQ(complet.lignes, 9);
    // Field 4 between returns is the first day line: the title, an empty field, the heading and
    // "*Mai" come before it. 11/5/2025 was a Sunday.
    const QString l = complet.texte.section(u'\r', 4, 4);
    EXPECT_TRUE(l.startsWith(QStringLiteral("dimanche"))) << l.toStdString();

    // Detail 0 keeps the graft, the incubation and the use of the cells; detail 1 adds two more
    // lines and detail 2 gives the full list.
    EXPECT_EQ(Jours(CalendElev(box, f, 0, QStringLiteral("C")).texte),
              (QStringList{QStringLiteral("*Mai"), QStringLiteral("12/5\t#3:Greffer 20 cupules."),
                           QStringLiteral("17/5\t#3:Incuber 15 CR."), QStringLiteral("22/5\t#3:Utiliser 15 CR.")}));
    EXPECT_EQ(Jours(CalendElev(box, f, 1, QStringLiteral("C")).texte).size(), 6);

    // Without incubator, without counts.
    TFigure *g = RucheDeTest(box, QStringLiteral("E2"));
    // An underscore stands for a missing value. Without a count the graft line ends at once and
    // the cell lines keep two spaces where the number would be; without the X, cells are protected
    // and harvested instead of incubated and used.
    Elevage(*g, PackedOf(12, 5, 2025), "0 4 12972 _ _ _ _ 1");
    EXPECT_EQ(Jours(CalendElev(box, g, 0, QStringLiteral("C")).texte),
              (QStringList{QStringLiteral("*Mai"), QStringLiteral("12/5\t#4:Greffer."), QStringLiteral("17/5\t#4:Protéger  CR."),
                           QStringLiteral("22/5\t#4:Récolter  CR.")}));
}

TEST_F(CalendrierElevage, NoCellAcceptedStopsAtTheFailure)
{
    TFigure *f = RucheDeTest(box, QStringLiteral("E1"));
    // The accepted count is 0 here, not missing, so the session ends on the day of the check. At
    // detail 2 the failure joins the check on the 13/5 line; at detail 0 the check is not shown
    // and the failure stands there alone.
    Elevage(*f, PackedOf(12, 5, 2025), "0 1 12972 _ 20 0 X 1");
    EXPECT_EQ(Jours(CalendElev(box, f, 2, QStringLiteral("C")).texte),
              (QStringList{QStringLiteral("*Mai"), QStringLiteral("11/5\t#1:Familiariser barrette."),
                           QStringLiteral("12/5\t#1:Greffer 20 cupules."),
                           QStringLiteral("13/5\t#1:Contrôler acceptation. #1:Echec.")}));
    EXPECT_EQ(Jours(CalendElev(box, f, 0, QStringLiteral("C")).texte),
              (QStringList{QStringLiteral("*Mai"), QStringLiteral("12/5\t#1:Greffer 20 cupules."), QStringLiteral("13/5\t#1:Echec.")}));
}

TEST_F(CalendrierElevage, TheApiaryCalendarSharesDaysAndNamesHives)
{
    TFigure *a = RucheDeTest(box, QStringLiteral("A1"));
    TFigure *b = RucheDeTest(box, QStringLiteral("A2"));
    Elevage(*a, PackedOf(12, 5, 2025), "0 1 12972 _ 20 15 X 1");
    // A2 is grafted on 17/5, the day A1's cells go into the incubator (12/5 + 5), so both sessions
    // must share one line.
    Elevage(*b, PackedOf(17, 5, 2025), "0 2 12977 _ 10 8 X 1");
    // Last season's visits stay out; a label 0 takes the entry's number; a broken token is named.
    TFigure *c = RucheDeTest(box, QStringLiteral("A3"));
    Elevage(*c, PackedOf(12, 5, 2024), "0 9 12460 _ 20 15 X 1");
    Elevage(*c, PackedOf(20, 5, 2025), "0 0 12980 _ 5 5 _ 1");
    // Two ways to break a token: a word where the third number should be, then a letter as the cup
    // count with the last fields absent. Both must be reported in ignores, and neither may take a
    // session number.
    Elevage(*c, PackedOf(21, 5, 2025), "0 4 douze _ 5 5 _ 1");
    Elevage(*c, PackedOf(22, 5, 2025), "0 5 12982 _ x 5");

    // A null hive asks for the whole apiary. Three sessions remain: A1, A2 and A3's visit of 20/5,
    // which has label 0 and so becomes #3.
    const TCalendrier cal = CalendElev(box, nullptr, 0, QStringLiteral("Rucher"));
    EXPECT_EQ(cal.n, 3);
    EXPECT_TRUE(cal.texte.startsWith(QStringLiteral("\tRucher\r\r3 sessions (#1,#2,#3) dans \"")));
    const QStringList l = Jours(cal.texte);
    EXPECT_EQ(l[1], QStringLiteral("12/5\t#1 (A1):Greffer 20 cupules."));
    EXPECT_TRUE(l.contains(QStringLiteral("17/5\t#1 (A1):Incuber 15 CR. #2 (A2):Greffer 10 cupules."))) << cal.texte.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("20/5\t#3 (A3):Greffer 5 cupules."))) << cal.texte.toStdString();
    EXPECT_EQ(cal.ignores.size(), 2);
    EXPECT_TRUE(cal.ignores[0].startsWith(QStringLiteral("A3 le 21/5/2025 : "))) << cal.ignores[0].toStdString();
    // Asked for alone, A3 still counts one session: its 2024 visit and its two broken tokens stay
    // out here too.
    EXPECT_EQ(CalendElev(box, c, 0, QStringLiteral("R")).n, 1);
}

TEST(MemoRucher, SixtyTwoDayLinesWithMonthMarks)
{
    // The lines run from one month before the date to one month after: 17 days of May, 30 of June
    // and 15 of July make 62. The first mark therefore sits at index 17, just before 1/6.
    const QStringList l = LignesJours(PackedOf(15, 6, 2025));
    EXPECT_EQ(l.size(), 62 + 2);
    EXPECT_EQ(l.first(), QStringLiteral("Jeu \t15/5\t"));
    EXPECT_EQ(l.indexOf(QStringLiteral("---")), 17);
    EXPECT_EQ(l[18], QStringLiteral("Dim \t1/6\t"));
    EXPECT_EQ(l.last(), QStringLiteral("Mar \t15/7\t"));
    EXPECT_EQ(l.count(QStringLiteral("---")), 2);
}

TEST(RetraitHausses, ClickingAPutOnLineMakesItsRemovalLine)
{
    const QString histo = QStringLiteral("lun 12/05/25\t pose hausse \"H9.1.2\r\nmar 20/05/25\t pose hausse \"A3b\r\n");
    TRetraitHausses r(histo, QStringLiteral("Cliquer sur la ou les hausse(s) déposée(s) le 1/6/2025"), QStringLiteral("1/6/2025"));
    ASSERT_EQ(r.Lignes.size(), 2);
    EXPECT_TRUE(r.QuestionQuitter().isEmpty());
    // A click marks the put-on line with a leading space, adds the removal line at the end and
    // puts the name on the stack. The leading space tells a used line from a free one, and the
    // removal line itself at index 2 cannot be clicked either.
    EXPECT_TRUE(r.Clique(1));
    EXPECT_FALSE(r.Clique(1)) << "a used line is not taken off twice";
    EXPECT_FALSE(r.Clique(2));
    EXPECT_EQ(r.Lignes, (QStringList{QStringLiteral("lun 12/05/25\t pose hausse \"H9.1.2"),
                                     QStringLiteral(" mar 20/05/25\t pose hausse \"A3b"),
                                     QStringLiteral("1/6/2025\t dépose hausse \"A3b posée mar 20/05/25")}));
    EXPECT_EQ(r.APile, QStringList{QStringLiteral("A3b")});
    EXPECT_TRUE(r.Clique(0));
    EXPECT_EQ(r.QuestionQuitter(), QStringLiteral("2 hausses empilées..\r\rQuitter sans valider ?"));

    // The stored history codes both phrases.
    TFigure f;
    // The dates use slashes and the names hold no dash, so the two dashes counted are the codes of
    // the two removal lines.
    f.CodeHausse(r.Texte());
    EXPECT_EQ(f.Hausses.count(u'-'), 2);
    EXPECT_TRUE(f.Hausses.contains(QStringLiteral("1/6/2025\t-A3b posée mar 20/05/25"))) << f.Hausses.toStdString();

    // Shown only: nothing is clicked.
    TRetraitHausses vue(histo, QString(), QString());
    EXPECT_FALSE(vue.Clique(0));
}

TEST(RetraitHausses, AReplacedSuperGoesBeforeTheReplacingLine)
{
    const QString histo = QStringLiteral("lun 12/05/25\t pose hausse \"H1\r\nmar 20/05/25\t pose hausse \"H2\r\n");
    // The replacing super's name is read from the end of the question. Its line is shown in braces
    // until the replaced super is clicked; then the removal line is inserted before it and the
    // braces go, so the history reads removal first, then the new super.
    TRetraitHausses r(histo, QStringLiteral("Cliquer sur la hausse remplacée par H2"), QStringLiteral("20/5/2025"));
    EXPECT_EQ(r.Remplacante, QStringLiteral("H2"));
    EXPECT_EQ(r.Lignes.last(), QStringLiteral("{mar 20/05/25\t pose hausse \"H2}"));
    ASSERT_TRUE(r.Clique(0));
    EXPECT_EQ(r.Lignes, (QStringList{QStringLiteral(" lun 12/05/25\t pose hausse \"H1"),
                                     QStringLiteral("20/5/2025\t dépose hausse \"H1 posée lun 12/05/25"),
                                     QStringLiteral("mar 20/05/25\t pose hausse \"H2")}));
}

TEST(VentesReines, HeaderYearLegendAndSaleLines)
{
    // The farm name goes into the title, which is written just when the text starts empty. Later
    // sales are added below, and a year's legend comes before its first sale.
    Reglages.ExploitNam = QStringLiteral("Les Ruchers du Pic");
    const QString vente = QStringLiteral("   Reine X issue de A1 vendue le 12/5 à");
    const QString t = AjouteVente(QString(), 2025, vente);
    EXPECT_EQ(t, QStringLiteral("\tLes Ruchers du Pic - Vente des reines\r\n$FF8000 2025 $FF8000\r\n") + vente
                     + QStringLiteral("\r\n"));
    // The legend is written once a year.
    const QString deux = AjouteVente(t, 2025, QStringLiteral("b"));
    EXPECT_EQ(deux.count(QStringLiteral("2025")), 1);
    EXPECT_TRUE(AjouteVente(deux, 2026, QStringLiteral("c")).endsWith(QStringLiteral("b\r\n$EEEEEE 2026 $EEEEEE\r\nc\r\n")));
}

// The window shows each year's legend in words after a swatch, and gives the record's line back
// from what it shows (the pane reads without its swatches).
TEST(VentesReines, TheLegendIsShownInWordsAndWrittenBackAsItsCodes)
{
    const QString record = QStringLiteral("\tPic - Vente des reines\r\n$FF8000 2025 $FF8000\r\n   Reine B2544 issue de R12 vendue le "
                                          "15/6 à\r\n$EEEEEE 2026 $EEEEEE\r\n$EEEEEE 2027 $EEEEEE");
    const QString montre = VentesEnMots(record);
    EXPECT_EQ(montre, QStringLiteral("\tPic - Vente des reines\r\n██ 2025 : bleu\r\n   Reine B2544 issue de R12 vendue le 15/6 "
                                     "à\r\n██ 2026 : blanc\r\n$EEEEEE 2027 $EEEEEE"))
        << "a code that is not its year's colour stays as written";
    // Taking out the swatches leaves a line such as " 2025 : bleu" with its leading space, the
    // form VentesDuTexte turns back into codes. The 2027 line kept its codes throughout, so the
    // record comes back character for character.
    QString lu = montre;
    lu.remove(QStringLiteral("██"));
    EXPECT_EQ(VentesDuTexte(lu), record);
    // Only a year's own colour name reads back as its legend.
    EXPECT_EQ(VentesDuTexte(QStringLiteral(" 2027 : rouge\r\n 2027 : jaune")), QStringLiteral(" 2027 : rouge\r\n$13DAEA 2027 $13DAEA"));
}

} // namespace
