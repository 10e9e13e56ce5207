// The real camera over Qt Multimedia, on whatever machine runs the tests.
#include "uCamera.h"

#include <gtest/gtest.h>

TEST(Camera, UnknownDeviceDoesNotStartAndGivesNoFrame)
{
    ICamera &c = Camera();
    const QStringList noms = c.Appareils();
    EXPECT_FALSE(noms.contains(QStringLiteral("Aucun appareil de ce nom")));
    EXPECT_FALSE(c.Demarre(QStringLiteral("Aucun appareil de ce nom")));
    EXPECT_TRUE(c.DerniereImage().isNull());
    c.Arrete();
}
