/*
 * Tests the trace trail, a byte string that TraceStep extends with short ids and that drops its
 * oldest part when full. The trail and the pause flag are shared by the whole process, so the
 * exact comparisons need an empty trail at the start of a test.
 */
#include "uTraceur.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
// Always five characters for the small values used here: 1 gives "10001" and 20 gives "10014".
QByteArray id(int i)
{
    return QByteArray::number(0x10000 + i, 16).toUpper().right(5);
}
} // namespace

TEST(Traceur, RepeatedIdIsRecordedOnce)
{
    TraceStep("36001");
    TraceStep("36001");
    EXPECT_EQ(TraceTrail(), QByteArray("36001"));
    TraceStep("36002");
    // Only an immediate repeat is skipped; after another id the same one is recorded again.
    TraceStep("36001");
    EXPECT_EQ(TraceTrail(), QByteArray("360013600236001"));
    EXPECT_EQ(TraceLastId(), QByteArray("36001"));
}

TEST(Traceur, TrailIsCutByTheFourOldestIds)
{
    for (int i = 1; i <= 20; ++i)
        TraceStep(id(i).constData());
    EXPECT_EQ(TraceTrail().size(), 100);
    TraceStep(id(21).constData());
    const QByteArray trail = TraceTrail();
    // Twenty ids of five bytes fill the 100. The next one first drops the four oldest, then is
    // added: 100 - 20 + 5 = 85, and the trail begins at the fifth id.
    EXPECT_EQ(trail.size(), 85);
    EXPECT_TRUE(trail.startsWith(id(5)));
    EXPECT_TRUE(trail.endsWith(id(21)));
}

TEST(Traceur, PausedRecordsNothing)
{
    TraceStep("36001");
    SetTracePaused(true);
    TraceStep("36002");
    EXPECT_EQ(TraceTrail(), QByteArray("36001"));
    EXPECT_EQ(TraceLastId(), QByteArray("36001"));
    // The pause is global and would silence later tests in the same process.
    SetTracePaused(false);
    TraceStep("36002");
    EXPECT_EQ(TraceLastId(), QByteArray("36002"));
}

TEST(Traceur, LongerIdOfTheKeySender)
{
    TraceStep("65ExeClav");
    EXPECT_EQ(TraceTrail(), QByteArray("65ExeClav"));
}

TEST(Traceur, TwoThreadsNeverTearTheTrail)
{
    auto work = [](const char *a, const char *b) {
        for (int i = 0; i < 20000; ++i) {
            TraceStep(a);
            TraceStep(b);
        }
    };
    std::thread other(work, "0D100", "0D101");
    work("33100", "33101");
    other.join();
    const QByteArray trail = TraceTrail();
    // All ids used here have five characters, so a torn or interleaved write shows as a wrong
    // length or as an unknown slice.
    ASSERT_EQ(trail.size() % 5, 0);
    ASSERT_LE(trail.size(), 100);
    for (int i = 0; i < trail.size(); i += 5) {
        const QByteArray one = trail.mid(i, 5);
        EXPECT_TRUE(one == "0D100" || one == "0D101" || one == "33100" || one == "33101") << one.constData();
    }
}
