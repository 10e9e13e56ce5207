/*
 * Checks that desktop and message box requests reach the test doubles, which record them instead
 * of opening anything.
 */
#include "FakeDesktop.h"
#include "TestBoxes.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

TEST(Seams, DesktopRequestsReachTheInstalledService)
{
    // Constructing the fake is enough for Desktop() to reach it.
    FakeDesktop desktop;
    EXPECT_TRUE(Desktop().openUrl(QUrl(QStringLiteral("https://example.org/aide"))));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front().host(), QStringLiteral("example.org"));
}

TEST(Seams, InfoBoxAnswersFromTheScript)
{
    TestBoxes::Answer(mrOui);
    EXPECT_EQ(InfoBox(QStringLiteral("Continuer ?"), ibOuiNon), mrOui);
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown().front().genre, ibOuiNon);
    // The scripted answer has been used up.
    EXPECT_EQ(TestBoxes::Pending(), 0);
}
