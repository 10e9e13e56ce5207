/*
 * Checks helpers that touch the whole process: detecting another instance, the system beep,
 * waiting while events run, and lining up forms. The real detection test claims a title, then
 * starts this same program with an environment variable and a filter, so that the child runs
 * SecondInstance and reports through its exit code and output. The other tests use fakes or a
 * scripted clock, so the 250 ms wait takes no real time.
 */
#include "FakeSingleInstance.h"
#include "FakeSystemBeep.h"
#include "TestBoxes.h"
#include "XvfbServer.h"
#include "uClock.h"
#include "uDiversOutils.h"
#include "uRichInfo.h"
#include "uWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

namespace {
// Compared letter for letter with the box, so this text and the one AlreadyRunning shows must
// change together.
QString runningText(const QString &title)
{
    return title + QStringLiteral(" est déjà en cours d'éxécution\rUtiliser la barre des taches pour basculer");
}

// Gives the application another title for the scope.
class Title {
public:
    // The destructor gives the old name back even when an ASSERT leaves the test early.
    explicit Title(const QString &title) : m_old(QCoreApplication::applicationName())
    {
        QCoreApplication::setApplicationName(title);
    }
    ~Title() { QCoreApplication::setApplicationName(m_old); }

private:
    QString m_old;
};

// Runs this test program again as a second instance; it plays SecondInstance.* below.
struct Child {
    int exitCode = -1;
    QByteArray output;
};
Child runSecondInstance(const QString &title, const QStringList &qtArgs, const QProcessEnvironment &env)
{
    QProcess child;
    QProcessEnvironment e = env;
    // The variable carries the title and is also what keeps the child's test from skipping itself.
    e.insert(QStringLiteral("MELVADO_SECOND_INSTANCE"), title);
    child.setProcessEnvironment(e);
    // Standard output and errors are merged, so a failing child's whole report can be printed by
    // the parent.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), qtArgs + QStringList{"--gtest_filter=SecondInstance.*"});
    child.waitForFinished(30000);
    return {child.exitCode(), child.readAll()};
}
} // namespace

// The second instance itself: skipped unless started by the test below.
TEST(SecondInstance, SeesTheFirstAndSaysSo)
{
    const QString title = qEnvironmentVariable("MELVADO_SECOND_INSTANCE");
    if (title.isEmpty())
        GTEST_SKIP() << "played only as the second instance of SingleInstance tests";
    // The name must be set before AlreadyRunning, which looks for the application's current title.
    const Title named(title);
    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(AlreadyRunning());
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte.toStdString(), runningText(title).toStdString());
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibInformation);
    // Set by the parent, this proves that the child really ran on the requested Qt platform and
    // did not fall back on another.
    const QString platform = qEnvironmentVariable("MELVADO_EXPECTED_PLATFORM");
    EXPECT_EQ(QGuiApplication::platformName().toStdString(), platform.toStdString());
}

TEST(SingleInstance, ASecondInstanceOfTheSameUserIsDetected)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment copy is already taken, so the cache folder is set twice: here for the
    // children and by qputenv for this process. Both sides then share one folder.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.path());
    qputenv("XDG_CACHE_HOME", dir.path().toUtf8());
    // The process number keeps test runs going on at the same time from seeing each other's title.
    const QString title = QStringLiteral("MelvadoEssai%1").arg(QCoreApplication::applicationPid());
    const Title named(title);
    // This call claims the title and has to come before the children start, or they would find no
    // first instance.
    EXPECT_FALSE(AlreadyRunning());
    // This instance's own claim does not count against itself.
    EXPECT_FALSE(FindAppWindow(title, true));

    env.insert(QStringLiteral("MELVADO_EXPECTED_PLATFORM"), QStringLiteral("offscreen"));
    const Child offscreen = runSecondInstance(title, {}, env);
    EXPECT_EQ(offscreen.exitCode, 0) << offscreen.output.constData();
    // A skipped test also exits with 0, so the exit code alone would not show that the child
    // played its part.
    EXPECT_TRUE(offscreen.output.contains("[  PASSED  ] 1 test")) << offscreen.output.constData();

    XvfbServer x;
    if (x.running()) {
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
        env.insert(QStringLiteral("MELVADO_EXPECTED_PLATFORM"), QStringLiteral("xcb"));
        const Child onX = runSecondInstance(title, {"-platform", "xcb"}, env);
        EXPECT_EQ(onX.exitCode, 0) << onX.output.constData();
        EXPECT_TRUE(onX.output.contains("[  PASSED  ] 1 test")) << onX.output.constData();
    }
    qunsetenv("XDG_CACHE_HOME");
}

TEST(SingleInstance, NoOtherInstanceMeansTheTitleIsTaken)
{
    FakeSingleInstance instances;
    EXPECT_FALSE(AlreadyRunning());
    EXPECT_EQ(instances.claimed, QStringList{QCoreApplication::applicationName()});
    // The fake now reports another holder of the title, which FindAppWindow finds without showing
    // a box.
    instances.others = QStringList{QStringLiteral("Melvado")};
    EXPECT_TRUE(FindAppWindow(QStringLiteral("Melvado"), false));
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST(ProcessHelpers, BeepSettingIsKeptAndGivenBack)
{
    FakeSystemBeep beep(true);
    SetSystemBeep(false);
    // BipSysteme receives the state from before the call: true after the first, false after the
    // second. Passing it back therefore sends false, the third recorded change.
    EXPECT_TRUE(BipSysteme);
    SetSystemBeep(true);
    EXPECT_FALSE(BipSysteme);
    SetSystemBeep(BipSysteme);
    EXPECT_EQ(beep.changes, QList<bool>({false, true, false}));
}

TEST(ProcessHelpers, WaitPumpingProcessesEventsForTheWholeWait)
{
    std::int64_t now = 0;
    Clock::SetTickProvider([&] { return now; });
    // Waiting just moves the scripted clock on, so the total asked for can be read from now.
    Wait::SetHandler([&](int ms) { now += ms; });
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // A wait of 0 returns without running events, so the timer is still pending for the next call.
    WaitPumping(0);
    EXPECT_FALSE(fired);
    WaitPumping(250);
    EXPECT_TRUE(fired);
    EXPECT_EQ(now, 250);
}

TEST(ProcessHelpers, AlignOnFormTakesTheSidesTheFlagsAsk)
{
    struct Box {
        QRect r;
        QRect geometry() const { return r; }
        void setGeometry(const QRect &g) { r = g; }
    };
    const Box main{QRect(100, 50, 800, 600)};
    // Bit 1 takes top and height from the main form, bit 2 takes left and width. With flag 1 the
    // form keeps x 10 and width 30 but gets y 50 and height 600.
    struct Case {
        unsigned flags;
        QRect expected;
    } cases[] = {
        {0, QRect(10, 20, 30, 40)},
        {1, QRect(10, 50, 30, 600)},
        {2, QRect(100, 20, 800, 40)},
        {3, QRect(100, 50, 800, 600)},
    };
    for (const Case &c : cases) {
        Box form{QRect(10, 20, 30, 40)};
        AlignOnForm(main, form, c.flags);
        EXPECT_EQ(form.r, c.expected) << c.flags;
    }
}
