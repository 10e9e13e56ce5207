// The phone link's window against a loopback peer speaking the phone's line protocol: the
// connection and its address, the listing, a visit taken over into the apiary it names, what
// the phone may send wrong, the configuration run and the maintenance commands. Timers and
// pauses are driven by the test: nothing here waits on a clock.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "../FakeVisitHotes.h"
#include "LinePeer.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "VisitFixtures.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uMelvMobil.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {
constexpr int kAttente = 5000; // what the test waits at most for an event the peer causes

// Fixture behind every test here. Two apiaries are on disk, "Rucher A" with R1 and R2 and "Rucher
// B" with N3, and the window talks to a LinePeer that plays the phone. A typical test runs
// connecte(), repond(), liste(), then clique(), and reads the outcome from the pane, the statuses,
// the boxes shown and the apiary itself.
struct FenetreVox : testing::Test {
    DossierDonneesTemp dossier;
    std::unique_ptr<TOBox> box = std::make_unique<TOBox>();
    FakeEspaceVisite espace;
    FakeFormesVisite formes;
    LinePeer peer;
    std::unique_ptr<TVoxForm> form;
    // Each delay the window asks for lands here with its length in ms, and its step runs only if
    // the test calls it. A deque lets a running step queue another through PlusTard without moving
    // the one being executed at front().
    std::deque<std::pair<int, std::function<void()>>> pauses;
    // The same day as the "12/03/2024" written in the replies; visite() looks visits up by it, so
    // the two must change together.
    const std::uint16_t jourTel = PackedOf(12, 3, 2024);

    void SetUp() override
    {
        // Today is fixed in June 2024, so the March 2024 visits of the replies lie in the past of
        // the same year whatever day the tests run.
        FixToday(15, 6, 2024);
        DateCourante = PackedOf(15, 6, 2024);
        Reglages.useMobil = 1;
        // The pane shows this value as it is, while the configuration line sent to the phone
        // starts with 2037, which is 1024 more. Changing it means changing both expectations.
        Reglages.Dictarel = 1013;
        Reglages.optionPopup = 0;
        Reglages.ipVox = QStringLiteral("127.0.0.1,");
        box->Nom = QStringLiteral("Rucher A");
        RucheDeTest(*box, QStringLiteral("R1"));
        RucheDeTest(*box, QStringLiteral("R2"));
        // Both apiaries must exist as files: the configuration run lists them with their hives, B
        // included although no test holds it open.
        ecrit(*box);
        TOBox b;
        b.Nom = QStringLiteral("Rucher B");
        RucheDeTest(b, QStringLiteral("N3"));
        ecrit(b);
        // What the fake workspace hands out when the window opens an apiary by name; tests then
        // compare form->Rucher() with box.get().
        espace.rucherPartenaire = box.get();
        form = std::make_unique<TVoxForm>(espace, formes);
        // Set after the window is built, as the settings file test also does through LoadConfig():
        // the port in force when the link is opened is the one that counts.
        Reglages.portVox = peer.port();
        // The timers tick only when the test calls their handlers.
        for (QTimer *t : {form->voxTimer, form->testTimer, form->pollTimer})
            t->setInterval(24 * 3600 * 1000);
        // Replaces the window's way of running something later, so that a pause of 500 to 3000 ms
        // costs no time and its length can be checked.
        form->PlusTard = [this](int ms, std::function<void()> suite) { pauses.emplace_back(ms, std::move(suite)); };
    }
    // The window goes first, while the fakes, the peer, the apiary and the pauses its PlusTard
    // refers to are all still alive.
    void TearDown() override { form.reset(); }

