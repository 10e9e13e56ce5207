/*
 * Exercises the HTTP helpers, the connection check and the shell opener without leaving the
 * machine. The HTTP tests share a fixture: a loopback server is told what to serve, stall or
 * trickle, a client with a short time-out asks for it, and the server's request list shows what
 * really went over the wire. Downloads land in a temporary directory and are read back from there.
 * The last two tests use fakes for the network state and the desktop, and message boxes are
 * answered in advance and then inspected.
 */
#include "TestFichiers.h"
#include "FakeDesktop.h"
#include "FakeNetState.h"
#include "HttpTestServer.h"
#include "TestBoxes.h"
#include "uInternetOutils.h"
#include "uRichInfo.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#ifndef MELVADO_LENTEUR
// Applies when the build defines no factor of its own; every time-out and time margin that
// multiplies by kLenteur grows with it.
#define MELVADO_LENTEUR 1
#endif

namespace {
// Loopback time-outs, stretched in a sanitized build.
constexpr int kLenteur = MELVADO_LENTEUR;
// Long enough for a loopback exchange, short enough that the tests which wait for a failure stay
// quick.
constexpr int kShortTimeoutMs = 300 * kLenteur;

// The server is declared before the client, so it is built first and destroyed after it.
class HttpTest : public testing::Test {
protected:
    HttpTest() : http(kShortTimeoutMs) {}
    QString file(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QByteArray read(const QString &name) const { return TestFichiers::LitTout(file(name)); }

    HttpTestServer server;
    THttpClient http;
    QTemporaryDir dir;
};
} // namespace

TEST_F(HttpTest, GetTextGivesTheBodyOrAFailureStartingWithADash)
{
    server.serve("/msjList.txt", 200, "Melvado.exe\r\nAide.chm", QDateTime(), "text/plain; charset=utf-8");
    // No content type is given here and a lone E9 byte is not valid UTF-8, yet the accents must
    // come out right.
    server.serve("/ansi.txt", 200, "R\xE9sum\xE9");
    QString reply;
    HttpGetText(http, server.url("/msjList.txt"), hgHourglass, reply);
    EXPECT_EQ(reply, QStringLiteral("Melvado.exe\r\nAide.chm"));
    HttpGetText(http, server.url("/ansi.txt"), 0, reply);
    EXPECT_EQ(reply, QStringLiteral("Résumé"));

    // Without the box flag the failure travels in the reply itself: a dash, then the status line.
    // A caller tells failure from text by that first character.
    HttpGetText(http, server.url("/absent.txt"), 0, reply);
    EXPECT_EQ(reply, QStringLiteral("-HTTP/1.1 404 Not Found"));
    // Exactly one request for each call, in order: a 404 is not asked again.
    EXPECT_EQ(server.requests, QStringList({"GET /msjList.txt", "GET /ansi.txt", "GET /absent.txt"}));
}

TEST_F(HttpTest, GetTextWithTheBoxLeavesTheReply)
{
    // The answer is set before the call because the box is shown inside HttpGetText, which returns
    // only once it is answered.
    TestBoxes::Answer(mrOk);
    QString reply = QStringLiteral("avant");
    const QString url = server.url("/absent.txt");
    HttpGetText(http, url, hgErrorBox, reply);
    // With hgErrorBox the error goes to the box and the caller's text stays as it was, with no
    // dash message in it.
    EXPECT_EQ(reply, QStringLiteral("avant"));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Problème lié à internet:\rErreur pour \"") + url
                                               + "\" : \rHTTP/1.1 404 Not Found\r\rImpossible de continuer");
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
}

TEST_F(HttpTest, StalledServerAndClosedPortFailWithinTheTimeout)
{
    server.stall("/lent.txt");
    // Two ways to get no answer: a server that takes the request and stays silent, and a port
    // where nothing listens.
    for (const QString &url : {server.url("/lent.txt"), HttpTestServer::closedPortUrl("/x.txt")}) {
        QElapsedTimer clock;
        clock.start();
        QString reply;
        HttpGetText(http, url, 0, reply);
        // The client gives up after 300 ms without progress; 2000 leaves a wide margin for a slow
        // machine, and both scale by the same factor.
        EXPECT_LT(clock.elapsed(), 2000 * kLenteur) << url.toStdString();
        EXPECT_TRUE(reply.startsWith(QLatin1Char('-'))) << reply.toStdString();
    }
    // Only the stalled address reached this server, and it was asked once.
    EXPECT_EQ(server.requests, QStringList{"GET /lent.txt"});
}

