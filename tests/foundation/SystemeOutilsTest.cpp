/*
 * Tests the system helpers: version texts, administrator rights, desktop shortcuts, started
 * processes and volumes, and finally the environment that ctest sets up. The account is faked, and
 * TestHome moves the home folder to a temporary one so that the shortcut test writes there.
 * Processes and volumes are the real ones of the machine. Where a message box is expected, its
 * answer is queued first and its text checked afterwards.
 */
#include "TestFichiers.h"
#include "FakeAccount.h"
#include "TestBoxes.h"
#include "uRichInfo.h"
#include "uSystemeOutils.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TestFichiers::LitTout;
// Points HOME (and so the desktop folder) into a test folder for the scope.
class TestHome {
public:
    // The old values are saved before the body replaces them. m_dir is declared first, so its
    // folder exists by then.
    TestHome() : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", m_dir.path().toUtf8());
        // Qt looks up the desktop folder in the user's configuration, so a value left here could
        // lead it out of the test folder.
        qunsetenv("XDG_CONFIG_HOME");
    }
    // The body runs before the members are destroyed, so HOME is put back while the temporary
    // folder still exists.
    ~TestHome()
    {
        qputenv("HOME", m_home);
        if (!m_config.isEmpty())
            qputenv("XDG_CONFIG_HOME", m_config);
    }
    QString path(const QString &rel) const { return m_dir.path() + QLatin1Char('/') + rel; }

private:
    QTemporaryDir m_dir;
    QByteArray m_home, m_config;
};

} // namespace

TEST(SystemVersion, Windows10DescriptionsOfBuild22000To23000ReadWindows11)
{
    // Only the first text has a build within the range (22631) and changes its name to Windows 11.
    // Builds 19045 and 9600 lie below it, and a text that is not about Windows comes back
    // unchanged.
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"Windows 10 Professionnel (Version 23H2, Build 22631.3007, 64-bit Edition)",
         "Windows 11 Professionnel (Version 23H2, Build 22631.3007, 64-bit Edition)"},
        {"Windows 10 Famille (Version 22H2, Build 19045.3803)", "Windows 10 Famille (Version 22H2, Build 19045.3803)"},
        {"Windows 10 Pro Build 9600, x", "Windows 10 Pro Build 9600, x"},
        {"Debian GNU/Linux 12 (bookworm)", "Debian GNU/Linux 12 (bookworm)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionTextOf(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    EXPECT_FALSE(WindowsVersionText().isEmpty());
}

TEST(SystemRights, OnlyTheAdministratorMayGoOn)
{
    FakeAccount account;
    account.uid = 0;
    EXPECT_TRUE(AdminRights(QStringLiteral("mettre à jour")));
    account.uid = 1000;
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(AdminRights(QStringLiteral("mettre à jour")));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Vos droits sont insuffisants pour mettre à jour.\r\r"
                                                           "Fermer et relancer Melvado en tant qu'administrateur\r"
                                                           "puis recommencer."));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
    EXPECT_EQ(WindowsUserName(), QStringLiteral("apiculteur"));
}

TEST(SystemShortcut, WritesADesktopLinkOnceAndRefusesOddNames)
{
    TestHome home;
    const QString target = home.path("Données/Melvado/");
    ASSERT_TRUE(DesktopShortcut(target, QStringLiteral("Melvado-AppData"), false));
    const QString link = home.path("Desktop/Melvado-AppData.desktop");
    const QByteArray first = LitTout(link);
    EXPECT_TRUE(first.contains("Type=Link\n"));
    // The comment line holds the target as it was given, with its accents in UTF-8 and its final
    // slash.
    EXPECT_TRUE(first.contains(("Comment=Emplacement: " + target + "\n").toUtf8()));
    EXPECT_TRUE(first.contains("URL=file://"));
    EXPECT_TRUE(QFileInfo(link).permissions() & QFileDevice::ExeOwner);

    // A link of that name exists already: the call fails even for another target, and the file
    // keeps its bytes.
    EXPECT_FALSE(DesktopShortcut(home.path("autre/"), QStringLiteral("Melvado-AppData"), true));
    EXPECT_EQ(LitTout(link), first);
    // A separator or ".." in the name could lead out of the desktop folder, and an empty name
    // gives no usable file name.
    for (const char *bad : {"../x", "a/b", "", ".."})
        EXPECT_FALSE(DesktopShortcut(target, QString::fromLatin1(bad), false)) << bad;
    // A line break in the target would start a new key in the .desktop file, here an Exec line.
    EXPECT_FALSE(DesktopShortcut(target + "\nExec=rm", QStringLiteral("Piège"), false));
}

TEST(SystemProcess, StartsForRealWaitingOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString made = dir.path() + "/fait";
    // With a wait of 5000 ms the call returns after touch has ended, so the file can be checked at
    // once.
    EXPECT_TRUE(RunProcess(QStandardPaths::findExecutable("touch"), {made}, 5000, true));
    EXPECT_TRUE(QFileInfo::exists(made));

    QElapsedTimer clock;
    clock.start();
    // A wait of 0 returns as soon as the program has started: the sleep lasts 2 seconds and the
    // call must take less than 1.
    EXPECT_TRUE(RunProcess(QStandardPaths::findExecutable("sleep"), {QStringLiteral("2")}, 0, true));
    EXPECT_LT(clock.elapsed(), 1000);

    // A program that cannot start is reported as a failure with and without a wait.
    EXPECT_FALSE(RunProcess(dir.path() + "/no-such-program", {}, 100, true));
    EXPECT_FALSE(RunProcess(dir.path() + "/no-such-program", {}, 0, true));
}

TEST(SystemVolumes, TheSystemVolumeIsCAndMissingLettersHaveNoDisk)
{
    TInfoVol info;
    VolumeInfo(QLatin1Char('C'), info);
    EXPECT_FALSE(info.noDisk);
    EXPECT_GT(info.Taille, 0);
    EXPECT_GT(VolumeFreeBytes(QLatin1Char('c')), 0);
    // info still holds what was read for C, so VolumeInfo must set noDisk itself for a letter
    // without a disk. The free size is then -1, which cannot be confused with the 0 of a full
    // volume.
    for (char letter : {'A', 'B', '1'}) {
        VolumeInfo(QLatin1Char(letter), info);
        EXPECT_TRUE(info.noDisk) << letter;
        EXPECT_EQ(VolumeFreeBytes(QLatin1Char(letter)), -1);
    }
    QString version;
    EXPECT_FALSE(WineVersion(version));
    // The text is set even though the call returns false.
    EXPECT_EQ(version, QStringLiteral("Unknown"));
    EXPECT_FALSE(RunningUnderWine());
}

// ctest hands every test the same environment: a fixed locale and, in sanitized builds, the
// suppressions of what the system libraries leak.
TEST(TestEnvironment, EveryVariableOfTheListReachesTheTest)
{
    if (!qEnvironmentVariableIsSet("MELVADO_CTEST"))
        GTEST_SKIP() << "run outside ctest";
    EXPECT_EQ(qgetenv("LC_ALL"), QByteArray("C.UTF-8"));
#if defined(__SANITIZE_ADDRESS__)
    // Only the end of the value is compared, because the path before it depends on where the
    // sources lie.
    EXPECT_TRUE(qgetenv("LSAN_OPTIONS").endsWith("tests/lsan.supp")) << qgetenv("LSAN_OPTIONS").constData();
#endif
#if defined(__SANITIZE_THREAD__)
    EXPECT_TRUE(qgetenv("TSAN_OPTIONS").endsWith("tests/tsan.supp")) << qgetenv("TSAN_OPTIONS").constData();
#endif
}
