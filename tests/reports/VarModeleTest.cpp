/*
 * Checks a simulation of varroa load over 365 days: its rounding, default events, brood and
 * treatment events, and the picture drawn from the result. VarSimule takes a table of event codes
 * by day of the year, a start month counted from 0 and a starting count per 1000 bees, and returns
 * per-day arrays with a verdict. Those arrays are indexed by simulation day, which equals the day
 * of the year only for a January start. The effect of an event is mostly isolated by comparing its
 * run with one that has no event.
 */
#include "uVarModele.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The braces clear the table first, so a day that is not listed carries code 0, no event. The day
// is used directly as the index: 365 must be a valid slot, and a day listed twice keeps its last
// code.
TVarJours Evenements(std::initializer_list<std::pair<int, std::uint8_t>> l)
{
    TVarJours ev{};
    for (const auto &[jour, code] : l)
        ev[jour] = code;
    return ev;
}

} // namespace

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 1.49 is no tie and goes
// to the nearest integer. Adding a half and truncating would turn 2.5 into 3 and fail here.
TEST(VarModele, HalvesGoToTheEvenInteger)
{
    const struct {
        double x;
        int n;
    } cas[] = {{2.5, 2}, {3.5, 4}, {1.49, 1}, {1.5, 2}, {0.5, 0}, {13774.0, 13774}, {9.95, 10}, {0.0, 0}};
    for (const auto &c : cas)
        EXPECT_EQ(ArrondiPair(c.x), c.n) << c.x;
}

// Final figures worked out apart from this code (float steps by hand in a short script).
TEST(VarModele, SeasonVerdicts)
{
    // The daily load counts varroas per 100 bees and the verdict per 1000, hence a factor of ten
    // between them. January: 0.995^365 is about 0.16, so 1.6 rounds to 2. March: 1.02^365 is about
    // 1377.4, which gives 13774.
    const struct {
        const char *nom;
        TVarJours ev;
        std::uint8_t m0;
        int bilan;
        bool positif;
        const char *texte;
    } cas[] = {
        {"January, no event", {}, 0, 2, true, "Bilan positif : 2 varroas pour 1000 abeilles en fin de saison"},
        {"March, no event", {}, 2, 13774, false, "Trop de varroas en fin de saison: 13774 pour 1000 abeilles"},
        {"February, default events", Evenements({{59, veReprisePonte}, {305, veArretPonte}}), 1, 447, false,
         "Trop de varroas en fin de saison: 447 pour 1000 abeilles"},
    };
    for (const auto &c : cas) {
        const TVarResultat r = VarSimule(c.ev, c.m0, 10);
        EXPECT_EQ(r.bilan, c.bilan) << c.nom;
        EXPECT_EQ(r.positif, c.positif) << c.nom;
        EXPECT_EQ(r.texteBilan, QString::fromUtf8(c.texte)) << c.nom;
    }
}

TEST(VarModele, JanuaryWithoutEventsFallsEveryDayAndMarchRisesByTwoPercent)
{
    const TVarResultat jan = VarSimule({}, 0, 10);
    // A start of 10 per 1000 is a load of 1, and day 1 already has one daily factor applied.
    EXPECT_FLOAT_EQ(jan.charge[1], 0.995f);
    for (int i = 2; i <= 365; ++i)
        ASSERT_LT(jan.charge[i], jan.charge[i - 1]) << i;
    const TVarResultat mars = VarSimule({}, 2, 10);
    EXPECT_FLOAT_EQ(mars.charge[1], 1.02f);
    for (int i = 2; i <= 365; ++i)
        ASSERT_NEAR(mars.charge[i] / mars.charge[i - 1], 1.02, 1e-5) << i;
    EXPECT_TRUE(jan.marqueurs.isEmpty());
}

TEST(VarModele, DefaultsFollowTheWinteringBounds)
{
    // 1 November and 15 March: a leap year's days (year field 0), 15 days before the end.
    const TVarDefauts d = VarDefauts(11 * 32 + 1, 3 * 32 + 15);
    // m0 counts months from 0, so 1 is February, the month that holds day 59 (31 + 28).
    EXPECT_EQ(d.m0, 1);
    EXPECT_EQ(d.ev, Evenements({{59, veReprisePonte}, {305, veArretPonte}}));
    // An end of wintering on 10 January: the restart on its own day, the start month December.
    const TVarDefauts j = VarDefauts(11 * 32 + 1, 1 * 32 + 10);
    EXPECT_EQ(j.m0, 11);
    EXPECT_EQ(j.ev[9], veReprisePonte);
}