// Each kind of request takes at most so many bytes, announced or not, and a server trickling
// bytes (each within the no-progress time-out) is cut at the total deadline.
TEST_F(HttpTest, ARequestKindHasASizeCapAndATotalDeadline)
{
    const QByteArray grand(2000, 'x');
    server.serve("/annonce.txt", 200, grand);
    server.serve("/muet.txt", 200, grand);
    // With no length announced, the client can find the excess only by counting the bytes it
    // receives.
    server.unannounced("/muet.txt");
    for (const char *chemin : {"/annonce.txt", "/muet.txt"}) {
        // 2000 bytes against a cap of 1000 fail, and no truncated body is handed over. The same
        // body with a cap of 2000 passes below, so the cap is inclusive.
        const THttpClient::Result r = http.get(server.url(chemin), nullptr, THttpClient::Limites{1000, 10000});
        EXPECT_FALSE(r.ok) << chemin;
        EXPECT_TRUE(r.body.isEmpty()) << chemin;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Réponse trop longue"))) << r.error.toStdString();
        EXPECT_TRUE(http.get(server.url(chemin), nullptr, THttpClient::Limites{2000, 10000}).ok) << chemin;
    }
    // The caps may be equal, but a picture may not be allowed more than a file, nor a text more
    // than a picture.
    EXPECT_GE(THttpClient::Fichier.octetsMax, THttpClient::Image.octetsMax);
    EXPECT_GE(THttpClient::Image.octetsMax, THttpClient::Texte.octetsMax);

    server.serve("/goutte.txt", 200, QByteArray(100, 'y'));
    server.trickle("/goutte.txt", 50 * kLenteur); // each byte well within the time-out without progress
    QElapsedTimer clock;
    clock.start();
    // 100 bytes at 50 ms each would take about 5 s. Neither the size cap of 1000 nor the 300 ms
    // without progress can stop that, so the 600 ms deadline is the one that cuts.
    const THttpClient::Result r = http.get(server.url("/goutte.txt"), nullptr, THttpClient::Limites{1000, 600 * kLenteur});
    EXPECT_LT(clock.elapsed(), 3000 * kLenteur);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("Réponse incomplète après %1 ms").arg(600 * kLenteur));
}

