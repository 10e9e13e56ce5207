/*
 * Exercises the lists of 16-bit and 32-bit values, some paired with lines of text, both in memory
 * and in their binary stream form. Small helpers build a list or its bytes in one expression; the
 * stream tests then compare exact bytes, load them into another list, or shorten and falsify them
 * to see the load refused. The format is little-endian with 16-bit counts, and that limit shapes
 * how many items a list accepts and how much text is saved. The remaining tests cover editing and
 * lookups, with stress on missing values, indexes past the end and empty lists.
 */
#include "uBinStream.h"
#include "uPool.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

QByteArray save(const TWordStack &s)
{
    QByteArray out;
    TBinWriter w(out);
    s.SaveToStream(w);
    return out;
}

// The success flag of _SaveToStream is dropped here, so a list too long for the format comes back
// shortened without notice. A test that cares about the flag has to call the stream method itself.
QByteArray save(const TDWordString &s)
{
    QByteArray out;
    TBinWriter w(out);
    s._SaveToStream(w);
    return out;
}

TDWordString keyed(std::initializer_list<std::pair<std::uint32_t, const char *>> lines)
{
    TDWordString s;
    for (const auto &[key, text] : lines)
        s._add(key, QString::fromUtf8(text));
    return s;
}

// Gives EXPECT_EQ a vector to compare with. A braced list with commas cannot stand directly in the
// macro call, because the preprocessor would split it into several arguments.
std::vector<std::uint16_t> words(std::initializer_list<std::uint16_t> l)
{
    return l;
}

TWordStack stackOf(std::initializer_list<std::uint16_t> l)
{
    TWordStack s;
    for (std::uint16_t w : l)
        s.Add(w);
    return s;
}
} // namespace

// ---- streams

TEST(PoolStream, WordStackWritesCountThenItems)
{
    const TWordStack s = stackOf({1, 0x0203, 0xFFFF});
    const QByteArray bytes = save(s);
    // The count 3 comes first as 03 00, then each item with its low byte first, so 0x0203 appears
    // as 03 02.
    EXPECT_EQ(bytes.toHex(' '), QByteArray("03 00 01 00 03 02 ff ff"));

    TWordStack back;
    // This item must be gone after the load, which replaces the content instead of adding to it.
    back.Add(99);
    TBinReader r(bytes);
    EXPECT_TRUE(back.LoadFromStream(r));
    EXPECT_EQ(back.Items(), s.Items());
    EXPECT_TRUE(r.atEnd());
}

TEST(PoolStream, DWordStringWritesKeysThenCrLfText)
{
    // Count 2, then two keys of four bytes, then the text length: two lines of one character plus
    // CR LF make 6 bytes.
    EXPECT_EQ(save(keyed({{1, "A"}, {2, "B"}})), hex("02 00 01 00 00 00 02 00 00 00 06 00 41 0D 0A 42 0D 0A"));
    // An empty list still writes both 16-bit fields, the count and the text length.
    EXPECT_EQ(save(TDWordString()), hex("00 00 00 00"));
}

TEST(PoolStream, DWordStringRoundTripsAnsiAndEmptyLines)
{
    const TDWordString s = keyed({{0x00640032, "Ruche été"}, {7, ""}, {0xFFFFFFFF, "€œ²"}});
    const QByteArray bytes = save(s);
    TDWordString back;
    TBinReader r(bytes);
    ASSERT_TRUE(back._LoadFromStream(r));
    EXPECT_EQ(back.Lines(), s.Lines());
    EXPECT_EQ(back.Item(0), 0x00640032u);
    EXPECT_EQ(back.Item(1), 7u);
    EXPECT_EQ(back.Item(2), 0xFFFFFFFFu);
    EXPECT_TRUE(r.atEnd());
}

