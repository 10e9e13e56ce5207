// The key table under a real X server with a US, a Swiss-French and a French layout: xdotool
// types keys into the window of a child program (tests/shell/xkeys), which prints each command
// the keys reach. Letters follow the layout's letters; the other keys their AZERTY place.
// Skipped where Xvfb, xdotool or setxkbmap is missing.
#include "XvfbServer.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The child's next line; empty when none came within 10 s.
QString Ligne(QProcess &p)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(10000))
            return QString();
    return QString::fromUtf8(p.readLine()).trimmed();
}

struct Cas {
    const char *touche; // keysym as xdotool types it
    const char *ligne;  // the command line the child prints
};

// Keys every layout reads alike: letters by their letter, function keys, keypad, space.
const Cas kCommuns[] = {
    {"a", "Evaluer1Click 0"},
    {"z", "Defaire1Click 0"},
    {"m", "ColoniesmortesClick 0"},
    {"w", "EnvoyerMail1Click 0"},
    {"ctrl+z", "Defaire1Click 0"},
    {"alt+z", "Defaire1Click 0"},
    {"KP_Multiply", "Inforapide1Click 1"},
    {"KP_Divide", "Orienter1Click 0"},
    {"F4", "Importer1Click 0"},
    {"F7", "CorrigeDate1Click 1"},
    {"F9", "Elevagesdereines1Click 0"},
    {"F6", "Affichersurlaruche1Click 6"},
    {"space", "Affichersurlaruche1Click 255"},
};

// Types every key of cas and rien under the layout, then B and Q: each key of cas prints its
// line, the keys of rien print nothing, Q quits the child.
void Essaie(const QString &layout, const QString &variante, const std::vector<Cas> &cas, const std::vector<const char *> &rien)
{
    SCOPED_TRACE(layout.toStdString() + " " + variante.toStdString());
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
    QStringList args{layout};
    if (!variante.isEmpty())
        args << QStringLiteral("-variant") << variante;
    if (!lance(setxkbmap, args)) {
        app.kill();
        app.waitForFinished(5000);
        GTEST_SKIP() << "the layout could not be set";
    }
    std::vector<Cas> tous(std::begin(kCommuns), std::end(kCommuns));
    tous.insert(tous.end(), cas.begin(), cas.end());
    for (const Cas &c : tous) {
        ASSERT_TRUE(lance(xdotool, {QStringLiteral("key"), QLatin1String(c.touche)})) << c.touche;
        EXPECT_EQ(QLatin1String(c.ligne), Ligne(app)) << c.touche;
    }
    // Keys that do nothing: the next line is the one of the key typed after them.
    std::vector<const char *> muettes{"F11", "F12", "KP_Decimal", "Insert", "KP_Add"};
    muettes.insert(muettes.end(), rien.begin(), rien.end());
    for (const char *r : muettes)
        ASSERT_TRUE(lance(xdotool, {QStringLiteral("key"), QLatin1String(r)})) << r;
    ASSERT_TRUE(lance(xdotool, {QStringLiteral("key"), QStringLiteral("b")}));
    EXPECT_EQ(QStringLiteral("Exporter2Click 1"), Ligne(app));
    ASSERT_TRUE(lance(xdotool, {QStringLiteral("key"), QStringLiteral("q")}));
    EXPECT_EQ(QStringLiteral("Quitter1Click 0"), Ligne(app));
    EXPECT_TRUE(app.waitForFinished(10000));
}

} // namespace

TEST(ClavierX11, FrenchLayout)
{
    Essaie(QStringLiteral("fr"), QString(),
           {
               {"comma", "ChercherRuche 0"},
               {"colon", "Cadresdecorps1Click 0"},
               {"exclam", "Particular1Click 0"},
               {"ugrave", "Testsvarroas1Click 1"},
               // ("dollar" and "less" are left out: xdotool takes the first key bearing the
               // symbol, for these a Shift + AltGr place of "' 4" and "z".)
               {"asterisk", "Global1Click 0"},
               {"underscore", "Courbedepoids1Click 0"},
               {"ampersand", "VoixParticularitesClick 0"},
               {"equal", "Preferences1Click 255"},
               // Shift + the key "& 1" gives the digit 1: the one-action command 1.
               {"1", "Actionsimple1Click 1"},
               {"3", "Actionsimple1Click 3"},
           },
           {"twosuperior", "eacute"});
}

// On a US keyboard the keys of "ù", "*", ":" and "!" are those of "'", "\\", "." and "/".
TEST(ClavierX11, UsLayout)
{
    Essaie(QStringLiteral("us"), QString(),
           {
               {"apostrophe", "Testsvarroas1Click 1"},
               {"backslash", "Global1Click 0"},
               {"period", "Cadresdecorps1Click 0"},
               {"slash", "Particular1Click 0"},
               {"equal", "Preferences1Click 255"},
               {"8", "Courbedepoids1Click 0"},
               {"1", "VoixParticularitesClick 0"},
               {"exclam", "Actionsimple1Click 1"},
           },
           // The key of the AZERTY M types ";" here.
           {"semicolon", "grave"});
}

// On a Swiss-French (QWERTZ) keyboard: "à" where "ù" is, "." and "-" where ":" and "!" are.
TEST(ClavierX11, SwissFrenchLayout)
{
    Essaie(QStringLiteral("ch"), QStringLiteral("fr"),
           {
               {"agrave", "Testsvarroas1Click 1"},
               // ("dollar", the key of "*", is left out: xdotool types it as Shift + "4".)
               {"period", "Cadresdecorps1Click 0"},
               {"minus", "Particular1Click 0"},
               {"y", "VoirVolet1Click 0"},
               {"8", "Courbedepoids1Click 0"},
               {"1", "VoixParticularitesClick 0"},
               {"plus", "Actionsimple1Click 1"},
           },
           {"eacute", "section"});
}