    // The fatal gtest assertions work only in functions returning void, which is why this helper
    // and the ones below return nothing. Such a failure leaves the helper, not the test that
    // called it.
    static void ecrit(const TOBox &b)
    {
        ASSERT_TRUE(EcritRucherDeTest(b, CheminRucher(b.Nom) + QStringLiteral("Actuel")));
    }
    // The link opened on the receiving apiary and its first tick connected.
    void connecte(TOBox *recoit)
    {
        // Go() alone does not connect; the first voxTimer tick does, and the timer is set to a
        // day, so the handler is called by hand. The false asks for the visible window rather than
        // the configuration run.
        form->Go(false, recoit);
        form->voxTimerTimer();
        // Both ends are awaited, because the window can see its socket connected before the peer
        // has taken the connection.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Connecte() && peer.connected(); }, kAttente));
    }
    // The phone answers the listing with this line.
    void repond(const QByteArray &ligne)
    {
        // The line is captured by value since the handler outlives this call: it stays in place
        // and gives the same answer to each later ">3" until another handler replaces it.
        peer.onLine = [this, ligne](const QByteArray &l) {
            if (l == ">3")
                peer.send(ligne + "\r\n");
        };
    }
    QString pane() const { return form->ReVox->toPlainText(); }
    // The pane's text with its blanks as a reader takes them (the pane spaces its words).
    QString vu() const { return pane().simplified(); }
    // "Visites", and the pane once the answer was read.
    void liste()
    {
        form->bVisite->click();
        // The poll timer will not tick within the wait, so polling ends through the answer itself
        // or the loss of the link. A phone that stays silent makes this fail after kAttente.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->pollTimer->isActive(); }, kAttente));
    }
    // A click on the pane's line that holds texte.
    void clique(const QString &texte)
    {
        // The first line that matches wins. texte must be spelled as the pane holds it, with two
        // blanks after the number ("1  \"Rucher A\""), not as vu() gives it.
        for (QTextBlock b = form->ReVox->document()->begin(); b.isValid(); b = b.next())
            if (b.text().contains(texte)) {
                QTextCursor c(b);
                const QRect r = form->ReVox->cursorRect(c);
                // cursorRect() is in viewport coordinates, so the click goes to the viewport and
                // not to the edit itself. The cursor stands at the start of the line; 4 pixels to
                // the right puts the click inside the text.
                QTest::mouseClick(form->ReVox->viewport(), Qt::LeftButton, {}, r.center() + QPoint(4, 0));
                return;
            }
        ADD_FAILURE() << "no line " << texte.toStdString();
    }
    // Gives nullptr when the hive has no visit on the phone's day, which is how the tests check
    // that nothing was stored.
    const TVisData *visite(const TOBox &b, const char *nom) const
    {
        return VisiteDuJour(b, QString::fromLatin1(nom), jourTel);
    }
};

} // namespace

TEST_F(FenetreVox, TheLinkConnectsToTheKnownAddressAndShowsItsState)
{
    Reglages.ipVox = QStringLiteral("8.8.8.8,127.0.0.1,localhost,127.0.0.10,");
    form->Go(false, box.get());
    EXPECT_TRUE(form->isVisible());
    // Only strict private or loopback addresses are offered, the most recent first.
    ASSERT_EQ(2, form->cboxIP->count());
    EXPECT_EQ(QStringLiteral("127.0.0.1"), form->cboxIP->currentText());
    EXPECT_EQ(QStringLiteral("Téléphone déconnecté"), form->windowTitle());
    EXPECT_FALSE(form->bVisite->isEnabled());
    EXPECT_TRUE(form->pb->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(pane().contains(QStringLiteral("Lancer Dictarel")));

    form->voxTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Connecte(); }, kAttente));
    EXPECT_EQ(QStringLiteral("Téléphone connecté"), form->windowTitle());
    EXPECT_TRUE(form->bVisite->isEnabled());
    EXPECT_TRUE(form->bMaintenance->isEnabled());
    EXPECT_TRUE(form->pb->styleSheet().contains(QStringLiteral("lime")));

    // Closing tells the phone and keeps the address first, each address once, compared whole.
    form->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.connected(); }, kAttente));
    // The whole traffic of the session: connecting sends nothing by itself, and closing sends ">5"
    // before the link goes down.
    EXPECT_EQ(QList<QByteArray>{">5"}, peer.lignes);
    EXPECT_EQ(QStringLiteral("127.0.0.1,127.0.0.10,"), Reglages.ipVox);
}

TEST_F(FenetreVox, TheLinkConnectsToThePortOfTheSettingsFile)
{
    // A second peer on a port of its own. The fixture's peer keeps listening on the port SetUp
    // chose, so a link that ignored the file would reach it and fail the check below.
    LinePeer autre;
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    QFile f(FichierConfig);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Mobil]\r\nUseMobil=1\r\nIPvox=127.0.0.1,\r\nPort=" + QByteArray::number(autre.port()) + "\r\n");
    // Closed before LoadConfig() so that the text is flushed to disk when it is read.
    f.close();
    ASSERT_TRUE(LoadConfig());
    ASSERT_EQ(autre.port(), Reglages.portVox);

    form->Go(false, box.get());
    form->voxTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Connecte() && autre.connected(); }, kAttente));
    EXPECT_FALSE(peer.connected());
    EXPECT_EQ(QStringLiteral("Téléphone connecté"), form->windowTitle());
}

