// Counting mites on a tray photo: marks, their size, the grid and the progress cells.
#include "uVarrCountModele.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace {

// Drives a TVarrComptage as a user would: load a photo, click, then read back the marks, the cell
// states and the painted pixels. Charge comes before the clicks that are meant to count, since a
// click without a photo is refused. Marks are read from one object, but radius and grid size are
// read through the class, so they are not tied to the object that changed them. The expected
// pixels follow from the photo size and those two settings.
QImage Photo(int w, int h, QColor c = Qt::white)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

// Keeps the index order, and the vectors are compared element by element, so the tests also pin
// that an earlier mark comes before a later one.
std::vector<QPoint> Centres(const TVarrComptage &m)
{
    std::vector<QPoint> v;
    for (int i = 0; i < m.Nombre(); ++i)
        v.push_back(m.Centre(i));
    return v;
}

} // namespace

TEST(VarrComptage, ClicksAddRemoveAndAddBeside)
{
    // Rayon 4: a mark centred on (c) covers c-4 .. c+3 on both axes.
    struct Cas {
        const char *quoi;
        std::vector<QPoint> clics;
        std::vector<QPoint> restent;
    } cas[] = {
        {"one click adds", {{50, 50}}, {{50, 50}}},
        {"on the mark removes", {{50, 50}, {52, 47}}, {}},
        {"on its corner removes", {{50, 50}, {46, 46}}, {}},
        {"just beside adds", {{50, 50}, {54, 50}}, {{50, 50}, {54, 50}}},
        {"overlap: the last-added goes", {{50, 50}, {54, 50}, {52, 50}}, {{50, 50}}},
        {"then the first", {{50, 50}, {54, 50}, {52, 50}, {52, 50}}, {}},
        {"near the top-left edge keeps its place", {{1, 2}}, {{1, 2}}},
        {"outside the photo nothing", {{-1, 5}, {200, 5}}, {}},
    };
    for (const Cas &c : cas) {
        // A new count for each row keeps marks from leaking into the next case. In the overlap
        // row, marks at x 50 and 54 cover 46..53 and 50..57, so a click at 52 lies in both and
        // takes away the later one.
        TVarrComptage m;
        m.Charge(Photo(200, 100));
        for (QPoint p : c.clics)
            m.Clic(p);
        EXPECT_EQ(c.restent, Centres(m)) << c.quoi;
    }
}

TEST(VarrComptage, RedInThePhotoIsNoMark)
{
    TVarrComptage m;
    // The photo has the colour marks are painted in, so a hit test that read pixels would take the
    // first click for a removal.
    m.Charge(Photo(100, 100, QColor(255, 0, 0)));
    EXPECT_TRUE(m.Clic({30, 30}));
    EXPECT_TRUE(m.Clic({60, 60}));
    EXPECT_EQ(2, m.Nombre());
    TVarrComptage vide;
    EXPECT_FALSE(vide.Clic({1, 1})); // no photo loaded
    EXPECT_EQ(0, vide.Nombre());
}

TEST(VarrComptage, GrowAndShrinkKeepCentresWithinTheBounds)
{
    TVarrComptage m;
    m.Charge(Photo(400, 400));
    m.Clic({100, 100});
    // This mark sticks out on the left once the radius passes 7, yet its centre must not be pushed
    // inward.
    m.Clic({7, 250});
    const std::vector<QPoint> avant = Centres(m);
    std::vector<int> monte{TVarrComptage::Rayon()};
    while (m.Agrandir())
        monte.push_back(TVarrComptage::Rayon());
    // Each step fits three halves of the last radius, rounded down: 13 gives 19, then 19 gives 28.
    EXPECT_EQ((std::vector<int>{4, 6, 9, 13, 19, 28}), monte);
    EXPECT_FALSE(m.Agrandir());
    EXPECT_EQ(28, TVarrComptage::Rayon());
    EXPECT_EQ(QRect(72, 72, 56, 56), TVarrComptage::Carre({100, 100}));
    std::vector<int> descend{TVarrComptage::Rayon()};
    while (m.Reduire())
        descend.push_back(TVarrComptage::Rayon());
    // The way down fits two thirds, rounded down, so it does not retrace the way up: 28 gives 18,
    // not 19.
    EXPECT_EQ((std::vector<int>{28, 18, 12, 8, 5, 3, 2}), descend);
    EXPECT_FALSE(m.Reduire());
    EXPECT_EQ(avant, Centres(m));
    EXPECT_EQ(QRect(98, 98, 4, 4), TVarrComptage::Carre({100, 100}));
}

