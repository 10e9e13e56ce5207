/*
 * Checks the visit record TVisite and the dated list TVisiStack that stores it. A visit carries
 * numeric fields in VisData and two texts: Pool, a run of lettered tokens each closed by "²", and
 * Rem, the free remark. Storing joins them as pool, "~", remark, and spreads the result over ds1
 * and ds2, 255 characters each; vGet splits it again. The tests go from single tokens to list
 * order, size limits, the binary stream and the French summaries, with today's date fixed before
 * each one.
 */
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uAnsi.h"
#include "uBinStream.h"
#include "uDicoVisite.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

namespace {

// The token terminator: one QChar in memory, and the single byte 0xB2 in the stream fixtures
// below.
const QString kFin = QStringLiteral("²");

// "²" is easier to read as "|" in the tables below.
QString T(const char *s)
{
    // Every "|" is replaced, so no table text can contain a real one.
    return QString::fromUtf8(s).replace(u'|', QChar(0xB2));
}

// Clear(true) runs before the date is set because it also resets the date word. It puts bytes at
// 255 and words at 0, which stand for "not filled in", so a test sets just the fields it is about.
TVisite Visite(std::uint16_t date, const QString &pool = QString(), const QString &rem = QString())
{
    TVisite v;
    v.Clear(true);
    v.VisData.dw[dwDate] = date;
    v.Pool = pool;
    v.Rem = rem;
    return v;
}

class VisiStack : public testing::Test {
protected:
    // The season total, the removal of old visits and the wording of the last visit depend on
    // today, so their expected texts hold only for this date.
    void SetUp() override { FixToday(20, 12, 2026); }

    // A list holding one visit a date, each with the given pool.
    TVisiStack Liste(std::initializer_list<std::pair<std::uint16_t, QString>> visites)
    {
        TVisiStack l;
        for (const auto &[d, pool] : visites) {
            TVisite v = Visite(d, pool);
            // EXPECT is used because ASSERT returns without a value and cannot stand in a function
            // that returns one. The visit is a named local since PlaceEnOrdre may change its
            // argument, as the test of long texts shows.
            EXPECT_EQ(l.PlaceEnOrdre(v), TEcriture::Entiere);
        }
        return l;
    }

    // The dates come in stored order, so comparing the result checks order and count together.
    std::vector<std::uint16_t> Dates(const TVisiStack &l)
    {
        std::vector<std::uint16_t> out;
        for (const TVisData &v : l.Items)
            out.push_back(v.dw[dwDate]);
        return out;
    }
};

} // namespace

TEST_F(VisiStack, TokensAreFoundOnlyAtATokenStart)
{
    struct Cas {
        QString pool;
        char16_t lettre;
        QString valeur;
    };
    // For A, B and C a reference without "~" is returned with it, "R1,R2" giving "~R1,~R2", while
    // M keeps its value as written. In "~R5,N3" the mark is already there and N3 gains none. A
    // last token without its "²" runs to the end of the text.
    const Cas cas[] = {
        {T("A:R1,R2|"), u'A', QStringLiteral("~R1,~R2")},
        {T("C:~R5,N3|"), u'C', QStringLiteral("~R5,N3")},
        {T("B:R4|"), u'B', QStringLiteral("~R4")},
        {T("M:R1,R2|"), u'M', QStringLiteral("R1,R2")},
        {T("N:1|G:2,8|"), u'G', QStringLiteral("2,8")},
        {T("N:gros"), u'N', QStringLiteral("gros")},
        // A value holding a letter and ":" is not a token of that letter.
        {T("D:R7 reçoit E:2 cadres|E:0 5 13000|"), u'E', QStringLiteral("0 5 13000")},
        {T("D:xN:1|"), u'N', QString()},
        {T("N:1|"), u'A', QString()},
        {QString(), u'N', QString()},
    };
    for (const Cas &c : cas) {
        TVisite v = Visite(0, c.pool);
        EXPECT_EQ(v.GetToken(c.lettre), c.valeur) << c.pool.toStdString();
    }
}

