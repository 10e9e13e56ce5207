/*
 * Checks the graph of hive weights and varroa drops, from stored visits to the pixel under the
 * pointer. Small helpers build visits and hives. TGrapheModele turns them into curves, markers and
 * texts, and PeintGrille followed by PeintCourbes draws them on two pictures of the same size. One
 * picture is for the eye; the other holds hive numbers hidden in its colours, and SousPointeur
 * reads it to name what lies under a position. Values, dates and pixels are converted by pairs of
 * functions that have to remain exact inverses.
 */
#include "uGraphModele.h"
#include "uGraphPeint.h"

#include "QtPrinters.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uCouleurs.h"
#include "uDicoVisite.h"

#include <QtGui/QColor>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A visit of day/month/2025 with its observation bytes and words.
TVisData Visite(int jour, int mois, std::initializer_list<std::pair<int, int>> db,
                std::initializer_list<std::pair<int, int>> dw = {}, int annee = 2025)
{
    // The parts of the date are passed on unchecked, which lets a test build a visit in month 13.
    // The default year matches the models below that show year 25.
    TVisData v;
    v.dw[dwDate] = PackedOf(jour, mois, annee);
    for (auto [i, b] : db)
        v.db[std::size_t(i)] = std::uint8_t(b);
    for (auto [i, w] : dw)
        v.dw[std::size_t(i)] = std::uint16_t(w);
    return v;
}

// The hive belongs to no apiary. The returned pointer owns it, so a test keeps it in a local
// variable while the model is in use.
std::unique_ptr<TFigure> Ruche(const QString &nom, std::uint32_t couleur, std::vector<TVisData> visites)
{
    auto f = std::make_unique<TFigure>();
    f->NomR = nom;
    f->ColRuche = couleur;
    f->Visits.Items = std::move(visites);
    return f;
}

// Weights as stored: integer byte, decimal digits in bits 14..8.
constexpr int Kg(int entier, int decimales = 0) { return entier | (decimales << 8); }

// Fixes today's date, so the results do not depend on the day the tests are run.
class GraphModele : public ::testing::Test {
protected:
    void SetUp() override { FixToday(1, 9, 2025); }
};

} // namespace

// The number is spread over the two lowest bits of the three colour bytes, which gives six bits
// and so a limit of 63. The upper six bits of each byte stay as they were, so the visible colour
// hardly changes. A larger number is read back as 0, which means no hive.
TEST_F(GraphModele, ColourIndexNamesHivesUpTo63)
{
    for (std::uint32_t c : {0x000000u, 0xFFFFFFu, 0x123456u, 0xC0C0C0u, 0x0303FFu}) {
        for (int n = 1; n <= 63; ++n) {
            const std::uint32_t ci = CouleurIndexee(c, n);
            EXPECT_EQ(IndexDeCouleur(ci), n) << std::hex << c << " " << std::dec << n;
            EXPECT_EQ(ci & 0xFCFCFC, c & 0xFCFCFC);
        }
        for (int n : {64, 65, 100, 255})
            EXPECT_EQ(IndexDeCouleur(CouleurIndexee(c, n)), 0) << n;
    }
    // The bits of n land where the layout puts them.
    EXPECT_EQ(CouleurIndexee(0xFFFFFF, 0b100111), 0xFEFDFFu);
}

