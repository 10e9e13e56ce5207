// The key table under a real X server with a US, a Swiss-French and a French layout: xdotool
// types keys into the window of a child program (tests/shell/xkeys), which prints each command
// the keys reach. Every key is read by what it types on the layout in use. Skipped where Xvfb,
// xdotool, setxkbmap or xkbcomp is missing.
#include "MainFixture.h"
#include "XvfbServer.h"

#include "uCommandes.h"

#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include <memory>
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

// The child window under its own X server with a layout set. pret() is false, with why, when
// a tool is missing or the layout could not be set.
class Session {
public:
    Session(const QString &layout, const QString &variante)
    {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        const QString setxkbmap = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
        m_xkbcomp = QStandardPaths::findExecutable(QStringLiteral("xkbcomp"));
        if (m_xdotool.isEmpty() || setxkbmap.isEmpty() || m_xkbcomp.isEmpty()) {
            m_pourquoi = "xdotool, setxkbmap or xkbcomp is not installed";
            return;
        }
        m_x = std::make_unique<XvfbServer>();
        if (!m_x->running()) {
            m_pourquoi = "Xvfb is not installed";
            return;
        }
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x->display()));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_app.setProcessEnvironment(m_env);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(XKEYS_APP), {m_dir.path()});
        if (!m_app.waitForStarted(10000) || Ligne(m_app) != QLatin1String("pret")) {
            m_pourquoi = "the key program did not start";
            return;
        }
        // Set while the window is connected: the server resets its keymap when its last client leaves.
        QStringList args{layout};
        if (!variante.isEmpty())
            args << QStringLiteral("-variant") << variante;
        QString sortie;
        if (!lance(setxkbmap, args, nullptr) || !lance(m_xkbcomp, {QStringLiteral("-xkb"), QString::fromLatin1(m_x->display()), QStringLiteral("-")}, &sortie)) {
            m_pourquoi = "the layout could not be set";
            return;
        }
        // The keysyms of the keymap's keys, every level.
        const qsizetype debut = sortie.indexOf(QLatin1String("xkb_symbols"));
        static const QRegularExpression mot(QStringLiteral("\\[([^\\]]*)\\]"));
        for (auto it = mot.globalMatch(sortie.mid(debut)); it.hasNext();)
            for (const QString &s : it.next().captured(1).split(u','))
                m_keysyms.insert(s.trimmed());
        m_pret = true;
    }
    ~Session()
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished(5000);
        }
    }
    bool pret() const { return m_pret; }
    const char *pourquoi() const { return m_pourquoi; }
    // A key of this layout bears the keysym.
    bool offre(const QString &keysym) const { return m_keysyms.contains(keysym); }
    // Types the keysym; false when xdotool failed.
    bool tape(const QString &keysym) { return lance(m_xdotool, {QStringLiteral("key"), keysym}, nullptr); }
    QString ligne() { return Ligne(m_app); }
    bool finit() { return m_app.waitForFinished(10000); }

private:
    bool lance(const QString &programme, const QStringList &args, QString *sortie)
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(programme, args);
        const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (sortie)
            *sortie = QString::fromUtf8(p.readAllStandardOutput());
        return ok;
    }
    QString m_xdotool, m_xkbcomp;
    std::unique_ptr<XvfbServer> m_x;
    QProcessEnvironment m_env;
    QTemporaryDir m_dir;
    QProcess m_app;
    QSet<QString> m_keysyms;
    bool m_pret = false;
    const char *m_pourquoi = "";
};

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
    // Characters, on whatever key and with whatever Shift the layout types them.
    {"dollar", "InfosPartageClick 0"},
    {"less", "ImporterVisiteTeleph1Click 0"},
    {"asterisk", "Global1Click 0"},
    {"colon", "Cadresdecorps1Click 0"},
    {"exclam", "Particular1Click 0"},
    {"question", "ChercherRuche 0"},
    {"percent", "Testsvarroas1Click 1"},
    {"underscore", "Courbedepoids1Click 0"},
    {"ampersand", "VoixParticularitesClick 0"},
    {"equal", "Preferences1Click 255"},
    {"1", "Actionsimple1Click 1"},
    {"8", "Actionsimple1Click 8"},
};

