// The key table under a real X server with a French layout: xdotool types keys into the
// window of a child program (tests/shell/xkeys), which prints each command the keys reach.
// Skipped where Xvfb, xdotool or setxkbmap is missing.
#include "XvfbServer.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The child's next line; empty when none came within 10 s.
QString Ligne(QProcess &p)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(10000))
            return QString();
    return QString::fromUtf8(p.readLine()).trimmed();
}

} // namespace

TEST(ClavierX11, FrenchKeysTypedByXdotoolReachTheirCommands)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const QString setxkbmap = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
    if (xdotool.isEmpty() || setxkbmap.isEmpty())
        GTEST_SKIP() << "xdotool or setxkbmap is not installed";
    XvfbServer x;
    if (!x.running())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    auto lance = [&env](const QString &programme, const QStringList &args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(programme, args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    QTemporaryDir dir;
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(XKEYS_APP), {dir.path()});
    ASSERT_TRUE(app.waitForStarted(10000));
    ASSERT_EQ(QStringLiteral("pret"), Ligne(app));
    // Set while the window is connected: the server resets its keymap when its last client leaves.
    if (!lance(setxkbmap, {QStringLiteral("fr")})) {
        app.kill();
        app.waitForFinished(5000);
        GTEST_SKIP() << "the French layout could not be set";
    }

    // keysym of the French layout -> the command line the child prints.
    const struct {
        const char *touche;
        const char *ligne;
    } cas[] = {
        {"a", "Evaluer1Click 0"},
        {"z", "Defaire1Click 0"},
        {"m", "ColoniesmortesClick 0"},
        {"w", "EnvoyerMail1Click 0"},
        {"comma", "ChercherRuche 0"},
        {"colon", "Cadresdecorps1Click 0"},
        {"exclam", "Particular1Click 0"},
        {"ugrave", "Testsvarroas1Click 1"},
        // ("dollar" and "less" are left out: xdotool takes the first key bearing the symbol, for
        // these a Shift + AltGr place of "' 4" and "z".)
        {"asterisk", "Global1Click 0"},
        {"underscore", "Courbedepoids1Click 0"},
        {"ampersand", "VoixParticularitesClick 0"},
        {"equal", "Preferences1Click 255"},
        // Shift + the key "& 1" gives the digit 1: the one-action command 1.
        {"1", "Actionsimple1Click 1"},
        {"3", "Actionsimple1Click 3"},
        {"KP_Multiply", "Inforapide1Click 1"},
        {"KP_Divide", "Orienter1Click 0"},
        {"F4", "Importer1Click 0"},
        {"F7", "CorrigeDate1Click 1"},
        {"F9", "Elevagesdereines1Click 0"},
        {"F6", "Affichersurlaruche1Click 6"},
        {"space", "Affichersurlaruche1Click 255"},
        {"ctrl+z", "Defaire1Click 0"},
        {"alt+z", "Defaire1Click 0"},
    };
    for (const auto &c : cas) {
        ASSERT_TRUE(lance(xdotool, {QStringLiteral("key"), QLatin1String(c.touche)})) << c.touche;
        EXPECT_EQ(QLatin1String(c.ligne), Ligne(app)) << c.touche;
    }
    // Keys that do nothing: the next line is the one of the key typed after them.
    for (const char *rien : {"F11", "F12", "KP_Decimal", "twosuperior", "Insert", "KP_Add", "eacute"})
        ASSERT_TRUE(lance(xdotool, {QStringLiteral("key"), QLatin1String(rien)})) << rien;
    ASSERT_TRUE(lance(xdotool, {QStringLiteral("key"), QStringLiteral("b")}));
    EXPECT_EQ(QStringLiteral("Exporter2Click 1"), Ligne(app));
    ASSERT_TRUE(lance(xdotool, {QStringLiteral("key"), QStringLiteral("q")}));
    EXPECT_EQ(QStringLiteral("Quitter1Click 0"), Ligne(app));
    EXPECT_TRUE(app.waitForFinished(10000));
}