// A stream in the middle of a file: the reader stops at the end of its own bytes.
TEST(PoolStream, ReadsFromTheCurrentPositionAndStopsAtItsEnd)
{
    // One foreign byte precedes the two lists, which follow each other without a separator. The
    // second load can only succeed if the first consumed exactly its own bytes.
    QByteArray file("\x11", 1);
    file += save(keyed({{5, "x"}}));
    file += save(stackOf({4}));
    TBinReader r(file);
    EXPECT_EQ(r.u8(), 0x11);
    TDWordString txt;
    TWordStack segs;
    EXPECT_TRUE(txt._LoadFromStream(r));
    EXPECT_TRUE(segs.LoadFromStream(r));
    EXPECT_EQ(txt.dW2S(5), QStringLiteral("x"));
    EXPECT_EQ(segs.Items(), words({4}));
    EXPECT_TRUE(r.atEnd());
}

TEST(PoolStream, EveryProperPrefixIsRefusedAndLeavesTheListAlone)
{
    const QByteArray stack = save(stackOf({1, 2, 3}));
    const QByteArray text = save(keyed({{1, "A"}, {2, "Bc"}}));
    // Each cut point is tried, so the data ends in turn inside the count and inside the items. A
    // loader that changed the list while still reading would fail the comparison with the old
    // content.
    for (qsizetype n = 0; n < stack.size(); ++n) {
        const QByteArray prefix = stack.left(n);
        TBinReader r(prefix);
        TWordStack s = stackOf({9});
        EXPECT_FALSE(s.LoadFromStream(r)) << n;
        EXPECT_TRUE(r.failed()) << n;
        EXPECT_EQ(s.Items(), words({9})) << n;
    }
    for (qsizetype n = 0; n < text.size(); ++n) {
        const QByteArray prefix = text.left(n);
        TBinReader r(prefix);
        TDWordString s = keyed({{9, "old"}});
        EXPECT_FALSE(s._LoadFromStream(r)) << n;
        EXPECT_TRUE(r.failed()) << n;
        EXPECT_EQ(s.Lines(), QStringList{QStringLiteral("old")}) << n;
        EXPECT_EQ(s.Item(0), 9u) << n;
    }
}

TEST(PoolStream, LyingCountsAreRefused)
{
    // The first row announces 65535 items and holds one; the second announces three and holds two.
    for (const char *bad : {"ff ff 01 00", "03 00 01 00 02 00"}) {
        const QByteArray data = hex(bad);
        TBinReader r(data);
        TWordStack s;
        EXPECT_FALSE(s.LoadFromStream(r)) << bad;
    }
    // In the second row the count and the key are right, but the text length announces 65535 bytes
    // where three follow.
    for (const char *bad : {"ff ff 01 00 00 00", "01 00 01 00 00 00 ff ff 41 0d 0a"}) {
        const QByteArray data = hex(bad);
        TBinReader r(data);
        TDWordString t;
        EXPECT_FALSE(t._LoadFromStream(r)) << bad;
        EXPECT_EQ(t.Count(), 0) << bad;
    }
}

// Text written elsewhere may hold other line ends or disagree with the key count.
TEST(PoolStream, LoadedLinesAlwaysMatchTheKeys)
{
    struct Case {
        const char *text;
        int keys;
        QStringList lines;
    };
    // The key count decides how many lines there are: missing lines are filled with empty ones and
    // surplus lines are dropped. CR, LF and CR LF each end a line, and a final line end does not
    // open another line.
    const Case cases[] = {
        {"A\rB\nC", 3, {"A", "B", "C"}},
        {"A\r\n\r\nB\r\n", 3, {"A", "", "B"}},
        {"A\r\n", 3, {"A", "", ""}},
        {"A\r\nB\r\nC\r\n", 2, {"A", "B"}},
        {"", 1, {""}},
        {"A\r\n", 0, {}},
    };
    for (const Case &c : cases) {
        QByteArray data;
        TBinWriter w(data);
        w.u16(std::uint16_t(c.keys));
        for (int k = 0; k < c.keys; ++k)
            w.u32(std::uint32_t(10 + k));
        w.u16(std::uint16_t(qstrlen(c.text)));
        w.bytes(QByteArray(c.text));
        TDWordString s;
        TBinReader r(data);
        ASSERT_TRUE(s._LoadFromStream(r)) << c.text;
        EXPECT_EQ(s.Lines(), c.lines) << c.text;
        EXPECT_EQ(s.Count(), c.keys) << c.text;
        // The keys written above start at 10, so the last of n keys is 9 + n; without keys the
        // answer is 0.
        EXPECT_EQ(s.LastDWord(), c.keys ? std::uint32_t(9 + c.keys) : 0u) << c.text;
    }
}

