/*
 * Checks the conversion between text and one-byte characters, and the byte records written and
 * read on top of it. A writer appends to a QByteArray, which is compared as hex or handed to a
 * reader that must ask for the same fields in the same order, since the bytes carry no field
 * types. A failed read marks the reader as failed, and the mark stays through the reads that
 * follow.
 */
#include "uAnsi.h"
#include "uBinStream.h"

#include <gtest/gtest.h>

TEST(Ansi, EveryByteRoundTrips)
{
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    EXPECT_EQ(StringToAnsi(AnsiToString(all)), all);
}

TEST(Ansi, KnownCharactersAndUnknownOnes)
{
    EXPECT_EQ(StringToAnsi(QStringLiteral("€œ²é")), QByteArray("\x80\x9C\xB2\xE9"));
    EXPECT_EQ(AnsiToString(QByteArray("\x80\x9C\xB2")), QStringLiteral("€œ²"));
    EXPECT_EQ(StringToAnsi(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_FALSE(IsAnsiText(QStringLiteral("\u4E2D")));
}

TEST(BinStream, WritesLittleEndianRecords)
{
    QByteArray out;
    TBinWriter w(out);
    w.u8(0x01);
    w.u16(0x0302);
    w.u32(0x07060504);
    w.ansiStr16(QStringLiteral("€œ²"));
    w.ansiStr16(QString());
    w.shortString(QStringLiteral("ab"), 3);
    // Numbers go low byte first, so 0x0302 gives 02 03. The 16-bit text has a two-byte count, 03
    // 00; the short string has a one-byte length, 02, then its three-byte field filled up with a
    // zero.
    EXPECT_EQ(out.toHex(' '), QByteArray("01 02 03 04 05 06 07 03 00 80 9c b2 00 00 02 61 62 00"));

    TBinReader r(out);
    EXPECT_EQ(r.u8(), 0x01);
    EXPECT_EQ(r.u16(), 0x0302);
    EXPECT_EQ(r.u32(), 0x07060504u);
    EXPECT_EQ(r.ansiStr16(), QStringLiteral("€œ²"));
    EXPECT_EQ(r.ansiStr16(), QString());
    EXPECT_EQ(r.shortString(3), QStringLiteral("ab"));
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST(BinStream, FloatIsIeeeSingle)
{
    QByteArray out;
    TBinWriter(out).f32(1.5f);
    EXPECT_EQ(out.toHex(), QByteArray("0000c03f"));
    TBinReader r(out);
    EXPECT_EQ(r.f32(), 1.5f);
}

TEST(BinStream, LyingCountFailsWithoutReadingPastEnd)
{
    // The count says 5 but three bytes follow. The reported offset, 0, is where the count starts,
    // not where the text runs out.
    const QByteArray data = QByteArray::fromHex("0500616263");
    TBinReader r(data);
    EXPECT_EQ(r.ansiStr16(), QString());
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.errorOffset(), 0);
    EXPECT_EQ(r.u8(), 0) << "reads after a failure give zero";
    EXPECT_EQ(r.remaining(), 0);
}

TEST(BinStream, EveryProperPrefixFails)
{
    QByteArray full;
    TBinWriter w(full);
    w.u16(7);
    w.ansiStr16(QStringLiteral("ruche"));
    w.u32(42);
    w.str128(QStringLiteral("Rucher"));
    for (qsizetype n = 0; n < full.size(); ++n) {
        const QByteArray prefix = full.left(n);
        TBinReader r(prefix);
        r.u16();
        r.ansiStr16();
        r.u32();
        r.str128();
        EXPECT_TRUE(r.failed()) << "prefix of " << n << " bytes";
    }
    TBinReader r(full);
    r.u16();
    r.ansiStr16();
    r.u32();
    EXPECT_EQ(r.str128(), QStringLiteral("Rucher"));
    EXPECT_TRUE(r.ok());
}

TEST(BinStream, LongTextsAreCutSoCountMatchesBytes)
{
    QByteArray out;
    TBinWriter w(out);
    // A 16-bit count holds at most 65535; uncut, 70000 would wrap to 4464.
    w.ansiStr16(QString(70000, QLatin1Char('x')));
    EXPECT_EQ(out.size(), 2 + 65535);
    TBinReader r(out);
    EXPECT_EQ(r.ansiStr16().size(), 65535);
    EXPECT_TRUE(r.atEnd());

    QByteArray s;
    TBinWriter(s).shortString(QString(200, QLatin1Char('y')), 128);
    EXPECT_EQ(s.size(), 129);
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 128);
}
