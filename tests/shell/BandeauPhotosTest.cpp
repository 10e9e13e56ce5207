// The photo strip of the main window, as its button shows it beside the plan.
#include "MainFixture.h"

#include "ImagesPanel.h"

#include <QtGui/QImage>
#include <QtTest/QTest>

TEST_F(MainFixture, ThePhotoStripShownByItsButtonHoldsItsThumbnails)
{
    TmainForm &m = Fenetre();
    m.resize(1000, 700);
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    // The button acts on an open apiary.
    EcritVide(QStringLiteral("Haut"));
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("Haut"), QString(), 0, true));
    ASSERT_TRUE(Coche("bPhotos", true));
    QCoreApplication::processEvents();
    ASSERT_TRUE(m.phPanel->isVisible());
    // A thumbnail is 50 pixels wide; a strip narrower than that shows slivers of them.
    EXPECT_GE(m.phPanel->width(), 50);

    const QString dossier = DossierDonnees + QStringLiteral("Photos/");
    QDir().mkpath(dossier);
    QImage mini(50, 30, QImage::Format_RGB32);
    mini.fill(Qt::red);
    ASSERT_TRUE(mini.save(dossier + QStringLiteral("RR.0306.0.bmp")));
    auto *strip = qobject_cast<TImagesPanel *>(m.phPanel);
    ASSERT_NE(nullptr, strip);
    strip->Actualise(true, dossier, QStringLiteral("RR.0306.0.bmp"));
    EXPECT_EQ(QStringList{QStringLiteral("RR.0306.0.bmp")}, strip->DrawnNames());
    EXPECT_GE(strip->contentsRect().width(), mini.width());

    ASSERT_TRUE(Coche("bPhotos", false));
    EXPECT_FALSE(m.phPanel->isVisible());
}
