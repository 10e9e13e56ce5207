/*
 * Checks how key scripts are parsed, played and sent to a window. ParseKeys turns text into a list
 * of actions, which describe writes as a short line for comparison; SendKeys plays such a script
 * through the fake sender and shows its errors as boxes. ExeClav joins the whole path: open a
 * document, wait for its window, then type. Waits run on a scripted clock, so the time spent can
 * be checked exactly.
 */
#include "FakeDesktop.h"
#include "FakeKeySender.h"
#include "TestBoxes.h"
#include "uClock.h"
#include "uEnvoiTouches.h"
#include "uRichInfo.h"
#include "uWait.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The same notation as FakeKeySender, plus "w10" for a wait and "!text" for an error box.
std::string describe(const TKeyScript &script)
{
    QStringList out;
    for (const TKeyAction &a : script.actions) {
        switch (a.kind) {
        case TKeyAction::Down:
        case TKeyAction::Up:
            // "v" is a key going down and "^" one coming up, followed by the virtual-key code and
            // "x" for an extended key: "v36x ^36x" presses and releases Home.
            out.append(QStringLiteral("%1%2%3").arg(a.kind == TKeyAction::Down ? "v" : "^").arg(a.vk).arg(a.extended ? "x" : ""));
            break;
        case TKeyAction::Wait:
            out.append(QStringLiteral("w%1").arg(a.ms));
            break;
        case TKeyAction::NumLock:
            out.append(QStringLiteral("N"));
            break;
        case TKeyAction::Error:
            out.append(QLatin1Char('!') + a.text);
            break;
        }
    }
    return out.join(QLatin1Char(' ')).toStdString();
}

// Lets waits advance a scripted clock, so loops that wait for a window end at once.
class ScriptedTime {
public:
    // Both handlers capture this object, so it has to outlive every call that waits.
    ScriptedTime()
    {
        Clock::SetTickProvider([this] { return now; });
        Wait::SetHandler([this](int ms) { now += ms; });
    }
    std::int64_t now = 0;
};
} // namespace

TEST(KeyScript, ParsesIntoKeyEventsAndWaits)
{
    // +, ^ and % hold keys 16, 17 and 18 for the next key or the group in parentheses: "+(abc)"
    // keeps 16 down over three letters, "+abc" over one. Held keys come up in reverse order, even
    // after an unclosed brace. An error becomes an action at its place, and parsing goes on where
    // it can. With raw true the signs are typed as characters, so "+" becomes 16 with 187. A null
    // events checks just the number of actions.
    struct Case {
        const char *script;
        bool raw;
        const char *events;
    } cases[] = {
        {"^V^{HOME}", false, "v17 v86 ^86 ^17 v17 v36x ^36x ^17"},
        {"+(abc)", false, "v16 v65 ^65 v66 ^66 v67 ^67 ^16"},
        {"+abc", false, "v16 v65 ^65 ^16 v66 ^66 v67 ^67"},
        {"%{F4}", false, "v18 v115 ^115 ^18"},
        {"^+{end}", false, "v17 v16 v35x ^35x ^16 ^17"},
        {"^+v", false, "v17 v16 v86 ^86 ^16 ^17"},
        {"{TAB 3}", false, "v9 ^9 v9 ^9 v9 ^9"},
        {"{a 2}", false, "v16 v65 ^65 v65 ^65 ^16"},
        {"{+}{%}", false, "v16 v187 ^187 ^16 v16 v53 ^53 ^16"},
        {"{{}{}}", false, "v16 v219 ^219 ^16 v16 v221 ^221 ^16"},
        {"A1 ~", false, "v16 v65 ^65 ^16 v49 ^49 v32 ^32 v13 ^13"},
        {"@\u00B2\u00A3x", false, "w10 w100 w1000 v88 ^88"},
        {"{NUMLOCK}{DEL}", false, "N v46x ^46x"},
        {"{F16}{BKSP 0}", false, "v127 ^127"},
        {"{BAD}x", false, "!Nom de clé invalide: BAD v88 ^88"},
        {"{F17}", false, "!Nom de clé invalide: F17"},
        {"{TAB 1000}", false, nullptr},
        {"{a 1001}x", false, "!Nombre de répétitions trop grand: {a 1001} v88 ^88"},
        {"{TAB 2147483647}", false, "!Nombre de répétitions trop grand: {TAB 2147483647}"},
        {"\u00E9", false, "!Mauvaise commande"},
        {"^(a{TAB", false, "v17 v65 ^65 !No Close ^17"},
        {"+a\nb", true, "v16 v187 ^187 ^16 v65 ^65 v17 v13 ^13 ^17 v36x ^36x v66 ^66"},
        {"(~)", true, "v16 v57 ^57 ^16 v16 v192 ^192 ^16 v16 v48 ^48 ^16"},
    };
    for (const Case &c : cases) {
        const TKeyScript script = ParseKeys(QString::fromUtf8(c.script), c.raw);
        if (c.events)
            EXPECT_EQ(describe(script), std::string(c.events)) << c.script;
        else // the largest count allowed is sent in full
            EXPECT_EQ(qsizetype(2000), script.actions.size()) << c.script;
    }
    // An unclosed brace leaves the script incomplete; a wrong key name is an error but does not.
    EXPECT_FALSE(ParseKeys(QStringLiteral("{TAB"), false).complete);
    EXPECT_TRUE(ParseKeys(QStringLiteral("{BAD}"), false).complete);
}