TEST_F(VisiStack, SetAndClearTokenChangeOnlyTheirToken)
{
    struct Cas {
        QString pool;
        bool set; // else clear
        char16_t lettre;
        QString valeur;
        QString apres;
    };
    // A token that exists is replaced where it stands, and a new one goes to the front, so later
    // additions come first in the pool. Setting also closes the token: "N:1|G:y" becomes
    // "N:1|G:x|". The "G:" inside "D:aG:b" is part of a value, so a separate G is added before it.
    const Cas cas[] = {
        {T("N:1|"), true, u'G', QStringLiteral("x"), T("G:x|N:1|")},
        {T("G:y|N:1|"), true, u'G', QStringLiteral("x"), T("G:x|N:1|")},
        {T("N:1|G:y"), true, u'G', QStringLiteral("x"), T("N:1|G:x|")},
        {T("D:aG:b|"), true, u'G', QStringLiteral("x"), T("G:x|D:aG:b|")},
        {T("A:~R1,~R2|N:1|"), false, u'A', QString(), T("N:1|")},
        // Old reference tokens without "~" go as well.
        {T("N:1|A:R1,R2|"), false, u'A', QString(), T("N:1|")},
        {T("D:xN:1|"), false, u'N', QString(), T("D:xN:1|")},
        {T("N:1|"), false, u'P', QString(), T("N:1|")},
    };
    for (const Cas &c : cas) {
        TVisite v = Visite(0, c.pool);
        if (c.set)
            v.SetToken(c.lettre, c.valeur);
        else
            v.ClearToken(c.lettre);
        EXPECT_EQ(v.Pool, c.apres) << c.pool.toStdString();
    }
}

TEST_F(VisiStack, StoredTextSplitsIntoPoolAndRemark)
{
    struct Cas {
        QString texte;
        QString pool;
        QString rem;
    };
    // The separator is a "~" at the very start or right after a "²"; the "~" of a reference such
    // as "A:~R1" follows a colon and does not split. Only the first separator counts, so
    // "rem~plus" stays whole. Without one, leading known tokens form the pool and the rest is the
    // remark, and an unclosed "N:gros essaim" is all pool.
    const Cas cas[] = {
        {QString(), QString(), QString()},
        {T("ok"), QString(), QString()},
        {T("N:1|~ok"), T("N:1|"), T("ok")},
        {T("~une remarque"), QString(), T("une remarque")},
        {T("C:~R5,N3|~rem"), T("C:~R5,N3|"), T("rem")},
        {T("A:~R1|B:~R2|~rem~plus"), T("A:~R1|B:~R2|"), T("rem~plus")},
        // Older texts, without the separator.
        {T("R:5|Z:3|ma remarque"), QString(), T("R:5|Z:3|ma remarque")},
        {T("A:~R1|ma remarque"), T("A:~R1|"), T("ma remarque")},
        {T("A:R1|N:petit|la suite"), T("A:R1|N:petit|"), T("la suite")},
        {T("N:gros essaim"), T("N:gros essaim"), QString()},
        {T("une remarque"), QString(), T("une remarque")},
    };
    for (const Cas &c : cas) {
        TVisite v;
        v.SplitTexte(c.texte);
        EXPECT_EQ(v.Pool, c.pool) << c.texte.toStdString();
        EXPECT_EQ(v.Rem, c.rem) << c.texte.toStdString();
    }
}

TEST_F(VisiStack, RemarkLineBreaksAreStoredAsSuperscriptTwo)
{
    TVisite v;
    // Both "\r\n" and a lone "\r" become one "²". GetRem writes each back as "\r\n", so the lone
    // "\r" at the end returns longer than it was entered.
    v.SetRem(QStringLiteral("ligne 1\r\nligne 2\r"));
    EXPECT_EQ(v.Rem, T("ligne 1|ligne 2|"));
    EXPECT_EQ(v.GetRem(), QStringLiteral("ligne 1\r\nligne 2\r\n"));
}

TEST_F(VisiStack, ClearResetsObservationsAndOptionallyTexts)
{
    TVisite v = Visite(PackedOf(1, 5, 2026), T("N:1|"), QStringLiteral("rem"));
    v.VisData.db[4] = 3;
    v.VisData.dw[6] = 12;
    v.VisData.ds1 = QStringLiteral("gardé");
    // Bytes go to 255 and not 0 because 0 is a real choice for several of them, such as dbNourSuc
    // below. Neither form of Clear touches ds1, the stored half of the text.
    v.Clear(false);
    EXPECT_EQ(v.VisData.db[4], 255);
    EXPECT_EQ(v.VisData.dw[0], 0);
    EXPECT_EQ(v.VisData.dw[6], 0);
    EXPECT_EQ(v.Pool, T("N:1|"));
    v.Clear(true);
    EXPECT_EQ(v.Pool, QString());
    EXPECT_EQ(v.Rem, QString());
    EXPECT_EQ(v.VisData.ds1, QStringLiteral("gardé"));
}