TEST(PoolStream, LineBreaksGivenToADWordStringBecomeBlanks)
{
    TDWordString s;
    // A CR LF pair turns into one blank, and so does a lone CR or LF. A break kept inside a line
    // would load back as two lines and shift the following texts away from their keys.
    s._add(1, QStringLiteral("a\r\nb"));
    s._insert(0, 2, QStringLiteral("c\rd\ne"));
    s._add(3, QStringLiteral("f"));
    // Appends to the last line, making it "f g"; SetLine then overwrites that text and leaves key
    // 3 in place.
    s.ad(QStringLiteral("\ng"));
    s.SetLine(2, QStringLiteral("h\r\n"));
    EXPECT_EQ(s.Lines(), (QStringList{"c d e", "a b", "h "}));
    std::uint32_t key = 0;
    // The text searched for gets the same replacement as the stored one, so the version with CR LF
    // still finds "a b".
    EXPECT_TRUE(s.S2dW(QStringLiteral("a\r\nb"), key, false));
    EXPECT_EQ(key, 1u);

    TDWordString back;
    const QByteArray bytes = save(s);
    TBinReader r(bytes);
    ASSERT_TRUE(back._LoadFromStream(r));
    EXPECT_EQ(back.Lines(), s.Lines());
    EXPECT_EQ(back.Item(2), 3u);
}

TEST(PoolStream, TextBeyondTheCountFieldKeepsTheWholeLinesThatFit)
{
    TDWordString s;
    const QString line(999, QLatin1Char('x')); // 1,001 bytes with CR LF
    for (std::uint32_t k = 0; k < 70; ++k)
        s._add(k, line);
    QByteArray bytes;
    TBinWriter w(bytes);
    // The length field holds at most 65535 bytes. 65 lines take 65 * 1001 = 65065, and a 66th
    // would bring 66066, so saving stops there and returns false.
    EXPECT_FALSE(s._SaveToStream(w));

    TBinReader r(bytes);
    const std::uint16_t n = r.u16();
    EXPECT_EQ(n, 65);
    // Four bytes per key are skipped. The key count must have been cut to 65 along with the text,
    // or the length would be read from the wrong place.
    r.skip(4 * n);
    const std::uint16_t len = r.u16();
    EXPECT_EQ(len, 65 * 1001);
    EXPECT_EQ(r.remaining(), len);

    TDWordString back;
    TBinReader again(bytes);
    // The shortened stream is still well formed: it loads without error and keeps keys and lines
    // in step.
    ASSERT_TRUE(back._LoadFromStream(again));
    EXPECT_EQ(back.Count(), 65);
    EXPECT_EQ(back.Item(64), 64u);
    EXPECT_EQ(back.LastStr(), line);
}

TEST(PoolStream, WordStackHoldsAtMostTheLargestCount)
{
    TWordStack s;
    // One more than the 16-bit count can express; the last Add is ignored.
    for (int i = 0; i < 65536; ++i)
        s.Add(std::uint16_t(i));
    EXPECT_EQ(s.Count(), 65535);
    // Inserting into a full list changes nothing either, so item 0 keeps its value 0.
    s.Insert(1, 0);
    EXPECT_EQ(s.Count(), 65535);
    EXPECT_EQ(s.Item(0), 0);
    const QByteArray bytes = save(s);
    EXPECT_EQ(bytes.size(), 2 + 2 * 65535);
    EXPECT_EQ(bytes.left(2), hex("ff ff"));
}