// Types every key of cas and rien under the layout, then B and Q: each key of cas prints its
// line, the keys of rien print nothing, Q quits the child.
void Essaie(const QString &layout, const QString &variante, const std::vector<Cas> &cas, const std::vector<const char *> &rien)
{
    SCOPED_TRACE(layout.toStdString() + " " + variante.toStdString());
    Session s(layout, variante);
    if (!s.pret())
        GTEST_SKIP() << s.pourquoi();
    std::vector<Cas> tous(std::begin(kCommuns), std::end(kCommuns));
    tous.insert(tous.end(), cas.begin(), cas.end());
    for (const Cas &c : tous) {
        ASSERT_TRUE(s.tape(QLatin1String(c.touche))) << c.touche;
        EXPECT_EQ(QLatin1String(c.ligne), s.ligne()) << c.touche;
    }
    // Keys that do nothing: the next line is the one of the key typed after them.
    std::vector<const char *> muettes{"F11", "F12", "KP_Decimal", "Insert", "KP_Add"};
    muettes.insert(muettes.end(), rien.begin(), rien.end());
    for (const char *r : muettes)
        ASSERT_TRUE(s.tape(QLatin1String(r))) << r;
    ASSERT_TRUE(s.tape(QStringLiteral("b")));
    EXPECT_EQ(QStringLiteral("Exporter2Click 1"), s.ligne());
    ASSERT_TRUE(s.tape(QStringLiteral("q")));
    EXPECT_EQ(QStringLiteral("Quitter1Click 0"), s.ligne());
    EXPECT_TRUE(s.finit());
}

const struct {
    const char *layout;
    const char *variante;
} kLayouts[] = {{"us", ""}, {"fr", ""}, {"ch", "fr"}};

// The keysyms of the key a caption shows after its blanks ("F5", "Q", "<Espace>", "Num *",
// "ù%": each character a key); none when the caption shows no key.
QStringList KeysymsAffiches(QString caption)
{
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1String(" Num *")))
        return {QStringLiteral("KP_Multiply")};
    if (caption.endsWith(QLatin1String(" Num /")))
        return {QStringLiteral("KP_Divide")};
    const QString t = caption.mid(caption.lastIndexOf(u' ') + 1);
    if (t == caption)
        return {};
    static const QRegularExpression fonction(QStringLiteral("^F([1-9]|1[0-2])$"));
    if (fonction.match(t).hasMatch())
        return {t};
    if (t == QLatin1String("<Espace>"))
        return {QStringLiteral("space")};
    if (t.size() == 1 && ((t[0] >= u'A' && t[0] <= u'Z') || (t[0] >= u'0' && t[0] <= u'9')))
        return {t.toLower()};
    static const QHash<QChar, QString> signes{
        {u'=', QStringLiteral("equal")},      {u'<', QStringLiteral("less")},     {u'>', QStringLiteral("greater")},
        {u'?', QStringLiteral("question")},   {u':', QStringLiteral("colon")},    {u'/', QStringLiteral("slash")},
        {u'_', QStringLiteral("underscore")}, {u'%', QStringLiteral("percent")},  {u'*', QStringLiteral("asterisk")},
        {u'!', QStringLiteral("exclam")},     {u'$', QStringLiteral("dollar")},   {u',', QStringLiteral("comma")},
        {u'&', QStringLiteral("ampersand")},  {QChar(0xF9), QStringLiteral("ugrave")}, {QChar(0xB5), QStringLiteral("mu")},
        {QChar(0xA7), QStringLiteral("section")}};
    QStringList l;
    for (QChar c : t) {
        if (!signes.contains(c))
            return {};
        l << signes.value(c);
    }
    return l;
}

// A caption showing a key and the command lines its item runs ("command tag"; a submenu: any
// of its items' commands, whatever the Tag).
struct Affiche {
    QString caption;
    QStringList keysyms;
    QSet<QString> lignes;
    bool sousMenu = false;
};