TEST_F(VisiStack, VisitsStayInDateOrderOnePerDate)
{
    TVisiStack l = Liste({{PackedOf(10, 5, 2026), T("N:1|")}, {PackedOf(2, 3, 2026), QString()}});
    TVisite entre = Visite(PackedOf(1, 4, 2026), QString(), QStringLiteral("entre"));
    l.PlaceEnOrdre(entre);
    EXPECT_EQ(Dates(l), (std::vector<std::uint16_t>{PackedOf(2, 3, 2026), PackedOf(1, 4, 2026), PackedOf(10, 5, 2026)}));

    // A second visit on the same date replaces the first completely: the old token "N:1"
    // disappears, nothing is merged, and the index stays 2.
    TVisite meme = Visite(PackedOf(10, 5, 2026), QString(), QStringLiteral("remplace"));
    l.PlaceEnOrdre(meme);
    ASSERT_EQ(l.Count(), 3);
    TVisite lue;
    EXPECT_EQ(l.vGet(PackedOf(10, 5, 2026), lue), 2);
    EXPECT_EQ(lue.Pool, QString());
    EXPECT_EQ(lue.Rem, QStringLiteral("remplace"));

    TVisiStack vide;
    vide.Insert(0, Visite(PackedOf(1, 1, 2026), QString(), QStringLiteral("seule")));
    ASSERT_EQ(vide.Count(), 1);
    EXPECT_EQ(vide.Items[0].Texte(), QStringLiteral("~seule"));
    // An index past the end still adds the visit, at the end, whereas Delete with an index out of
    // range does nothing.
    vide.Insert(7, Visite(PackedOf(2, 1, 2026)));
    EXPECT_EQ(vide.Count(), 2);
    vide.Delete(5);
    EXPECT_EQ(vide.Count(), 2);
    vide.Delete(0);
    EXPECT_EQ(Dates(vide), std::vector<std::uint16_t>{PackedOf(2, 1, 2026)});
}

TEST_F(VisiStack, MissingVisitsAnswerNone)
{
    TVisiStack l = Liste({{PackedOf(1, 5, 2026), T("N:1|")}, {PackedOf(2, 5, 2026), QString()}, {PackedOf(3, 5, 2026), QString()}});
    TVisite v = Visite(PackedOf(9, 9, 2025), T("G:1|"), QStringLiteral("avant"));
    // The first argument is either an index or a packed date. 4999 is taken as an index with no
    // visit, and v stays as it was; a real date without a visit instead clears v and gives it that
    // date, ready for a new entry.
    EXPECT_EQ(l.vGet(4999, v), AucunIndex);
    EXPECT_EQ(v.Pool, T("G:1|")); // untouched

    const std::uint16_t d2024 = PackedOf(5, 6, 2024);
    EXPECT_EQ(l.vGet(d2024, v), AucunIndex);
    EXPECT_EQ(v.VisData.dw[dwDate], d2024);
    EXPECT_EQ(v.VisData.db[0], 255);
    EXPECT_EQ(v.Pool, QString());
    EXPECT_EQ(v.Rem, QString());

    EXPECT_EQ(l.vGet(0, v), 0);
    EXPECT_EQ(v.Pool, T("N:1|"));
    EXPECT_EQ(l.idFromDate(PackedOf(2, 5, 2026)), 1);
    EXPECT_EQ(l.idFromDate(PackedOf(4, 5, 2026)), AucunIndex);
    // The search is strict: the visit on the given day does not count, so the last date has
    // nothing after it.
    EXPECT_EQ(l.FirstIndexAfter(PackedOf(1, 5, 2026)), 1);
    EXPECT_EQ(l.FirstIndexAfter(PackedOf(3, 5, 2026)), AucunIndex);
}

