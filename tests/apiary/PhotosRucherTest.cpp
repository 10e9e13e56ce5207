// The photo folder: names after hive code and day, 50-pixel thumbnails, refused pictures and
// names, and removal to the trash.
#include "ApiTestOutils.h"
#include "FakeTrash.h"
#include "LimiteImages.h"
#include "TestBoxes.h"
#include "uPhotosRucher.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

using namespace ApiTest;

namespace {

// The pictures to add and the photo folder are two separate temporary directories, so a listing of
// dossier shows only what the photo functions wrote there.
struct Photos : testing::Test {
    QTemporaryDir sources;
    QTemporaryDir dossier;
    void SetUp() override { FixeAujourdhui(); }
    // Writes a plain w by h JPEG and returns its full path. The format is given explicitly, so nom
    // may end in ".jpeg" or ".JPG" without changing the encoding. The save is checked with EXPECT
    // because ASSERT needs a function returning void.
    QString image(const QString &nom, int w = 200, int h = 100)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString f = sources.filePath(nom);
        EXPECT_TRUE(img.save(f, "JPG"));
        return f;
    }
    // The slash at the end matters: the tests append file names to this path directly.
    QString cible() const { return dossier.path() + QLatin1Char('/'); }
};

TEST_F(Photos, TwoPhotosOfOneHiveAndDayAreNumberedWithTheirThumbnails)
{
    // The name returned is the thumbnail's, not the photo's. "A1" is widened to "A001", and 3 June
    // gives "0306", day first; numbering starts at 0.
    EXPECT_EQ(QStringLiteral("A001.0306.0.bmp"), AjoutePhoto(image("a.jpg"), cible(), "A1", J(2025, 6, 3)));
    // The capital extension is stored in lower case, as the listing below shows.
    EXPECT_EQ(QStringLiteral("A001.0306.1.bmp"), AjoutePhoto(image("b.JPG", 300, 90), cible(), "A1", J(2025, 6, 3)));
    EXPECT_EQ((QStringList{"A001.0306.0.bmp", "A001.0306.0.jpg", "A001.0306.1.bmp", "A001.0306.1.jpg"}),
              QDir(dossier.path()).entryList(QDir::Files, QDir::Name));
    const QImage m0(cible() + "A001.0306.0.bmp"), m1(cible() + "A001.0306.1.bmp");
    // Width is fixed at 50 and height follows the proportions: 100 * 50 / 200 = 25 here, 90 * 50 /
    // 300 = 15 for the second.
    EXPECT_EQ(QSize(50, 25), m0.size());
    EXPECT_EQ(QSize(50, 15), m1.size());
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

// A ".jpeg" and a ".jpg" of one hive and day each keep their own thumbnail, and a hive name read
// from a file never puts a separator into a photo's name.
TEST_F(Photos, EachPhotoHasItsOwnThumbnailAndASafeName)
{
    EXPECT_EQ(QStringLiteral("A001.0306.0.bmp"), AjoutePhoto(image("a.jpeg"), cible(), "A1", J(2025, 6, 3)));
    // Number 0 is taken even though its photo ends in ".jpeg": both photos would otherwise share
    // the thumbnail A001.0306.0.bmp.
    EXPECT_EQ(QStringLiteral("A001.0306.1.bmp"), AjoutePhoto(image("b.jpg", 300, 90), cible(), "A1", J(2025, 6, 3)));
    EXPECT_EQ(QStringLiteral("_a_b.0306.0.bmp"), AjoutePhoto(image("c.jpg"), cible(), "a/b", J(2025, 6, 3)));
    // The dots stay but the slash becomes an underscore and another is put in front, so the name
    // can't climb out of the folder.
    EXPECT_EQ(QStringLiteral("_.._.0306.0.bmp"), AjoutePhoto(image("d.jpg"), cible(), "../", J(2025, 6, 3)));
    EXPECT_EQ((QStringList{"A001.0306.0.bmp", "A001.0306.0.jpeg", "A001.0306.1.bmp", "A001.0306.1.jpg", "_.._.0306.0.bmp",
                           "_.._.0306.0.jpg", "_a_b.0306.0.bmp", "_a_b.0306.0.jpg"}),
              QDir(dossier.path()).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(QSize(50, 25), QImage(cible() + "A001.0306.0.bmp").size());
    EXPECT_EQ(QSize(50, 15), QImage(cible() + "A001.0306.1.bmp").size());
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(Photos, WithoutADateThePhotoIsNamedAfterItsFileDate)
{
    const QString f = image("c.jpg");
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::ReadWrite));
    // Day 0 makes the name fall back on the file's modification time: 12 April gives "1204". Qt
    // sets the time only on an open file, hence the ReadWrite opening above.
    ASSERT_TRUE(q.setFileTime(QDateTime(QDate(2025, 4, 12), QTime(9, 0)), QFileDevice::FileModificationTime));
    q.close();
    EXPECT_EQ(QStringLiteral("RR.1204.0.bmp"), AjoutePhoto(f, cible(), "RR", 0));
}

TEST_F(Photos, AThumbnailIsAtLeastOnePixelHigh)
{
    // 4 * 50 / 600 is below one, which would round down to a height of 0 and give a null image.
    AjoutePhoto(image("large.jpg", 600, 4), cible(), "A1", J(2025, 6, 3));
    EXPECT_EQ(QSize(50, 1), QImage(cible() + "A001.0306.0.bmp").size());
    // A null picture is refused by the return value.
    EXPECT_FALSE(EcritMiniature(QImage(), cible() + "vide.bmp"));
}

// A photo over the image reader's limit (here lowered to 1 MB) is added with its thumbnail; a
// missing one is told as missing.
TEST_F(Photos, ABigPhotoIsAddedAndAMissingOneIsToldMissing)
{
    const QString grande = image("grande.jpg", 1200, 900);
    // Lowered only after the picture is written. At 4 bytes per pixel, 1200 by 900 needs 4,320,000
    // bytes once decoded, well over 1 MB.
    LimiteImages limite(1);
    EXPECT_EQ(QStringLiteral("A001.0306.0.bmp"), AjoutePhoto(grande, cible(), "A1", J(2025, 6, 3)));
    EXPECT_TRUE(TestBoxes::Shown().empty());
    // 900 * 50 / 1200 is 37.5, cut down to 37.
    EXPECT_EQ(QSize(50, 37), QImage(cible() + "A001.0306.0.bmp").size());
    // QImageReader::size() reads the header without decoding the pixels, so the lowered limit
    // doesn't get in the way of this check.
    EXPECT_EQ(QSize(1200, 900), QImageReader(cible() + "A001.0306.0.jpg").size()); // the photo kept whole

    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(AjoutePhoto(sources.filePath("partie.jpg"), cible(), "A1", J(2025, 6, 3)).isEmpty());
    // One box in total, so the big photo above showed none.
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Le fichier \"") + sources.filePath("partie.jpg") + QStringLiteral("\"\rest introuvable.\r\rIl n'est pas ajouté."),
              TestBoxes::Shown()[0].texte);
}