// The answer of a request made without waiting comes through the event loop, never before the
// call returns.
TEST_F(HttpTest, AnAsynchronousGetAnswersLater)
{
    server.serve("/page.htm", 200, "<b>Version 24.06</b>", QDateTime(), "text/html; charset=utf-8");
    // A list rather than a single string, so that a callback called twice would show.
    std::vector<QString> recus;
    QEventLoop boucle;
    http.getAsync(server.url("/page.htm"), THttpClient::Texte, [&](const THttpClient::Result &r) {
        recus.push_back(TexteHttp(r));
        boucle.quit();
    });
    // Checked before the loop runs: a callback called from inside getAsync would already have
    // filled the list.
    EXPECT_TRUE(recus.empty());
    QTimer::singleShot(5000, &boucle, &QEventLoop::quit); // a guard: the answer comes long before
    boucle.exec();
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0], QStringLiteral("<b>Version 24.06</b>"));
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyAfterACompleteReply)
{
    server.serve("/Melvado.exe", 200, "version 2");
    server.serve("/vide.txt", 200, "");
    // Starts non-empty so that the check below proves a success clears it.
    QString error = QStringLiteral("x");
    DownloadFile(server.url("/Melvado.exe"), file("Melvado.exe"), &http, error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(read("Melvado.exe"), QByteArray("version 2"));

    // Same target as the good download: a 404, and then a time-out, must leave the earlier content
    // in place.
    DownloadFile(server.url("/absent.exe"), file("Melvado.exe"), &http, error);
    EXPECT_EQ(error, QStringLiteral("HTTP/1.1 404 Not Found"));
    EXPECT_EQ(read("Melvado.exe"), QByteArray("version 2"));

    server.stall("/lent.exe");
    DownloadFile(server.url("/lent.exe"), file("Melvado.exe"), &http, error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read("Melvado.exe"), QByteArray("version 2"));

    // A null client is accepted, and an empty body is a success that makes an empty file, not an
    // error.
    DownloadFile(server.url("/vide.txt"), file("vide.txt"), nullptr, error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(read("vide.txt"), QByteArray());
    // The listing also proves that neither the failures nor the successes left a temporary file
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Melvado.exe", "vide.txt"}));
}

TEST_F(HttpTest, DownloadToAFileThatCannotBeMadeAsksNothingOfTheNetwork)
{
    QString error;
    // The parent folders do not exist. The target is tried before the network, so the request list
    // stays empty; the error starts with a blank followed by some text.
    DownloadFile(server.url("/Melvado.exe"), file("pas/de/dossier/Melvado.exe"), &http, error);
    EXPECT_TRUE(error.startsWith(QLatin1Char(' '))) << error.toStdString();
    EXPECT_GT(error.size(), 1);
    EXPECT_TRUE(server.requests.isEmpty());
    // HttpGetFile takes no client, so the short time-out has to be set globally. It returns its
    // error as text, empty meaning success.
    SetHttpTimeoutMs(kShortTimeoutMs);
    EXPECT_FALSE(HttpGetFile(HttpTestServer::closedPortUrl("/x"), file("x")).isEmpty());
    EXPECT_FALSE(QFile::exists(file("x")));
}

TEST_F(HttpTest, HeadGivesTheFileDate)
{
    // Whole seconds in UTC, because an HTTP date carries nothing finer and the comparison is
    // exact.
    const QDateTime date(QDate(2025, 3, 27), QTime(14, 30, 5), Qt::UTC);
    server.serve("/Melvado.exe", 200, "big body", date);
    QDateTime got;
    ASSERT_TRUE(HttpHeadDate(http, server.url("/Melvado.exe"), got));
    EXPECT_EQ(got, date);
    // HEAD and not GET: the date is obtained without fetching the body.
    EXPECT_EQ(server.requests, QStringList{"HEAD /Melvado.exe"});
    QString error;
    EXPECT_FALSE(HttpHeadDate(http, server.url("/absent.exe"), got, &error));
    EXPECT_EQ(error, QStringLiteral("HTTP/1.1 404 Not Found"));
}

TEST_F(HttpTest, JpegPictureIsLoadedOnlyFromAGoodReply)
{
    QImage source(4, 3, QImage::Format_RGB32);
    source.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&buffer, "JPEG"));
    server.serve("/1.jpg", 200, buffer.data(), QDateTime(), "image/jpeg");
    // Status and content type are both good here, so only decoding the body can reveal the
    // failure.
    server.serve("/bad.jpg", 200, "not a picture", QDateTime(), "image/jpeg");

    QImage picture;
    ASSERT_TRUE(HttpGetJpeg(http, server.url("/1.jpg"), picture));
    EXPECT_EQ(picture.size(), QSize(4, 3));
    EXPECT_FALSE(HttpGetJpeg(http, server.url("/bad.jpg"), picture));
    EXPECT_FALSE(HttpGetJpeg(http, server.url("/absent.jpg"), picture));
    // Neither failure touched the picture loaded before them.
    EXPECT_EQ(picture.size(), QSize(4, 3));
}

TEST(Internet, ConnectionStateIsAskedOncePerRun)
{
    FakeNetState net(false);
    // The argument decides whether the user is told: false stays silent, true shows the box below.
    EXPECT_FALSE(InternetAvailable(false));
    EXPECT_TRUE(TestBoxes::Shown().empty());
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(InternetAvailable(true));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Pas d'accès à internet actuellement.\r\rImpossible de continuer"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibAvertissement);
    // The network comes up, yet the answer stays false: the first result is kept and the state is
    // not asked for again.
    net.isUp = true;
    EXPECT_FALSE(InternetAvailable(false));
    EXPECT_EQ(net.asked, 1);
}

TEST(Internet, ShellOpenOpensOnlyAddressesAndDocuments)
{
    QTemporaryDir dir;
    const QString doc = dir.path() + "/Aide.pdf";
    const QString program = dir.path() + "/lanceur";
    const QString link = dir.path() + "/piege.desktop";
    for (const QString &f : {doc, program, link}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    // The execute permission is what sets this file apart; like the others it is empty.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);

    FakeDesktop desktop;
    // A document is accepted as a full path or as a file URL, provided it exists. The bare name
    // Aide.pdf is refused even though such a file lies in the temporary directory, and so are
    // other schemes.
    struct Case {
        QString target;
        bool opened;
    } cases[] = {
        {"https://example.org/aide.htm", true},
        {"http://example.org/", true},
        {"mailto:contact@example.org", true},
        {doc, true},
        {QUrl::fromLocalFile(doc).toString(), true},
        {program, false},
        {link, false},
        {dir.path() + "/absent.pdf", false},
        {"ftp://example.org/x", false},
        {"javascript:alert(1)", false},
        {"Aide.pdf", false},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so the count below is 0 or 1 for that target alone.
        desktop.opened.clear();
        EXPECT_EQ(ShellOpen(c.target), c.opened) << c.target.toStdString();
        EXPECT_EQ(desktop.opened.size(), c.opened ? 1 : 0) << c.target.toStdString();
    }
}
