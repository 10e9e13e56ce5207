/*
 * Decodes and encodes little-endian values in a byte array that the caller owns. Typed reads go
 * through take, which checks the length, hands out a pointer into the array and moves the
 * position; after a failure they give zero, empty or null. Writes append to the end of the target
 * array. Reader and writer hold only a reference, so the array must outlive them.
 */
#include "uBinStream.h"

#include "uAnsi.h"

#include <algorithm>
#include <cstring>

TBinReader::TBinReader(const QByteArray &data, qsizetype pos) : m_data(data), m_pos(pos)
{
    // The bad position stays in m_pos, but take and remaining test the flag before computing with
    // it.
    if (pos < 0 || pos > data.size())
        fail();
}

void TBinReader::fail()
{
    if (!m_failed) {
        m_failed = true;
        m_errorOffset = m_pos;
    }
}

void TBinReader::seek(qsizetype pos)
{
    if (m_failed)
        return;
    if (pos < 0 || pos > m_data.size()) {
        fail();
        return;
    }
    m_pos = pos;
}

bool TBinReader::take(qsizetype n, const char **out)
{
    if (m_failed)
        return false;
    // Comparing n with what is left, instead of adding it to m_pos, cannot overflow on a huge
    // count. A failed read leaves the position where it was.
    if (n < 0 || n > m_data.size() - m_pos) {
        fail();
        return false;
    }
    *out = m_data.constData() + m_pos;
    m_pos += n;
    return true;
}

std::uint8_t TBinReader::u8()
{
    const char *p;
    return take(1, &p) ? static_cast<std::uint8_t>(p[0]) : 0;
}

std::uint16_t TBinReader::u16()
{
    const char *p;
    if (!take(2, &p))
        return 0;
    // Unsigned bytes keep values from 0x80 up from spreading their sign into the high half; the
    // bytes 0x34 0x12 give 0x1234.
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t TBinReader::u32()
{
    const char *p;
    if (!take(4, &p))
        return 0;
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16)
        | (std::uint32_t(b[3]) << 24);
}

float TBinReader::f32()
{
    const std::uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

QByteArray TBinReader::bytes(qsizetype n)
{
    const char *p;
    return take(n, &p) ? QByteArray(p, n) : QByteArray();
}

const char *TBinReader::raw(qsizetype n)
{
    const char *p;
    return take(n, &p) ? p : nullptr;
}

bool TBinReader::skip(qsizetype n)
{
    const char *p;
    return take(n, &p);
}

bool TBinReader::takeStr16(const char **out, std::uint16_t *n)
{
    const qsizetype start = m_pos;
    *n = u16();
    if (!take(*n, out)) {
        // u16 has already passed the count when the text runs short: a count at offset 10
        // announcing 50 bytes with 5 left is reported at 10, not 12.
        m_errorOffset = start;
        return false;
    }
    return true;
}

QString TBinReader::ansiStr16()
{
    const char *p;
    std::uint16_t n;
    return takeStr16(&p, &n) ? AnsiToString(p, n) : QString();
}

bool TBinReader::skipStr16()
{
    const char *p;
    std::uint16_t n;
    return takeStr16(&p, &n);
}

QString TBinReader::shortString(int capacity)
{
    const qsizetype start = m_pos;
    const char *p;
    // The whole field is consumed whatever its length byte says, so the next read starts on the
    // next field.
    if (!take(qsizetype(capacity) + 1, &p)) {
        m_errorOffset = start;
        return QString();
    }
    int len = static_cast<unsigned char>(p[0]);
    if (len > capacity)
        len = capacity;
    return AnsiToString(p + 1, len);
}

void TBinWriter::u8(std::uint8_t v)
{
    m_out.append(static_cast<char>(v));
}

void TBinWriter::u16(std::uint16_t v)
{
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    m_out.append(b, 2);
}

void TBinWriter::u32(std::uint32_t v)
{
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    m_out.append(b, 4);
}

void TBinWriter::f32(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void TBinWriter::ansiStr16(const QString &s)
{
    ansiStr16(s, QString(), 0xFFFF);
}

void TBinWriter::ansiStr16(const QString &a, const QString &b, qsizetype max)
{
    // Written in place: one character, one byte.
    max = std::min<qsizetype>(max, 0xFFFF);
    // The first text has priority and the second gets the room left: 3 and 5 characters with max 6
    // give 3 + 3 and a count of 6.
    const qsizetype na = std::min(a.size(), max);
    const qsizetype nb = std::min(b.size(), max - na);
    const qsizetype debut = m_out.size();
    m_out.resize(debut + 2 + na + nb);
    // Taken after the resize, which may move the buffer.
    char *d = m_out.data() + debut;
    const auto n = static_cast<std::uint16_t>(na + nb);
    d[0] = static_cast<char>(n & 0xFF);
    d[1] = static_cast<char>(n >> 8);
    StringToAnsiInto(a.constData(), na, d + 2);
    StringToAnsiInto(b.constData(), nb, d + 2 + na);
}

void TBinWriter::shortString(const QString &s, int capacity)
{
    QByteArray b = StringToAnsi(s);
    if (b.size() > capacity)
        b.truncate(capacity);
    // The length has one byte, so capacity must not exceed 255. "Abc" with capacity 5 gives 3, the
    // three letters, then two zeros.
    u8(static_cast<std::uint8_t>(b.size()));
    m_out.append(b);
    m_out.append(capacity - b.size(), '\0');
}
