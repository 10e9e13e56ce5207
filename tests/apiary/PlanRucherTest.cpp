/*
 * Checks the apiary plan's drawing data, which is kept in flat stacks of 16-bit words: a polyline
 * is a start pair carrying the colour, then x, y pairs, and a fill seed is a colour pair followed
 * by x, y. Some tests build a stack, run one function on it and compare the words left. Others
 * fill a TOBox, paint it into an image and read single pixels. Painting applies the fill rule too,
 * so it can remove seeds from the box, and the order of additions and renderings within a test
 * matters.
 */
#include "uPlanRucher.h"

#include "uApiBox.h"
#include "uCouleurs.h"
#include "uPool.h"
#include "uRichInfo.h"
#include "TestBoxes.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace {

// Colours are written blue, green, red from the high byte down, so red sits in the low byte. Pixel
// converts image colours to the same order before comparing.
constexpr std::uint32_t Rouge = 0x0000FF;
constexpr std::uint32_t Vert = 0x00FF00;
constexpr std::uint32_t Blanc = 0xFFFFFF;

// Takes 16-bit words in a braced list, so a constant too large for a word fails to compile instead
// of being cut.
TWordStack Mots(std::initializer_list<std::uint16_t> w)
{
    TWordStack s;
    for (auto x : w)
        s.Add(x);
    return s;
}

// A closed square (20,20)-(80,80) drawn in colour col.
void Carre(TWordStack &Segs, std::uint32_t col)
{
    // AjoutePointLigne counts the points in n. At 0 it begins a polyline, so the same counter must
    // serve all five points for the square to be one line; the fifth repeats the first to close
    // it.
    std::uint8_t n = 0;
    for (QPoint pt : {QPoint(20, 20), QPoint(80, 20), QPoint(80, 80), QPoint(20, 80), QPoint(20, 20)})
        AjoutePointLigne(Segs, n, col, pt.x(), pt.y());
}

std::uint32_t Pixel(const QImage &img, int x, int y) { return ColorToBgr(img.pixelColor(x, y)); }

// The box is not const because painting may drop seeds from it. The image is filled with the box's
// colour first, so pixels the plan leaves alone show that colour. The painter is ended before the
// image is returned, since an image must not be handed on while a painter is active on it.
QImage Rendu(TOBox &box, const TOptionsPlan &o, QSize taille = QSize(100, 100))
{
    QImage img(taille, QImage::Format_RGB32);
    img.fill(BgrToColor(box.Couleur));
    QPainter p(&img);
    PeintPlan(p, box, o);
    p.end();
    return img;
}

} // namespace

TEST(PlanRucher, PolylinesReadInPairsWithColourAndBounds)
{
    // colour $123456 start, two points, a second start in red with one point, a stray word
    const TWordStack s = Mots({0x8012, 0x3456, 10, 11, 12, 13, 0x8000, 0x00FF, 5, 6, 99});
    // Bit 15 of the first word marks a start and its low byte holds the top of the colour: 0x8012,
    // 0x3456 gives 0x123456. The single word 99 at the end makes no pair and is left out.
    const auto pl = LitPolylignes(s);
    ASSERT_EQ(2u, pl.size());
    EXPECT_EQ(0x123456u, pl[0].Couleur);
    EXPECT_EQ((std::vector<QPoint>{QPoint(10, 11), QPoint(12, 13)}), pl[0].Points);
    EXPECT_EQ(0x0000FFu, pl[1].Couleur);
    // Debut is the word index of the start pair: two words of start and four of points come before
    // it.
    EXPECT_EQ(6, pl[1].Debut);
    EXPECT_EQ(1u, pl[1].Points.size());
    // points before any start pair belong to no polyline
    EXPECT_TRUE(LitPolylignes(Mots({1, 2, 3, 4})).empty());
}

TEST(PlanRucher, LineToolReplacesAnEmptyStartAndCountsPoints)
{
    TWordStack s;
    // This start has no point yet. The first point, added with n at 0, replaces it with a green
    // one, so no red pair is left in the stack.
    AjouteDebutSeg(s, Rouge);
    std::uint8_t n = 0;
    AjoutePointLigne(s, n, Vert, 1, 2);
    AjoutePointLigne(s, n, Vert, 3, 4);
    EXPECT_EQ(2, n);
    EXPECT_EQ((std::vector<std::uint16_t>{0x8000, 0xFF00, 1, 2, 3, 4}), s.Items());
}

