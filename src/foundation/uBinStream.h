#pragma once
// Little-endian records over a QByteArray, the layout of every binary file of the program.
// A read never goes past the end: a short buffer or a lying count marks the reader failed
// (with the offset where it happened) and every later read gives zero or empty.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>

class TBinReader {
public:
    explicit TBinReader(const QByteArray &data, qsizetype pos = 0);

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32();
    QByteArray bytes(qsizetype n);
    // The next n bytes in place; nullptr (and the reader failed) when fewer are left.
    const char *raw(qsizetype n);
    bool skip(qsizetype n);

    // AnsiStr16: 16-bit byte count, then the Windows-1252 bytes.
    QString ansiStr16();
    // The same passed over, failing where ansiStr16 would.
    bool skipStr16();
    // Fixed ShortString of `capacity` characters: a length byte, then `capacity` bytes
    // (the length is capped at the capacity). Str128 is capacity 128 (129 bytes).
    QString shortString(int capacity);
    QString str128() { return shortString(128); }

    bool ok() const { return !m_failed; }
    bool failed() const { return m_failed; }
    // Offset where the first failed read began, -1 when none failed.
    qsizetype errorOffset() const { return m_errorOffset; }
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_failed ? 0 : m_data.size() - m_pos; }
    bool atEnd() const { return remaining() == 0; }
    void seek(qsizetype pos);
    // Marks the reader failed at the current position (a value out of range, for example).
    void fail();

private:
    bool take(qsizetype n, const char **out);
    // An AnsiStr16's bytes in place; the failure at its start.
    bool takeStr16(const char **out, std::uint16_t *n);

    const QByteArray &m_data;
    qsizetype m_pos;
    qsizetype m_errorOffset = -1;
    bool m_failed = false;
};

class TBinWriter {
public:
    explicit TBinWriter(QByteArray &out) : m_out(out) {}

    void u8(std::uint8_t v);
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v);
    void bytes(const QByteArray &b) { m_out.append(b); }
    void raw(const char *p, qsizetype n) { m_out.append(p, n); }
    void zeros(qsizetype n) { m_out.append(n, '\0'); }

    // Writes at most 65,535 bytes (a longer text is cut); the count always equals the bytes.
    void ansiStr16(const QString &s);
    // The AnsiStr16 of a + b cut to max characters, without joining them first.
    void ansiStr16(const QString &a, const QString &b, qsizetype max);
    // Length byte then exactly `capacity` bytes, zero-filled; a longer text is cut.
    void shortString(const QString &s, int capacity);
    void str128(const QString &s) { shortString(s, 128); }

    qsizetype size() const { return m_out.size(); }

private:
    QByteArray &m_out;
};
