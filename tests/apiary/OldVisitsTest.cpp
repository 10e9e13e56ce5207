#include "QtPrinters.h"
#include "VisitFixtures.h"
#include "uBinStream.h"
#include "uDicoVisite.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

namespace {

using Db = std::array<std::uint8_t, 35>;
using Dw = std::array<std::uint16_t, 10>;

// A record whose slot byte k holds k.
QByteArray Numbered(int size)
{
    QByteArray r(size, '\0');
    for (int k = 0; k < size; ++k)
        r[k] = char(k);
    return r;
}

int RecordSize(int version)
{
    return version <= 4 ? 32 : version <= 6 ? 40 : 50;
}

TVisiStack Read(const QByteArray &data, std::uint8_t version)
{
    TVisiStack l;
    TBinReader r(data);
    EXPECT_TRUE(l.LoadFromStream(r, version)) << int(version);
    EXPECT_TRUE(r.atEnd()) << int(version);
    return l;
}

// One version-14 visit from the given slot bytes.
TVisData Visit14(std::initializer_list<std::pair<int, int>> bytes)
{
    const TVisiStack l = Read(OldVisitList({OldRecord(50, bytes)}, QByteArray()), 14);
    return l.Items.at(0);
}

} // namespace

// Expected values written out from the slot table: db[11] becomes 255 (the old feeding
// amount), db[12] = 17 is a feeding of old code 16 & 15 = 0 (0,1), db[13] = 18 is a treatment
// whose dose code is dw[7] & $7F = 20 (180).
TEST(OldVisits, EveryVersionMapsItsSlotBytes)
{
    const Db db50 = {4,  5,  6,  7,  8,  9,  10, 11, 44, 24, 28, 255, 17, 18, 19, 21, 22, 23,
                     37, 30, 31, 32, 38, 49, 15, 25, 26, 27, 36, 39, 42,  43, 0,  0,  0};
    const Dw dw50 = {0x0100, 48 << 8 | 12, 14 << 8 | 13, 41 << 8 | 33, 46 << 8 | 34,
                     47 << 8 | 35, 0x0302, 180, 40 << 8 | 29, 256};
    const Db db40 = {4,  5,  6,  7,  8,  9,   10,  11,  255, 24,  28,  255, 17, 18, 19, 21, 22, 23,
                     37, 30, 31, 32, 38, 255, 15, 25,  26,  27,  36,  39,  255, 255, 0, 0, 0};
    const Dw dw40 = {0x0100, 12, 14 << 8 | 13, 33, 34, 35, 0x0302, 180, 29, 256};
    const Db db32 = {4,   5,   6,  7,  8,  9,   10,  11,  255, 24,  28,  255, 17, 18, 19, 21, 22, 23,
                     255, 30,  31, 255, 255, 255, 15, 25, 26,  27,  255, 255, 255, 255, 0, 0, 0};
    const Dw dw32 = {0x0100, 12, 14 << 8 | 13, 0, 0, 0, 0x0302, 180, 29, 256};

    for (int version = 1; version <= 15; ++version) {
        SCOPED_TRACE(version);
        // Version 6 keeps 40 bytes of every record, long or short.
        const int size = version == 6 ? 50 : RecordSize(version);
        const TVisiStack l = Read(OldVisitList({Numbered(size)}, QByteArray()), std::uint8_t(version));
        ASSERT_EQ(l.Count(), 1);
        const TVisData &v = l.Items[0];
        const int kept = version == 6 ? 40 : size;
        EXPECT_EQ(v.db, kept == 50 ? db50 : kept == 40 ? db40 : db32);
        EXPECT_EQ(v.dw, kept == 50 ? dw50 : kept == 40 ? dw40 : dw32);
        EXPECT_EQ(v.Texte(), QString());
    }
}

TEST(OldVisits, Version6RecordLengthFollowsTheNextDate)
{
    // Long records: the next record's date is of 2015 (high byte 31).
    const std::uint16_t d2015 = PackedOf(1, 8, 2015);
    const QByteArray longs = OldVisitList(
        {OldRecord(50, {{0, 0x01}, {1, 0x1E}, {4, 1}}), OldRecord(50, {{0, d2015 & 0xFF}, {1, d2015 >> 8}, {4, 2}})},
        QByteArray("a\r\nb"));
    TVisiStack l = Read(longs, 6);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Items[0].dw[0], 0x1E01);
    EXPECT_EQ(l.Items[1].dw[0], d2015);
    EXPECT_EQ(l.Items[1].db[0], 2);
    EXPECT_EQ(l.Items[1].db[8], 255); // past the 40 bytes kept
    EXPECT_EQ(l.Items[1].Texte(), QStringLiteral("b"));

    // A short record followed by a long one; the text still starts at 50 bytes a record.
    FixtureBytes b;
    b.u16(2)
        .raw(OldRecord(40, {{0, 0x02}, {1, 0x1E}, {4, 7}}))
        .raw(OldRecord(50, {{0, 0x03}, {1, 0x1E}, {4, 8}}))
        .fill(10, 0)
        .u16(3)
        .raw("x\r\n");
    l = Read(b.data, 6);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Items[0].dw[0], 0x1E02);
    EXPECT_EQ(l.Items[0].db[0], 7);
    EXPECT_EQ(l.Items[1].dw[0], 0x1E03);
    EXPECT_EQ(l.Items[1].db[0], 8);
    EXPECT_EQ(l.Items[0].Texte(), QStringLiteral("x"));
}

