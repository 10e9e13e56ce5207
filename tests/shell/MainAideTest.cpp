// The main window's links to the outside: help and publisher's pages, the version check
// against the loopback server, the update commands and the mails to the publisher.
#include "uOptions.h"
#include "TestEdition.h"
#include "EditeurTest.h"
#include "FakeDesktop.h"
#include "FakeNetState.h"
#include "HttpTestServer.h"
#include "MainFixture.h"
#include "uInternetOutils.h"
#include "uMsj.h"
#include "uSystemeOutils.h"

#include <QtCore/QUrlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

namespace {
// The using-declarations let the tests call the two version checks directly, with the level as an
// argument; the other actions are run by command name through Commandes::Execute.
class FenetreAide : public TmainForm {
public:
    using TmainForm::Nouvelleversion1Click;
    using TmainForm::VersionAuDemarrage;
};

// The page's version replaces %1, while the installed version 24.05 is written out, so these tests
// hold only as long as the program calls itself 24.05.
const QString kOffre = QStringLiteral("Une nouvelle version est disponible.\r\rVersion installée :    24.05\r"
                                      "Version disponible: %1\r\rInstaller la nouvelle version ?");
// The one text expected from each blocked action when Reglages.IgnoreWeb is set.
const QString kAvertissementWeb = QStringLiteral("Action impossible maintenant car internet est ignoré\r\r"
                                                 "Revoir les préférences (Touche \"=\", onglet \"Internet\")");

// Members are destroyed in reverse order, so the window, declared last, goes before the server,
// the fakes and the key it works with. SetUp also builds it last, once the site address, the key
// and the executable are in place.
class MainAideTest : public MainFixture {
protected:
    HttpTestServer server;
    FakeNetState net{true};
    FakeDesktop desktop;
    CleTest cle;
    std::unique_ptr<FenetreAide> fenetre;

