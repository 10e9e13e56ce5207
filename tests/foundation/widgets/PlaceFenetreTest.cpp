// Windows placed by their frame and kept within their screen, as they show and afterwards; a
// move of the user's stays.
#include "uPlaceFenetre.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <gtest/gtest.h>

namespace {

QRect ecran() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(PlaceFenetre, AFrameIsShortenedAndMovedIntoItsZone)
{
    const QRect zone = ecran().adjusted(0, 60, 0, 0);
    struct Cas {
        QRect avant;
        QPoint coin;
        QRect apres;
    } cas[] = {
        // Fits: put where asked.
        {QRect(0, 0, 200, 100), zone.topLeft() + QPoint(10, 10), QRect(zone.topLeft() + QPoint(10, 10), QSize(200, 100))},
        // Past the bottom right: moved back inside.
        {QRect(0, 0, 200, 100), zone.bottomRight(), QRect(zone.bottomRight() - QPoint(199, 99), QSize(200, 100))},
        // Above the zone (over the tabs): down to its top.
        {QRect(0, 0, 200, 100), QPoint(30, zone.top() - 40), QRect(QPoint(30, zone.top()), QSize(200, 100))},
        // Taller than the zone: shortened to it, its top at the zone's.
        {QRect(0, 0, 200, 3000), QPoint(30, 0), QRect(QPoint(30, zone.top()), QSize(200, zone.height()))},
    };
    for (const Cas &c : cas) {
        QWidget w(nullptr, Qt::Window);
        w.setGeometry(c.avant);
        PlaceCadre(w, c.coin, zone);
        EXPECT_EQ(c.apres, w.frameGeometry()) << c.coin.x() << "," << c.coin.y();
    }
    // Never below its minimum: its top left corner stays inside.
    QWidget w(nullptr, Qt::Window);
    w.setMinimumHeight(zone.height() + 100);
    w.resize(200, zone.height() + 200);
    PlaceCadre(w, QPoint(0, 0), zone);
    EXPECT_EQ(zone.height() + 100, w.height());
    EXPECT_EQ(zone.top(), w.frameGeometry().top());
}

// The offscreen platform frames its windows too (2 pixels a side) once they are shown: the
// placement made as the window shows is made again then, and not after the user's own move.
TEST(PlaceFenetre, APlacementRunsAsTheWindowShowsAndOnceFramedNotAfterTheUsersMoveOrResize)
{
    QDialog d;
    d.resize(300, 200);
    int fois = 0;
    PlaceQuandEncadree(d, [&] {
        ++fois;
        PlaceCadre(d, ecran().topLeft() + QPoint(0, ecran().height() - CadreFenetre(d).height() - 40), ecran());
    });
    d.show();
    const int placements = fois;
    EXPECT_GE(placements, 1);
    EXPECT_EQ(ecran().bottom() - 40, d.frameGeometry().bottom()) << "its frame counted";
    const QPoint deplace = d.pos() + QPoint(25, -30);
    d.move(deplace); // the user moved it, then made it taller
    d.resize(300, 230);
    EXPECT_EQ(placements, fois);
    EXPECT_EQ(deplace, d.frameGeometry().topLeft());
    EXPECT_EQ(QSize(300, 230), d.size());
    d.hide();
    d.show(); // shown again: placed again
    EXPECT_EQ(ecran().bottom() - 40, d.frameGeometry().bottom());
}

TEST(PlaceFenetre, EveryWindowShownStaysWithinItsScreen)
{
    const auto garde = InstalleFenetresDansEcran();
    QDialog grande;
    grande.setGeometry(ecran().left() + 50, ecran().top() + 80, ecran().width() + 100, ecran().height() + 300);
    grande.show();
    EXPECT_TRUE(ecran().contains(grande.frameGeometry())) << grande.frameGeometry().height();
    QWidget petite(nullptr, Qt::Window);
    petite.setGeometry(ecran().left() + 40, ecran().top() + 30, 200, 100);
    petite.show();
    EXPECT_EQ(QRect(ecran().left() + 40, ecran().top() + 30, 200, 100), petite.geometry()) << "it fits: left alone";
}

} // namespace