std::vector<Affiche> CaptionsAvecTouche(TmainForm &m)
{
    std::vector<Affiche> out;
    const QList<QMenu *> menus = m.findChildren<QMenu *>();
    for (QMenu *menu : menus)
        Q_EMIT menu->aboutToShow();
    for (QMenu *menu : menus)
        for (QAction *a : menu->actions()) {
            Affiche af;
            af.caption = a->text();
            af.keysyms = KeysymsAffiches(af.caption);
            if (af.keysyms.isEmpty())
                continue;
            if (QMenu *sous = a->menu()) {
                af.sousMenu = true;
                for (const TLigneCommande *l : Commandes::Lignes(sous->objectName()))
                    af.lignes.insert(l->commande);
            } else if (const TLigneCommande *l = Commandes::Ligne(a->objectName())) {
                af.lignes.insert(l->commande + u' ' + QString::number(l->tag));
            }
            out.push_back(af);
        }
    return out;
}

} // namespace

TEST(ClavierX11, FrenchLayout)
{
    Essaie(QStringLiteral("fr"), QString(),
           {
               {"comma", "ChercherRuche 0"},
               {"ugrave", "Testsvarroas1Click 1"},
               {"mu", "Global1Click 0"},
               {"section", "Particular1Click 0"},
               {"greater", "ImporterVisiteTeleph1Click 0"},
               {"3", "Actionsimple1Click 3"},
           },
           {"twosuperior", "eacute", "parenleft", "minus", "egrave", "semicolon"});
}

// On a US keyboard "$" is Shift + 4, "<" Shift + ",", "*" Shift + 8 and the digits need no Shift.
TEST(ClavierX11, UsLayout)
{
    Essaie(QStringLiteral("us"), QString(),
           {
               {"slash", "Cadresdecorps1Click 0"},
               {"comma", "ChercherRuche 0"},
               {"greater", "ImporterVisiteTeleph1Click 0"},
               {"4", "Actionsimple1Click 4"},
           },
           // The keys bearing "ù", "*", ":" and "!" on a French keyboard type these here.
           {"apostrophe", "backslash", "period", "semicolon", "grave", "minus"});
}

// On a Swiss-French (QWERTZ) keyboard: "à" where "ù" is, "." and "-" where ":" and "!" are.
TEST(ClavierX11, SwissFrenchLayout)
{
    Essaie(QStringLiteral("ch"), QStringLiteral("fr"),
           {
               {"y", "VoirVolet1Click 0"},
               {"section", "Particular1Click 0"},
               {"slash", "Cadresdecorps1Click 0"},
           },
           {"agrave", "period", "minus", "plus", "eacute", "egrave"});
}

// Every key a menu caption shows, typed on each layout that offers it, runs that caption's
// command; each caption shows at least one key the layout offers.
TEST_F(MainFixture, EveryKeyACaptionShowsRunsItsCommandOnEachLayout)
{
    const std::vector<Affiche> affiches = CaptionsAvecTouche(Fenetre());
    ASSERT_FALSE(affiches.empty());
    for (const auto &l : kLayouts) {
        SCOPED_TRACE(std::string(l.layout) + " " + l.variante);
        Session s(QLatin1String(l.layout), QLatin1String(l.variante));
        if (!s.pret())
            GTEST_SKIP() << s.pourquoi();
        const Affiche *quitter = nullptr;
        for (const Affiche &a : affiches) {
            bool offerte = false;
            for (const QString &k : a.keysyms) {
                if (!s.offre(k))
                    continue;
                offerte = true;
                if (k == QLatin1String("q")) {
                    quitter = &a; // last: it ends the child
                    continue;
                }
                ASSERT_TRUE(s.tape(k)) << k.toStdString();
                const QString ligne = s.ligne();
                const QString commande = a.sousMenu ? ligne.section(u' ', 0, 0) : ligne;
                EXPECT_TRUE(a.lignes.contains(commande))
                    << a.caption.toStdString() << ": " << k.toStdString() << " ran \"" << ligne.toStdString() << "\"";
            }
            EXPECT_TRUE(offerte) << a.caption.toStdString() << ": no key of this layout";
        }
        ASSERT_NE(nullptr, quitter);
        ASSERT_TRUE(s.tape(QStringLiteral("q")));
        EXPECT_TRUE(quitter->lignes.contains(s.ligne()));
        EXPECT_TRUE(s.finit());
    }
}