TEST_F(FenetreVox, APhoneThatGoesAwayLeavesTheWindowDisconnected)
{
    connecte(box.get());
    peer.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Connecte(); }, kAttente));
    // The loss shows in Connecte() as soon as the socket reports it; the title, buttons and colour
    // are read only after this tick, which the test must call itself.
    form->testTimerTimer();
    EXPECT_EQ(QStringLiteral("Téléphone déconnecté"), form->windowTitle());
    EXPECT_FALSE(form->bVisite->isEnabled());
    EXPECT_TRUE(form->pb->styleSheet().contains(QStringLiteral("red")));
}

TEST_F(FenetreVox, AnAddressOutsideTheLocalNetworkIsNeverConnectedTo)
{
    // With no remembered address, the one typed below is the only candidate. The filter must
    // therefore hold when connecting too, not just when the list is filled.
    Reglages.ipVox.clear();
    form->Go(false, box.get());
    form->cboxIP->setEditText(QStringLiteral("8.8.8.8"));
    form->voxTimerTimer();
    // voxTimer running again means that the attempt is over and the window waits for the next one;
    // checking Connecte() earlier would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->voxTimer->isActive(); }, kAttente));
    EXPECT_FALSE(form->Connecte());
    EXPECT_EQ(QStringLiteral("Téléphone déconnecté"), form->windowTitle());
    form->close();
    // A refused address is not remembered on closing either.
    EXPECT_TRUE(Reglages.ipVox.isEmpty());
}

