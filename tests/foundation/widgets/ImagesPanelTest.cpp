/*
 * Checks a vertical strip of photo thumbnails against real image files in a temporary folder.
 * Actualise loads the strip from the folder and a list of names, then clicks at chosen heights
 * pick a thumbnail or the empty space below. The effects are caught by fakes: opened photos in
 * desktop, removed files in trash, and requests to add photos in asked, through the pPhotos
 * callback.
 */
#include "ImagesPanel.h"
#include "WidgetShots.h"

#include "FakeDesktop.h"
#include "FakeTrash.h"
#include "TestBoxes.h"
#include "uClock.h"
#include "uRichInfo.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A folder of 50 x 40 thumbnails, each with its photo, and a 300-pixel-high strip over it.
class PhotoStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // File names hold 0305, a day and month without a year, while a title below expects
        // 03/05/2025. The fixed clock keeps that year from changing with the day the tests run.
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 1), QTime(10, 0)); });
        strip.resize(60, 300);
        strip.pPhotos = [this](const QString &titre, const QString &ruche, PackedDate d) {
            asked.push_back({titre, ruche, d});
            return true;
        };
    }
    // The provider is global, so it is removed after each test to keep the fixed time out of
    // others.
    void TearDown() override { Clock::SetNowProvider(nullptr); }

    // Writes n thumbnails with their photos and returns the list of thumbnail names for Actualise.
    // The lead goes into the list only, not into the file names: a lead of one space gives "
    // A012.0305.0.bmp". With n at 0 nothing is written and the list is empty.
    QString make(const QString &prefix, int n, const QString &lead = QString())
    {
        QStringList names;
        for (int i = 0; i < n; ++i) {
            const QString name = QStringLiteral("%1.0305.%2").arg(prefix).arg(i);
            QImage thumb(50, 40, QImage::Format_RGB32);
            thumb.fill(QColor(200, 150, 20));
            thumb.save(dir.filePath(name + QStringLiteral(".bmp")));
            // The photo's pixels are left unset, since the tests only look at its path.
            QImage(8, 8, QImage::Format_RGB32).save(dir.filePath(name + QStringLiteral(".jpg")));
            names.append(lead + name + QStringLiteral(".bmp"));
        }
        return names.join(QStringLiteral("\r\n"));
    }
    // An x of 20 falls inside the 50-pixel-wide thumbnails, so y alone chooses the target.
    void click(Qt::MouseButton b, int y) { QTest::mouseClick(&strip, b, {}, QPoint(20, y)); }

    struct Ask {
        QString titre, ruche;
        PackedDate d;
    };
    QTemporaryDir dir;
    TImagesPanel strip;
    FakeDesktop desktop;
    FakeTrash trash;
    std::vector<Ask> asked;
};

TEST_F(PhotoStrip, DrawingStops75PixelsAboveTheBottom)
{
    strip.Actualise(true, dir.path(), make(QStringLiteral("A012"), 10, QStringLiteral(" ")));
    // Bottoms 40, 82, ... 250: the sixth crosses 300 - 75 and is the last one drawn.
    EXPECT_EQ(strip.wh.Items(), (std::vector<std::uint16_t>{42, 84, 126, 168, 210, 252}));
    EXPECT_EQ(strip.OutlineColor(), QColor(0, 128, 0));
    const QImage img = Shot(strip, QStringLiteral("photo-strip"));
    // The sixth thumbnail covers 210 to 250, so y 230 shows its colour. A seventh would cover 252
    // to 292, and y 270 proves it was not drawn.
    EXPECT_EQ(img.pixelColor(25, 230), QColor(200, 150, 20));
    EXPECT_NE(img.pixelColor(25, 270), QColor(200, 150, 20));
}

TEST_F(PhotoStrip, RightClickAnsweredYesSendsThumbnailAndPhotoToTheTrash)
{
    strip.Actualise(true, dir.path(), make(QStringLiteral("A012"), 3));
    TestBoxes::Answer(mrOui);
    // Heights add up by 42, so y 60 lies between 42 and 84, on the second thumbnail, number 1.
    click(Qt::RightButton, 60);
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Retirer cette photo ?"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibOuiNon);
    EXPECT_EQ(trash.trashed, QStringList({dir.filePath(QStringLiteral("A012.0305.1.bmp")),
                                          dir.filePath(QStringLiteral("A012.0305.1.jpg"))}));
    // The name list and the heights must shrink together, or later clicks would find the wrong
    // photo.
    EXPECT_EQ(strip.slNf, QStringList({QStringLiteral("A012.0305.0.bmp"), QStringLiteral("A012.0305.2.bmp")}));
    EXPECT_EQ(strip.wh.Count(), 2);
}

TEST_F(PhotoStrip, RightClickAnsweredNoKeepsEverything)
{
    strip.Actualise(true, dir.path(), make(QStringLiteral("A012"), 3));
    TestBoxes::Answer(mrNon);
    click(Qt::RightButton, 10);
    EXPECT_TRUE(trash.trashed.isEmpty());
    EXPECT_EQ(strip.slNf.size(), 3);
}

TEST_F(PhotoStrip, LeftClickOnAThumbnailOpensItsPhoto)
{
    // A name without its file is passed over: the click still finds the right photo.
    QString nf = make(QStringLiteral("A012"), 2);
    // If the absent file took a place, y 50 would fall on photo 0. Since it takes none, the second
    // place is photo 1.
    nf.insert(0, QStringLiteral("A012.0305.9.bmp\r\n"));
    strip.Actualise(true, dir.path(), nf);
    click(Qt::LeftButton, 50);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(dir.filePath(QStringLiteral("A012.0305.1.jpg"))));
    EXPECT_TRUE(asked.empty());
}

TEST_F(PhotoStrip, ClickBelowTheThumbnailsOffersToAddPhotos)
{
    struct Case {
        const char *name;
        const char *prefix;
        const char *lead;
        int n;
        const char *titre;
        const char *ruche;
        PackedDate d;
    };
    // A packed date is the year since 2000 times 512, plus the month times 32, plus the day: 12800
    // + 160 + 3 = 12963.
    const PackedDate may3 = 25 * 512 + 5 * 32 + 3;
    const Case cases[] = {
        {"empty strip", "", "", 0, "Ajouter des photos du rucher", "RR", 0},
        {"apiary strip", "RR00", "", 2, "Ajouter des photos du rucher", "RR", 0},
        {"visit strip", "A012", " ", 2, "Ajouter des photos de la visite de A12 le 03/05/2025", "A12", may3},
    };
    for (const Case &c : cases) {
        asked.clear();
        strip.Actualise(true, dir.path(), make(QString::fromUtf8(c.prefix), c.n, QString::fromUtf8(c.lead)));
        // Two thumbnails end at 84, so y 200 is below them; in the empty strip it is empty space
        // too.
        click(Qt::LeftButton, 200);
        ASSERT_EQ(asked.size(), 1u) << c.name;
        EXPECT_EQ(asked[0].titre, QString::fromUtf8(c.titre)) << c.name;
        EXPECT_EQ(asked[0].ruche, QString::fromUtf8(c.ruche)) << c.name;
        EXPECT_EQ(asked[0].d, c.d) << c.name;
    }
    // A strip of one hive's photos outside a visit offers nothing.
    asked.clear();
    // Same form of name as the visit strip but without the leading space, which is what tells the
    // two apart here.
    strip.Actualise(true, dir.path(), make(QStringLiteral("B003"), 2));
    click(Qt::LeftButton, 200);
    EXPECT_TRUE(asked.empty());
}

} // namespace
