#pragma once
// Byte fixtures of hive visit lists, built by hand from the record layouts (little-endian),
// independently of the program's reader and writer. Texts are given as raw Windows-1252 bytes.
#include "uClock.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// The packed date of a calendar day, written out from its bit layout.
inline std::uint16_t PackedOf(int day, int month, int year)
{
    return static_cast<std::uint16_t>((year - 2000) * 512 + month * 32 + day);
}

// The clock stands still at noon on the given day.
inline void FixToday(int day, int month, int year)
{
    const QDateTime now(QDate(year, month, day), QTime(12, 0));
    Clock::SetNowProvider([now] { return now; });
}

class FixtureBytes {
public:
    FixtureBytes &u8(int v)
    {
        data.append(char(v & 0xFF));
        return *this;
    }
    FixtureBytes &u16(int v)
    {
        data.append(char(v & 0xFF));
        data.append(char((v >> 8) & 0xFF));
        return *this;
    }
    FixtureBytes &fill(int n, int v)
    {
        data.append(n, char(v & 0xFF));
        return *this;
    }
    FixtureBytes &raw(const QByteArray &b)
    {
        data.append(b);
        return *this;
    }
    QByteArray data;
};

// One visit of the current layout (format versions 16 and 17).
struct CurrentVisitFixture {
    std::array<std::uint8_t, 35> db;
    std::array<std::uint16_t, 10> dw{};
    QByteArray text;
    CurrentVisitFixture() { db.fill(255); }
};

// Current layout: 2-byte count; per visit 35 observation bytes, 10 words, a 2-byte text length
// and the text bytes.
inline QByteArray CurrentVisitList(const std::vector<CurrentVisitFixture> &visits)
{
    FixtureBytes b;
    b.u16(int(visits.size()));
    for (const CurrentVisitFixture &v : visits) {
        for (std::uint8_t x : v.db)
            b.u8(x);
        for (std::uint16_t w : v.dw)
            b.u16(w);
        b.u16(int(v.text.size())).raw(v.text);
    }
    return b.data;
}

// One old fixed record: a 50-byte slot of 255s with the given (offset, byte) pairs, cut to
// the record size of its version (32 for 1..4, 40 for 5, 40 or 50 for 6, 50 for 7..15).
inline QByteArray OldRecord(int size, std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray slot(50, char(0xFF));
    for (auto [offset, value] : bytes)
        slot[offset] = char(value & 0xFF);
    return slot.left(size);
}

// Old layout (versions 1..15): 2-byte count, the fixed records, a 2-byte text length and one
// text holding the visits' texts as CR LF separated lines.
inline QByteArray OldVisitList(const std::vector<QByteArray> &records, const QByteArray &text)
{
    FixtureBytes b;
    b.u16(int(records.size()));
    for (const QByteArray &r : records)
        b.raw(r);
    b.u16(int(text.size())).raw(text);
    return b.data;
}