TEST_F(FenetreVox, AVisitOfTheListIsTakenOverIntoTheApiaryItNames)
{
    // The window was opened without an apiary: the visit's apiary is opened by its name.
    connecte(nullptr);
    // One visit is a date, one character, the apiary's name and a block in braces; the character
    // after the date may be a blank or an "x" and is not part of the name. In the block "U" opens
    // a hive whose name ends at the backquote, and the codes follow: "s3" ends up in dbCCvus, "v2"
    // in dbCPvus, "b-5" in dbTemp.
    repond("i12/03/2024 Rucher A{b-5UR1`s3Fforte`UR2`v2}13/03/2024xRucher B{UN3`}");
    liste();
    EXPECT_TRUE(pane().contains(QStringLiteral("Acquérir une visite en mémoire dans le téléphone:")));
    EXPECT_TRUE(vu().contains(QStringLiteral("1 \"Rucher A\" visité mardi 12/03/2024"))) << pane().toStdString();
    EXPECT_TRUE(vu().contains(QStringLiteral("2 \"Rucher B\" visité mercredi 13/03/2024")));
    EXPECT_TRUE(pane().contains(QStringLiteral("(Cliquer la visite à acquérir)")));
    EXPECT_EQ(QList<QByteArray>{">3"}, peer.lignes);

    clique(QStringLiteral("1  \"Rucher A\""));
    // The window had no apiary, so this request by name is what leads to box.
    EXPECT_TRUE(espace.demandes.contains(QStringLiteral("Rucher A #")));
    EXPECT_EQ(box.get(), form->Rucher());
    // Both hives at the phone's date, under one snapshot; the temperature keeps its sign.
    const TVisData *r1 = visite(*box, "R1");
    const TVisData *r2 = visite(*box, "R2");
    ASSERT_NE(nullptr, r1);
    ASSERT_NE(nullptr, r2);
    EXPECT_EQ(3, r1->db[dbCCvus]);
    // The sign is kept in the high bit beside the magnitude: -5 gives 0x80 | 5 = 0x85, where two's
    // complement would give 0xFB.
    EXPECT_EQ(0x85, r1->db[dbTemp]);
    EXPECT_EQ(2, r2->db[dbCPvus]);
    EXPECT_EQ(1, Pas({box.get()}));
    EXPECT_TRUE(box->Modified());
    EXPECT_TRUE(pane().startsWith(QStringLiteral("\tRucher \"Rucher A\"")));
    EXPECT_EQ(QStringLiteral("Visite de \"Rucher A\" le 12 Mars 2024 enregistrée. Vous pouvez fermer cette fenêtre."),
              espace.statuts.last());
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(FenetreVox, AnEmptyVisitIsReportedNotStored)
{
    connecte(box.get());
    // The hive is named but no code follows the backquote, so there is nothing to store. It is
    // reported by message only, and no visit without content is left at that day.
    repond("i12/03/2024 Rucher A{UR1`}");
    liste();
    clique(QStringLiteral("1  \"Rucher A\""));
    EXPECT_EQ(nullptr, visite(*box, "R1"));
    EXPECT_EQ(QStringLiteral("Visite de R1, vide, non enregistrée."), espace.statuts.last());
    EXPECT_TRUE(pane().contains(QStringLiteral("Visite de R1, vide, non enregistrée.")));
}

TEST_F(FenetreVox, ADayThatHasAVisitIsOverwrittenOnlyWhenTheUserSaysSo)
{
    TVisite v;
    v.Clear(true);
    // The visit already there has 5 in dbCCvus and leaves dbCPvus at 255, the value of a field not
    // filled in. The phone's visit does the reverse, so a merge of the two could not pass for a
    // replacement.
    v.VisData.dw[dwDate] = jourTel;
    v.VisData.db[dbCCvus] = 5;
    v.SetRem(QStringLiteral("couvain compact"));
    box->Ruches.GetByName(QStringLiteral("R2"))->Visits.PlaceEnOrdre(v);
    connecte(box.get());
    repond("i12/03/2024 Rucher A{UR2`v2}");
    liste();

    // The answer is queued before the click because the dialog opens and closes within it.
    TestDialogs::AnswerChoix(1); // "Abandonner"
    clique(QStringLiteral("1  \"Rucher A\""));
    ASSERT_EQ(1u, TestDialogs::Choix().size());
    EXPECT_EQ(QStringLiteral("\rUne visite de R2 le 12/3/2024 existe déjà.\r\rQue faire ?"), TestDialogs::Choix()[0].desc);
    ASSERT_NE(nullptr, visite(*box, "R2"));
    EXPECT_EQ(5, visite(*box, "R2")->db[dbCCvus]);
    EXPECT_EQ(255, visite(*box, "R2")->db[dbCPvus]);

    TestDialogs::AnswerChoix(0); // "Ecraser la visite existante"
    // The listing stays clickable after the refusal, so the same line is used again without a new
    // request to the phone.
    clique(QStringLiteral("1  \"Rucher A\""));
    ASSERT_EQ(2u, TestDialogs::Choix().size());
    ASSERT_NE(nullptr, visite(*box, "R2"));
    // Back to 255: the old 5 is gone, so the visit was replaced as a whole and not completed with
    // the new fields. The count of 1 below shows that it was not added beside the old one either.
    EXPECT_EQ(255, visite(*box, "R2")->db[dbCCvus]);
    EXPECT_EQ(2, visite(*box, "R2")->db[dbCPvus]);
    EXPECT_EQ(1, box->Ruches.GetByName(QStringLiteral("R2"))->Visits.Count());
}

TEST_F(FenetreVox, AVisitTakenOverTwiceActsOnTheHiveOnce)
{
    TFigure *r1 = box->Ruches.GetByName(QStringLiteral("R1"));
    r1->PropRuche.fill(255);
    // The checks below read the number in the low four bits: 0x11 is one body, and 0x00 on the
    // next line no super. After the visit they expect 2 and 1.
    r1->PropRuche[ppCorps] = 0x11;
    r1->PropRuche[ppHausses] = 0x00;
    r1->PropRuche[ppGrilles] = 0x00;
    r1->PropRuche[ppCadresCorps] = 10;
    r1->PropRuche[ppCadresHausse] = 9;
    Reglages.GestHaus = true;
    Reglages.optionPopup = optReperageHausses;
    connecte(box.get());
    // One body and one super added.
    repond("i12/03/2024 Rucher A{UR1`j0H1}");
    liste();
    TestDialogs::AnswerGetStr(false, QString()); // the new super is not named
    clique(QStringLiteral("1  \"Rucher A\""));
    // Looked up again after each take-over instead of keeping the pointer, so the test does not
    // rely on the hive staying at the same address.
    r1 = box->Ruches.GetByName(QStringLiteral("R1"));
    EXPECT_EQ(2, r1->PropRuche[ppCorps] & 0x0F);
    EXPECT_EQ(1, r1->PropRuche[ppHausses] & 0x0F);
    EXPECT_EQ(1, r1->Hausses.count(QStringLiteral("+SansNom")));

    // Only the overwriting is answered this time. No answer is queued for the super's name, as a
    // second pass must not create a super to be named.
    TestDialogs::AnswerChoix(0); // overwritten by the same visit
    liste();
    clique(QStringLiteral("1  \"Rucher A\""));
    EXPECT_EQ(1u, TestDialogs::Choix().size());
    r1 = box->Ruches.GetByName(QStringLiteral("R1"));
    // Still 2 and 1 after the second pass; applying the visit again on top of the first would give
    // 3 bodies and 2 supers.
    EXPECT_EQ(2, r1->PropRuche[ppCorps] & 0x0F);
    EXPECT_EQ(1, r1->PropRuche[ppHausses] & 0x0F);
    EXPECT_EQ(1, r1->Hausses.count(QStringLiteral("+SansNom")));
    EXPECT_EQ(1, r1->Visits.Count());
    EXPECT_EQ(0, TestDialogs::Pending());
}

TEST_F(FenetreVox, NoToTheFinalQuestionTakesBackThePartnerOfTheSameApiaryToo)
{
    // optMouvementCadres makes the frames' origin matter, and the fake form answers R2.
    // optAvertirAvant brings the question that is refused below, before anything is kept.
    Reglages.optionPopup = optAvertirAvant | optMouvementCadres;
    formes.reponseChoix = QStringLiteral("R2");
    connecte(box.get());
    // Two brood frames came from R2.
    repond("i12/03/2024 Rucher A{UR1`t2}");
    liste();
    TestBoxes::Answer(mrNon);
    clique(QStringLiteral("1  \"Rucher A\""));
    ASSERT_FALSE(TestBoxes::Shown().empty());
    EXPECT_EQ(QStringLiteral("Enregistrer cette visite du rucher \"Rucher A\" ?"), TestBoxes::Shown().back().texte);
    EXPECT_EQ(nullptr, visite(*box, "R1"));
    // R2 belongs to the same apiary and is touched only as the frames' origin, so refusing the
    // visit of R1 must leave no trace in it either.
    EXPECT_EQ(nullptr, visite(*box, "R2"));
}

TEST_F(FenetreVox, WhatThePhoneSendsWrongStoresNothing)
{
    const struct {
        const char *nom;
        QByteArray reponse;
        std::uint8_t reponseBox; // 0: no box expected
        const char *box;          // its text
        const char *panneau;      // what the pane then holds
    } cas[] = {
        {"index out of its list", "i12/03/2024 Rucher A{UR1`e9}", mrOk, "Valeur \"9\" non valide pour \"e\"\r\rImpossible de continuer", "Rucher A"},
        {"apiary outside the year", "i12/03/2024 ../Rucher A{UR1`}", mrOk, "Le rucher \"../Rucher A\" n'existe pas cette année", "../Rucher A"},
        {"older phone, No", "h12/03/2024 Rucher A{UR1`s3}", mrNon,
         "Vous utilisez une version de Dictarel qui n'est pas à jour.\r\rLe transfert risque de ne pas fonctionner correctement.\r\r"
         "Il faudrait mettre Dictarel à jour.\r\rContinuer ?",
         ""},
        {"broken answer", "i12/03/2024 Rucher A{UR1`s3", 0, "", "Réponse du téléphone illisible"},
    };
    connecte(box.get());
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Shown() grows through the whole loop, so each case counts from its own starting point.
        const std::size_t avant = TestBoxes::Shown().size();
        repond(c.reponse);
        // Queued before the listing, because the question about an older phone appears while the
        // answer is read; the other boxes appear only at the click.
        if (c.reponseBox)
            TestBoxes::Answer(c.reponseBox);
        liste();
        if (QString::fromUtf8(c.nom).startsWith(QStringLiteral("older"))) {
            // The question comes with the listing, which then shows nothing.
            ASSERT_EQ(avant + 1, TestBoxes::Shown().size());
            EXPECT_EQ(QString::fromUtf8(c.box), TestBoxes::Shown().back().texte);
            EXPECT_FALSE(pane().contains(QStringLiteral("visité")));
            // There is no line to click in this case: after No the pane lists no visit.
            continue;
        }
        EXPECT_TRUE(pane().contains(QString::fromUtf8(c.panneau))) << pane().toStdString();
        if (c.reponseBox) {
            clique(QStringLiteral("1  \""));
            ASSERT_EQ(avant + 1, TestBoxes::Shown().size());
            EXPECT_EQ(QString::fromUtf8(c.box), TestBoxes::Shown().back().texte);
        }
        // Checked after each case, on the same link and the same apiary: neither a visit, nor a
        // snapshot, nor the modified mark may come from a bad answer.
        EXPECT_EQ(nullptr, visite(*box, "R1"));
        EXPECT_EQ(0, Pas({box.get()}));
        EXPECT_FALSE(box->Modified());
    }
    // The name from the phone is checked against the year's apiaries before anything is opened, so
    // one holding "../" never becomes a request to open it.
    EXPECT_FALSE(espace.demandes.contains(QStringLiteral("../Rucher A #")));
    EXPECT_EQ(0, TestBoxes::Pending());
}