TEST(VarrComptage, GridChangesOnlyWithoutMarks)
{
    TVarrComptage m;
    m.Charge(Photo(300, 300));
    EXPECT_TRUE(m.GrilleModifiable());
    EXPECT_TRUE(m.SetQuad(4));
    m.Clic({10, 10});
    EXPECT_FALSE(m.GrilleModifiable());
    EXPECT_FALSE(m.SetQuad(2));
    EXPECT_EQ(4, TVarrComptage::Quad());
    m.EnleveTous();
    EXPECT_EQ(0, m.Nombre());
    EXPECT_TRUE(m.SetQuad(2));
    EXPECT_EQ(2, TVarrComptage::Quad());
    // No mark is left, so these two refusals come from the value itself, not from the lock tested
    // above.
    EXPECT_FALSE(m.SetQuad(0));
    EXPECT_FALSE(m.SetQuad(6));
}

TEST(VarrComptage, ClickedCellLightYellowPreviousOneYellow)
{
    TVarrComptage m;
    m.Charge(Photo(301, 301)); // 3 x 3 cells of 100, the sliver at 300 with the last
    using E = TEtatCase;
    m.Clic({10, 10});
    EXPECT_EQ(E::EnCours, m.Etat({0, 0}));
    m.Clic({20, 10}); // same cell
    EXPECT_EQ(E::EnCours, m.Etat({0, 0}));
    m.Clic({150, 250});
    EXPECT_EQ(E::Faite, m.Etat({0, 0}));
    EXPECT_EQ(E::EnCours, m.Etat({1, 2}));
    // Plain division gives 300 / 100 = 3, a fourth column; the index has to be held at 2.
    m.Clic({300, 300});
    EXPECT_EQ(E::EnCours, m.Etat({2, 2}));
    EXPECT_EQ(E::Faite, m.Etat({1, 2}));
    EXPECT_EQ(E::Vierge, m.Etat({1, 1}));
    // $BBGGRR: $D0FFFF light yellow, $00FFFF yellow.
    EXPECT_EQ(QColor(0xFF, 0xFF, 0xD0), TVarrComptage::CouleurEtat(E::EnCours));
    EXPECT_EQ(QColor(0xFF, 0xFF, 0x00), TVarrComptage::CouleurEtat(E::Faite));
    // The thumbnail is painted from the states, whatever the photo's colours.
    const QImage v = m.Vignette(QSize(90, 90)); // cells about 30 pixels wide
    EXPECT_EQ(QColor(0xFF, 0xFF, 0x00), v.pixelColor(15, 15));
    // Column comes first, as in Etat: x 45 and y 75 fall in column 1, row 2.
    EXPECT_EQ(QColor(0xFF, 0xFF, 0x00), v.pixelColor(45, 75));
    EXPECT_EQ(QColor(0xFF, 0xFF, 0xD0), v.pixelColor(75, 75));
    EXPECT_EQ(QColor(Qt::white), v.pixelColor(45, 45));
    EXPECT_EQ(QColor(0, 0x80, 0), v.pixelColor(29, 45)); // the green grid line
}

TEST(VarrComptage, PaintingShowsMarksInRedAndTheGridInBlue)
{
    TVarrComptage m;
    m.Charge(Photo(90, 90));
    m.Clic({20, 20});
    QImage i(90, 90, QImage::Format_RGB32);
    // Black underneath proves that the white pixels checked below were painted by Dessine.
    i.fill(Qt::black);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&i);
        m.Dessine(p, i.rect());
    }
    EXPECT_EQ(QColor(255, 0, 0), i.pixelColor(16, 16));
    EXPECT_EQ(QColor(255, 0, 0), i.pixelColor(23, 23));
    EXPECT_EQ(QColor(Qt::white), i.pixelColor(24, 24));
    // Three cells across 90 pixels put the lines at 30 and 60.
    EXPECT_EQ(QColor(0, 0, 255), i.pixelColor(30, 50));
    EXPECT_EQ(QColor(0, 0, 255), i.pixelColor(50, 60));
    EXPECT_EQ(QColor(Qt::white), i.pixelColor(50, 50));
}