TEST(PlanRucher, PointInPolygonUsesTheWindingRule)
{
    // The polygons here are not closed by repeating the first point; the last side is implied.
    const std::vector<QPoint> carre{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // a star drawn in one stroke: its centre is inside under winding, outside under odd-even
    const std::vector<QPoint> etoile{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    struct Cas { std::vector<QPoint> poly; QPoint pt; bool dedans; };
    // In the last case the point lies on the line between the two vertices, but two points enclose
    // nothing.
    const Cas cas[] = {
        {carre, {5, 5}, true}, {carre, {15, 5}, false}, {etoile, {50, 50}, true},
        {etoile, {5, 5}, false}, {{{0, 0}, {5, 5}}, {1, 1}, false},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(c.dedans, PointDansPolygone(c.pt, c.poly)) << c.pt.x() << "," << c.pt.y();
}

TEST(PlanRucher, FillRuleKeepsTheLastSeedAndErasesWithTheBoxColour)
{
    const std::vector<QPoint> carre{{20, 20}, {80, 20}, {80, 80}, {20, 80}, {20, 20}};
    TWordStack f;
    AjouteRemplissage(f, Rouge, 200, 200); // outside: untouched
    AjouteRemplissage(f, Vert, 50, 50);
    // Returns the colour to fill this outline with, here that of the one seed inside it. The red
    // seed at (200,200) belongs elsewhere and stays, so two seeds of four words remain.
    EXPECT_EQ(Vert, RegleRemplissage(carre, f, Blanc, nullptr));
    EXPECT_EQ(8, f.Count());

    AjouteRemplissage(f, 0x00FFFF, 40, 40); // a second seed inside replaces the first
    std::vector<std::uint16_t> motifs;
    EXPECT_EQ(0x00FFFFu, RegleRemplissage(carre, f, Blanc, &motifs));
    EXPECT_EQ((std::vector<std::uint16_t>{0, 0x00FF, 200, 200, 0, 0xFFFF, 40, 40}), f.Items());
    // The list receives one coordinate for every seed found inside, the replaced one (50) as well
    // as the one kept (40).
    EXPECT_EQ((std::vector<std::uint16_t>{50, 40}), motifs);

    AjouteRemplissage(f, Blanc, 60, 60); // the box colour erases: both go
    // The newest seed decides again, and white is the box's own colour: the outline becomes
    // unfilled, so neither the yellow seed nor the white one needs to be stored.
    EXPECT_EQ(Blanc, RegleRemplissage(carre, f, Blanc, nullptr));
    EXPECT_EQ((std::vector<std::uint16_t>{0, 0x00FF, 200, 200}), f.Items());

    // Keeps the seeds whose coordinate is in the list. The last one left is at 200, not 40, so the
    // stack ends up empty.
    GardeMotifs(f, {40});
    EXPECT_EQ(0, f.Count());
}

TEST(PlanRucher, CleaningRemovesAbortedStartsAndDoublePoints)
{
    struct Cas {
        std::vector<std::uint16_t> avant, apres;
        int avortes, doubles;
    };
    const Cas cas[] = {
        // start, one point, new start: the first start and its point go
        {{0x8000, 0xFF, 1, 1, 0x8000, 0xFF, 2, 2, 3, 3}, {0x8000, 0xFF, 2, 2, 3, 3}, 1, 0},
        // a point repeated in the same polyline
        {{0x8000, 0xFF, 1, 1, 1, 1, 2, 2, 2, 2}, {0x8000, 0xFF, 1, 1, 2, 2}, 0, 2},
        // the same point across two polylines is not a double
        {{0x8000, 0xFF, 1, 1, 2, 2, 0x8000, 0xFF, 2, 2, 3, 3}, {0x8000, 0xFF, 1, 1, 2, 2, 0x8000, 0xFF, 2, 2, 3, 3}, 0, 0},
    };
    for (const Cas &c : cas) {
        TWordStack s;
        for (auto w : c.avant)
            s.Add(w);
        // The stack is cleaned in place and the result only carries the counts. In the second case
        // (1,1) and (2,2) each appear twice in a row, which makes two doubles.
        const TNettoyage n = NettoieSegs(s);
        EXPECT_EQ(c.apres, s.Items());
        EXPECT_EQ(c.avortes, n.Avortes);
        EXPECT_EQ(c.doubles, n.Doubles);
    }
}

TEST(PlanRucher, CleanSegsReportsItsCountsAndModifiesTheApiary)
{
    TOBox box;
    // A braced list of plain constants is a list of int, hence the cast back to a 16-bit word.
    for (auto w : {0x8000, 0xFF, 1, 1, 0x8000, 0xFF, 2, 2, 3, 3})
        box.Pbx.Segs.Add(std::uint16_t(w));
    TestBoxes::Answer(mrOk);
    CleanSegs(box);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Données inutiles supprimées : \r  - Démarrages avortés : 1\r  - Points doubles : 0"),
              TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(box.Modified());

    TOBox court;
    // One word is not even a whole start pair. It is left alone, and as nothing was removed the
    // apiary is not marked as modified.
    court.Pbx.Segs.Add(0x8000);
    TestBoxes::Answer(mrOk);
    CleanSegs(court);
    EXPECT_EQ(QStringLiteral("Aucune donnée inutile n'a été trouvée."), TestBoxes::Shown().back().texte);
    EXPECT_FALSE(court.Modified());
}

TEST(PlanRucher, GridStepsAndColours)
{
    const auto g1 = LignesGrille(1, Blanc, 90);
    ASSERT_EQ(11u, g1.size());
    EXPECT_EQ(0x9F9F9Fu, g1[0].Couleur);
    EXPECT_EQ(9, g1[1].Pos);
    EXPECT_EQ(0xCFCFCFu, g1[1].Couleur);
    EXPECT_EQ(0x9F9F9Fu, g1[5].Couleur);
    EXPECT_EQ(45, g1[5].Pos);
    // Grid 2 uses the light grey alone, with no stronger lines.
    for (const auto &l : LignesGrille(2, Blanc, 90))
        EXPECT_EQ(0xCFCFCFu, l.Couleur);
    const auto g3 = LignesGrille(3, Blanc, 90);
    ASSERT_EQ(3u, g3.size());
    EXPECT_EQ(45, g3[1].Pos);
    EXPECT_TRUE(LignesGrille(0, Blanc, 90).empty());
}

TEST(PlanRucher, HitTestsOfPointsAndLabels)
{
    const TWordStack s = Mots({0x8000, 0x00FF, 10, 10, 50, 50});
    struct Cas { int x, y; std::uint16_t attendu; };
    // A point is hit up to 3 pixels away on each axis: (13,7) still finds (10,10), (14,10) does
    // not. The answer is the word index of its x. In the last case, (0, 0xFF) is what the start
    // pair would give if read as a point without its bit 15; it must not be found.
    const Cas cas[] = {{10, 10, 2}, {13, 7, 2}, {14, 10, AucunIndex}, {52, 48, 4}, {0, 0xFF, AucunIndex}};
    for (const Cas &c : cas)
        EXPECT_EQ(c.attendu, PointSousSouris(s, c.x, c.y)) << c.x << "," << c.y;

    TWordStack m = s;
    EXPECT_FALSE(DeplacePoint(m, 0, 1, 1)); // a start pair is never moved
    // Index 3 is a y word; a point is addressed by its x, at an even index.
    EXPECT_FALSE(DeplacePoint(m, 3, 1, 1));
    EXPECT_TRUE(DeplacePoint(m, 4, 60, 61));
    EXPECT_EQ(60, m.Item(4));

    TDWordString t;
    t._add(CleTexte(100, 200), QStringLiteral("abc"));
    // The width is measured for size 8 and scaled by the size passed: at 16 the label is 60 wide,
    // so x = 160 still hits, while at 8 it is 30 wide and 131 misses. On the left and top, 3
    // pixels outside the label still count.
    const auto larg = [](const QString &a) { return int(a.size()) * 10; }; // 30 at size 8
    EXPECT_EQ(0, TexteSousSouris(t, 97, 197, larg, 8));
    EXPECT_EQ(0, TexteSousSouris(t, 160, 220, larg, 16));
    EXPECT_EQ(AucunIndex, TexteSousSouris(t, 131, 200, larg, 8));
    EXPECT_EQ(AucunIndex, TexteSousSouris(t, 100, 221, larg, 8));
}

TEST(PlanRucher, RedSquareWithGreenSeedPaintsAGreenCentre)
{
    TOBox box;
    box.Couleur = Blanc;
    Carre(box.Pbx.Segs, Rouge);
    AjouteRemplissage(box.Pbx.Flood, Vert, 50, 50);
    QImage img = Rendu(box, {});
    EXPECT_EQ(Vert, Pixel(img, 50, 50));
    EXPECT_EQ(Rouge, Pixel(img, 50, 20));
    EXPECT_EQ(Blanc, Pixel(img, 90, 90));

    AjouteRemplissage(box.Pbx.Flood, 0xFF0000, 30, 30); // second seed replaces the first
    img = Rendu(box, {});
    EXPECT_EQ(0xFF0000u, Pixel(img, 50, 50));
    // Rendering itself removed the replaced seed from the box: one seed of four words is left.
    EXPECT_EQ(4, box.Pbx.Flood.Count());

    AjouteRemplissage(box.Pbx.Flood, Blanc, 60, 60); // a seed in the box colour removes it
    img = Rendu(box, {});
    EXPECT_EQ(Blanc, Pixel(img, 50, 50));
    EXPECT_EQ(0, box.Pbx.Flood.Count());

    // white background copy: black lines, white bodies
    AjouteRemplissage(box.Pbx.Flood, Vert, 50, 50);
    TOptionsPlan o;
    o.CopyPrint = 0x08 | 0x02;
    img = Rendu(box, o);
    EXPECT_EQ(Blanc, Pixel(img, 50, 50));
    EXPECT_EQ(0x000000u, Pixel(img, 50, 20));
}

TEST(PlanRucher, GridOneOnAWhitePlanPaintsItsTwoGreys)
{
    TOBox box;
    box.Couleur = Blanc;
    TOptionsPlan o;
    o.Grille = 1;
    const QImage img = Rendu(box, o);
    // 4 lies between the lines at 0 and 9, so each pixel read here belongs to a single line and
    // not to a crossing.
    EXPECT_EQ(0x9F9F9Fu, Pixel(img, 45, 4));
    EXPECT_EQ(0xCFCFCFu, Pixel(img, 4, 9));
    EXPECT_EQ(0xCFCFCFu, Pixel(img, 18, 4));
    EXPECT_EQ(0x9F9F9Fu, Pixel(img, 4, 90));
    EXPECT_EQ(Blanc, Pixel(img, 4, 4));
    // a background picture suppresses the grid
    box.Pbx.ImgFond = QStringLiteral("/tmp/fond.jpg");
    EXPECT_EQ(Blanc, Pixel(Rendu(box, o), 45, 4));
}

TEST(PlanRucher, DeplaceToutMovesHivesPointsSeedsAndLabels)
{
    TOBox box;
    TFigure *f = box.NouvelleFigure();
    f->Left = 100;
    f->Top = 100;
    Carre(box.Pbx.Segs, Rouge);
    AjouteRemplissage(box.Pbx.Flood, Vert, 50, 50);
    box.Pbx.Txt._add(CleTexte(200, 300), QStringLiteral("Haie"));
    // The amounts are subtracted, so positive values move the drawing left and up: the hive goes
    // from (100,100) to (85,90).
    DeplaceTout(box, 15, 10);
    EXPECT_EQ(85, f->Left);
    EXPECT_EQ(90, f->Top);
    EXPECT_EQ(QPoint(185, 290), PosTexte(box.Pbx.Txt.Item(0)));
    // Words 2 and 3 of a seed are its x and y; the colour pair before them must not be shifted.
    EXPECT_EQ(35, box.Pbx.Flood.Item(2));
    EXPECT_EQ(40, box.Pbx.Flood.Item(3));
    auto pl = LitPolylignes(box.Pbx.Segs);
    ASSERT_EQ(1u, pl.size());
    EXPECT_EQ(Rouge, pl[0].Couleur);
    EXPECT_EQ(QPoint(5, 10), pl[0].Points[0]);

    // Asked beyond the edge, everything moves by the room left (the square's 5 and 10 points):
    // no point is pushed against the edge, so the drawing keeps its shape.
    DeplaceTout(box, 50, 50);
    // The hive had room for the full 50, but moves by the same 5 and 10 as the square: 85 - 5 = 80
    // and 90 - 10 = 80.
    EXPECT_EQ(80, f->Left);
    EXPECT_EQ(80, f->Top);
    EXPECT_EQ(QPoint(180, 280), PosTexte(box.Pbx.Txt.Item(0)));
    EXPECT_EQ(30, box.Pbx.Flood.Item(2));
    pl = LitPolylignes(box.Pbx.Segs);
    ASSERT_EQ(1u, pl.size());
    EXPECT_EQ((std::vector<QPoint>{{0, 0}, {60, 0}, {60, 60}, {0, 60}, {0, 0}}), pl[0].Points);
}

TEST(PlanRucher, GetRectHoldsHivesPointsAndLabels)
{
    TOBox box;
    EXPECT_TRUE(GetRect(box, 8).isEmpty());
    TFigure *f = box.NouvelleFigure();
    f->Left = 300;
    f->Top = 400;
    EXPECT_EQ(QRect(300, 400, 200, 200), GetRect(box, 8));
    Carre(box.Pbx.Segs, Rouge); // (20,20)..(80,80)
    // The left and top are the square's 20 less a margin of 5. The right and bottom are still the
    // hive's, 300 + 200 and 400 + 200, hence a width of 500 - 15 and a height of 600 - 15.
    EXPECT_EQ(QRect(15, 15, 485, 585), GetRect(box, 8));
    // a hive beyond the page stretches only the left and top
    f->Left = box.WA4 - 100;
    // The hive would now end 100 beyond WA4, so the right edge comes from the square instead.
    // QRect::right() is left + width - 1, hence the + 1.
    EXPECT_EQ(105, GetRect(box, 8).right() + 1);
}
