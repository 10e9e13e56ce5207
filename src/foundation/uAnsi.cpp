#include "uAnsi.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {
// 0x80..0x9F of Windows-1252.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int ansiByte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}
} // namespace

// A byte of 0x80..0x9F, where 1252 differs from Latin-1: eight bytes a step.
static bool aOctetsHauts(const unsigned char *p, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        // A byte of x is zero exactly where the byte's top three bits are 100.
        const std::uint64_t x = (w & 0xE0E0E0E0E0E0E0E0ull) ^ 0x8080808080808080ull;
        if ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull)
            return true;
    }
    for (; i < n; ++i)
        if ((p[i] & 0xE0) == 0x80)
            return true;
    return false;
}

QString AnsiToString(const char *data, qsizetype size)
{
    // Latin-1 is Qt's fast widening; the 32 bytes where 1252 differs are mended after.
    QString out = QString::fromLatin1(data, size);
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    if (aOctetsHauts(src, size)) {
        QChar *dst = out.data();
        for (qsizetype i = 0; i < size; ++i)
            if ((src[i] & 0xE0) == 0x80)
                dst[i] = QChar(kHigh[src[i] - 0x80]);
    }
    return out;
}

QString AnsiToString(const QByteArray &bytes)
{
    return AnsiToString(bytes.constData(), bytes.size());
}

char CharToAnsi(QChar ch)
{
    const int b = ansiByte(ch.unicode());
    return b < 0 ? '?' : static_cast<char>(b);
}

void StringToAnsiInto(const QChar *src, qsizetype n, char *dst)
{
    const auto *u = reinterpret_cast<const char16_t *>(src);
    // Latin-1 outside 0x80..0x9F is the byte itself: one narrowing pass, the rest mended after.
    bool autre = false;
    for (qsizetype i = 0; i < n; ++i) {
        dst[i] = static_cast<char>(u[i]);
        autre |= u[i] > 0xFF || unsigned(u[i] - 0x80u) < 0x20u;
    }
    if (autre)
        for (qsizetype i = 0; i < n; ++i)
            if (u[i] > 0xFF || unsigned(u[i] - 0x80u) < 0x20u)
                dst[i] = CharToAnsi(src[i]);
}

QByteArray StringToAnsi(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    StringToAnsiInto(text.constData(), text.size(), out.data());
    return out;
}

bool IsAnsiText(const QString &text)
{
    for (QChar ch : text)
        if (ansiByte(ch.unicode()) < 0)
            return false;
    return true;
}