TEST_F(GraphModele, MappingsAreExactInverses)
{
    // Drops: linear below 1, a doubling every 40 pixels above.
    const struct {
        // Up to 1 the height is 400 - 40*r, so 0.5 gives 380. Above 1 it is 360 - 40*log2(r), so 4
        // gives 280 and 256 gives 40. Both formulas give 360 at r = 1, so the scale has no jump
        // there.
        double r;
        int y;
    } chutes[] = {{0, 400}, {0.5, 380}, {0.25, 390}, {1, 360}, {2, 320}, {4, 280}, {256, 40}};
    for (const auto &c : chutes) {
        EXPECT_EQ(YDeChute(c.r), c.y) << c.r;
        EXPECT_DOUBLE_EQ(ChuteDeY(c.y), c.r) << c.y;
    }
    // Small values are shown with two decimals, while 32 is shown without.
    EXPECT_EQ(TexteValeurY(grVarroas, 380, 0), QStringLiteral("0,50"));
    EXPECT_EQ(TexteValeurY(grVarroas, 320, 0), QStringLiteral("2,00"));
    EXPECT_EQ(TexteValeurY(grVarroas, 160, 0), QStringLiteral("32"));

    // Weights at each zoom: stored value, half weights, y and the real weight read back.
    const struct {
        // One kilogram takes 5 pixels at zoom 0, and each zoom step doubles that: 10 kg at zoom 2
        // is 200 pixels, so y = 200. A half weighing is doubled first, and 10 kg then stands at
        // 300 and reads back as 20 kg.
        double w;
        int z;
        bool demi;
        int y;
        const char *lu;
    } poids[] = {{20, 0, false, 300, "20 kg"}, {20, 1, false, 200, "20 kg"}, {10, 2, false, 200, "10 kg"},
                 {10, 3, false, 0, "10 kg"},   {10, 0, true, 300, "20 kg"},  {24.6, 0, false, 277, "24,6 kg"},
                 {6.15, 2, false, 277, "6,15 kg"}};
    for (const auto &p : poids) {
        EXPECT_EQ(YDePoids(p.w, p.z, p.demi), p.y) << p.w << " z" << p.z;
        EXPECT_EQ(TexteValeurY(grPoids, p.y, p.z), QString::fromUtf8(p.lu)) << p.y << " z" << p.z;
    }
    // Goes through the 401 heights of the plot at the four zooms. The assertion stops at the first
    // mismatch instead of reporting hundreds.
    for (int z = 0; z <= 3; ++z)
        for (int y = 0; y <= 400; ++y)
            ASSERT_EQ(YDePoids(PoidsDeY(y, z), z, false), y) << "z" << z;

    // Dates: 1 January of the year shown plus (x - 20) div 2 days, month lengths and leap years kept.
    const struct {
        // Each day is two pixels wide. x = 100 is 40 days after 1 January, the 10th of February,
        // and so is 101. x = 138 is 59 days after it, which is 29 February in 2024 but 1 March in
        // 2023.
        int x;
        int yy;
        std::uint16_t date;
    } dates[] = {{20, 25, PackedOf(1, 1, 2025)},  {100, 25, PackedOf(10, 2, 2025)}, {101, 25, PackedOf(10, 2, 2025)},
                 {258, 25, PackedOf(30, 4, 2025)}, {260, 25, PackedOf(1, 5, 2025)},  {138, 24, PackedOf(29, 2, 2024)},
                 {138, 23, PackedOf(1, 3, 2023)},  {748, 25, PackedOf(31, 12, 2025)}};
    for (const auto &d : dates) {
        EXPECT_EQ(DateDeX(d.x, std::uint8_t(d.yy)), d.date) << d.x << " " << d.yy;
        // The way back gives the even pixel of the day, so the lowest bit of x is cleared before
        // comparing.
        EXPECT_EQ(XDeDate(d.date), d.x & ~1) << d.x;
    }
    EXPECT_EQ(TexteDateX(100, 25), QStringLiteral("10 Février 2025"));
    // The first day starts at x = 20. Left of it there is no date, and the result is 0.
    EXPECT_EQ(DateDeX(19, 25), 0);
}