// ---- TWordStack

TEST(WordStack, InsertOrdKeepsAnAscendingListWithoutDuplicates)
{
    TWordStack s;
    for (std::uint16_t w : {5, 2, 9, 5, 2, 7, 0, 9})
        s.InsertOrd(w);
    EXPECT_EQ(s.Items(), words({0, 2, 5, 7, 9}));
}

TEST(WordStack, DeleteRemovesARangeOrEmptiesOrDoesNothing)
{
    struct Case {
        std::uint16_t index, n;
        std::vector<std::uint16_t> left;
    };
    // A range that runs past the end is refused as a whole: index 3 with n 2 does not remove the
    // last item. An n equal to the count empties the list even when the index is 2.
    const Case cases[] = {
        {1, 2, {10, 40}},
        {0, 1, {20, 30, 40}},
        {3, 1, {10, 20, 30}},
        {0, 0, {10, 20, 30, 40}},
        {2, 4, {}},           // n = Count empties the list
        {0, 5, {10, 20, 30, 40}}, // n > Count
        {3, 2, {10, 20, 30, 40}}, // beyond the end
    };
    for (const Case &c : cases) {
        TWordStack s = stackOf({10, 20, 30, 40});
        s.Delete(c.index, c.n);
        EXPECT_EQ(s.Items(), c.left) << c.index << "," << c.n;
    }
}

TEST(WordStack, LookupsAndShifts)
{
    TWordStack s = stackOf({100, 3, 65535});
    std::uint16_t w = 104;
    // Ajuste replaces w by an item no farther away than the given reach. 104 is 4 away from 100,
    // so a reach of 3 fails and leaves w alone, while 4 succeeds.
    EXPECT_FALSE(s.Ajuste(w, 3));
    EXPECT_EQ(w, 104);
    EXPECT_TRUE(s.Ajuste(w, 4));
    EXPECT_EQ(w, 100);
    w = 0;
    EXPECT_TRUE(s.Ajuste(w, 3)) << "the first item within reach wins";
    EXPECT_EQ(w, 3);
    EXPECT_TRUE(s.Existe(65535));
    EXPECT_FALSE(s.Existe(4));
    EXPECT_EQ(s.Max(), 65535);
    EXPECT_EQ(s.Last(), 65535);

    // Shifting wraps at 16 bits: 65535 + 2 becomes 1, and 1 - 3 below becomes 65534.
    s.Decale(2);
    EXPECT_EQ(s.Items(), words({102, 5, 1}));
    s.Decale(-3);
    EXPECT_EQ(s.Items(), words({99, 2, 65534}));
    // Index 3 equals the count, so 7 is appended. Index 9 lies beyond the end and is ignored,
    // which is why one DeleteLast restores the list.
    s.Insert(7, 3);
    s.Insert(8, 9);
    s.DeleteLast();
    EXPECT_EQ(s.Items(), words({99, 2, 65534}));

    TWordStack empty;
    EXPECT_EQ(empty.Max(), 0);
    EXPECT_EQ(empty.Last(), 0);
    EXPECT_FALSE(empty.Ajuste(w, 255));
    empty.DeleteLast();
    EXPECT_EQ(empty.Count(), 0);
}

// ---- TDWordStack

TEST(DWordStack, PrecedentIsTakenCircularly)
{
    TDWordStack s;
    for (std::uint32_t v : {10u, 20u, 30u})
        s.Add(v);
    // The first item has the last one as its predecessor. A value that is not in the list, here
    // 99, also gives the last item.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{10, 30}, {20, 10}, {30, 20}, {99, 30}};
    for (const auto &[dw, before] : cases)
        EXPECT_EQ(s.Precedent(dw), before) << dw;
    EXPECT_EQ(TDWordStack().Precedent(10), 0u);
}