// A visit the program refuses is refused alone: the others stay listed and are taken over; a
// hive the apiary lacks stops the code after the hives named before it, which are stored.
TEST_F(FenetreVox, ARefusedDateOrAnUnknownHiveLeavesTheRestToBeStored)
{
    connecte(box.get());
    // The 2015 visit is refused for its date but keeps its number 1, so the good one is clicked as
    // 2. In that one R9 is unknown: R1 before it is stored, R2 after it is not, although R2 exists
    // in the apiary.
    repond("i12/03/2015 Rucher A{UR2`v2}12/03/2024 Rucher A{UR1`s3UR9`v2UR2`s1}");
    liste();
    // The pane sets its dates apart with blanks.
    EXPECT_TRUE(pane().contains(QStringLiteral("1  \"Rucher A\" du  12/03/2015  : date refusée"))) << pane().toStdString();
    EXPECT_TRUE(pane().contains(QStringLiteral("2  \"Rucher A\" visité mardi  12/03/2024"))) << pane().toStdString();

    TestBoxes::Answer(mrOk);
    clique(QStringLiteral("1  \""));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Visite du 12/03/2015 non reprise : date refusée"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(0, Pas({box.get()}));

    TestBoxes::Answer(mrOk);
    clique(QStringLiteral("2  \""));
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Ruche \"R9\" inconnue\r\rImpossible de continuer"), TestBoxes::Shown()[1].texte);
    ASSERT_NE(nullptr, visite(*box, "R1"));
    EXPECT_EQ(3, visite(*box, "R1")->db[dbCCvus]);
    EXPECT_EQ(nullptr, visite(*box, "R2"));
    EXPECT_TRUE(pane().contains(QStringLiteral("Visite de R1 enregistrée."))) << pane().toStdString();
    // The unknown hive and the one after it are named, in the pane and in the status.
    for (const QString &l : {QStringLiteral("Visite de R9 non enregistrée: ruche absente du rucher."),
                             QStringLiteral("Visite de R2 non enregistrée: elle suit la ruche inconnue R9.")}) {
        EXPECT_TRUE(pane().contains(l)) << pane().toStdString();
        EXPECT_TRUE(espace.statuts.last().contains(l)) << espace.statuts.last().toStdString();
    }
    // The sentence inviting the user to close the window is kept for a visit stored in full.
    EXPECT_FALSE(espace.statuts.last().contains(QStringLiteral("Vous pouvez fermer")));
    EXPECT_TRUE(box->Modified());
    EXPECT_EQ(0, TestBoxes::Pending());
}