TEST_F(GraphModele, LabelsAndLimitsFollowTheZoom)
{
    // Joins the labels without their padding, so that one string shows both the values and their
    // order.
    auto textes = [](const std::vector<TEtiquetteGraphe> &e) {
        QStringList l;
        for (const TEtiquetteGraphe &x : e)
            l << x.texte.trimmed();
        return l.join(QLatin1Char(' '));
    };
    // The labels are 40 pixels apart at each zoom tested, so their step is 8 kg at zoom 0, 4 kg at
    // zoom 1 and 1 kg at zoom 3.
    EXPECT_EQ(textes(EtiquettesPoids(0)), QStringLiteral("0 8 16 24 32 40 48 56 64 72 80 88"));
    EXPECT_EQ(textes(EtiquettesPoids(1)), QStringLiteral("0 4 8 12 16 20 24 28 32 36 40 44"));
    EXPECT_EQ(textes(EtiquettesPoids(3)), QStringLiteral("0 1 2 3 4 5 6 7 8 9 10 11"));
    EXPECT_EQ(EtiquettesPoids(0)[1].texte, QStringLiteral("  8"));
    // The value 8 is plotted at y = 360, and its label is placed 8 pixels higher.
    EXPECT_EQ(EtiquettesPoids(0)[1].y, 352);
    EXPECT_EQ(textes(EtiquettesVarroas()), QStringLiteral("0 1 2 4 8 16 32 64 128 256"));
    // Each month's name starts where its first day is plotted.
    const std::vector<TEtiquetteGraphe> mois = EtiquettesMois();
    ASSERT_EQ(mois.size(), 12u);
    EXPECT_EQ(textes(mois), QStringLiteral("Janvier Février Mars Avril Mai Juin Juillet Aout Septembre Octobre "
                                           "Novembre Décembre"));
    // The names start 8 pixels to the right of the first day of their month: 1 January is at 20,
    // and 1 February at 20 + 2*31 = 82, which gives 90.
    EXPECT_EQ(mois[0].x, 28);
    EXPECT_EQ(mois[1].x, 90);
    EXPECT_EQ(mois[6].x, 390);
    EXPECT_EQ(mois[11].x, 696);
    EXPECT_EQ(mois[11].y, 402);
    // In the font they are painted in, no name runs into the next one or off the picture.
    const QFontMetrics police(PoliceMois());
    EXPECT_GE(PoliceMois().pixelSize(), 8);
    for (std::size_t k = 0; k < mois.size(); ++k)
        EXPECT_LT(mois[k].x + police.horizontalAdvance(mois[k].texte), k + 1 < mois.size() ? mois[k + 1].x : GraphLargeur)
            << mois[k].texte.toStdString();

    // The two limits are in kilograms: 35 gives 400 - 175 = 225 and 25 gives 400 - 125 = 275. At
    // zoom 2 they would be at -300 and -100, above the picture, so no limits are returned.
    const auto l80 = LimitesPoids(0, 35, 25);
    ASSERT_TRUE(l80);
    EXPECT_EQ(l80->ySuffisant, 225);
    EXPECT_EQ(l80->yMinimum, 275);
    const auto l40 = LimitesPoids(1, 35, 25);
    ASSERT_TRUE(l40);
    EXPECT_EQ(l40->ySuffisant, 50);
    EXPECT_EQ(l40->yMinimum, 150);
    EXPECT_FALSE(LimitesPoids(2, 35, 25));
    EXPECT_FALSE(LimitesPoids(3, 35, 25));
}

TEST_F(GraphModele, GridColoursOnBlackAndTheLimitsDrawn)
{
    QImage vue, index;
    TGrilleGraphe g;
    g.fond = 0;
    g.limites = true;
    for (int z = 0; z <= 3; ++z) {
        g.zoom = z;
        PeintGrille(vue, index, g);
        ASSERT_EQ(vue.size(), QSize(750, 420));
        EXPECT_EQ(vue.pixelColor(50, 10), QColor(0x2B, 0x2B, 0x2B));   // January band
        EXPECT_EQ(vue.pixelColor(100, 10), QColor(0, 0, 0));           // February
        // x = 34 is seven days of two pixels after the first day at 20. The stored colour has blue
        // first, so $555500 has no red.
        EXPECT_EQ(vue.pixelColor(34, 10), QColor(0x00, 0x55, 0x55));   // a week line, $555500
        EXPECT_EQ(vue.pixelColor(100, 40), QColor(0x00, 0x55, 0x55));  // a value line
        const bool limites = z <= 1;
        // The same scale as for the weights: 35 kg at 5 pixels each, doubled at each zoom step,
        // which gives 225 and then 50.
        const int ySuf = 400 - ((35 * 5) << z);
        if (limites) {
            EXPECT_EQ(vue.pixelColor(300, ySuf), QColor(0xE0, 0x70, 0x00)) << z; // $0070E0
            EXPECT_EQ(vue.pixelColor(300, 400 - ((25 * 5) << z)), QColor(0xFC, 0, 0)) << z;
        }
        // Nothing of the grid ever shows on the index picture.
        EXPECT_EQ(index.pixelColor(34, 10), QColor(0, 0, 0));
    }
    g.fond = 0xFFFFFF;
    PeintGrille(vue, index, g);
    EXPECT_EQ(vue.pixelColor(50, 10), QColor(0xEF, 0xEF, 0xEF));

    // The tolerable varroa limit passes through the ends of its two segments.
    auto autour = [&vue](int x, int y, const QColor &c) {
        for (int i = x - 1; i <= x + 1; ++i)
            for (int j = y - 1; j <= y + 1; ++j)
                if (vue.pixelColor(i, j) == c)
                    return true;
        return false;
    };
    const QColor tolerable(0x00, 0x80, 0x40); // $408000
    g = TGrilleGraphe{};
    g.q = grVarroas;
    PeintGrille(vue, index, g);
    // Painted first without the limit, to show that the colour found afterwards really comes from
    // it.
    EXPECT_FALSE(autour(527, 280, tolerable));
    g.limiteTolerable = true;
    PeintGrille(vue, index, g);
    EXPECT_TRUE(autour(527, 280, tolerable));
    EXPECT_TRUE(autour(747, 379, tolerable));
    // The limit line, like the rest of the grid, leaves the index picture black, so that the
    // pointer cannot take it for a hive.
    EXPECT_EQ(index.pixelColor(527, 280), QColor(0, 0, 0));
}

