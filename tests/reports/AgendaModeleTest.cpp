/*
 * Follows an action list to a written agenda and back. LitActions turns "J3 ..." lines into one
 * string per day, TraceAgenda lays these strings on real dates between two bounds, and RelitAgenda
 * recovers them from the text, so that an agenda can be laid out again from another day. The other
 * functions rework that text: legend, free days, shortened runs, cut end and period. They all
 * exchange plain string lists, so exact columns and marks matter.
 */
#include "uAgendaModele.h"

#include "uClock.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <gtest/gtest.h>

namespace {

PackedDate P(int y, int m, int d)
{
    return DateToPacked(QDate(y, m, d));
}

class AgendaModeleTest : public testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 12, 1), QTime(9, 0)); });
    }
};

} // namespace

TEST_F(AgendaModeleTest, DateLinesAreSevenCharacters)
{
    // Three letters, a blank, the day on two columns and a colon. A one-digit day is padded on its
    // right, so the text after it starts in the same column.
    EXPECT_EQ(LigneDate(P(2025, 5, 5)), QStringLiteral("Lun 5 :"));
    EXPECT_EQ(LigneDate(P(2025, 5, 12)), QStringLiteral("Lun 12:"));
    EXPECT_EQ(LigneDate(P(2025, 12, 7)), QStringLiteral("Dim 7 :"));
    EXPECT_TRUE(EstLigneDateNue(QStringLiteral("Lun 12:")));
    EXPECT_FALSE(EstLigneDateNue(QStringLiteral("Lun 12: Visite")));
    EXPECT_TRUE(EstLigneDate(QStringLiteral("Lun 12: Visite")));
}

TEST_F(AgendaModeleTest, ActionListReading)
{
    // Entry n of jours is day n, empty when nothing is planned: J0 and J3 give four entries. The
    // lines of a day are joined by "|". A plain line is indented by seven blanks, the width of a
    // date line, a tab is removed, and "G grille" stays as it is. Text before the first J line is
    // left out. A null message means that only the end of the text is checked.
    const struct {
        const char *nom;
        QStringList lignes;
        bool ok;
        QStringList jours;
        const char *message;
    } cas[] = {
        {"two days", {"Liste de printemps", "J0 Visite", "ouvrir", "J3 Traitement", "\tacide", "G grille", ""}, true,
         {" Visite|       ouvrir", "", "", " Traitement|acide|G grille"}, ""},
        {"J and a blank is day 0", {"J Visite", "J1 Nourrir"}, true, {" Visite", " Nourrir"}, ""},
        {"back in time", {"J5 a", "J2 b"}, false, {}, "Mauvaise chronologie: retour arrière dans le temps:\rJ2 b"},
        {"same day twice", {"J5 a", "J5 b"}, false, {}, "2 dates identiques:\rJ5 b"},
        {"a J word that is no number", {"J0 a", "Juin miellée"}, false, {}, nullptr},
        {"no J line", {"rien", "à faire"}, true, {}, ""},
    };
    for (const auto &c : cas) {
        const TLectureActions r = LitActions(c.lignes);
        EXPECT_EQ(r.ok, c.ok) << c.nom;
        EXPECT_EQ(r.jours, c.jours) << c.nom;
        if (c.message)
            EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.nom;
        else
            EXPECT_TRUE(r.message.endsWith(QStringLiteral(":\rJuin miellée"))) << r.message.toStdString();
    }
}

TEST_F(AgendaModeleTest, LaidOutFromTodayToTheLastDay)
{
    const TLectureActions a = LitActions({"J0 Visite", "ouvrir {2 cadres}", "J3 Traitement"});
    ASSERT_TRUE(a.ok);
    // Both bounds are included. In the text, an opening brace becomes a dot and a closing one
    // disappears.
    const TAgendaTrace t = TraceAgenda(a.jours, P(2025, 12, 1), P(2025, 12, 6));
    const QStringList attendu = {
        "\t\t\tAgenda apicole personnel",
        "                    pour la période du 1/12 au 6/12 2025.",
        "",
        "=Décembre",
        "Lun 1 : Visite",
        "       ouvrir .2 cadres",
        "Mar 2 :",
        "Mer 3 :",
        "Jeu 4 : Traitement",
        "Ven 5 :",
        "Sam 6 :",
        "",
    };
    EXPECT_EQ(t.lignes, attendu);
    // The 5th and 6th are bare as well, but they come after the last action and are not listed as
    // free.
    EXPECT_EQ(t.libres, QStringList({":Décembre", "   du 2 au 3"}));
    EXPECT_TRUE(t.horsPeriode.isEmpty());
    EXPECT_FALSE(t.sansAction);
}

TEST_F(AgendaModeleTest, MonthLinesFreeDaysAndDaysBeyondTheEnd)
{
    const TLectureActions a = LitActions({"J0 a", "J2 b", "J5 c", "J40 d", "J41 e"});
    // Day 0 is 28 November, so J5 is 3 December and J40 is 7 January, past the end. As actions
    // still follow, the free days here run on to the 31st.
    const TAgendaTrace t = TraceAgenda(a.jours, P(2025, 11, 28), P(2025, 12, 31));
    EXPECT_EQ(t.lignes.mid(3, 8), QStringList({"=Novembre", "Ven 28: a", "Sam 29:", "Dim 30: b", "=Décembre", "Lun 1 :",
                                               "Mar 2 :", "Mer 3 : c"}));
    EXPECT_EQ(t.libres, QStringList({":Novembre", "   le 29", ":Décembre", "   du 1 au 2", "   du 4 au 31"}));
    EXPECT_EQ(t.horsPeriode, QStringList({"d", "e"})) << "J40 and J41 fall after 31 December";

    // An empty list is no error: the days are written bare and sansAction tells the caller.
    const TAgendaTrace vide = TraceAgenda({}, P(2025, 12, 30), P(2025, 12, 31));
    EXPECT_TRUE(vide.sansAction);
    EXPECT_EQ(vide.lignes.mid(3), QStringList({"=Décembre", "Mar 30:", "Mer 31:", ""}));
}