TEST(VarModele, BroodEventsActOnlyUnderTheirFactorCondition)
{
    // March start: day of the year 100 is simulation day 41.
    const TVarResultat sans = VarSimule({}, 2, 10);
    const TVarResultat reprise = VarSimule(Evenements({{100, veReprisePonte}}), 2, 10);
    // The arrays must match exactly. The event leaves the load alone yet still gets its marker, so
    // a marker does not prove an effect.
    EXPECT_EQ(reprise.charge, sans.charge) << "a restart while the factor is already 1.02";
    EXPECT_EQ(reprise.marqueurs.size(), 1);
    const TVarResultat janv = VarSimule({}, 0, 10);
    const TVarResultat arret = VarSimule(Evenements({{100, veArretPonte}}), 0, 10);
    EXPECT_EQ(arret.charge, janv.charge) << "a stop while the factor is 0.995";

    // A restart in January ramps the factor up for 26 days, then holds 1.02.
    const TVarResultat r = VarSimule(Evenements({{100, veReprisePonte}}), 0, 10);
    // The first step falls on the event's own day. Day 124 is step 25 and reaches 1.020; the
    // stepped value gets a wider tolerance than the held one.
    EXPECT_FLOAT_EQ(r.facteur[100], float(0.995 + 0.001));
    EXPECT_NEAR(r.facteur[124], 0.995 + 25 * 0.001, 1e-5) << "the 25th step of the ramp";
    EXPECT_FLOAT_EQ(r.facteur[125], 1.02f);
    EXPECT_FLOAT_EQ(r.facteur[200], 1.02f);
    // A stop in March ramps down for 21 days, then holds 0.99.
    const TVarResultat s = VarSimule(Evenements({{100, veArretPonte}}), 2, 10);
    EXPECT_NEAR(s.facteur[41], 1.02 - 0.0015, 1e-6);
    // Day 41 is step 1, so day 60 is step 20: 1.02 - 0.030 = 0.990.
    EXPECT_NEAR(s.facteur[60], 1.02 - 20 * 0.0015, 1e-5);
    EXPECT_FLOAT_EQ(s.facteur[61], 0.99f);
}

TEST(VarModele, TreatmentsDivideTheLoad)
{
    const struct {
        std::uint8_t ev;
        int jours;
        double diviseur;
    } cas[] = {{veFlash90, 5, 10}, {veFlash95, 5, 20}, {veLent90, 35, 10}, {veLent95, 35, 20}};
    const TVarResultat sans = VarSimule({}, 2, 10);
    for (const auto &c : cas) {
        // March start, day of the year 100 = simulation day 41.
        const TVarResultat r = VarSimule(Evenements({{100, c.ev}}), 2, 10);
        // Day 40 is the eve of the treatment, so both runs must still agree exactly.
        EXPECT_EQ(r.charge[40], sans.charge[40]) << int(c.ev);
        const int fin = 41 + c.jours - 1;
        // Both runs share the same natural growth, so their ratio shows the treatment alone. Five
        // days from day 41 end on day 45, where a 95 % treatment has divided the load by 20; ten
        // days later the ratio must be unchanged.
        EXPECT_NEAR(sans.charge[fin] / r.charge[fin], c.diviseur, c.diviseur * 2e-5) << int(c.ev);
        EXPECT_NEAR(sans.charge[fin + 10] / r.charge[fin + 10], c.diviseur, c.diviseur * 2e-5)
            << int(c.ev) << " then nothing more";
    }
}