TEST_F(GraphModele, EachMarkerKeepsEveryEventAndHive)
{
    // Supers code 6 with food, supers removed (code 3) with food, the same day for two hives.
    auto r1 = Ruche(QStringLiteral("R1"), 0x0000FF,
                    {Visite(12, 5, {{dbHausse, 6}, {dbNourSuc, 0}}), Visite(2, 6, {{dbHausse, 3}, {dbNourSuc, 1}})});
    auto r2 = Ruche(QStringLiteral("R2"), 0x00FF00, {Visite(2, 6, {{dbHausse, 0}})});
    TGrapheModele m;
    m.an = 25;
    m.AjouteRuche(*r1, 1);
    m.AjouteRuche(*r2, 2);
    // Three visits fall on two days, and the visits of 2 June share one marker although they
    // belong to two hives.
    ASSERT_EQ(m.marqueurs.size(), 2u);
    // A reference into the model's own list, taken once both hives have been added. MarqueurEn has
    // to return the address of this same entry.
    const TMarqueur &mai = m.marqueurs[0];
    EXPECT_EQ(mai.x, XDeDate(PackedOf(12, 5, 2025)));
    EXPECT_EQ(mai.Texte(false), QStringLiteral("Ajout de hausses, Apport de nourriture sur R1 le 12 Mai"));
    // The events are merged for the day, and the hives are listed after them without saying which
    // hive had which event. The argument true adds the year.
    EXPECT_EQ(m.marqueurs[1].Texte(true),
              QStringLiteral("Retrait de hausses, Ajout de hausses, Apport de nourriture sur R1,R2 le 2 Juin 2025"));
    // The marker is found at its exact column, not one pixel beside it.
    EXPECT_EQ(m.MarqueurEn(mai.x), &mai);
    EXPECT_EQ(m.MarqueurEn(mai.x + 1), nullptr);
    // nTest counts measurements. Without one, the summary says that no weight was found but still
    // lists the actions.
    EXPECT_EQ(m.nTest, 0);
    EXPECT_EQ(m.TexteResume(QStringLiteral("Le Pre")),
              QStringLiteral("Aucun poids de ruche n'a été trouvé\r\r,Actions modifiant le poids:\r"
                             "Ajout de hausses, Apport de nourriture sur R1 le 12 Mai 2025\r"
                             "Retrait de hausses, Ajout de hausses, Apport de nourriture sur R1,R2 le 2 Juin 2025"));
}