TEST_F(AgendaModeleTest, ReadBackAndShiftByOneDay)
{
    const TLectureActions a = LitActions({"J0 Visite", "ouvrir", "J2 Traitement"});
    const TAgendaTrace t = TraceAgenda(a.jours, P(2025, 12, 1), P(2025, 12, 20));
    // The first date line read becomes day 0, so the strings carry no date and can be laid out
    // from 2 December. The seven blanks stay in the string, and laying it out again does not add
    // them twice.
    const QStringList relu = RelitAgenda(AjouteLegende(t.lignes, Legende({"(x: y)", "J0 Visite"})));
    EXPECT_EQ(relu.mid(0, 3), QStringList({" Visite|       ouvrir", "", " Traitement"}));
    const TAgendaTrace decale = TraceAgenda(relu, P(2025, 12, 2), P(2025, 12, 21));
    EXPECT_EQ(decale.lignes.mid(1, 8), QStringList({"                    pour la période du 2/12 au 21/12 2025.", "",
                                                    "=Décembre", "Mar 2 : Visite", "       ouvrir", "Mer 3 :",
                                                    "Jeu 4 : Traitement", "Ven 5 :"}));
}

// Month lines and the legend have to be recognised without their marks; otherwise "Juillet " would
// join the text of 30 June.
TEST_F(AgendaModeleTest, ReadBackOfASavedAgenda)
{
    // As the pane saves it: month lines without their "=", the legend without its "*".
    EXPECT_EQ(RelitAgenda({"t", "p", "", "Juin ", "Lun 30: a", "Juillet ", "Mar 1 : b", "       c", "",
                           "------- légende ------- ", "(V: visite)"}),
              QStringList({" a", " b|       c"}));
}

TEST_F(AgendaModeleTest, RunsOfBareDaysAreShortened)
{
    // The six bare days from the 2nd to the 7th keep the first, second and last, with the count
    // after the first. The three from the 9th to the 11th are too few to shorten.
    const QStringList l = {"titre", "Lun 1 : a", "Mar 2 :", "Mer 3 :", "Jeu 4 :", "Ven 5 :", "Sam 6 :", "Dim 7 :",
                           "Lun 8 : b", "Mar 9 :", "Mer 10:", "Jeu 11:", "Ven 12: c"};
    EXPECT_EQ(EnleveLignesInutiles(l), QStringList({"titre", "Lun 1 : a", "Mar 2 :", "------- 6 jours", "Mer 3 :",
                                                    "Dim 7 :", "Lun 8 : b", "Mar 9 :", "Mer 10:", "Jeu 11:",
                                                    "Ven 12: c"}));
}

TEST_F(AgendaModeleTest, FreeDaysViewLegendAndTruncation)
{
    // The last run loses its end and becomes open: "du 4 au 31" turns into "A partir du 4 ", the
    // day still on two columns.
    EXPECT_EQ(JoursLibres({":Novembre", "   le 29", ":Décembre", "   du 4 au 31"}),
              QStringList({"\tCalendrier des jours libres", "", ":Novembre", "   le 29", ":Décembre", "   A partir du 4 "}));
    EXPECT_EQ(JoursLibres({":Décembre", "   du 10 au 12", "   du 1 au 3", ":Janvier"}),
              QStringList({"\tCalendrier des jours libres", "", ":Décembre", "   A partir du 10"}));
    const QStringList actions = {"Mon agenda", "", "V: visite", "T: traitement", "G groupe", "J0 a", "x"};
    // The legend takes lines from before the first J line, in brackets. The blank line and "G
    // groupe" are left out.
    EXPECT_EQ(Legende(actions), QStringList({"*------- légende -------", "(Mon agenda)", "(V: visite)", "(T: traitement)"}));
    // Everything after the last day that holds an action goes: bare days, notes, blanks and month
    // lines, with or without their mark.
    EXPECT_EQ(TronqueFin({"titre long", "Lun 1 : Visite", "Mar 2 :", ":note", "", "=Décembre", "Mer 3 :", "Juillet "}),
              QStringList({"titre long", "Lun 1 : Visite"}));
    const QStringList avec = AjouteLegende({"a"}, Legende(actions));
    EXPECT_EQ(avec.mid(0, 3), QStringList({"a", "", "*------- légende -------"}));
    EXPECT_EQ(AjouteLegende(avec, Legende(actions)), avec) << "a legend is added once";
}

TEST_F(AgendaModeleTest, PeriodOfALoadedAgenda)
{
    PackedDate a = 1, b = 1;
    ASSERT_TRUE(LitPeriode({"t", "                    pour la période du 5/6 au 31/12 2025."}, a, b));
    EXPECT_EQ(a, P(2025, 6, 5));
    EXPECT_EQ(b, P(2025, 12, 31));
    // The single year at the end of the line goes to both dates, even when the period runs from
    // November to January.
    ASSERT_TRUE(LitPeriode({"t", "du 15/11 au 1/1 2025."}, a, b));
    EXPECT_EQ(a, P(2025, 11, 15));
    EXPECT_EQ(b, P(2025, 1, 1));
    // On failure both dates keep the values they had, whether no date is found or the date found
    // is impossible.
    a = b = 7;
    EXPECT_FALSE(LitPeriode({"t", "pas de date"}, a, b));
    EXPECT_FALSE(LitPeriode({"t", "du 45/13 au 1/1"}, a, b));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 7);
}
