// The web-map address of an apiary and the coordinates read back from the map.
#include "uApiBox.h"
#include "uPositionRucher.h"

#include <gtest/gtest.h>

namespace {

TEST(PositionRucher, MapAddressFromTheStoredFloats)
{
    TOBox box;
    box.Lat = 46.123451f;
    box.Long = 2.543209f;
    const TAdresseCarte a = AdresseCarte(box);
    EXPECT_EQ(QStringLiteral("46.123451,2.543209"), a.Texte);
    EXPECT_EQ(QStringLiteral("https://www.google.com/maps/@46.123451,2.543209,20.76z"), a.Url);

    // A zero latitude stands for "no position": the text stays empty and the map opens on a fixed,
    // wider view, even though Long still holds 2.543209.
    box.Lat = 0;
    const TAdresseCarte d = AdresseCarte(box);
    EXPECT_TRUE(d.Texte.isEmpty());
    EXPECT_EQ(QStringLiteral("https://www.google.com/maps/@47.2508929,3.2229118,5.77z"), d.Url);

    BaseCarte = QStringLiteral("http://127.0.0.1:8080");
    box.Lat = -33.9f;
    box.Long = 18.4f;
    // The expected latitude has nine characters, sign included, and the longitude eight. 18.4f is
    // stored just below 18.4, so cutting its digits gives 18.39999 where rounding would give 18.4.
    EXPECT_EQ(QStringLiteral("http://127.0.0.1:8080/maps/@-33.90000,18.39999,20.76z"), AdresseCarte(box).Url);
}

TEST(PositionRucher, CoordinatesAreReadInOneFormatWithinTheirRanges)
{
    struct Cas {
        const char *texte;
        bool ok;
        float lat, lon;
    };
    // Both limits are inclusive, as -90 and 180 show. A decimal comma makes four fields out of two
    // and is refused.
    const std::vector<Cas> cas = {
        {"46.12345,2.54321", true, 46.12345f, 2.54321f},
        {" 46.12345 , -2.54321 ", true, 46.12345f, -2.54321f},
        {"-90,180", true, -90.0f, 180.0f},
        {"46,12345,2,54321", false, 0, 0},
        {"91.0,2.5", false, 0, 0},
        {"45.0,180.5", false, 0, 0},
        {"46.1", false, 0, 0},
        {"abc,def", false, 0, 0},
        {"", false, 0, 0},
        {"1e2,3", false, 0, 0},
    };
    for (const Cas &c : cas) {
        // The marks 7 and 8 must survive a refused text.
        float lat = 7, lon = 8;
        EXPECT_EQ(c.ok, LitCoordonnees(QString::fromUtf8(c.texte), lat, lon)) << c.texte;
        EXPECT_EQ(c.ok ? c.lat : 7.0f, lat) << c.texte;
        EXPECT_EQ(c.ok ? c.lon : 8.0f, lon) << c.texte;
    }
}

} // namespace
