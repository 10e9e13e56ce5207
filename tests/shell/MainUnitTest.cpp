#include "MainFixture.h"

#include "PageExtControl.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

TEST_F(MainFixture, StartWithEmptyApiaryShowsOneGreenTab)
{
    const QString f = EcritVide(QStringLiteral("Le Bois"));
    EXPECT_EQ(290, QFileInfo(f).size());
    TmainForm &m = Fenetre();
    m.Param1 = QStringLiteral("Le Bois");
    ASSERT_TRUE(m.Go());
    ASSERT_EQ(1, m.NbOnglets());
    EXPECT_EQ(QStringLiteral("Le Bois"), m.CaptionOnglet(0));
    const TTabColors &c = m.Classeur->Pages(0)->Colors();
    EXPECT_EQ(QColor(0, 0x80, 0), c.ActiveFill1());
    EXPECT_EQ(QColor(0, 0xFF, 0), c.ActiveFill2());
    EXPECT_EQ(QColor(0xC0, 0xC0, 0xC0), c.InActivefill1());
    EXPECT_EQ(QColor(0x80, 0x80, 0x80), c.InActivefill2());
    EXPECT_EQ(m.BoxOnglet(0), RucherCourant);
    EXPECT_TRUE(m.MainTimer->isActive());
    EXPECT_EQ(1, m.Tim);
}
