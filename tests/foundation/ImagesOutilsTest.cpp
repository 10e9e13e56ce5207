// Pictures read under the image reader's allocation limit: scaled where their format allows,
// refused with their reason otherwise.
#include "LimiteImages.h"
#include "QtMessageGuard.h"
#include "uImagesOutils.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory, removed with the fixture, so file names may repeat
// from one test to another.
struct PhotoLue : testing::Test {
    QTemporaryDir dir;
    // A 1200 x 900 picture: 4.3 MB decoded, over a limit of 1 MB.
    QString image(const char *nom, const char *format, int w = 1200, int h = 900)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString f = dir.filePath(QString::fromLatin1(nom));
        EXPECT_TRUE(img.save(f, format));
        return f;
    }
    // Writes the bytes as they are, with no encoder, so a name's extension can disagree with its
    // content. The local QFile closes on return, which flushes the bytes before the caller reads
    // the path.
    QString fichier(const char *nom, const QByteArray &octets)
    {
        const QString f = dir.filePath(QString::fromLatin1(nom));
        QFile q(f);
        EXPECT_TRUE(q.open(QIODevice::WriteOnly));
        q.write(octets);
        return f;
    }
};

} // namespace

TEST_F(PhotoLue, APictureOverTheReadersLimitIsReadScaledWithItsShape)
{
    const QString jpg = image("grande.jpg", "JPG");
    const QString png = image("grande.png", "PNG");
    // Declared after the pictures are saved; from here on a full decoding at 4 bytes a pixel (1200
    // x 900 x 4 = 4,320,000 bytes) is over the limit.
    LimiteImages limite(1);
    for (const QString &f : {jpg, png}) {
        {
            // The inner block destroys this object before LitPhoto is called, so the allowance
            // covers the plain reading alone.
            AllowQtWarnings refus(QStringLiteral("exceeds the current allocation limit"));
            ASSERT_TRUE(QImageReader(f).read().isNull()) << f.toStdString(); // what a plain reading gives
        }
        const TPhotoLue p = LitPhoto(f);
        ASSERT_EQ(TLecturePhoto::Lue, p.Etat) << f.toStdString();
        EXPECT_EQ(QSize(1200, 900), p.Taille);
        // 1 MiB at 4 bytes a pixel is 262144 pixels, so a 4:3 picture can be at most about 591 x
        // 443. The lower bound on the width rejects a mere thumbnail.
        EXPECT_LE(qint64(p.Image.width()) * p.Image.height() * 4, 1024 * 1024) << f.toStdString();
        EXPECT_GE(p.Image.width(), 200) << f.toStdString();
        EXPECT_NEAR(4.0 / 3.0, double(p.Image.width()) / p.Image.height(), 0.02) << f.toStdString();
        const QColor milieu(p.Image.pixel(p.Image.width() / 2, p.Image.height() / 2));
        // Qt::darkGreen is (0, 128, 0). JPEG is lossy and scaling may blend, hence the margin of
        // 8.
        EXPECT_NEAR(128, milieu.green(), 8) << f.toStdString();
        EXPECT_LE(milieu.red(), 8) << f.toStdString();
    }
}

TEST_F(PhotoLue, TheSizeAskedIsTheLongerSide)
{
    // The third column bounds the longer side: 400 x 300 asked at 100 gives 100 x 75, and upright
    // 300 x 400 gives 75 x 100. A picture already smaller is not enlarged, and 0 means no bound.
    const struct {
        int w, h, cote;
        QSize attendue;
    } cas[] = {{400, 300, 100, {100, 75}}, {300, 400, 100, {75, 100}}, {80, 60, 100, {80, 60}}, {400, 300, 0, {400, 300}}};
    for (const auto &c : cas) {
        const TPhotoLue p = LitPhoto(image("p.png", "PNG", c.w, c.h), c.cote);
        ASSERT_EQ(TLecturePhoto::Lue, p.Etat);
        EXPECT_EQ(c.attendue, p.Image.size()) << c.w << "x" << c.h << " " << c.cote;
    }
}

TEST_F(PhotoLue, EachRefusalSaysWhy)
{
    const QString png = image("vraie.png", "PNG", 300, 200);
    QFile q(png);
    ASSERT_TRUE(q.open(QIODevice::ReadOnly));
    // The PNG signature (8 bytes) and the IHDR chunk (25 bytes) fit in the first 60.
    const QByteArray entete = q.read(60); // the header whole, its data cut
    q.close();
    QByteArray geante = entete; // a header that says 60000 x 60000
    // IHDR holds the width at offset 16 and the height at 20, big-endian: 0x0000EA60 is 60000. The
    // explicit length of 4 is needed because the literal starts with zero bytes.
    for (int i : {16, 20})
        geante.replace(i, 4, QByteArray("\x00\x00\xEA\x60", 4));
    const QString bmp = image("grande.bmp", "BMP");
    LimiteImages limite(1);
    // An existing directory is reported like a missing file. The BMP has the same size as the JPEG
    // and PNG that are read scaled above, but here the expected outcome is a refusal that quotes
    // its dimensions.
    const struct {
        QString fichier;
        TLecturePhoto etat;
        QString raison;
    } cas[] = {
        {dir.filePath(QStringLiteral("absente.jpg")), TLecturePhoto::Absente, QStringLiteral("est introuvable")},
        {dir.path(), TLecturePhoto::Absente, QStringLiteral("est introuvable")},
        {fichier("texte.jpg", "pas une image"), TLecturePhoto::Illisible, QStringLiteral("n'est pas une image lisible")},
        {fichier("coupee.png", entete), TLecturePhoto::Illisible, QStringLiteral("n'est pas une image lisible")},
        {fichier("geante.png", geante), TLecturePhoto::Illisible, QStringLiteral("n'est pas une image lisible")},
        {bmp, TLecturePhoto::TropGrande, QStringLiteral("est une image trop grande (1200 x 900 pixels) pour être lue")},
    };
    for (const auto &c : cas) {
        const TPhotoLue p = LitPhoto(c.fichier);
        EXPECT_EQ(c.etat, p.Etat) << c.fichier.toStdString();
        // No refusal may hand back a partial picture.
        EXPECT_TRUE(p.Image.isNull()) << c.fichier.toStdString();
        EXPECT_EQ(c.raison, RaisonPhoto(p)) << c.fichier.toStdString();
    }
}