    void SetUp() override
    {
        MainFixture::SetUp();
        // The trailing slash matters: page names such as "QneufMelv.htm" are appended to this
        // address as they are.
        SiteEditeur = server.url(QStringLiteral("/"));
        SetHttpTimeoutMs(3000);
        // Lists signed with cle.signe() are checked against this key; a list served without its
        // signature file counts as unsigned.
        SetClePubliqueEditeur(cle.publique());
        // The update form looks at an executable of the test's temporary folder.
        DossierProgramme = dir.path() + QStringLiteral("/Prog/");
        QDir().mkpath(DossierProgramme + QStringLiteral("Bin"));
        QFile exe(DossierProgramme + QStringLiteral("Bin/Melvado"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("exe");
        // The bytes must reach the file before its date is set: a write still buffered would go
        // out at close() and move the modification time to now.
        exe.flush();
        // This is the installed build's date that the tests compare with the server's. Noon UTC
        // stays on 27 March in local zones from UTC-12 to UTC+11, so the displayed day does not
        // depend on the machine there.
        exe.setFileTime(QDateTime(QDate(2025, 3, 27), QTime(12, 0), Qt::UTC), QFileDevice::FileModificationTime);
        exe.close();
        MsjForm().Executable = exe.fileName();
        fenetre = std::make_unique<FenetreAide>();
    }
    void TearDown() override
    {
        // The window is destroyed while the base fixture's set-up still stands, before
        // MainFixture::TearDown() takes it down.
        fenetre.reset();
        MainFixture::TearDown();
    }
    // Publishes the news page the version check reads. Calling it again replaces the previous
    // answer, which the table-driven test relies on.
    void page(const QByteArray &html)
    {
        server.serve(QStringLiteral("/QneufMelv.htm"), 200, html, QDateTime(), "text/html; charset=utf-8");
    }
    // Gives the text of each box shown, in order, plain messages as well as questions. The list
    // keeps growing until TestBoxes::Install() is called, so a test that compares several steps
    // must either reset it or expect the earlier texts too.
    QStringList questions() const
    {
        QStringList q;
        for (const auto &b : TestBoxes::Shown())
            q << b.texte;
        return q;
    }
};

TEST_F(MainAideTest, VersionCheckOffersOnlyANewerVersion)
{
    // With 24.05 installed, 24.06 and 25.01 are offered at the level given. An equal version is
    // not, even at level 2, since no exe.tmp is served here to compare dates with. "25. 1", with
    // its space, a page without a version and an empty page lead to no question.
    const struct {
        const char *page;
        std::uint8_t niveau;
        QStringList attendu;
    } cas[] = {
        {"<p><b>Version 24.06</b> du 1/6/2025</p>", 1, {kOffre.arg("24.06")}},
        {"<p><b>Version 24.06</b></p>", 2, {kOffre.arg("24.06")}},
        {"<p><b>Version 25.01</b></p>", 1, {kOffre.arg("25.01")}},
        {"<p><b>Version 24.05</b></p>", 1, {}},
        {"<p><b>Version 24.05</b></p>", 2, {}},
        {"<p><b>Version 25. 1</b></p>", 1, {}},
        {"<p>Nouveautés de la saison</p>", 1, {}},
        {"", 1, {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.page);
        // Starts each case with no box recorded, so that questions() holds this case's boxes
        // alone.
        TestBoxes::Install();
        page(c.page);
        // One refusal is queued for each question expected, so no case goes on to the update
        // itself.
        for (qsizetype i = 0; i < c.attendu.size(); ++i)
            TestBoxes::Answer(mrNon);
        fenetre->Nouvelleversion1Click(c.niveau);
        EXPECT_EQ(questions(), c.attendu);
    }
    // Neither a missing page nor one of another site says anything.
    TestBoxes::Install();
    // Takes the place of the page left by the last case of the loop.
    server.serve(QStringLiteral("/QneufMelv.htm"), 404, "-5");
    fenetre->Nouvelleversion1Click(2);
    EXPECT_TRUE(questions().isEmpty());
}

TEST_F(MainAideTest, LevelTwoOffersANewerBuildOfTheSameVersion)
{
    // The page's version equals the installed one, so the version alone gives no reason to ask. At
    // level 2 the date of exe.tmp then decides: 2 May 2025 is later than the executable's 27 March
    // 2025.
    page("<b>Version 24.05</b>");
    const QString question = QStringLiteral("Mise à jour disponible\r\rL'installer maintenant ?");
    server.serve(QStringLiteral("/telech/msj/exe.tmp"), 200, "exe", QDateTime(QDate(2025, 5, 2), QTime(12, 0), Qt::UTC));
    // A single answer serves both calls below, because the second, at level 1, must show nothing.
    TestBoxes::Answer(mrNon);
    fenetre->Nouvelleversion1Click(2);
    EXPECT_EQ(questions(), QStringList{question});
    fenetre->Nouvelleversion1Click(1);
    // Still the one question from level 2: level 1 does not offer a build on its date.
    EXPECT_EQ(questions(), QStringList{question});

    // A build of the same day is no newer.
    TestBoxes::Install();
    // Exactly the time SetUp gave the installed executable, so the comparison is between equal
    // dates.
    server.serve(QStringLiteral("/telech/msj/exe.tmp"), 200, "exe", QDateTime(QDate(2025, 3, 27), QTime(12, 0), Qt::UTC));
    fenetre->Nouvelleversion1Click(2);
    EXPECT_TRUE(questions().isEmpty());
}

// The start-up check asks and returns: its offer comes from the event loop once the page came.
TEST_F(MainAideTest, TheStartUpCheckNeverWaitsForThePage)
{
    page("<b>Version 24.06</b>");
    // The answer is queued beforehand because the box opens from inside the event loop, where the
    // test has no chance to step in.
    TestBoxes::Answer(mrNon);
    fenetre->VersionAuDemarrage(1);
    // The event loop has not run since the call, so a box recorded here would mean the check had
    // waited for the page.
    EXPECT_TRUE(questions().isEmpty());
    // qWaitFor runs the event loop, which lets the reply arrive and the offer open. Its limit of 5
    // s is longer than the 3 s HTTP timeout set in SetUp.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !questions().isEmpty(); }, 5000));
    EXPECT_EQ(questions(), QStringList{kOffre.arg("24.06")});
}

TEST_F(MainAideTest, AcceptedOfferClosesTheTabsThenUpdates)
{
    page("<b>Version 24.06</b>");
    server.serve(QStringLiteral("/telech/msj/msjList.txt"), 200, "exe.tmp pBin\n");
    server.serve(QStringLiteral("/telech/msj/exe.tmp"), 200, "exe", QDateTime(QDate(2025, 1, 2), QTime(12, 0), Qt::UTC));
    NouveauRucher(Espace(), *fenetre, QStringLiteral("Haut"), 0);
    // Without the modified mark, closing the tab would raise no save question and the answers
    // below would go to the wrong boxes.
    MarqueModifiee(*RucherCourant);
    TestBoxes::Answer(mrOui);     // install?
    TestBoxes::Answer(mrAnnuler); // save "Haut"?
    fenetre->Nouvelleversion1Click(1);
    // Cancelling the save question stops the whole update: the tab stays, and the list has not
    // been requested from the server.
    EXPECT_EQ(fenetre->NbOnglets(), 1);
    EXPECT_FALSE(server.requests.contains(QStringLiteral("GET /telech/msj/msjList.txt")));

    // Answers are used in the order the boxes open, so these three lines must follow the sequence
    // offer, tab, unsigned list.
    TestBoxes::Answer(mrOui); // install?
    TestBoxes::Answer(mrNon); // save "Haut"?
    TestBoxes::Answer(mrNon); // the list is not signed here: download the program from the site?
    fenetre->Nouvelleversion1Click(1);
    EXPECT_EQ(fenetre->NbOnglets(), 0);
    EXPECT_TRUE(server.requests.contains(QStringLiteral("GET /telech/msj/msjList.txt")));
    EXPECT_TRUE(MsjForm().isVisible());
    // All five queued answers were used, which shows that each of the questions was really asked.
    EXPECT_EQ(TestBoxes::Pending(), 0);
}

TEST_F(MainAideTest, WithoutInternetNothingIsAsked)
{
    // Only the reported state changes; the loopback server still answers and has a newer version
    // to offer. The empty request list below therefore shows that the state is checked before
    // anything is sent.
    net.isUp = false;
    page("<b>Version 24.06</b>");
    TestBoxes::Answer(mrOk);
    TestBoxes::Answer(mrOk);
    fenetre->Nouvelleversion1Click(1);
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Voiretat1")));
    EXPECT_TRUE(server.requests.isEmpty());
    const QString message = QStringLiteral("Pas d'accès à internet actuellement.\r\rImpossible de continuer");
    // One message for each of the two commands, the version check and the update state.
    EXPECT_EQ(questions(), (QStringList{message, message}));
}

TEST_F(MainAideTest, UpdateStateComparesTheServersDateWithThisBuild)
{
    server.serve(QStringLiteral("/telech/msj/msjList.txt"), 200, "exe.tmp pBin\n");
    // Each number goes with the date printed beside it, but it is not a count of days: 27 March to
    // 10 April is 14 days, while 12923 to 12938 is 15.
    const struct {
        QDate serveur;
        const char *texte;
    } cas[] = {
        {QDate(2025, 4, 10), "\rDernières mises à jour:\r-   sur  le   serveur : 12938 du 10/4/2025\r"
                             "- sur cet ordinateur: 12923 du 27/3/2025\r\rMelvado n'est pas à jour."},
        {QDate(2025, 3, 27), "\rDernières mises à jour:\r-   sur  le   serveur : 12923 du 27/3/2025\r"
                             "- sur cet ordinateur: 12923 du 27/3/2025\r\rMelvado est à jour."},
    };
    for (const auto &c : cas) {
        TestBoxes::Install();
        server.serve(QStringLiteral("/telech/msj/exe.tmp"), 200, "exe", QDateTime(c.serveur, QTime(12, 0), Qt::UTC));
        TestBoxes::Answer(mrOk);
        EXPECT_TRUE(Commandes::Execute(QStringLiteral("Voiretat1")));
        // The assertion guards the indexing below, which would read past the end if no box had
        // been shown.
        ASSERT_EQ(TestBoxes::Shown().size(), 1u);
        EXPECT_EQ(TestBoxes::Shown()[0].texte, QString::fromUtf8(c.texte));
        EXPECT_EQ(TestBoxes::Shown()[0].titre, QStringLiteral("de mises à jour"));
        // Asking for the state only reports it; the update window stays closed.
        EXPECT_FALSE(MsjForm().isVisible());
    }
    // No date from the server: the box says why.
    server.serve(QStringLiteral("/telech/msj/exe.tmp"), 404, "absent");
    // Nothing listens on this port, so the connection itself fails, whereas the other case gets an
    // HTTP answer, a 404. The two failures have different texts.
    const QString injoignable = HttpTestServer::closedPortUrl(QStringLiteral("/"));
    // The site is copied into the table before the loop changes SiteEditeur. Only the start of
    // each text is given, since the cause that follows comes from the network layer; the common
    // ending is checked separately.
    const struct {
        QString site;
        const char *debut;
    } echecs[] = {
        {SiteEditeur, "Le serveur de mises à jour ne donne pas la date de sa dernière mise à jour :\rHTTP/1.1 404"},
        {injoignable, "Le serveur de mises à jour n'a pas pu être joint :\r"},
    };
    for (const auto &e : echecs) {
        SCOPED_TRACE(e.debut);
        SiteEditeur = e.site;
        TestBoxes::Install();
        TestBoxes::Answer(mrOk);
        EXPECT_TRUE(Commandes::Execute(QStringLiteral("Voiretat1")));
        ASSERT_EQ(TestBoxes::Shown().size(), 1u);
        EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QString::fromUtf8(e.debut))) << TestBoxes::Shown()[0].texte.toStdString();
        EXPECT_TRUE(TestBoxes::Shown()[0].texte.endsWith(QStringLiteral("\r\rL'état des mises à jour reste inconnu.")));
        EXPECT_EQ(TestBoxes::Shown()[0].titre, QStringLiteral("de mises à jour"));
        EXPECT_FALSE(MsjForm().isVisible());
    }
}

TEST_F(MainAideTest, UpdateCommandOffersTheBackupThenRuns)
{
    // A signed list whose only file is the installed executable.
    const QByteArray liste = (QStringLiteral("niveau 12950\n") + LigneMsjTest("exe.tmp", "pBin", "Melvado", "exe")).toUtf8();
    server.serve(QStringLiteral("/telech/msj/msjList.txt"), 200, liste);
    // The signature covers the exact bytes served above, so any change to the list has to be made
    // before this call.
    server.serve(QStringLiteral("/telech/msj/msjList.txt.sig"), 200, cle.signe(liste));
    // Same content as the installed executable and an older date, 2 January against 27 March 2025,
    // so the run must conclude that there is nothing to install.
    server.serve(QStringLiteral("/telech/msj/exe.tmp"), 200, "exe", QDateTime(QDate(2025, 1, 2), QTime(12, 0), Qt::UTC));
    // Refusing the backup does not stop the update: the window opens and runs to its conclusion.
    TestBoxes::Answer(mrNon);
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Mettreajour1")));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Il est conseillé de faire une sauvegarde")));
    EXPECT_TRUE(MsjForm().isVisible());
    EXPECT_TRUE(MsjForm().rEd->toPlainText().endsWith(QStringLiteral("Aucune installation n'est nécessaire.")));

    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Voirmodifications1")));
    EXPECT_EQ(desktop.opened.last(), QUrl(SiteEditeur + QStringLiteral("QneufMelv.htm")));
}

