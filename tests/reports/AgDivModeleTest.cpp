/*
 * Pins down the division planner word for word. Source lines such as "28/4 R1 T1 +T2" and a set of
 * options go into PlanifieDivisions, which returns a table of actions keyed by day and an agenda
 * text, or an error. The tests read the agenda where wording and headings matter, and the table,
 * through Jours, where the day of an action does. The clock is fixed before each test because the
 * source dates carry no year.
 */
#include "uAgDivModele.h"

#include "uClock.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <gtest/gtest.h>

namespace {

// Today is 15 June 2025 here, so "28/4" is planned on 28 April 2025, a Monday, although that day
// is already past. With the real clock the expected weekdays would change with the year.
class AgDivModeleTest : public testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 15), QTime(9, 0)); });
    }
};

// The day of the table holding text, as "dd/MM: text".
QStringList Jours(const TAgDivResultat &r)
{
    QStringList l;
    // Keys count days from premiereDate, which is not always the first division: options can place
    // work before it, and the table then starts earlier.
    const QDate premiere = PackedToDate(r.premiereDate);
    for (const auto &[k, t] : r.jours)
        l.append(premiere.addDays(k).toString(QStringLiteral("dd/MM")) + QStringLiteral(": ") + t);
    return l;
}

} // namespace

TEST_F(AgDivModeleTest, BuiltInExampleWithEveryBoxUnticked)
{
    // M0 is divided on 15 April, installed 3 days later, and its targets are checked for laying
    // after 35 days, on 20 May. M1 and M2 are divided in turn on 14 June, 60 days after they were
    // made. M0 is kept, so it counts with the eight new colonies: 9.
    const TAgDivResultat r = PlanifieDivisions(AgDivSourceCourant(), {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.agenda, QStringList({
                            "==== Avril ===",
                            "Mar 15 Diviser M0 vers M1 M2 ",
                            "       Confiner M0",
                            "Ven 18 Installer M0 sur site ",
                            "==== Mai ===",
                            "Mar 20 Controler ponte dans M1 M2 ",
                            "       Diviser M0 vers M7 M8",
                            "       Confiner M0",
                            "Ven 23 Installer M0 sur site ",
                            "==== Juin ===",
                            "Sam 14 Diviser M1 vers M3 M4 ",
                            "       Confiner M1",
                            "       Diviser M2 vers M5 M6",
                            "       Confiner M2",
                            "Mar 17 Installer M1 sur site ",
                            "       Installer M2 sur site",
                            "Mar 24 Controler ponte dans M7 M8  ",
                            "==== Juillet ===",
                            "Sam 19 Controler ponte dans M3 M4 ",
                            "       Controler ponte dans M5 M6 ",
                        }));
    EXPECT_EQ(r.evol, QStringLiteral("1 -> 9"));
    EXPECT_EQ(r.souchLab, QStringLiteral(" M0 "));
    EXPECT_EQ(r.nucLab, QStringLiteral(" M1 M2 M3 M4 M5 M6 M7 M8 "));
    EXPECT_EQ(AgDivNomPropose(r.evol), QStringLiteral("Division_1-9.div"));
}

TEST_F(AgDivModeleTest, EmptiedSourceAndQueenTarget)
{
    // R1 is emptied, so it is neither confined nor installed and no longer counts: T1 to T4
    // remain, hence 4. T2 is the queen's target: it is divided after 30 days, on 28 May, and is
    // left out of the laying check of 2 June.
    const TAgDivResultat r = PlanifieDivisions(AgDivSourceDivision14(), {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.agenda, QStringList({"==== Avril ===", "Lun 28 Diviser R1 vers T1 T2 T3 ", "       R1 vidée", "==== Mai ===",
                                     "Mer 28 Diviser T2 vers T4 ", "       Confiner T2", "Sam 31 Installer T2 sur site ",
                                     "==== Juin ===", "Lun  2 Controler ponte dans T1 T3  ", "==== Juillet ===",
                                     "Mer  2 Controler ponte dans T4  "}));
    EXPECT_EQ(r.evol, QStringLiteral("1 -> 4"));
}

TEST_F(AgDivModeleTest, Errors)
{
    const struct {
        const char *nom;
        QStringList source;
        const char *message;
        int ligne;
    } cas[] = {
        {"an emptied colony used as source", {"28/4 -R1 T1 T2", "20/5 R1 T5"}, "Utilisation d'une ruche(tte) vidée comme souche: R1", 1},
        {"an undated line of an emptied colony", {"28/4 -R1 T1 T2", "R1 T5"}, "R1 est vide", 1},
        {"one colony only", {"28/4 R1"}, "Pas assez de colonies pour la division", 0},
        {"comments and undated lines", {"* rien", "M1 M2 M3"}, "Aucune date n'est précisée", 1},
        {"no date in the first word", {"1x/4 R1 T1"}, "Date incorrecte: 1x/4", 0},
    };
    for (const auto &c : cas) {
        const TAgDivResultat r = PlanifieDivisions(c.source, {});
        EXPECT_FALSE(r.ok) << c.nom;
        EXPECT_EQ(r.agenda, QStringList({"", ".Erreur:", "." + QString::fromUtf8(c.message) + "."})) << c.nom;
        EXPECT_EQ(r.ligneErreur, c.ligne) << c.nom;
        EXPECT_TRUE(r.evol.isEmpty()) << c.nom;
    }
    // A bad option is reported differently from a bad source: the agenda stays empty and the
    // message, quoting the rejected text, goes to boiteErreur.
    TAgDivOptions o;
    o.delaiReine = QStringLiteral("");
    const TAgDivResultat vide = PlanifieDivisions(AgDivSourceCourant(), o);
    EXPECT_FALSE(vide.ok);
    EXPECT_TRUE(vide.agenda.isEmpty());
    EXPECT_EQ(vide.boiteErreur, QStringLiteral("«  » n'est pas un nombre entier valide"));
    // The first delay is made valid again so that the next message can only concern delaiOrph,
    // whose second character is the letter O, not a zero.
    o.delaiReine = QStringLiteral("30");
    o.delaiOrph = QStringLiteral("6O");
    EXPECT_EQ(PlanifieDivisions(AgDivSourceCourant(), o).boiteErreur, QStringLiteral("« 6O » n'est pas un nombre entier valide"));
}

TEST_F(AgDivModeleTest, ADateBeforeTheFirstIsPlannedTheNextYear)
{
    const TAgDivResultat r = PlanifieDivisions({"15/4 A B C", "10/3 D E F"}, {});
    ASSERT_TRUE(r.ok);
    const QStringList j = Jours(r);
    EXPECT_TRUE(j.contains(QStringLiteral("10/03: Diviser D vers E F. Confiner D."))) << j.join('\n').toStdString();
    // From 15 April 2025 to 15 April 2026 there are 365 days, less the 36 from 10 March to 15
    // April: 329. The last entry is the laying check, 35 days after that division.
    EXPECT_EQ(r.jours.rbegin()->first, 329 + 35) << "10 March 2026 is 329 days after 15 April 2025";
}

TEST_F(AgDivModeleTest, OptionsPlaceTheirActions)
{
    TAgDivOptions o;
    o.details = true;
    o.traiter = true;
    // The plus marks T2 as the queen's target, so it is missing from the treatment at 24 days and
    // from the check at 35. Spreading the targets comes twice, at 3 and 5 days, and the first time
    // it shares its entry with the installation of R1.
    const TAgDivResultat d = PlanifieDivisions({"28/4 R1 T1 +T2 T3"}, o);
    EXPECT_EQ(Jours(d), QStringList({
                            "28/04: Diviser R1 vers T1 T2 T3. Confiner R1. positionner T1 T2 T3 à la place de R1.",
                            "01/05: Installer R1 sur site. Ecarter T1 T2 T3 de 25 cm, Nourrir.",
                            "03/05: Ecarter T1 T2 T3 de 25 cm, Nourrir.",
                            "22/05: Traiter varroise dans T1 T3.",
                            "02/06: Controler ponte, marquer la reine dans T1 T3 .",
                        }));
    const TAgDivResultat un = PlanifieDivisions({"28/4 R1 T1"}, o);
    for (const QString &l : Jours(un))
        EXPECT_FALSE(l.contains(QStringLiteral("Ecarter"))) << "one target only";

    o = {};
    o.cxJ = true;
    o.traiter = true;
    o.eloign = true;
    o.jours = QStringLiteral("3");
    // Some work now precedes the division: the queen is isolated 8 days before and the cells are
    // started 2 days before. The cells go in the day after it, and the treatment comes at 17 days
    // instead of 24.
    const TAgDivResultat c = PlanifieDivisions({"28/4 R1 T1 +T2"}, o);
    EXPECT_EQ(Jours(c), QStringList({
                            "20/04: Isoler reine de R1",
                            "26/04: Démarrer production CR",
                            "28/04: Diviser R1 vers T1 T2. Eloigner R1.",
                            "29/04: Introduire C3J dans T1 R1.",
                            "15/05: Traiter varroise dans T1.",
                            "02/06: Controler ponte dans T1 .",
                        }));
    o.provCR = QStringLiteral("avec une bande d'oeufs");
    o.jours = QStringLiteral("11");
    // traiter is still set from the case above, so the missing treatment is the planner's decision
    // and not an unticked option.
    const TAgDivResultat e = PlanifieDivisions({"28/4 R1 T1 +T2"}, o);
    EXPECT_EQ(Jours(e).first(), QStringLiteral("16/04: Démarrer production CR")) << "12 days before: the table starts earlier";
    for (const QString &l : Jours(e))
        EXPECT_FALSE(l.contains(QStringLiteral("Traiter"))) << "no treatment with cells of 9 days or more";
    EXPECT_TRUE(AgDivTraiterPossible(QStringLiteral("6")));
    EXPECT_FALSE(AgDivTraiterPossible(QStringLiteral("10")));
    EXPECT_FALSE(AgDivTraiterPossible(QStringLiteral("11")));
}

TEST_F(AgDivModeleTest, SameActionTwiceOnADayIsWrittenOnceAndAllDatesShowBareDays)
{
    const TAgDivResultat r = PlanifieDivisions({"28/4 R1 T1", "28/4 R1 T1"}, {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.jours.at(0), QStringLiteral("Diviser R1 vers T1. Confiner R1."));
    TAgDivOptions o;
    o.tout = true;
    // The 47 days are 14 in April, 31 in May and 2 in June. The division and the confinement of R1
    // take two lines on the 28th, which adds the extra one.
    const TAgDivResultat t = PlanifieDivisions({"28/4 R1 T1"}, o);
    EXPECT_EQ(t.agenda.mid(0, 3), QStringList({"==== Avril ===", "Jeu 17 ", "Ven 18 "})) << "11 days before the first division";
    EXPECT_EQ(t.agenda.size(), 47 + 1 + 3) << "a line a day from 17 April to 2 June, a second part on the 28th, three headings";
}

TEST_F(AgDivModeleTest, DaysAYearOrMoreAfterTheFirstDivisionCarryTheirYear)
{
    TAgDivOptions o;
    o.delaiReine = QStringLiteral("999");
    // An undated line is planned from the day its source was made: after delaiReine for a target
    // marked with a plus, after delaiOrph for the others. M1 dates from 15 April 2025, and 999
    // days later is 9 January 2028. The installation and the laying check then follow at 3 and 35
    // days.
    const TAgDivResultat r = PlanifieDivisions({"15/4 M0 +M1 M2", "M1 M3"}, o);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.agenda, QStringList({
                            "==== Avril ===",
                            "Mar 15 Diviser M0 vers M1 M2 ",
                            "       Confiner M0",
                            "Ven 18 Installer M0 sur site ",
                            "==== Mai ===",
                            "Mar 20 Controler ponte dans M2  ",
                            "==== Janvier 2028 ===",
                            "Dim  9/1/2028 Diviser M1 vers M3 ",
                            "       Confiner M1",
                            "Mer 12/1/2028 Installer M1 sur site ",
                            "==== Février 2028 ===",
                            "Dim 13/2/2028 Controler ponte dans M3  ",
                        }));

    // The orphan delay puts the redivision the day before, or on, the first division's anniversary.
    const struct {
        const char *delai;
        const char *entete;
        const char *ligne;
    } cas[] = {
        {"364", "==== Avril ===", "Mar 14 Diviser M1 vers M3 "},
        {"365", "==== Avril 2026 ===", "Mer 15/4/2026 Diviser M1 vers M3 "},
    };
    for (const auto &c : cas) {
        o = {};
        o.delaiOrph = QString::fromLatin1(c.delai);
        const TAgDivResultat a = PlanifieDivisions({"15/4 M0 M1", "M1 M3"}, o);
        ASSERT_TRUE(a.ok) << c.delai;
        // With 364 days the second April heading has no year and reads exactly like the first one,
        // so the search starts from the end to find the redivision of M1 and not the division of
        // M0.
        const qsizetype i = a.agenda.lastIndexOf(QString::fromUtf8(c.entete));
        ASSERT_GE(i, 0) << c.delai << "\n" << a.agenda.join('\n').toStdString();
        ASSERT_LT(i + 1, a.agenda.size());
        EXPECT_EQ(a.agenda.at(i + 1), QString::fromUtf8(c.ligne)) << c.delai;
    }
}