TEST_F(GraphModele, WeightsOfTheYearShownWithHalfWeighings)
{
    // Two of the five weighings may remain: one is from 2024, one has month 13 and one weighs 255
    // kg.
    auto r = Ruche(QStringLiteral("R1"), 0x0000FF,
                   {Visite(3, 4, {}, {{dwPoids, Kg(40, 5)}}, 2024), Visite(12, 5, {}, {{dwPoids, Kg(20, 5)}}),
                    Visite(1, 13, {}, {{dwPoids, Kg(30)}}), Visite(2, 6, {}, {{dwPoids, Kg(255)}}),
                    Visite(9, 6, {}, {{dwPoids, Kg(30)}})});
    TGrapheModele m;
    m.an = 25;
    m.AjouteRuche(*r, 1);
    // The name is added after the curve and still ends up at the top of the panel, above the
    // weights, which are listed newest first.
    m.AjouteNom(QStringLiteral("R1"));
    ASSERT_EQ(m.courbes.size(), 1u);
    const TCourbe &c = m.courbes[0];
    // The curve already carries its hive number in the colour: FF with number 1 in its two low
    // bits becomes FD.
    EXPECT_EQ(c.couleur, 0x0000FDu);
    ASSERT_EQ(c.points.size(), 2u);
    // 12 May is 131 days after 1 January, at two pixels a day from x = 20.
    EXPECT_EQ(c.points[0].x, 20 + 2 * 131);
    // 20.5 kg makes 102.5 pixels, which is rounded to 103.
    EXPECT_EQ(c.points[0].y, 400 - 103); // 20.5 kg at "80 kg"
    EXPECT_EQ(m.volet, QStringList({QStringLiteral("R1"), QStringLiteral("9/6\t30,00 kg"), QStringLiteral("12/5\t20,50 kg")}));
    EXPECT_EQ(m.TexteResume(QStringLiteral("Le Pre")),
              QStringLiteral("2 mesures effectuées dans \"Le Pre\" en //2025\r\rPoids moyen des ruches: 25,25 kg\r\r"));

    TGrapheModele demi;
    demi.an = 25;
    demi.options.demi = true;
    demi.options.zoom = 1;
    demi.AjouteRuche(*r, 1);
    // The 30 kg are doubled to 60, and at 10 pixels each that makes 600, hence 400 - 600 = -200.
    // The point is kept in the curve although it lies outside the picture.
    EXPECT_EQ(demi.courbes[0].points[1].y, -200); // 60 kg, above the top at "40 kg"
    EXPECT_EQ(demi.volet.first(), QStringLiteral("9/6\t60,00 kg"));
    EXPECT_TRUE(demi.TexteResume(QString()).contains(QStringLiteral("Poids moyen des ruches: 50,50 kg")));
}

TEST_F(GraphModele, VarroaDropsTreatmentsAndUselessPeriods)
{
    // The low bits of dbJourVar give the number of days, and the count is divided by it: 40 mites
    // in 8 days make 5 a day, and 1 mite in 2 days makes 0.5. The high bits set in dbJourVar and
    // dwVarroas do not enter the calculation. The visit of 8 March has 0 days, which must not lead
    // to a division.
    auto r = Ruche(QStringLiteral("R1"), 0xFF0000,
                   {Visite(1, 3, {{dbJourVar, 0x80 | 8}, {dbMaladie, 5}, {dbMedic, 1}}, {{dwVarroas, 40}}),
                    Visite(8, 3, {{dbJourVar, 0x80 | 0}}, {{dwVarroas, 12}}),
                    Visite(15, 3, {{dbJourVar, 0x80 | 2}}, {{dwVarroas, 6000}}),
                    Visite(22, 3, {{dbJourVar, 0x80 | 2}, {dbMaladie, 0x80 | 5}, {dbMedic, 2}}, {{dwVarroas, 0x8000 | 1}}),
                    Visite(29, 3, {}, {{dwVarroas, 50}})});
    TGrapheModele m;
    m.q = grVarroas;
    m.an = 25;
    m.AjouteRuche(*r, 3);
    const TCourbe &c = m.courbes[0];
    ASSERT_EQ(c.points.size(), 2u); // no day, more than 5000 mites and no count are left out
    // log2(5) is about 2.32, and 40 times that is 93 pixels above the height of 360 that stands
    // for one mite a day.
    EXPECT_EQ(c.points[0].y, 360 - 93); // 5 a day
    EXPECT_EQ(c.points[1].y, 380);      // 0.5 a day
    EXPECT_EQ(m.volet.first(), QStringLiteral("22/3\t0,50"));
    ASSERT_EQ(m.marqueurs.size(), 2u);
    // The events of a marker are a set of bits, one for each kind. The two visits differ in
    // dbMedic, and a high bit in dbMaladie does not stop the second treatment from being
    // recognised.
    EXPECT_EQ(m.marqueurs[0].evenements, 1u << evTraitementLent);
    EXPECT_EQ(m.marqueurs[1].evenements, 1u << evTraitementFlash);
    EXPECT_EQ(m.TitreResume(), QStringLiteral(": Comptages varroas"));
    // The mean uses the two valid drops, (5 + 0.5) / 2 = 2.75.
    EXPECT_TRUE(m.TexteResume(QStringLiteral("A")).startsWith(
        QStringLiteral("2 mesures effectuées dans \"A\" en //2025\r\rMoyenne des chutes journalières de varroas: 2,75\r\r"
                       ",Traitements varroase:\rTraitement lent sur R1 le 1er Mars 2025")));
}