TEST_F(Photos, UnreadablePicturesAndAFullDayAreToldAndSkipped)
{
    const QString faux = sources.filePath("faux.jpg");
    QFile q(faux);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write("pas une image");
    q.close();
    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(AjoutePhoto(faux, cible(), "A1", J(2025, 6, 3)).isEmpty());
    EXPECT_TRUE(TestBoxes::Shown().back().texte.contains(QStringLiteral("n'est pas une image lisible")));
    // Refusal leaves nothing behind, neither the copied photo nor a thumbnail.
    EXPECT_TRUE(QDir(dossier.path()).isEmpty());

    // Takes the numbers 0 to 99 with empty ".jpg" files. No thumbnail is made, so the photo files
    // alone are enough to occupy the numbers.
    for (int i = 0; i < 100; ++i) {
        QFile p(cible() + QStringLiteral("A001.0306.%1.jpg").arg(i));
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    }
    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(AjoutePhoto(image("d.jpg"), cible(), "A1", J(2025, 6, 3)).isEmpty());
    EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Les 100 noms de photo de A1 pour ce jour (0306)")));
    // When the numbers run out there is no fallback to a name without one.
    EXPECT_FALSE(QFileInfo::exists(cible() + "A001.0306.bmp"));
}

TEST_F(Photos, RemovalSendsThePhotoWithMessageAndItsThumbnailSilently)
{
    FakeTrash corbeille;
    AjoutePhoto(image("a.jpg"), cible(), "A1", J(2025, 6, 3));
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(QStringLiteral("A001.0306.0.bmp"), RetirePhoto(cible() + "A001.0306.0.jpg", cible()));
    // The photo goes first, then its thumbnail.
    EXPECT_EQ((QStringList{cible() + "A001.0306.0.jpg", cible() + "A001.0306.0.bmp"}), corbeille.trashed);
    // Two files are trashed but only one box is shown: the thumbnail goes without a message.
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.endsWith(QStringLiteral("est placé dans la corbeille de Windows")));
}

TEST(PhotosFiltre, RemovalFiltersNameTheHiveOrTheApiary)
{
    FixeAujourdhui();
    // A filter is a label and a pattern separated by "|". With a hive and a day the pattern holds
    // both, and the star covers the photo's number; with "RR" and day 0 it takes in every day.
    EXPECT_EQ(QStringLiteral("Photos de \"A1\"|A001.0306*.jpg"), FiltreRetraitPhotos("A1", "Le Bois", J(2025, 6, 3)));
    EXPECT_EQ(QStringLiteral("Photos du rucher \"Le Bois\"|RR*.jpg"), FiltreRetraitPhotos("RR", "Le Bois", 0));
    // Only the extension changes: a folder in front is kept, and a bare name stays bare.
    EXPECT_EQ(QStringLiteral("/p/A001.0306.0.bmp"), NomMiniature("/p/A001.0306.0.jpg"));
    EXPECT_EQ(QStringLiteral("RR.0306.2.bmp"), NomMiniature("RR.0306.2.jpeg"));
}

} // namespace