TEST(VarModele, DroneTrappingHoldsThenHalves)
{
    const TVarResultat r = VarSimule(Evenements({{100, vePiegeage}}), 2, 10);
    const TVarResultat sans = VarSimule({}, 2, 10);
    // The factor is held for fourteen days, 41 to 54. The halving comes on day 55, together with
    // that day's own factor of 1.021.
    for (int i = 41; i < 55; ++i)
        EXPECT_FLOAT_EQ(r.facteur[i], 1.01f) << i;
    EXPECT_FLOAT_EQ(r.facteur[55], 1.021f);
    EXPECT_NEAR(r.charge[55], r.charge[54] / 2 * 1.021f, 1e-6);
    EXPECT_NEAR(r.charge[40], sans.charge[40], 0);
}

TEST(VarModele, AnEventOnTheLastDayOfTheYearActsOnItsDay)
{
    // January start: simulation day 365 falls on day 365 of the year.
    const TVarResultat sans = VarSimule({}, 0, 10);
    const TVarResultat r = VarSimule(Evenements({{365, veFlash95}}), 0, 10);
    EXPECT_EQ(r.charge[364], sans.charge[364]);
    // One of the five treatment days fits before the run ends, so the load is divided by the fifth
    // root of 20, about 1.8206, and not by 20.
    EXPECT_NEAR(double(sans.chargeFinale) / double(r.chargeFinale), 1.8205642, 1e-5);
    ASSERT_EQ(r.marqueurs.size(), 1);
    EXPECT_EQ(r.marqueurs[0].jour, 365);
    // March start: day 365 of the year is simulation day 306.
    EXPECT_EQ(VarJourAnnee(306, 2), 365);
    // January and February make 59 days and 59 + 306 = 365, so the next simulation day wraps to
    // day 1, not 366.
    EXPECT_EQ(VarJourAnnee(307, 2), 1);
    const TVarResultat m = VarSimule(Evenements({{365, veFlash95}}), 2, 10);
    ASSERT_EQ(m.marqueurs.size(), 1);
    EXPECT_EQ(m.marqueurs[0].jour, 306);
}

TEST(VarModele, PictureBandsGridCurveAndMarkers)
{
    const TVarResultat r = VarSimule(Evenements({{100, veFlash95}}), 0, 10);
    for (const bool noir : {true, false}) {
        QImage img;
        VarPeint(img, r, 0, noir);
        ASSERT_EQ(img.size(), QSize(750, 220));
        const QRgb fond = noir ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        // A day is drawn at x = 20 + 2 * day. From a January start, x = 50 is in mid-January, 100
        // in February and 670 in November, the sixth of the odd months that carry a band.
        EXPECT_EQ(img.pixel(50, 110), noir ? qRgb(42, 42, 42) : qRgb(231, 231, 231)) << "first band";
        EXPECT_EQ(img.pixel(100, 110), fond) << "between bands";
        EXPECT_EQ(img.pixel(670, 150), noir ? qRgb(42, 42, 42) : qRgb(231, 231, 231)) << "sixth band";
        EXPECT_EQ(img.pixel(100, 120), noir ? qRgb(85, 85, 85) : qRgb(170, 170, 170)) << "grid line y = 120";
        EXPECT_EQ(img.pixel(34, 150), noir ? qRgb(85, 85, 85) : qRgb(170, 170, 170)) << "grid line x = 34";
        // Day 1 of January: 9.95 per 1000 bees -> 10, four green pixels at x 22-23, y 190-191.
        for (const QPoint p : {QPoint(22, 190), QPoint(23, 190), QPoint(22, 191), QPoint(23, 191)})
            EXPECT_EQ(img.pixel(p), qRgb(0, 255, 0)) << p.x() << "," << p.y();
        // The flash 95 % marker of day 100: a 3-pixel line at x = 220 from y 14 to 40.
        EXPECT_EQ(img.pixel(220, 30), qRgb(204, 204, 0));
        EXPECT_EQ(img.pixel(221, 30), qRgb(204, 204, 0));
    }
    // Each bound belongs to the lower colour: 50 is still green, 120 is not yet red and 121 is.
    EXPECT_EQ(VarCouleurPoint(50, true), QColor(0, 255, 0));
    EXPECT_EQ(VarCouleurPoint(51, true), QColor(204, 204, 0));
    EXPECT_EQ(VarCouleurPoint(120, false), QColor(224, 112, 0));
    EXPECT_EQ(VarCouleurPoint(121, false), QColor(255, 0, 0));
}