// An unknown first hive stores nothing: the window and the status name it and the hive after it.
TEST_F(FenetreVox, AnUnknownFirstHiveIsNamedWithTheHivesAfterIt)
{
    connecte(box.get());
    repond("i12/03/2024 Rucher A{UR9`v2UR1`s3}");
    liste();
    TestBoxes::Answer(mrOk);
    clique(QStringLiteral("1  \""));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Ruche \"R9\" inconnue\r\rImpossible de continuer"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(nullptr, visite(*box, "R1"));
    for (const QString &l : {QStringLiteral("Visite de R9 non enregistrée: ruche absente du rucher."),
                             QStringLiteral("Visite de R1 non enregistrée: elle suit la ruche inconnue R9.")}) {
        EXPECT_TRUE(pane().contains(l)) << pane().toStdString();
        EXPECT_TRUE(espace.statuts.last().contains(l)) << espace.statuts.last().toStdString();
    }
    // No hive comes before R9 here, so unlike the previous test nothing was stored and the apiary
    // stays unmodified.
    EXPECT_FALSE(box->Modified());
}

// One bad byte in one visit of the answer: that visit alone is refused, the others are read as
// they came, accents included.
TEST_F(FenetreVox, ABadByteInOneVisitRefusesItAlone)
{
    connecte(box.get());
    // The literal is cut before the last "e" because a hex escape swallows every hex digit that
    // follows, and "\xA9e" would be read as a single escape. The byte \xFF in the second visit can
    // never occur in UTF-8.
    repond("i12/03/2024 Rucher A{UR1`s3F\xC3\xA9t\xC3\xA9 chaud, reine marqu\xC3\xA9" "e`}12/03/2024 Rucher A{UR2`Fpr\xC3\xA9\xFF`}");
    liste();
    EXPECT_TRUE(pane().contains(QStringLiteral("octets illisibles"))) << pane().toStdString();
    TestBoxes::Answer(mrOk);
    clique(QStringLiteral("2  \""));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Visite du 12/03/2024 non reprise : octets illisibles"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(nullptr, visite(*box, "R2"));
    clique(QStringLiteral("1  \""));
    ASSERT_NE(nullptr, visite(*box, "R1"));
    TVisite v;
    // The remark is held in the visit's text, so it has to be split out again before GetRem() can
    // return it.
    v.SplitTexte(visite(*box, "R1")->Texte());
    EXPECT_EQ(QStringLiteral("été chaud, reine marquée"), v.GetRem().trimmed());
    // Still the single box of the refused visit: taking over the good one raised none.
    EXPECT_EQ(1u, TestBoxes::Shown().size());
}