TEST(DWordStack, EditsAndLookups)
{
    TDWordStack s;
    s.Add(7);
    // With true the value is added only if absent: this 7 is dropped, the 8 goes in, and the plain
    // Add after it appends a second 7. That makes three items.
    s.Add(7, true);
    s.Add(8, true);
    s.Add(7);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(s.Existe(7), 0);
    EXPECT_EQ(s.Existe(9), PoolAbsent);
    // Only the first 7 is replaced; the one at the end stays.
    s.Replace(7, 1);
    EXPECT_EQ(s.Items(), (std::vector<std::uint32_t>{1, 8, 7}));
    EXPECT_TRUE(s.DeleteVal(7));
    EXPECT_FALSE(s.DeleteVal(7));
    s.ReplaceLast(5);
    s.Delete(9);
    EXPECT_EQ(s.Items(), (std::vector<std::uint32_t>{1, 5}));
    s.Delete(0);
    s.Enleve(5);
    EXPECT_TRUE(s.Vide());
    EXPECT_EQ(s.UnAdd(), 0u);
    // With no last item to replace, nothing is added.
    s.ReplaceLast(3);
    EXPECT_TRUE(s.Vide());

    s.Add(0xFFFFFFFF);
    s.Add(2);
    s.ReplaceAll(4);
    EXPECT_EQ(s.Items(), (std::vector<std::uint32_t>{4, 4}));
    EXPECT_EQ(s.UnAdd(), 4u);
}

TEST(DWordStack, AjusteMeasuresTheSigned32BitDifference)
{
    TDWordStack s;
    s.Add(0x80000000u);
    s.Add(1);
    std::uint32_t dw = 0xFFFFFFFF; // one below 0 as a signed difference
    // 0xFFFFFFFF - 1 is -2 as a signed number, so the item 1 is just within a reach of 2. The
    // earlier item 0x80000000 is 2147483647 away and is passed over.
    EXPECT_TRUE(s.Ajuste(dw, 2));
    EXPECT_EQ(dw, 1u);
    dw = 0;
    TDWordStack far;
    far.Add(0x80000000u);
    // Negating -2^31 does not fit in 32 bits. A wrapped result would stay negative and pass for a
    // distance below 255.
    EXPECT_FALSE(far.Ajuste(dw, 255)) << "a difference of -2^31 is far, not negative";
    EXPECT_EQ(dw, 0u);
}

// ---- TWordString

TEST(WordString, AddOrModifAddsTrimmedThenAppendsOnce)
{
    TWordString s;
    s.addOrModif(5, QStringLiteral("  x \t"));
    EXPECT_EQ(s.Lines(), QStringList{"x"});
    EXPECT_EQ(s.W0(0), 5);
    EXPECT_EQ(s.W1(0), 0);
    s.addOrModif(5, QStringLiteral("y"));
    EXPECT_EQ(s.W2S(5), QStringLiteral("x y"));
    // The line already reads "x y", so the same text is not appended again.
    s.addOrModif(5, QStringLiteral("x y"));
    EXPECT_EQ(s.W2S(5), QStringLiteral("x y"));
    s.addOrModif(2, QStringLiteral("z"));
    EXPECT_EQ(s.Count(), 2);
    // maxW follows the highest first key, not the latest one, which is 2 here.
    EXPECT_EQ(s.maxW, 5);
    s._clear();
    EXPECT_EQ(s.maxW, 0);
    EXPECT_EQ(s.Count(), 0);
}

