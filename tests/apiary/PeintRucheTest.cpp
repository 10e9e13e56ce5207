#include "uPeintRuche.h"

#include "uApiBox.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uRucherOutils.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <set>

namespace {

constexpr std::uint32_t Jaune = 0x00FFFF;

std::uint32_t Pixel(const QImage &img, int x, int y) { return ColorToBgr(img.pixelColor(x, y)); }
bool Transparent(const QImage &img, int x, int y) { return img.pixelColor(x, y).alpha() == 0; }

// The colours found in a rectangle of the picture.
std::set<std::uint32_t> Couleurs(const QImage &img, const QRect &r)
{
    std::set<std::uint32_t> s;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!Transparent(img, x, y))
                s.insert(Pixel(img, x, y));
    return s;
}

// First and last x of the white run of row y (the name's label), -1 when none.
std::pair<int, int> RunBlanc(const QImage &img, int y)
{
    int a = -1, b = -1;
    for (int x = 0; x < img.width(); ++x)
        if (!Transparent(img, x, y) && Pixel(img, x, y) == 0xFFFFFF) {
            if (a < 0)
                a = x;
            b = x;
        }
    return {a, b};
}

struct Symbole : ::testing::Test {
    TFigure f;
    TOptionsRuche o;
    void Prepare(char typ)
    {
        f.cTyp = typ;
        f.SetDessin(typ);
        f.ColRuche = Jaune;
        f.NomR = QStringLiteral("A1");
        o.Display = 7;
    }
};

} // namespace

TEST_F(Symbole, EachKindInItsColourWithTheNameCentredAndTheOutlineLower)
{
    struct Cas {
        char typ;
        int corpsX;  // a point inside the body
        int bordX;   // a point of the outline's top edge, clear of the name
        int hautY;   // the top edge of the outline, 4 pixels below the template's
        int nomX;    // middle of the name's label: the body's middle, or the fixed place of 'N' and 'G'
    };
    const Cas cas[] = {{'R', 20, 50, 15, 34}, {'T', 30, 45, 15, 35}, {'N', 30, 45, 22, 31}, {'D', 10, 24, 15, 13},
                       {'G', 60, 70, 15, 57}};
    for (const Cas &c : cas) {
        Prepare(c.typ);
        const QImage img = ImageFigure(f, o);
        ASSERT_EQ(QSize(75, 83), img.size());
        EXPECT_EQ(Jaune, Pixel(img, c.corpsX, 50)) << c.typ;
        EXPECT_EQ(0x000000u, Pixel(img, c.bordX, c.hautY)) << c.typ;
        EXPECT_TRUE(Transparent(img, c.bordX, c.hautY - 4)) << c.typ;
        const auto [a, b] = RunBlanc(img, 24);
        ASSERT_GE(a, 0) << c.typ;
        EXPECT_NEAR(c.nomX, (a + b) / 2, 3) << c.typ;
    }
}

TEST_F(Symbole, QueenDiscColoursByState)
{
    Prepare('R');
    o.Display = 0;
    const QRect disque(26, 34, 22, 22);
    const QPoint fond(29, 44);

    f.clearReine(); // orphan: 'O' white on black, red pen
    QImage img = ImageFigure(f, o);
    EXPECT_EQ(0x000000u, Pixel(img, fond.x(), fond.y()));
    auto cs = Couleurs(img, disque);
    EXPECT_TRUE(cs.count(0x0000FF) && cs.count(0xFFFFFF));

    o.CopyPrint = 2; // white background: black on white
    img = ImageFigure(f, o);
    EXPECT_EQ(0xFFFFFFu, Pixel(img, fond.x(), fond.y()));
    cs = Couleurs(img, disque);
    EXPECT_FALSE(cs.count(0x0000FF));

    o.CopyPrint = 0x80; // a numbered queen of a year ending in 3: the red marking colour
    f.Reine = {};
    f.Reine[0] = (23 << 9) | (5 << 5) | 1;
    f.Reine[1] = (23 << 9) | (6 << 5) | 1;
    f.Reine[2] = 12;
    f.Reine[3] = 3;
    img = ImageFigure(f, o);
    EXPECT_EQ(CouleursReine[3], Pixel(img, fond.x(), fond.y()));
    EXPECT_TRUE(Couleurs(img, disque).count(ContrastTextColor(CouleursReine[3])));

    // a double-hive half has its disc moved with the body
    Prepare('G');
    o.Display = 0;
    f.clearReine();
    img = ImageFigure(f, o);
    EXPECT_EQ(0x000000u, Pixel(img, fond.x() + 25, fond.y()));
}

TEST_F(Symbole, CurrentHiveFrameHighlightAndDeadColony)
{
    Prepare('R');
    o.Courante = true;
    QImage img = ImageFigure(f, o);
    // the white frame of the current hive, bordered at the bottom
    EXPECT_EQ(0xFFFFFFu, Pixel(img, 5, 70));
    EXPECT_EQ(0x000000u, Pixel(img, 40, 81));
    // two red paintings, then the usual pen again
    f.Montrer = 2;
    img = ImageFigure(f, o);
    EXPECT_EQ(0x0000FFu, Pixel(img, 40, 81));
    EXPECT_EQ(0x0000FFu, Pixel(img, 34, 15));
    ImageFigure(f, o);
    EXPECT_EQ(0, f.Montrer);
    EXPECT_EQ(0x000000u, Pixel(ImageFigure(f, o), 34, 15));
    // not the current hive: no frame
    o.Courante = false;
    EXPECT_TRUE(Transparent(ImageFigure(f, o), 5, 70));
    // a dead colony: " Morte " white on black where the label goes
    f.PropRuche[ppMorte] = 1;
    o.Display = 0;
    const auto cs = Couleurs(ImageFigure(f, o), QRect(18, 40, 30, 12));
    EXPECT_TRUE(cs.count(0x000000) && cs.count(0xFFFFFF));
}