TEST_F(GraphModele, OptionBitsWrittenOthersKept)
{
    // 385 is 0x181: the two lowest bits give zoom 1, and bits 7 and 8 switch on the two limits.
    const TOptionsGraphe o = TOptionsGraphe::DeMot(385);
    EXPECT_EQ(o.zoom, 1);
    EXPECT_FALSE(o.demi);
    EXPECT_FALSE(o.relierPoids);
    EXPECT_TRUE(o.limiteTolerable);
    EXPECT_TRUE(o.limites);
    const struct {
        // Mot replaces the bits in the mask 0x19F, which are the zoom in bits 0 and 1 and the
        // switches in bits 2, 3, 4, 7 and 8. The other bits of the old word are kept: with
        // everything off, 0xFFFF becomes 0xFE60. These bits have to survive, because the word is
        // shared with other settings.
        TOptionsGraphe o;
        std::uint16_t ancien;
        std::uint16_t mot;
    } cas[] = {
        {{3, true, true, true, true, true}, 0x0000, 0x019F},
        {{0, false, false, false, false, false}, 0xFFFF, 0xFE60},
        {{2, false, true, false, false, true}, 0x0060, 0x016A},
        {{1, true, false, true, false, false}, 0x8200, 0x8215},
    };
    for (const auto &c : cas)
        EXPECT_EQ(c.o.Mot(c.ancien), c.mot) << std::hex << c.ancien;
}

TEST_F(GraphModele, ScaleFileReadAsOutsideInput)
{
    // The first line names the columns. Values may be separated by blanks or tabs and have a
    // decimal comma or point. Lines without a valid day and month are skipped. "?" and "x" give an
    // empty value, a short line is filled with empty values, and the 99 beyond the last column is
    // dropped.
    const QString texte = QStringLiteral(
        "R1, ?, R3\r\n"
        "12/5 20,5 ? 31.25\r\n"
        "13/5\t21  x\t32\n"
        "remarque sans date\n"
        "32/5 1 2 3\n"
        "5/13 1 2 3\n"
        "1/x 1 2 3\n"
        "14/5 22\n"
        "\n"
        "  15/5 ? 7 33,5 99\n");
    const TFichierBalance b = LitFichierBalance(texte, 2025);
    EXPECT_EQ(b.ruches, QStringList({QStringLiteral("R1"), QStringLiteral("?"), QStringLiteral("R3")}));
    EXPECT_EQ(b.Liste(), QStringLiteral("R1,R3"));
    // Columns are counted from 1, so 0 can mean not found. "?" is a placeholder and no name, and
    // "R" does not match the start of "R1".
    EXPECT_EQ(b.Colonne(QStringLiteral("R3")), 3);
    EXPECT_EQ(b.Colonne(QStringLiteral("?")), 0);
    EXPECT_EQ(b.Colonne(QStringLiteral("R")), 0);
    // Writes an empty value as "-", so that a missing weight cannot be confused with a weight of
    // 0.
    auto v = [](std::optional<double> x) { return x ? QString::number(*x) : QStringLiteral("-"); };
    QStringList lu;
    for (const auto &l : b.lignes) {
        QStringList vs;
        for (const auto &x : l.valeurs)
            vs << v(x);
        lu << l.dateTexte + QLatin1Char('=') + QString::number(l.date) + QLatin1Char(':') + vs.join(QLatin1Char(' '));
    }
    EXPECT_EQ(lu, QStringList({QStringLiteral("12/5=%1:20.5 - 31.25").arg(PackedOf(12, 5, 2025)),
                               QStringLiteral("13/5=%1:21 - 32").arg(PackedOf(13, 5, 2025)),
                               QStringLiteral("14/5=%1:22 - -").arg(PackedOf(14, 5, 2025)),
                               QStringLiteral("15/5=%1:- 7 33.5").arg(PackedOf(15, 5, 2025))}));

    // A leading "?" names no hive.
    const TFichierBalance q = LitFichierBalance(QStringLiteral("?,R1\n1/6 3 4\n"), 2025);
    EXPECT_EQ(q.Liste(), QStringLiteral("R1"));
    // The unnamed column is missing from the list of hives but still takes up its place, so R1 is
    // read from column 2.
    EXPECT_EQ(q.Colonne(QStringLiteral("R1")), 2);
    EXPECT_TRUE(LitFichierBalance(QString(), 2025).lignes.empty());

    auto r3 = Ruche(QStringLiteral("R3"), 0x00FFFF, {});
    TGrapheModele m;
    m.AjouteBalance(*r3, 2, b);
    // R3 has no value on 14 May, so the four lines give three points. An empty value makes no
    // point at all, rather than one at 0.
    ASSERT_EQ(m.courbes[0].points.size(), 3u);
    EXPECT_EQ(m.courbes[0].points[2].y, 400 - 168); // 33.5 kg
    EXPECT_EQ(m.volet.first(), QStringLiteral("15/5\t33,50 kg"));
    // Weights from a scale file are drawn and listed, but nTest does not count them.
    EXPECT_EQ(m.nTest, 0);
}