TEST(WordString, RemovingALineTakesItsKeysWithIt)
{
    TWordString s;
    s._add(1, 11, QStringLiteral("un"));
    s._add(2, 22, QStringLiteral("deux"));
    s._add(3, 33, QStringLiteral("trois"));
    s._delete(1);
    // An index past the end is ignored.
    s._delete(7);
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(s.W2S(1), QStringLiteral("un"));
    EXPECT_EQ(s.W2S(3), QStringLiteral("trois"));
    EXPECT_EQ(s.W2S(2), QString());
    // The third line has moved to index 1. Its two keys must move along with the text, or lookups
    // would pair "trois" with the keys of the deleted line.
    EXPECT_EQ(s.getIndex(3), 1);
    EXPECT_EQ(s.getIndex(2), PoolAbsent);
    std::uint16_t w0 = 0, w1 = 0;
    EXPECT_TRUE(s.S2W(QStringLiteral("trois"), w0, w1));
    EXPECT_EQ(w0, 3);
    EXPECT_EQ(w1, 33);
    EXPECT_FALSE(s.S2W(QStringLiteral("Trois"), w0, w1));

    s._insert(0, 9, 99, QStringLiteral("zéro"));
    s.DeleteLast();
    EXPECT_EQ(s.Lines(), (QStringList{"zéro", "un"}));
    EXPECT_EQ(s.W1(0), 99);
    EXPECT_EQ(s.W1(1), 11);
}

TEST(WordString, NewWAdAndSExiste)
{
    TWordString s;
    EXPECT_FALSE(s.SExiste(QString()));
    s.ad(QStringLiteral("ignored on an empty list"));
    s.NewW(QStringLiteral("a"), 1, 2);
    s.NewW(QStringLiteral("b"), 3, 4);
    // "a" is already there, so its keys change from 1, 2 to 5, 6 and no line is added.
    s.NewW(QStringLiteral("a"), 5, 6);
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.W0(0), 5);
    EXPECT_EQ(s.W1(0), 6);
    s.ad(QStringLiteral("c"));
    EXPECT_EQ(s.LastStr(), QStringLiteral("bc"));
    // Only whole lines match: "b" is no longer found once "c" has been appended to it.
    const std::pair<const char *, bool> cases[] = {{"a", true}, {"bc", true}, {"b", false}, {"c", false}, {"", false}};
    for (const auto &[text, found] : cases)
        EXPECT_EQ(s.SExiste(QString::fromUtf8(text)), found) << text;
}

// ---- TDWordString

TEST(DWordString, LookupsByKeyAndByText)
{
    // The key 0x0000FF occurs twice on purpose; a lookup by key returns the first line, "Reine".
    TDWordString s = keyed({{0x0000FF, "Reine"}, {0x00FF00, "Été"}, {0x0000FF, "Autre"}});
    EXPECT_EQ(s.dW2S(0x0000FF), QStringLiteral("Reine"));
    EXPECT_EQ(s.dW2S(1), QString());
    std::uint32_t dw = 0;
    // The last argument chooses whether case is ignored, and that has to work for accented letters
    // too: "été" finds "Été" only with true.
    EXPECT_FALSE(s.S2dW(QStringLiteral("été"), dw, false));
    EXPECT_TRUE(s.S2dW(QStringLiteral("été"), dw, true));
    EXPECT_EQ(dw, 0x00FF00u);
    EXPECT_TRUE(s.SExiste(QStringLiteral("Autre")));

    s._delete(1);
    EXPECT_EQ(s.Lines(), (QStringList{"Reine", "Autre"}));
    EXPECT_EQ(s.Item(1), 0x0000FFu);
    s.SetItem(1, 42);
    EXPECT_EQ(s.LastDWord(), 42u);
    s.UnAdd();
    s.UnAdd();
    // One call more than there are lines; on the empty list it must do nothing.
    s.UnAdd();
    EXPECT_TRUE(s.Vide());
    EXPECT_EQ(s.LastDWord(), 0u);
    EXPECT_EQ(s.LastStr(), QString());
}