TEST(KeyScript, SendKeysPlaysTheScriptAndShowsItsErrors)
{
    FakeKeySender keys;
    TestBoxes::Answer(mrOk);
    // The wrong name shows a box, yet the keys after it are sent and the result is true.
    EXPECT_TRUE(SendKeys(QStringLiteral("{XX}^V"), true, false));
    EXPECT_EQ(keys.sent().toStdString(), "v17 v86 ^86 ^17");
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Nom de clé invalide: XX"));
    EXPECT_EQ(TestBoxes::Shown()[0].titre, QStringLiteral("SendKeys"));

    // Clearing the sent keys does not clear the boxes, hence back() for the newest one below.
    keys.events.clear();
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(SendKeys(QStringLiteral("+{HOME"), false, false));
    // Shift is released although the script broke off, so it does not stay down for the user.
    EXPECT_EQ(keys.sent().toStdString(), "v16 ^16");
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("No Close"));
}

TEST(KeyScript, NothingIsSentWhileAnotherWindowIsInFront)
{
    FakeKeySender keys;
    keys.foreground = 7;
    // The last argument names the window that must be in front. With 7 there and 9 wanted, nothing
    // is sent.
    EXPECT_FALSE(SendKeys(QStringLiteral("abc"), true, false, 9));
    EXPECT_TRUE(keys.events.isEmpty());
    EXPECT_TRUE(SendKeys(QStringLiteral("a"), true, false, 7));
    EXPECT_EQ(keys.sent().toStdString(), "v65 ^65");
}

TEST(KeyScript, ActivateWindowPrefersTheExactTitle)
{
    FakeKeySender keys;
    // Window 1 merely contains the title and window 2 differs in case, so 3 must win although it
    // comes last.
    keys.titles = {{1, "Document - WordPad"}, {2, "wordpad"}, {3, "WordPad"}};
    EXPECT_TRUE(ActivateWindow(0, QStringLiteral("WordPad"), true));
    EXPECT_EQ(FoundWindow(), WindowId(3));
    EXPECT_TRUE(ActivateWindow(0, QStringLiteral("docu"), false));
    EXPECT_EQ(FoundWindow(), WindowId(1));
    EXPECT_FALSE(ActivateWindow(0, QStringLiteral("Bloc-notes"), false));
    // A window number can be given in place of a title.
    EXPECT_TRUE(ActivateWindow(2, QString(), false));
    EXPECT_EQ(keys.activated, QStringList({"3+max", "1", "2"}));
}

TEST(KeyScript, ExeClavOpensTheFileAndTypesIntoTheWindowThatComes)
{
    ScriptedTime time;
    FakeKeySender keys;
    FakeDesktop desktop;
    QTemporaryDir dir;
    const QString doc = dir.path() + "/Bilan.rtf";
    QFile(doc).open(QIODevice::WriteOnly);
    // The window appears at the third question about the front window, which makes ExeClav go
    // through its waiting loop first.
    keys.onForegroundAsked = [&](int n) {
        if (n == 3) {
            keys.titles.insert(5, QStringLiteral("Bilan.rtf - Traitement de texte"));
            keys.foreground = 5;
        }
    };
    EXPECT_EQ(ExeClav(doc, QStringLiteral("Bilan.rtf"), QStringLiteral("^V^{HOME}")), WindowId(5));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), doc);
    EXPECT_EQ(keys.sent().toStdString(), "v17 v86 ^86 ^17 v17 v36x ^36x ^17");
    EXPECT_EQ(time.now, 300);

    keys.onForegroundAsked = nullptr;
    keys.events.clear();
    EXPECT_EQ(ExeClav(QString(), QStringLiteral("Absent"), QStringLiteral("x")), WindowId(0));
    // The search gives up after 25000 ms of scripted time, 250 times 100, and types nothing.
    EXPECT_EQ(time.now, 300 + 250 * 100);
    EXPECT_TRUE(keys.events.isEmpty());
    EXPECT_EQ(ExeClavWordPad(QStringLiteral("^V")), WindowId(0));
}