// "Abandonner" for the second hive of a visit stores the first, and the window says which was
// stored and which not.
TEST_F(FenetreVox, AbandoningOneHiveStoresTheOthersAndSaysSo)
{
    TVisite v;
    v.Clear(true);
    v.VisData.dw[dwDate] = jourTel;
    v.VisData.db[dbCCvus] = 5;
    box->Ruches.GetByName(QStringLiteral("R2"))->Visits.PlaceEnOrdre(v);
    connecte(box.get());
    // R1 has no visit that day and is stored without a question; R2 has one, so the single queued
    // answer goes to it and its 5 is not replaced by 6.
    repond("i12/03/2024 Rucher A{UR1`s3UR2`s6}");
    liste();
    TestDialogs::AnswerChoix(1); // "Abandonner"
    clique(QStringLiteral("1  \"Rucher A\""));
    ASSERT_NE(nullptr, visite(*box, "R1"));
    EXPECT_EQ(3, visite(*box, "R1")->db[dbCCvus]);
    EXPECT_EQ(5, visite(*box, "R2")->db[dbCCvus]);
    EXPECT_TRUE(pane().contains(QStringLiteral("Visite de R1 enregistrée."))) << pane().toStdString();
    // The pane sets the date apart with two blanks while the status keeps single ones, so the two
    // texts are not interchangeable in these checks.
    EXPECT_TRUE(pane().contains(QStringLiteral("Visite de R2 non enregistrée: sa visite du  12/3/2024  est gardée.")))
        << pane().toStdString();
    EXPECT_EQ(QStringLiteral("Visite de \"Rucher A\" le 12 Mars 2024 : Visite de R1 enregistrée. "
                             "Visite de R2 non enregistrée: sa visite du 12/3/2024 est gardée."),
              espace.statuts.last());
}

TEST_F(FenetreVox, ALateAnswerIsNotTakenForTheNextOne)
{
    connecte(box.get());
    form->bVisite->click();
    // Twenty-five polls without an answer.
    for (int i = 0; i < 25; ++i)
        form->pollTimerTimer();
    EXPECT_FALSE(form->pollTimer->isActive());
    EXPECT_TRUE(pane().contains(QStringLiteral("Aucune visite n'a été trouvée dans le téléphone..")));
    EXPECT_EQ(0, form->pb->value());

    peer.send("i12/03/2024 Rucher B{UN3`}\r\n");
    // The counter shows that the late line was received and dropped. Without this wait it could
    // still be on its way when the next request goes out, and be read as its answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->LignesIgnorees() == 1; }, kAttente));
    EXPECT_TRUE(pane().contains(QStringLiteral("Aucune visite")));
    repond("i12/03/2024 Rucher A{UR1`}");
    liste();
    EXPECT_TRUE(vu().contains(QStringLiteral("1 \"Rucher A\" visité mardi 12/03/2024")));
    EXPECT_FALSE(pane().contains(QStringLiteral("Rucher B")));
}

TEST_F(FenetreVox, ATwoMebibyteLineDropsTheLink)
{
    connecte(box.get());
    peer.onLine = [this](const QByteArray &l) {
        if (l == ">3")
            peer.send(QByteArray(2 << 20, 'i') + "\r\n");
    };
    liste();
    EXPECT_FALSE(form->Connecte());
    EXPECT_EQ(QStringLiteral("Téléphone déconnecté"), form->windowTitle());
    EXPECT_TRUE(pane().contains(QStringLiteral("Aucune visite")));
    EXPECT_TRUE(form->FromTel().isEmpty());
}

TEST_F(FenetreVox, TheReceivingApiaryClosedIsOpenedAgainByItsName)
{
    // A different object with the same name as box, so the checks can tell which of the two
    // received the visit.
    auto autre = std::make_unique<TOBox>();
    autre->Nom = QStringLiteral("Rucher A");
    RucheDeTest(*autre, QStringLiteral("R1"));
    connecte(autre.get());
    ASSERT_EQ(autre.get(), form->Rucher());
    autre.reset();
    // The window must notice that the apiary was destroyed: it gives nullptr instead of a dangling
    // pointer, and the take-over then opens "Rucher A" by name and gets box.
    EXPECT_EQ(nullptr, form->Rucher());
    repond("i12/03/2024 Rucher A{UR1`s3}");
    liste();
    clique(QStringLiteral("1  \"Rucher A\""));
    EXPECT_EQ(box.get(), form->Rucher());
    EXPECT_NE(nullptr, visite(*box, "R1"));
}

