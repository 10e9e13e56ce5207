// The phone link's line client against a loopback peer: which peers it connects to, one
// command and its answer, late and unasked answers, a peer that floods it, and how a line's
// bytes become text.
#include "LinePeer.h"
#include "uLigneTcp.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {
constexpr int kAttenteTest = 5000; // what the test waits at most for an event it causes

// A test starts unconnected and calls connecte() first; the peer is declared before the client and
// so outlives it.
struct LigneTcp : testing::Test {
    LinePeer peer;
    TLigneTcp ligne;

    // Returns void because the ASSERT macros require it; a failed one leaves this function only,
    // not the test that called it.
    void connecte()
    {
        std::optional<bool> fait;
        ligne.Connecte(QStringLiteral("127.0.0.1"), peer.port(), kAttenteTest, [&](bool ok) { fait = ok; });
        // Waits for both ends, since the client's callback and the peer's acceptance may come in
        // different turns of the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fait.has_value() && peer.connected(); }, kAttenteTest));
        ASSERT_TRUE(*fait);
        ASSERT_TRUE(ligne.Connecte());
    }
};

// recu stays empty until the callback runs, which tells "no outcome yet" from false, an outcome
// without an answer.
struct Reponse {
    std::optional<bool> recu;
    QString texte;
    auto rappel()
    {
        // The callback writes through this, so the Reponse must stay in place and outlive the
        // command it was passed to.
        return [this](bool r, const QString &t) {
            recu = r;
            texte = t;
        };
    }
};
} // namespace

TEST(LigneTcpAdresse, OnlyStrictPrivateOrLoopbackAddressesAreAdmitted)
{
    // The edges of the 172.16 to 172.31 range are tried from both sides. An address must be
    // exactly four plain decimal numbers: a leading zero (01), a blank, a fifth number, a host
    // name or a list is refused.
    const struct {
        const char *ip;
        bool admise;
    } cas[] = {
        {"127.0.0.1", true},       {"10.1.2.3", true},       {"172.16.0.1", true},
        {"172.31.255.254", true},  {"192.168.1.20", true},   {"169.254.7.8", true},
        {"172.15.0.1", false},     {"172.32.0.1", false},    {"8.8.8.8", false},
        {"192.169.1.1", false},    {"192.168.01.20", false}, {"192.168.1", false},
        {"192.168.1.256", false},  {"192.168.1.2.3", false}, {" 192.168.1.2", false},
        {"192.168.1.2 ", false},   {"192.168.1.-2", false},  {"localhost", false},
        {"::1", false},            {"", false},              {"192.168.1.2,10.0.0.1", false},
    };
    for (const auto &c : cas)
        EXPECT_EQ(c.admise, TLigneTcp::AdresseAdmise(QString::fromLatin1(c.ip))) << c.ip;
}

TEST(LigneTcpAdresse, ARefusedAddressFailsWithoutConnectingAndAfterTheCallReturns)
{
    TLigneTcp ligne;
    std::optional<bool> fait;
    ligne.Connecte(QStringLiteral("8.8.8.8"), 6001, kAttenteTest, [&](bool ok) { fait = ok; });
    // Even an immediate refusal is reported through the event loop, so a caller never sees its
    // callback run inside Connecte.
    EXPECT_FALSE(fait.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fait.has_value(); }, kAttenteTest));
    EXPECT_FALSE(*fait);
    EXPECT_FALSE(ligne.Connecte());
}

TEST(LigneTcpAdresse, AClosedLoopbackPortGivesAFailure)
{
    std::uint16_t port = 0;
    {
        // Takes a port that was really listening, then frees it at the end of the block, so that
        // nothing answers there.
        LinePeer ferme;
        port = ferme.port();
    }
    TLigneTcp ligne;
    std::optional<bool> fait;
    ligne.Connecte(QStringLiteral("127.0.0.1"), port, kAttenteTest, [&](bool ok) { fait = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fait.has_value(); }, kAttenteTest));
    EXPECT_FALSE(*fait);
}

TEST_F(LigneTcp, ACommandGoesAsOneLineAndItsAnswerComesBack)
{
    connecte();
    // Set before the command is sent. The answer comes after an empty line, which must be skipped
    // and not taken for the answer.
    peer.onLine = [&](const QByteArray &l) {
        if (l == ">3")
            peer.send("\r\ni12/03/2024 Rucher A{UR1`}\r\n");
    };
    Reponse r;
    ASSERT_TRUE(ligne.Demande(QStringLiteral(">3"), kAttenteTest, r.rappel()));
    // One command at a time.
    EXPECT_FALSE(ligne.Demande(QStringLiteral(">1"), kAttenteTest, [](bool, const QString &) {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.recu.has_value(); }, kAttenteTest));
    EXPECT_TRUE(*r.recu);
    EXPECT_EQ(QStringLiteral("i12/03/2024 Rucher A{UR1`}"), r.texte);
    // The refused second command left no byte on the wire, and the first ended with a single CR
    // LF.
    EXPECT_EQ(QByteArray(">3\r\n"), peer.brut);
}

