#include "uAnsi.h"

#include <QtCore/QStringList>

#include <QtCore/QtEndian>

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
    qsizetype i = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Four characters a step: when all are Latin-1 outside 0x80..0x9F their low bytes are the
    // ANSI bytes, gathered with shifts.
    for (; i + 4 <= n; i += 4) {
        std::uint64_t a;
        std::memcpy(&a, u + i, 8);
        // A 16-bit lane of x is zero exactly where the low byte lies in 0x80..0x9F.
        const std::uint64_t x = (a & 0x00E000E000E000E0ull) ^ 0x0080008000800080ull;
        if ((a & 0xFF00FF00FF00FF00ull) == 0 && !((x - 0x0001000100010001ull) & ~x & 0x8000800080008000ull)) {
            const auto b = static_cast<std::uint32_t>((a & 0xFFull) | ((a >> 8) & 0xFF00ull) | ((a >> 16) & 0xFF0000ull)
                                                      | ((a >> 24) & 0xFF000000ull));
            std::memcpy(dst + i, &b, 4);
        } else {
            for (qsizetype k = i; k < i + 4; ++k)
                dst[k] = CharToAnsi(src[k]);
        }
    }
#endif
    for (; i < n; ++i)
        dst[i] = CharToAnsi(src[i]);
}

QByteArray StringToAnsi(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    StringToAnsiInto(text.constData(), text.size(), out.data());
    return out;
}

namespace {
// The characters of text one by one, a surrogate pair as one.
template <typename F>
void parCaractere(const QString &text, F &&f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        f(QStringView(text).sliced(i, n));
        i += n - 1;
    }
}
bool ansi(QStringView c) { return c.size() == 1 && ansiByte(c.front().unicode()) >= 0; }
} // namespace

QString CaracteresHorsAnsi(const QString &text)
{
    QStringList vus;
    parCaractere(text, [&](QStringView c) {
        if (!ansi(c) && !vus.contains(c))
            vus << c.toString();
    });
    return vus.join(u' ');
}

QString SansHorsAnsi(const QString &text)
{
    QString r;
    r.reserve(text.size());
    parCaractere(text, [&](QStringView c) {
        if (ansi(c))
            r += c;
    });
    return r;
}

bool IsAnsiText(const QString &text)
{
    for (QChar ch : text)
        if (ansiByte(ch.unicode()) < 0)
            return false;
    return true;
}