TEST_F(MainAideTest, PagesOpenAtTheirAddresses)
{
    // The weather page comes from the settings, unlike the other five addresses, which are built
    // on SiteEditeur.
    Reglages.urlMeteo = QStringLiteral("https://meteo.example.org/ville");
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("AideEnLigne1")));
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Licence1")));
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Meteo1")));
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("SiteInternet1")));
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("SoutenirMelvado1")));
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Fichepapier1")));
    const QString s = SiteEditeur;
    // The order is that of the commands above, so adding or moving one means changing this list
    // too.
    EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl(s + "doc/files/Fonctiondestouches.html"), QUrl(s + "doc/files/Licence.html"),
                                           QUrl("https://meteo.example.org/ville"), QUrl(s + "index.html"),
                                           QUrl(s + "Don.htm"), QUrl(s + "doc/FicheVisite.pdf")}));
    EXPECT_EQ(TmainForm::TexteSoutenir(), QStringLiteral("Soutenir Melvado"));
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(MainAideTest, HelpPagesGoToThePagesWindowWhenThereIsOne)
{
    QStringList pages;
    // Once such a handler is set, the help and licence addresses go to it as strings and the
    // desktop receives nothing.
    SetNavigateurInterne([&pages](const QString &url) { pages << url; });
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("AideEnLigne1")));
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Licence1")));
    EXPECT_EQ(pages, (QStringList{SiteEditeur + "doc/files/Fonctiondestouches.html", SiteEditeur + "doc/files/Licence.html"}));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(MainAideTest, IgnoredInternetGatesOnlyTheSiteThePhoneTestAndTheMails)
{
    Reglages.IgnoreWeb = 1;
    // The weather address, the mail address and the open apiary are all supplied so that IgnoreWeb
    // alone can stop an action. With no mail address, for instance, the phone test would show its
    // own message instead.
    Reglages.urlMeteo = QStringLiteral("https://meteo.example.org/ville");
    Reglages.mail = QStringLiteral("moi@example.org");
    NouveauRucher(Espace(), *fenetre, QStringLiteral("Haut"), 0);
    // Wraps a command name in a callable, so that the table can mix commands with the direct call
    // to Nouvelleversion1Click, which needs a level.
    const auto commande = [](const char *objet) { return [objet] { EXPECT_TRUE(Commandes::Execute(QLatin1String(objet))); }; };
    const std::function<void()> bloques[] = {
        commande("SiteInternet1"),       commande("TesterMelvafon1"), commande("Signalerunprobleme1"),
        commande("Proposerunemodification1"), commande("Autrechose1"), [&] { fenetre->Nouvelleversion1Click(1); },
    };
    for (const auto &commande : bloques) {
        TestBoxes::Install();
        TestBoxes::Answer(mrOk);
        commande();
        ASSERT_EQ(TestBoxes::Shown().size(), 1u);
        EXPECT_EQ(TestBoxes::Shown()[0].texte, kAvertissementWeb);
        EXPECT_EQ(TestBoxes::Shown()[0].genre, ibAvertissement);
    }
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(server.requests.isEmpty());

    // No answer is queued this time, since these three commands must open their pages without
    // showing a box.
    TestBoxes::Install();
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("SoutenirMelvado1")));
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Meteo1")));
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("AideEnLigne1")));
    EXPECT_EQ(desktop.opened.size(), 3);
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(MainAideTest, MailsToThePublisherCarryTheirSubjects)
{
    const struct {
        const char *objet;
        QString sujet;
    } cas[] = {
        {"Signalerunprobleme1", QStringLiteral("Problème dans Melvado : Version 24.05, Mise à jour 12923 sous ") + WindowsVersionText()},
        {"Proposerunemodification1", QStringLiteral("Une idée pour l'amélioration de Melvado : Version (24.05)")},
        {"Autrechose1", QStringLiteral("?")},
    };
    for (const auto &c : cas) {
        // Keeps opened[0] below from being the previous case's address.
        desktop.opened.clear();
        SCOPED_TRACE(c.objet);
        ASSERT_TRUE(Commandes::Execute(QLatin1String(c.objet)));
        ASSERT_EQ(desktop.opened.size(), 1);
        const QUrl url = desktop.opened[0];
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(url.path(), QStringLiteral("rapports@melvado.example.org"));
        const QUrlQuery q(url);
        // The subject and body travel percent-encoded in the mailto address; full decoding allows
        // comparison with readable text, accents and line breaks included.
        EXPECT_EQ(q.queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded), c.sujet);
        EXPECT_EQ(q.queryItemValue(QStringLiteral("Body"), QUrl::FullyDecoded), QStringLiteral("Bonjour,\n-\n-"));
    }
}