TEST_F(GraphModele, ListsAndCaption)
{
    // Commas, semicolons, colons, tabs and blanks all separate names, alone or in a row, and the
    // comma at the end adds no empty name.
    EXPECT_EQ(NomsDeListe(QStringLiteral(" R1, R2;R3:R4\tR5  R6,")),
              QStringList({"R1", "R2", "R3", "R4", "R5", "R6"}));
    EXPECT_EQ(CaptionGraphe(grPoids, QStringLiteral("Le Pre"), false, QString(), 25, QStringLiteral("R1,R2")),
              QStringLiteral("\"Le Pre\" en 2025: Poids de R1,R2 en kg"));
    EXPECT_EQ(CaptionGraphe(grVarroas, QStringLiteral("Le Pre"), false, QString(), 25, QString()),
              QStringLiteral("\"Le Pre\" en 2025: Chutes journalières de varroas dans ruches"));
    // With a scale file the caption names the file and leaves out the year.
    EXPECT_EQ(CaptionGraphe(grPoids, QStringLiteral("Le Pre"), true, QStringLiteral("/b/p.txt"), 25, QString()),
              QStringLiteral("\"Le Pre\": Poids de ruches définis dans \"/b/p.txt\" en kg"));
    EXPECT_EQ(TexteIntrouvables({QStringLiteral("R9"), QStringLiteral("X")}),
              QStringLiteral("R9, X introuvable(s) dans ce rucher..\r\rColonie(s) ignorée(s)"));
}