TEST(OldVisits, OldFeedingCodes)
{
    const std::uint16_t table[16] = {256, 512, 1280, 1, 257, 2, 1282, 5, 10, 0, 0, 0, 0, 0, 0, 0};
    for (int code = 0; code < 16; ++code) {
        const TVisData v = Visit14({{17, 3}, {16, 0x40 | code}});
        EXPECT_EQ(v.dw[dwNourQuant], table[code]) << code;
        EXPECT_EQ(v.db[dbNourSuc], 3);
        EXPECT_EQ(v.db[dbMiels], 255);
    }
    // Bit 7 of the kind: the amount byte holds integer (high nibble) and decimals (low nibble).
    TVisData v = Visit14({{17, 0x83}, {16, 0x25}});
    EXPECT_EQ(v.db[dbNourSuc], 3);
    EXPECT_EQ(v.dw[dwNourQuant], 0x0502);
    v = Visit14({{16, 0x05}});
    EXPECT_EQ(v.db[dbNourSuc], 255);
    EXPECT_EQ(v.dw[dwNourQuant], 0);
    EXPECT_EQ(v.db[dbMiels], 255);
}

TEST(OldVisits, OldDoseCodes)
{
    const std::uint16_t table[23] = {1280, 1792, 1, 1281, 2, 3, 5, 7, 10, 15, 20, 50,
                                     100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200};
    for (int code = 0; code < 23; ++code)
        EXPECT_EQ(Visit14({{18, 2}, {20, code}}).dw[dwDoseTrait], table[code]) << code;
    EXPECT_EQ(Visit14({{18, 2}, {20, 30}}).dw[dwDoseTrait], 0);
    EXPECT_EQ(Visit14({{18, 2}, {20, 0x83}}).dw[dwDoseTrait], 1281); // code 3 under bit 7

    // Bit 7 of the product: the word already is a Decim dose.
    const TVisData decim = Visit14({{18, 0x82}, {20, 0x01}, {45, 0x05}});
    EXPECT_EQ(decim.db[dbMedic], 2);
    EXPECT_EQ(decim.dw[dwDoseTrait], 0x0501);

    // No treatment: nothing to convert.
    const TVisData aucun = Visit14({{20, 3}});
    EXPECT_EQ(aucun.db[dbMedic], 255);
    EXPECT_EQ(aucun.dw[dwDoseTrait], 3);
}

TEST(OldVisits, TextLinesGoToTheirVisitsAndSplitTheOldWay)
{
    const QByteArray data = OldVisitList({OldRecord(50, {{0, 1}}), OldRecord(50, {{0, 2}}), OldRecord(50, {{0, 3}})},
                                         QByteArray("A:~R1\xB2ma remarque\r\nune remarque"));
    TVisiStack l = Read(data, 12);
    ASSERT_EQ(l.Count(), 3);
    TVisite v;
    l.vGet(0, v);
    EXPECT_EQ(v.Pool, QStringLiteral("A:~R1²"));
    EXPECT_EQ(v.Rem, QStringLiteral("ma remarque"));
    l.vGet(1, v);
    EXPECT_EQ(v.Pool, QString());
    EXPECT_EQ(v.Rem, QStringLiteral("une remarque"));
    EXPECT_EQ(l.Items[2].Texte(), QString());

    // Saved again, the visits take the current layout.
    QByteArray out;
    TBinWriter w(out);
    l.SaveToStream(w);
    TVisiStack relue = Read(out, 17);
    relue.vGet(0, v);
    EXPECT_EQ(v.Rem, QStringLiteral("ma remarque"));
}

TEST(OldVisits, EmptyOldListStillHoldsItsTextLength)
{
    for (std::uint8_t version : {1, 5, 6, 15}) {
        const TVisiStack l = Read(OldVisitList({}, QByteArray()), version);
        EXPECT_EQ(l.Count(), 0);
    }
    // The current layout has nothing after a zero count.
    EXPECT_EQ(Read(FixtureBytes().u16(0).data, 16).Count(), 0);
}