TEST_F(VisiStack, BadDateIsRefusedWithItsMessage)
{
    TVisiStack l;
    TDateStack dates;
    l.SetDatesRucher(&dates);
    // Month 13 still fits in the packed value, so the bad date reaches vSet, and the message shows
    // "?" in place of the month.
    const std::uint16_t mauvaise = PackedOf(5, 13, 2026); // month 13
    TVisite v = Visite(mauvaise);
    // The answer is prepared before the call because the refusal opens a message box.
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(l.vSet(mauvaise, v), TEcriture::Refusee);
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte,
              QStringLiteral("Impossible de tenir compte de cette\rvisite car sa date est incorrecte :\r\r5/?/2026"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
    // The date is checked before anything is stored, so neither the list nor the apiary's dates
    // gain an entry.
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(dates.Count(), 0);
    EXPECT_FALSE(Visite(PackedOf(1, 1, 2026)).BadDate(0));
}

TEST_F(VisiStack, StoringByDateFillsTheHivesOwnApiaryDates)
{
    TDateStack propre;
    TVisiStack l;
    // The list receives the address of propre, and storing a visit by date records the day there
    // as well. This link is optional, as the second list shows.
    l.SetDatesRucher(&propre);
    const std::uint16_t d = PackedOf(14, 12, 2026);
    TVisite v = Visite(d, T("N:1|"));
    EXPECT_EQ(l.vSet(d, v), TEcriture::Entiere);
    EXPECT_EQ(propre.Items, std::vector<std::uint16_t>{d});

    // A list outside any apiary stores all the same.
    TVisiStack seule;
    EXPECT_EQ(seule.vSet(d, v), TEcriture::Entiere);
    EXPECT_EQ(seule.Count(), 1);
}

TEST_F(VisiStack, NewListLeavesTheWorkingVisitAlone)
{
    // VisiteTravail is a global, so a constructor that cleared it would wipe texts still being
    // worked on.
    VisiteTravail = Visite(PackedOf(3, 3, 2026), T("N:1|"), QStringLiteral("en cours"));
    TVisiStack a;
    TVisiStack b;
    EXPECT_EQ(VisiteTravail.Pool, T("N:1|"));
    EXPECT_EQ(VisiteTravail.Rem, QStringLiteral("en cours"));
}

TEST_F(VisiStack, LongTextsLoseTheRemarkEndNeverATokenOrTheSeparator)
{
    const std::uint16_t d = PackedOf(1, 6, 2026);
    TVisiStack l;
    TVisite v = Visite(d, QString(), QString(300, u'a'));
    l.PlaceEnOrdre(v);
    // The stored text is "~" plus 300 letters, 301 in all: 255 go to ds1 and 46 to ds2.
    EXPECT_EQ(l.Items[0].ds1.size(), 255);
    EXPECT_EQ(l.Items[0].ds2.size(), 46);
    v.Rem = QString(100, u'b');
    l.vSet(0, v);
    TVisite lue;
    l.vGet(0, lue);
    EXPECT_EQ(lue.Rem, QString(100, u'b'));
    // The shorter text fits in ds1, so ds2 must be emptied; leftovers from the longer one would be
    // read back as the end of the remark.
    EXPECT_EQ(l.Items[0].ds2, QString());

    // 200 characters of tokens and a remark of 400: the remark keeps what fits.
    const QString pool = T("P:") + QString(197, u'C') + kFin;
    v = Visite(d, pool, QString(400, u'r'));
    EXPECT_EQ(l.vSet(0, v), TEcriture::RemarqueCoupee);
    l.vGet(0, lue);
    EXPECT_EQ(lue.Pool, pool);
    // Both parts together hold 510 characters. The 200 of the tokens and the separator leave 309
    // for the remark, so 91 of the 400 are lost.
    EXPECT_EQ(lue.Rem, QString(510 - 200 - 1, u'r'));
    EXPECT_EQ(v.Rem, lue.Rem); // the caller's visit says what was kept

    // Tokens alone beyond the limit: the oldest whole tokens go.
    const QString neuf = T("G:") + QString(300, u'1') + kFin;
    const QString vieux = T("D:") + QString(300, u'2') + kFin;
    v = Visite(d, neuf + vieux, QStringLiteral("rem"));
    EXPECT_EQ(l.vSet(0, v), TEcriture::JetonsPerdus);
    l.vGet(0, lue);
    EXPECT_EQ(lue.Pool, neuf);
    EXPECT_EQ(lue.Rem, QString());
}

TEST_F(VisiStack, OneVisitWritesTheExpectedBytes)
{
    CurrentVisitFixture f;
    // The packed date has the day in bits 0 to 4, the month in bits 5 to 8 and the years since
    // 2000 above: 26 * 512 + 12 * 32 + 14 = 13710, or 0x358E.
    f.dw[0] = 0x358E; // 14/12/2026
    f.text = QByteArray("N:1\xB2~ok");
    const QByteArray attendu = CurrentVisitList({f});
    // Two bytes of count, 57 for the visit up to and including its text length, and 7 of text, one
    // byte per character.
    ASSERT_EQ(attendu.size(), 66);

    TVisiStack l;
    TVisite v = Visite(PackedOf(14, 12, 2026), T("N:1|"), QStringLiteral("ok"));
    l.PlaceEnOrdre(v);
    QByteArray ecrit;
    TBinWriter w(ecrit);
    l.SaveToStream(w);
    EXPECT_EQ(ecrit.toHex(' '), attendu.toHex(' '));

    TVisiStack relue;
    TBinReader r(attendu);
    ASSERT_TRUE(relue.LoadFromStream(r, 17));
    // Reading must stop exactly at the end of the list, or whatever follows it in a stream would
    // be read from the wrong place.
    EXPECT_TRUE(r.atEnd());
    TVisite lue;
    ASSERT_EQ(relue.vGet(0, lue), 0);
    EXPECT_EQ(lue.VisData.dw[0], PackedOf(14, 12, 2026));
    EXPECT_EQ(lue.Pool, T("N:1|"));
    EXPECT_EQ(lue.Rem, QStringLiteral("ok"));
}

TEST_F(VisiStack, StreamTextsBeyondTwoPartsAreCutOnReading)
{
    CurrentVisitFixture f;
    f.dw[0] = PackedOf(1, 2, 2026);
    // Two parts hold 510 of the 600 characters. The other 90 are dropped and the read still
    // succeeds, so a long text does not cost the whole list.
    f.text = QByteArray(600, 'x');
    const QByteArray data = CurrentVisitList({f});
    TVisiStack l;
    TBinReader r(data);
    ASSERT_TRUE(l.LoadFromStream(r, 16));
    EXPECT_EQ(l.Items[0].ds1, QString(255, u'x'));
    EXPECT_EQ(l.Items[0].ds2, QString(255, u'x'));
}

TEST_F(VisiStack, BrokenStreamsFailWithoutHalfALists)
{
    CurrentVisitFixture f;
    f.dw[0] = PackedOf(1, 2, 2026);
    f.text = QByteArray("~abc");
    const QByteArray bon = CurrentVisitList({f, f});
    QByteArray compteMenteur = bon;
    // The low byte of the count becomes 255, while the data holds two visits.
    compteMenteur[0] = char(0xFF);
    QByteArray texteMenteur = bon;
    // The length is stored low byte first. The real one is 4, and a high byte of 1 makes it
    // 0x0104, more than the data that follows.
    texteMenteur[2 + 56] = char(0x01); // the first text claims 260 bytes
    struct Cas {
        const char *nom;
        QByteArray data;
        std::uint8_t version;
    };
    const Cas cas[] = {
        {"vide", QByteArray(), 17},
        {"compte seul", QByteArray("\x01", 1), 17},
        {"compte menteur", compteMenteur, 17},
        {"texte menteur", texteMenteur, 17},
        {"tronque", bon.left(bon.size() - 1), 17},
        {"version nulle", bon, 0},
        {"ancienne tronquee", OldVisitList({OldRecord(50, {})}, "x").left(40), 14},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TVisiStack l;
        TVisite v = Visite(PackedOf(1, 1, 2026));
        // The list starts with a visit so that a count of 0 shows a failed load empties it,
        // dropping earlier contents as well as those read before the error.
        l.Add(v);
        TBinReader r(c.data);
        EXPECT_FALSE(l.LoadFromStream(r, c.version));
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(l.Count(), 0);
    }
    TVisiStack l;
    TBinReader r(bon);
    EXPECT_TRUE(l.LoadFromStream(r, 17));
    // Both records carry the same date and both are kept: loading does not merge days the way
    // PlaceEnOrdre does.
    EXPECT_EQ(l.Count(), 2);
}

TEST_F(VisiStack, ReplaceRefTouchesWholeNamesOnly)
{
    struct Cas {
        QString pool;
        QString a;
        QString b;
        QString apres;
    };
    // A name counts only when it is whole, so "R3" matches neither "R30" nor "AR3", but it does
    // match before a colon. The new name may contain the old one: "R3" becomes "R33" once and is
    // not replaced again.
    const Cas cas[] = {
        {T("A:~R1|"), QStringLiteral("~R1"), QStringLiteral("~R9"), T("A:~R9|")},
        {T("A:~R12|"), QStringLiteral("~R1"), QStringLiteral("~R9"), T("A:~R12|")},
        {T("C:R3,R30|"), QStringLiteral("R3"), QStringLiteral("R9"), T("C:R9,R30|")},
        {T("C:R30,R3|B:R3|"), QStringLiteral("R3"), QStringLiteral("R33"), T("C:R30,R33|B:R33|")},
        {T("R3:x|"), QStringLiteral("R3"), QStringLiteral("R4"), T("R4:x|")},
        {T("C:AR3|"), QStringLiteral("R3"), QStringLiteral("R4"), T("C:AR3|")},
    };
    for (const Cas &c : cas) {
        TVisiStack l = Liste({{PackedOf(1, 4, 2026), c.pool}});
        TVisite v;
        // The result tells whether a text changed, so it must be false for a near match, an empty
        // list or a name replaced by itself.
        EXPECT_EQ(l.ReplaceRef(c.a, c.b, v), c.apres != c.pool) << c.pool.toStdString();
        l.vGet(0, v);
        EXPECT_EQ(v.Pool, c.apres) << c.pool.toStdString();
    }
    TVisiStack vide;
    TVisite v;
    EXPECT_FALSE(vide.ReplaceRef(QStringLiteral("R1"), QStringLiteral("R2"), v));
    TVisiStack l = Liste({{PackedOf(1, 4, 2026), T("A:R1|")}});
    EXPECT_FALSE(l.ReplaceRef(QStringLiteral("R1"), QStringLiteral("R1"), v));
}

TEST_F(VisiStack, ModifiesNamesWhatTheVisitChanged)
{
    struct Cas {
        std::vector<std::pair<int, int>> octets; // db index, value
        std::vector<std::pair<int, int>> mots;   // dw index, value
        QString texte;
    };
    // The words come in a fixed order, not in that of the fields. In dbHausse the top bit is
    // ignored, so 0x80 reads as 0, one super added; 1 to 3 are removals, 7 means 7 - 4 = 3 added,
    // and 8 reports nothing. Without any reported change the text falls back to "visitée".
    const Cas cas[] = {
        {{{dbMedic, 3}}, {{dwPoids, 30}, {dwNourQuant, 2}}, QStringLiteral("pesée,nourrie,traitée")},
        {{}, {}, QStringLiteral("visitée")},
        {{{dbMouv, 4}}, {}, QStringLiteral("placée sur le camion")},
        {{{dbMouv, 0}}, {}, QStringLiteral("visitée")},
        {{{dbHausse, 0}}, {}, QStringLiteral("hausse ajoutée")},
        {{{dbHausse, 0x80}}, {}, QStringLiteral("hausse ajoutée")},
        {{{dbHausse, 1}}, {}, QStringLiteral("hausse retirée")},
        {{{dbHausse, 3}}, {}, QStringLiteral("3 hausses retirées")},
        {{{dbHausse, 7}}, {{dwPoids, 1}}, QStringLiteral("pesée,3hausses ajoutées")},
        {{{dbHausse, 8}}, {}, QStringLiteral("visitée")},
    };
    for (const Cas &c : cas) {
        TVisite v = Visite(PackedOf(1, 4, 2026));
        for (auto [i, x] : c.octets)
            v.VisData.db[i] = std::uint8_t(x);
        for (auto [i, x] : c.mots)
            v.VisData.dw[i] = std::uint16_t(x);
        TVisiStack l;
        l.PlaceEnOrdre(v);
        EXPECT_EQ(l.Modifies(0), c.texte);
    }
}

TEST_F(VisiStack, LastFindsTheNewestVisitOfEachKind)
{
    TVisiStack l;
    TVisite a = Visite(PackedOf(1, 3, 2026));
    a.VisData.db[dbMedic] = 4; // "lanière(s) contenant amitraze"
    a.VisData.dw[dwDoseTrait] = 2;
    a.VisData.db[dbNourSuc] = 0;
    // The low byte is the whole part and the high byte the digits after the comma: 0x0501 gives
    // "1,5". The top bit is masked off in the next three fields, so 0x86 reads as 6, two supers
    // added, and the varroa count as 200 over 7 days.
    a.VisData.dw[dwNourQuant] = 0x0501; // 1,5
    a.VisData.db[dbHausse] = 0x86;
    a.VisData.dw[dwVarroas] = 0x8000 + 200;
    a.VisData.db[dbJourVar] = 0x80 + 7;
    l.PlaceEnOrdre(a);
    TVisite b = Visite(PackedOf(9, 3, 2026));
    b.VisData.db[dbNourSuc] = 1;
    b.VisData.dw[dwNourQuant] = 3;
    l.PlaceEnOrdre(b);

    EXPECT_EQ(l.Last(0), QStringLiteral("Dernière visite le 9/3/26"));
    EXPECT_EQ(l.Last(1), QStringLiteral("1/3/26 : 2lanière(s) amitraze"));
    EXPECT_EQ(l.Last(2), QStringLiteral("9/3/26 : 3kg de candi"));
    EXPECT_EQ(l.Last(3), QStringLiteral("1/3/26 :  2 ajoutées"));
    EXPECT_EQ(l.Last(4), QStringLiteral("1/3/26 : 200 en 7 jour(s)"));
    // With the newest visit gone, the feeding summary falls back to the older one. Its dbNourSuc
    // of 0 means light syrup in litres, where 1 meant candy in kilograms.
    l.Delete(1);
    EXPECT_EQ(l.Last(2), QStringLiteral("1/3/26 : 1,5l de sirop léger "));
    EXPECT_EQ(TVisiStack().Last(0), QString());
}

TEST_F(VisiStack, LastValuesAndYearIndexes)
{
    TVisiStack l;
    TVisite a = Visite(PackedOf(1, 9, 2025));
    a.VisData.dw[dwPoids] = 40;
    a.VisData.db[dbPopu] = 3;
    l.PlaceEnOrdre(a);
    TVisite b = Visite(PackedOf(1, 4, 2026));
    b.VisData.db[dbPopu] = 4;
    l.PlaceEnOrdre(b);

    // The flag chooses words (true) or bytes (false). The search goes back to the newest visit
    // that has the field filled in, so the weight comes from 2025 although 2026 has a visit. If
    // none has it, the unfilled value returns, 0 or 255, and an empty list gives AucunIndex.
    EXPECT_EQ(l.LastVisData(true, dwPoids), 40);
    EXPECT_EQ(l.LastVisData(true, dwRecMiel), 0);
    EXPECT_EQ(l.LastVisData(false, dbPopu), 4);
    EXPECT_EQ(l.LastVisData(false, dbMedic), 255);
    EXPECT_EQ(TVisiStack().LastVisData(false, dbPopu), AucunIndex);

    // The year has two digits and the result is the index of its first visit. A year without
    // visits gives -1, while year 0 and an empty list both give 0.
    EXPECT_EQ(l.FirstId(26), 1);
    EXPECT_EQ(l.FirstId(25), 0);
    EXPECT_EQ(l.FirstId(24), -1);
    EXPECT_EQ(l.FirstId(0), 0);
    EXPECT_EQ(TVisiStack().FirstId(26), 0);
}

TEST_F(VisiStack, OldAndInvalidVisitsAreRemoved)
{
    TVisiStack l;
    for (std::uint16_t d : {PackedOf(1, 9, 2024), PackedOf(1, 9, 2025), PackedOf(1, 4, 2026)})
        l.Add(Visite(d));
    // Add stores without checking the date, which lets day 0 and the year 2010 into the list for
    // CleanBadDates to find.
    l.Add(Visite(PackedOf(0, 5, 2026)));
    l.Add(Visite(PackedOf(1, 5, 2010)));
    EXPECT_EQ(l.CleanBadDates(), 2);
    EXPECT_EQ(l.Count(), 3);
    // True means something was removed: seen from December 2026, both September visits are old. A
    // second call finds nothing and returns false.
    EXPECT_TRUE(l.DeleteOld());
    EXPECT_EQ(Dates(l), std::vector<std::uint16_t>{PackedOf(1, 4, 2026)});
    EXPECT_FALSE(l.DeleteOld());
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(VisiStack, DateListsInTheirModes)
{
    EXPECT_EQ(TVisiStack().ListeDates(u' ', 0, 2), QStringLiteral("Aucune visite antérieure à 2026 "));
    TVisiStack l;
    for (std::uint16_t d : {PackedOf(20, 11, 2025), PackedOf(1, 3, 2026), PackedOf(10, 3, 2026), PackedOf(14, 12, 2026)})
        l.Add(Visite(d));
    l.Add(Visite(PackedOf(0, 1, 2027))); // invalid: left out of the lists

    struct Cas {
        QChar sep;
        std::uint8_t parLigne;
        std::uint8_t mode;
        QString texte;
    };
    // Dates run from newest to oldest, with a break after parLigne of them and a blank line where
    // the year changes. With two a line, "1/3" stands alone because the next visit is from 2025.
    // Mode 4 omits the year, 5 gives it in two digits, and 1 spells out the month and writes "1er"
    // for the first.
    const Cas cas[] = {
        {u',', 2, 4, QStringLiteral("14/12,10/3,\r1/3,\r\r20/11,\r")},
        {u'\r', 1, 1, QStringLiteral("14 Décembre 2026\r\r10 Mars 2026\r\r1er Mars 2026\r\r\r\r20 Novembre 2025\r\r")},
        {u' ', 6, 5, QStringLiteral("14/12/26 10/3/26 1/3/26 \r\r20/11/25 ")},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(l.ListeDates(c.sep, c.parLigne, c.mode), c.texte);

    TVisiStack derniere;
    derniere.Add(Visite(PackedOf(14, 12, 2026)));
    // Mode 2 reports just the latest visit, with its weekday, or says there is none when the list
    // is empty.
    EXPECT_EQ(derniere.ListeDates(u' ', 0, 2), QStringLiteral("Dernière visite lundi  14 Décembre "));
}

TEST_F(VisiStack, HoneyHarvestOfTheSeason)
{
    TVisiStack l;
    // Weights have whole kilograms in the low byte and hundredths in the high byte: 0x0C01 is 1,12
    // and 0x1902 is 2,25. The plain 20 has no hundredths.
    const std::pair<std::uint16_t, std::uint16_t> recoltes[] = {
        {PackedOf(10, 9, 2025), 20}, {PackedOf(1, 6, 2026), 0x0C01}, {PackedOf(1, 8, 2026), 0x1902}};
    for (auto [d, kg] : recoltes) {
        TVisite v = Visite(d);
        v.VisData.dw[dwRecMiel] = kg;
        l.PlaceEnOrdre(v);
    }
    EXPECT_EQ(l.RecolteMiel(), QStringLiteral("3,37 kg")); // 1,12 + 2,25
    // With anDouble set, the harvest of September 2025 counts too, adding its 20 kg. Reglages is a
    // global, so the flag is put back for the tests that follow.
    Reglages.anDouble = true;
    EXPECT_EQ(l.RecolteMiel(), QStringLiteral("23,37 kg"));
    Reglages.anDouble = false;
    EXPECT_EQ(TVisiStack().RecolteMiel(), QString());
}

TEST_F(VisiStack, PreviousPlanIsTheNewestNonEmptySegment)
{
    TVisiStack l;
    l.Add(Visite(PackedOf(1, 3, 2026), T("P:AAA+BB|")));
    l.Add(Visite(PackedOf(1, 4, 2026), T("P:CCCC|")));
    l.Add(Visite(PackedOf(1, 5, 2026), T("N:1|")));
    // Old "-" form: body 1 then super 1.
    l.Add(Visite(PackedOf(1, 6, 2026), T("P:DD-EE|")));
    // Each segment is searched on its own, newest visit first. Segment 0 is "DD" from June;
    // segment 1 is missing from June and April, so "BB" comes from March, after the "+". The May
    // visit has no P token and is passed over, and a segment found nowhere gives an empty text.
    const TFormePlan forme{10, 9, 1};
    EXPECT_EQ(l.PlanPrecedent(0, forme), QStringLiteral("DD"));
    EXPECT_EQ(l.PlanPrecedent(1, forme), QStringLiteral("BB"));
    EXPECT_EQ(l.PlanPrecedent(8, forme), QStringLiteral("EE"));
    EXPECT_EQ(l.PlanPrecedent(15, forme), QString());
}