TEST_F(FenetreVox, TheConfigurationRunSendsTheApiariesAndEndsByItself)
{
    form->Go(true, box.get());
    EXPECT_FALSE(form->isVisible());
    form->voxTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.lignes.size() == 2; }, kAttente));
    // A "*" marks an apiary and its hives follow, each name ended by "/". The apiaries come from
    // the files written in SetUp, and ">5" follows at once without waiting for a reply.
    EXPECT_EQ(QByteArray("2037/*Rucher A/R1/R2/*Rucher B/N3/\r\n>5\r\n"), peer.brut);
    ASSERT_FALSE(TestDialogs::Notes().empty());
    EXPECT_EQ(QStringLiteral("Dictarel configuré"), TestDialogs::Notes().back().a);
    EXPECT_EQ(2000, TestDialogs::Notes().back().ms);
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(1u, pauses.size());
    EXPECT_EQ(500, pauses.front().first);
    // Runs the step put off by 500 ms; the window lets go of the link there, not when it sends
    // ">5".
    pauses.front().second();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.connected(); }, kAttente));
}

TEST_F(FenetreVox, TheMaintenanceCommandsReachThePhone)
{
    connecte(box.get());
    // Answers the configuration, the listing and the erasing of all visits. ">2 n" gets no reply,
    // so the window can only go on after its pause.
    peer.onLine = [this](const QByteArray &l) {
        if (l.startsWith("2037/"))
            peer.send("configuree\r\n");
        else if (l == ">3")
            peer.send("i12/03/2024 Rucher A{UR1`}13/03/2024xRucher B{UN3`}\r\n");
        else if (l == ">1")
            peer.send("ok\r\n");
    };
    // Tag 2 only shows the configuration.
    form->MaintenanceClick(2);
    EXPECT_TRUE(pane().contains(QStringLiteral("1013\t(paramétrage de Dictarel)")));
    // The apiary lines as the pane styles them (the "*" chooses the style).
    EXPECT_TRUE(pane().contains(QStringLiteral("\nRucher A\t(rucher)")));
    EXPECT_TRUE(peer.lignes.isEmpty());

    form->MaintenanceClick(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane().contains(QStringLiteral("Vérification")); }, kAttente));
    EXPECT_TRUE(pane().contains(QStringLiteral("Commande: \"Configurer Dictarel\"")));
    EXPECT_TRUE(pane().contains(QStringLiteral(" Vérification: \"configurée\"")));
    EXPECT_EQ(QByteArray("2037/*Rucher A/R1/R2/*Rucher B/N3/"), peer.lignes.last());
    ASSERT_EQ(1u, pauses.size());
    EXPECT_EQ(3000, pauses.front().first);
    // Dropped without being run, so that the next count of 1 concerns the pause of the erasing
    // alone.
    pauses.clear();

    // Erasing one visit: ">2 n", then the list again once the phone had its time.
    form->GommerUnevisite1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane().contains(QStringLiteral("Effacer une visite en mémoire")); }, kAttente));
    // The same click as for a take-over, but after this command it erases: the number sent in ">2
    // 2" is the line's position in the list.
    clique(QStringLiteral("2  \"Rucher B\""));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.lignes.last() == ">2 2"; }, kAttente));
    ASSERT_EQ(1u, pauses.size());
    EXPECT_EQ(2000, pauses.front().first);
    // Stands for the 2000 ms granted to the phone; this step asks for the listing again.
    pauses.front().second();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane().contains(QStringLiteral("Liste des visites en mémoire")); }, kAttente));
    // The list shown after the erasing is for reading only, so it does not invite a click.
    EXPECT_FALSE(pane().contains(QStringLiteral("(Cliquer")));
    EXPECT_EQ(nullptr, visite(*box, "R1"));

    // Erasing every visit asks first: No sends nothing, Yes sends ">1".
    const qsizetype avant = peer.lignes.size();
    TestBoxes::Answer(mrNon);
    form->MaintenanceClick(1);
    EXPECT_EQ(avant, peer.lignes.size());
    TestBoxes::Answer(mrOui);
    form->MaintenanceClick(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane().contains(QStringLiteral("Vérification")); }, kAttente));
    EXPECT_EQ(QByteArray(">1"), peer.lignes.last());
    EXPECT_TRUE(pane().contains(QStringLiteral("Commande: \"Supprimer toutes visites\"")));
}
