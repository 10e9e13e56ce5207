/*
 * Exercises the small web page window against a local HTTP server that serves two linked pages.
 * Pages are loaded with open or Go, links are followed through linkClicked or the toolbar buttons,
 * and the result is read as plain text from the WB browser. The network state, the desktop and the
 * message boxes are fakes, so nothing leaves the test.
 */
#include "FakeDesktop.h"
#include "FakeNetState.h"
#include "HttpTestServer.h"
#include "TestBoxes.h"
#include "uInternetOutils.h"
#include "uNavigInternet.h"
#include "uRichInfo.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>
#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {
class InternetFormTest : public testing::Test {
protected:
    InternetFormTest()
    {
        // A new fixture is built for each test, so the pages are registered afresh and the
        // server's request log starts empty.
        server.serve("/aide.htm", 200,
                     "<html><body><h1>Aide</h1><a href=\"suite.htm\">suite</a> <a href=\"mailto:a@example.org\">m</a></body></html>",
                     QDateTime(), "text/html; charset=utf-8");
        server.serve("/suite.htm", 200, "<html><body><p>Page deux</p></body></html>", QDateTime(), "text/html");
    }
    std::string page() const { return form.WB->toPlainText().toStdString(); }

    // Declared before the form so that the connected state is in place when the form is built and
    // outlasts it.
    FakeNetState net{true};
    HttpTestServer server;
    TInternetForm form;
};
} // namespace

TEST_F(InternetFormTest, ShowsThePageAndFollowsLinksBackAndForth)
{
    ASSERT_TRUE(form.open(server.url("/aide.htm"), 300, 400));
    EXPECT_EQ(form.windowTitle(), server.url("/aide.htm"));
    // open takes the height before the width: 300, 400 gives a window 400 wide and 300 high.
    EXPECT_EQ(form.size(), QSize(400, 300));
    EXPECT_NE(page().find("Aide"), std::string::npos);

    // The link is relative and is resolved against the page shown, as the second request below
    // confirms.
    form.linkClicked(QUrl(QStringLiteral("suite.htm")));
    EXPECT_NE(page().find("Page deux"), std::string::npos);
    // Buttons are looked up by object name, so renaming one in the form breaks these clicks.
    QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("bRetour")), Qt::LeftButton);
    EXPECT_NE(page().find("Aide"), std::string::npos);
    QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("bAvance")), Qt::LeftButton);
    EXPECT_NE(page().find("Page deux"), std::string::npos);
    // Nothing further forward: the click is ignored.
    QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("bAvance")), Qt::LeftButton);
    EXPECT_NE(page().find("Page deux"), std::string::npos);
    // Only the first two requests are compared: whether going back or forward asks the server
    // again is left open.
    EXPECT_EQ(server.requests.mid(0, 2), QStringList({"GET /aide.htm", "GET /suite.htm"}));

    QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("bClose")), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(InternetFormTest, MissingPageSaysSoInTheWindow)
{
    SetHttpTimeoutMs(300);
    // The address is not registered with the server. open still returns true, because the failure
    // is shown as a page in the window.
    ASSERT_TRUE(form.open(server.url("/absent.htm"), 300, 400));
    EXPECT_NE(page().find("Page inaccessible"), std::string::npos);
    EXPECT_NE(page().find("404"), std::string::npos);
}

TEST_F(InternetFormTest, MailLinksGoToTheDesktopProgramsAndLocalFilesNever)
{
    FakeDesktop desktop;
    // The file really exists, so its link is not turned down merely because the target is absent.
    QTemporaryFile document(QDir::tempPath() + QStringLiteral("/docXXXXXX.pdf"));
    ASSERT_TRUE(document.open());
    ASSERT_TRUE(form.open(server.url("/aide.htm"), 300, 400));
    form.linkClicked(QUrl(QStringLiteral("mailto:a@example.org")));
    form.linkClicked(QUrl::fromLocalFile(document.fileName()));
    form.linkClicked(QUrl(QStringLiteral("file:///bin/sh")));
    form.linkClicked(QUrl(QStringLiteral("javascript:alert(1)")));
    // Of the four links only the mail one reaches the desktop, and none of them replaces the page
    // shown.
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_NE(page().find("Aide"), std::string::npos);
}

TEST_F(InternetFormTest, WithoutZeroHeightTheWindowLiesOverTheMainWindow)
{
    QMainWindow main;
    main.setGeometry(120, 80, 640, 480);
    main.show();
    // With height and width at 0 the window takes the geometry of the visible main window,
    // position included.
    ASSERT_TRUE(form.open(server.url("/aide.htm"), 0, 0));
    EXPECT_EQ(form.geometry(), main.geometry());
}

TEST(InternetForm, WithoutInternetOnlyTheWarningShows)
{
    // A plain test without the fixture, whose network state is connected. Go raises the warning
    // and returns with the window still hidden.
    FakeNetState net(false);
    TInternetForm form;
    TestBoxes::Answer(mrOk);
    form.Go(QStringLiteral("http://127.0.0.1:1/aide.htm"), 300, 400);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibAvertissement);
}