TEST_F(MainAideTest, PhoneTestPageNamesTheApiaryTheMailAndTheHives)
{
    NouveauRucher(Espace(), *fenetre, QStringLiteral("Le Haut Bois"), 0);
    // The hives are added out of order on purpose: PlaceEnOrdre sorts them, which is why the
    // address checked at the end has "A1" before "B&2".
    for (const char *nom : {"B&2", "A1"}) {
        TFigure *f = RucherCourant->NouvelleFigure();
        f->NomR = QString::fromLatin1(nom);
        RucherCourant->Ruches.PlaceEnOrdre(f);
    }
    // No mail address has been set yet, so the first run must stop at this message and open the
    // preferences instead of a page.
    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("TesterMelvafon1")));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Indiquer votre adresse eMail et recommencer\r\rImpossible de continuer"));
    EXPECT_TRUE(desktop.opened.isEmpty());
    // The preferences open where the phone's address is typed.
    EXPECT_TRUE(fenetre->Preferences().isVisible());
    EXPECT_EQ(pgVocal, fenetre->Preferences().PageActive());
    fenetre->Preferences().close();

    Reglages.mail = QStringLiteral("moi+ruches@example.org");
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("TesterMelvafon1")));
    ASSERT_EQ(desktop.opened.size(), 1);
    const QUrl url = desktop.opened[0];
    // The page is compared without its query; the parameters are then read one by one, so their
    // order does not matter.
    EXPECT_EQ(url.adjusted(QUrl::RemoveQuery), QUrl(SiteEditeur + QStringLiteral("Melvafon.php")));
    const QUrlQuery q(url);
    // Spaces in the apiary's name are sent as underscores.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("r"), QUrl::FullyDecoded), QStringLiteral("Le_Haut_Bois"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("m"), QUrl::FullyDecoded), QStringLiteral("moi+ruches@example.org"));
    // The names joined without separator; the "&" of a name stays inside its value.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded), QStringLiteral("A1B&2"));
}
} // namespace