TEST_F(GraphModele, PointerNamesHivesFromTheIndexPictureOnly)
{
    auto r2 = Ruche(QStringLiteral("R2"), 0x00FF00, {Visite(12, 5, {{dbHausse, 0}}, {{dwPoids, Kg(20)}})});
    auto r64 = Ruche(QStringLiteral("R64"), 0xFF00FF, {Visite(12, 7, {}, {{dwPoids, Kg(30)}})});
    TGrapheModele m;
    m.an = 25;
    m.AjouteRuche(*r2, 2);
    m.AjouteRuche(*r64, 64);
    QImage vue, index;
    // The grid comes first because it gives the two pictures their size and background, and the
    // curves are then drawn over it.
    PeintGrille(vue, index, TGrilleGraphe{});
    PeintCourbes(vue, index, m, true);

    const TPointGraphe p2 = m.courbes[0].points[0];
    const TPointGraphe p64 = m.courbes[1].points[0];
    // The marker lies under R2's disc: the column left of it is read first.
    const TSousPointeur surMarqueur = SousPointeur(index, p2.x, 100);
    EXPECT_EQ(surMarqueur.genre, TSousPointeur::Marqueur);
    EXPECT_EQ(surMarqueur.x, p2.x);
    // The disc covers the columns x - 2 to x + 2, so x + 3 is just beside it. The hive is found
    // all the same, through the column to the left.
    const TSousPointeur surR2 = SousPointeur(index, p2.x + 3, p2.y);
    EXPECT_EQ(surR2.genre, TSousPointeur::Ruche);
    EXPECT_EQ(surR2.index, 2);
    // Drawn on the picture, but the 64th hive cannot be named.
    EXPECT_NE(vue.pixelColor(p64.x, p64.y), QColor(0, 0, 0));
    // Number 64 does not fit in the six bits and is written as 0, so its disc is black on the
    // index picture, like the background.
    EXPECT_EQ(SousPointeur(index, p64.x, p64.y).genre, TSousPointeur::Rien);
    // Labels and grid never name anything.
    EXPECT_EQ(SousPointeur(index, 8, 352).genre, TSousPointeur::Rien);
    EXPECT_EQ(SousPointeur(index, 34, 40).genre, TSousPointeur::Rien);
}

TEST_F(GraphModele, EachPointIsTheDiscItsEllipseWouldBe)
{
    // Points inside, overlapping, and on every edge of the picture.
    const std::vector<QPoint> points = {{100, 200}, {102, 201}, {0, 0}, {749, 419}, {749, 3}, {1, 418}, {400, 60}};
    TGrapheModele m;
    for (int n : {1, 2}) {
        TCourbe c{QStringLiteral("R%1").arg(n), n, CouleurIndexee(n == 1 ? 0x3080F0 : 0x20C040, n), {}};
        // The curves are shifted by their number, so that the discs of the two hives partly
        // overlap and some points fall outside the picture.
        for (const QPoint &p : points)
            c.points.push_back({0, 0, p.x() + 7 * n, p.y() - 3 * n});
        m.courbes.push_back(c);
    }
    QImage vue, index;
    PeintGrille(vue, index, TGrilleGraphe{});
    // Copied after the grid and before the curves, so that both drawings start from the same
    // pixels.
    QImage vueAttendue = vue, indexAttendu = index;
    PeintCourbes(vue, index, m, true);

    // The same curves as plain polylines and ellipses.
    QPainter pv(&vueAttendue), pi(&indexAttendu);
    // Smoothing is switched on for the visible picture alone. On the index picture a blended edge
    // would be read as the number of another hive.
    pv.setRenderHint(QPainter::Antialiasing, true);
    // The curves are drawn in the same order as in the model, since a later one covers an earlier
    // one where they meet.
    for (const TCourbe &c : m.courbes)
        for (QPainter *p : {&pv, &pi}) {
            // The index picture gets the number over black, without the hive's own colour.
            const QColor col = BgrToColor(p == &pv ? c.couleur : CouleurIndexee(0, c.index));
            p->setPen(QPen(col, 1));
            QPolygon l;
            for (const TPointGraphe &pt : c.points)
                l << QPoint(pt.x, pt.y);
            p->drawPolyline(l);
            p->setBrush(col);
            for (const TPointGraphe &pt : c.points)
                p->drawEllipse(QRect(pt.x - 2, pt.y - 2, 5, 5));
            p->setBrush(Qt::NoBrush);
        }
    // The painters are ended before the pictures are compared, so that the drawing is complete.
    pv.end();
    pi.end();
    // The index picture has to match exactly, because one wrong bit would name another hive. The
    // visible picture may differ by 2 levels in each colour channel, which leaves room for
    // rounding in the smoothed edges.
    EXPECT_EQ(index, indexAttendu);
    int ecart = 0;
    for (int y = 0; y < vue.height(); ++y)
        for (int x = 0; x < vue.width(); ++x) {
            const QRgb a = vue.pixel(x, y), b = vueAttendue.pixel(x, y);
            ecart = std::max({ecart, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(ecart, 2);
}