TEST_F(LigneTcp, ALateAnswerIsNotTakenForTheNextCommandsAnswer)
{
    connecte();
    Reponse premiere;
    // The peer has no onLine handler yet, so the 30 ms run out and the callback gets false.
    ASSERT_TRUE(ligne.Demande(QStringLiteral(">3"), 30, premiere.rappel()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return premiere.recu.has_value(); }, kAttenteTest));
    EXPECT_FALSE(*premiere.recu);

    peer.send("itrop tard\r\n");
    // Waiting until the late line is counted as ignored makes sure it was read while no command
    // was pending, before the next one is sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ligne.LignesIgnorees() == 1; }, kAttenteTest));
    peer.onLine = [&](const QByteArray &l) {
        if (l == ">0")
            peer.send("efface\r\n");
    };
    Reponse seconde;
    ASSERT_TRUE(ligne.Demande(QStringLiteral(">0"), kAttenteTest, seconde.rappel()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seconde.recu.has_value(); }, kAttenteTest));
    EXPECT_TRUE(*seconde.recu);
    EXPECT_EQ(QStringLiteral("efface"), seconde.texte);
}

TEST_F(LigneTcp, ALineOverOneMebibyteDropsTheConnection)
{
    connecte();
    bool perdue = false;
    ligne.onPerdue = [&] { perdue = true; };
    Reponse r;
    ASSERT_TRUE(ligne.Demande(QStringLiteral(">3"), kAttenteTest, r.rappel()));
    // 2 << 20 is 2 MiB, twice the limit, and the line end comes only after it: the client must
    // give up while the line is still growing.
    peer.send(QByteArray(2 << 20, 'x') + "\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return perdue; }, kAttenteTest));
    // Not waited for: once onPerdue has run, the pending command must already have had its
    // outcome.
    ASSERT_TRUE(r.recu.has_value());
    EXPECT_FALSE(*r.recu);
    EXPECT_FALSE(ligne.Connecte());
    EXPECT_FALSE(ligne.Envoie(QStringLiteral(">5")));
}

TEST_F(LigneTcp, APeerThatClosesEndsTheAwaitedAnswerUnanswered)
{
    connecte();
    bool perdue = false;
    ligne.onPerdue = [&] { perdue = true; };
    Reponse r;
    ASSERT_TRUE(ligne.Demande(QStringLiteral(">1"), kAttenteTest, r.rappel()));
    peer.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return perdue; }, kAttenteTest));
    ASSERT_TRUE(r.recu.has_value());
    // A closed connection ends the command at once with false, without waiting for its own
    // time-out.
    EXPECT_FALSE(*r.recu);
}

TEST(LigneTcpTexte, UtfEightWhenValidElseWindows1252)
{
    EXPECT_EQ(QStringLiteral("Rucher du Pré"), TLigneTcp::TexteLigne(QByteArray("Rucher du Pr\xC3\xA9")));
    EXPECT_EQ(QStringLiteral("Rucher du Pré"), TLigneTcp::TexteLigne(QByteArray("Rucher du Pr\xE9")));
    // 80 is the euro sign in Windows-1252 but a control character in Latin-1, so this tells the
    // two apart.
    EXPECT_EQ(QStringLiteral("€ 5"), TLigneTcp::TexteLigne(QByteArray("\x80 5")));
}

// Each visit of the phone's answer (up to its "}") is read on its own: a visit written in
// Windows-1252 or holding a bad byte leaves the others as they came. A part that is neither
// UTF-8 nor Windows-1252 keeps U+FFFD where its bytes could not be read.
TEST(LigneTcpTexte, EachVisitOfTheAnswerIsReadOnItsOwn)
{
    const QString v1 = QStringLiteral("i05/06/2024 Pré{UR1`s3Fété chaud, reine marquée`}");
    const QByteArray o1 = v1.toUtf8();
    // Each second visit follows the same valid UTF-8 one. In the second case the bad FF becomes
    // U+FFFD while the C3 A9 pairs are still read as UTF-8. In the third, E9 rules out UTF-8 and
    // 81 has no meaning in Windows-1252, so only 81 is lost. The literal is split before the 4
    // because a hex escape would swallow that digit.
    const struct {
        QByteArray deux;
        QString lu;
    } cas[] = {
        {QByteArray("05/06/2024 Pr\xE9{UR2`Fpr\xE9`}"), QStringLiteral("05/06/2024 Pré{UR2`Fpré`}")},
        {QByteArray("05/06/2024 Pr\xC3\xA9{UR\xC3\xA9" "4`F\xFF`}"), QStringLiteral("05/06/2024 Pré{URé4`F\uFFFD`}")},
        {QByteArray("05/06/2024 Pr\xE9{UR2`F\x81`}"), QStringLiteral("05/06/2024 Pré{UR2`F\uFFFD`}")},
        {QByteArray("05/06/2024 Pr\xC3\xA9{UR2`}"), QStringLiteral("05/06/2024 Pré{UR2`}")},
    };
    for (const auto &c : cas)
        EXPECT_EQ(v1 + c.lu, TLigneTcp::TexteLigne(o1 + c.deux)) << c.deux.toStdString();
    // The first visit bad, the second whole.
    EXPECT_EQ(QStringLiteral("i05/06/2024 Pré{UR1`F\uFFFDé`}05/06/2024 Pré{UR2`}"),
              TLigneTcp::TexteLigne(QByteArray("i05/06/2024 Pr\xC3\xA9{UR1`F\xFF\xC3\xA9`}05/06/2024 Pr\xC3\xA9{UR2`}")));
}