TEST_F(MainAideTest, APageNoBrowserTakesIsSaidSo)
{
    Reglages.urlMeteo = QStringLiteral("https://meteo.example.org/ville");
    Reglages.mail = QStringLiteral("moi@example.org");
    NouveauRucher(Espace(), *fenetre, QStringLiteral("Haut"), 0);
    // The fake desktop refuses each address but still records it, so the loop can check both the
    // attempt and the message that follows.
    desktop.accept = false;
    // The phone test's address appears in its encoded form, "@" as %40, and "u=" is empty because
    // the new apiary has no hive. The mail case names the recipient instead of an address to open.
    const struct {
        const char *objet;
        QString texte;
    } cas[] = {
        {"Fichepapier1", "Impossible d'ouvrir la page\r" + SiteEditeur + "doc/FicheVisite.pdf\r\rAucun navigateur ne l'a prise en charge."},
        {"Meteo1", "Impossible d'ouvrir la page\rhttps://meteo.example.org/ville\r\rAucun navigateur ne l'a prise en charge."},
        {"SiteInternet1", "Impossible d'ouvrir la page\r" + SiteEditeur + "index.html\r\rAucun navigateur ne l'a prise en charge."},
        {"SoutenirMelvado1", "Impossible d'ouvrir la page\r" + SiteEditeur + "Don.htm\r\rAucun navigateur ne l'a prise en charge."},
        {"TesterMelvafon1", "Impossible d'ouvrir la page\r" + SiteEditeur + "Melvafon.php?&r=Haut&m=moi%40example.org&u="
                                "\r\rAucun navigateur ne l'a prise en charge."},
        {"Signalerunprobleme1", "Impossible de préparer le message à rapports@melvado.example.org\r\r"
                                "Aucun programme de messagerie ne l'a pris en charge."},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.objet);
        desktop.opened.clear();
        TestBoxes::Install();
        TestBoxes::Answer(mrOk);
        ASSERT_TRUE(Commandes::Execute(QLatin1String(c.objet)));
        // Exactly one attempt: a refused page is not tried again before the message.
        EXPECT_EQ(desktop.opened.size(), 1);
        ASSERT_EQ(TestBoxes::Shown().size(), 1u);
        EXPECT_EQ(TestBoxes::Shown()[0].texte, c.texte);
        EXPECT_EQ(TestBoxes::Shown()[0].genre, ibAvertissement);
    }
}
