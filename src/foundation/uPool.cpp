/*
 * Caps every list at 65,535 entries and tests each index a caller passes, so 16-bit counts cannot
 * wrap and a lookup that yields PoolAbsent can go straight to a getter, which treats it as an
 * index past the end. The keyed text classes keep a line and its keys in parallel containers.
 * Apart from clearing and loading, one insert and one delete method per class change all of them
 * together, because lookups use an index found in one container on the others without a further
 * test. Loading fills local variables first and replaces the list only once the whole read has
 * succeeded.
 */
#include "uPool.h"

#include "uAnsi.h"
#include "uBinStream.h"
#include "uTextesOutils.h"

#include <algorithm>
#include <cstdlib>

namespace {
// At 65,535 items the last index is 65,534, so no real index equals PoolAbsent. One more item
// would make Count() wrap to 0.
template <typename T> bool full(const std::vector<T> &v)
{
    return v.size() >= PoolMaxCount;
}

// Linear scan that gives the first match; the narrowing cast loses nothing because of the cap
// tested by full().
template <typename T> std::uint16_t indexOf(const std::vector<T> &v, T value)
{
    const auto it = std::find(v.begin(), v.end(), value);
    return it == v.end() ? PoolAbsent : static_cast<std::uint16_t>(it - v.begin());
}

// Does not test i: callers must have checked it against the size, since erasing at or past the end
// is undefined.
template <typename T> void eraseAt(std::vector<T> &v, std::uint16_t i)
{
    v.erase(v.begin() + i);
}

// Literal form of the line test: equal to the first line, or found between LF and CR in the text.
bool listHasLine(const QStringList &lines, const QString &text, const QString &a)
{
    if (lines.isEmpty())
        return false;
    // The first line has no LF before it in the joined text, so the search below cannot find it.
    if (lines.first() == a)
        return true;
    // Lines "A" and "B" join as "A", CR LF, "B", CR LF, where "B" stands between LF and CR. A text
    // that itself holds CR LF can match across several lines.
    return text.contains(QLatin1Char('\n') + a + QLatin1Char('\r'));
}

// Each CR LF, CR or LF becomes one blank.
QString withoutBreaks(const QString &a)
{
    if (!a.contains(QLatin1Char('\r')) && !a.contains(QLatin1Char('\n')))
        return a;
    QString out = a;
    // The pair must go first; replacing CR and LF singly would turn one CR LF into two blanks.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}
} // namespace

// ---- TWordStack

void TWordStack::SetItem(std::uint16_t i, std::uint16_t w)
{
    if (i < m_items.size())
        m_items[i] = w;
}

void TWordStack::Add(std::uint16_t w)
{
    if (!full(m_items))
        m_items.push_back(w);
}

void TWordStack::Insert(std::uint16_t q, std::uint16_t Index)
{
    // Index equal to the size is accepted and appends.
    if (Index <= m_items.size() && !full(m_items))
        m_items.insert(m_items.begin() + Index, q);
}

void TWordStack::InsertOrd(std::uint16_t q)
{
    if (Existe(q) || full(m_items))
        return;
    // Inserts before the first greater item: 8 goes between 7 and 9, and a new maximum goes to the
    // end. The order holds only if the list was ascending before.
    m_items.insert(std::find_if(m_items.begin(), m_items.end(), [q](std::uint16_t v) { return v > q; }), q);
}

void TWordStack::Delete(std::uint16_t Index, std::uint16_t n)
{
    const std::size_t count = m_items.size();
    // Tested before the range, so Index plays no part here: Delete(5, 3) empties a list of three.
    if (n == count) {
        m_items.clear();
        return;
    }
    // The sum is formed in size_t, so 65,000 + 1,000 is compared as 66,000 and not as a wrapped
    // 464.
    if (n > count || std::size_t(Index) + n > count)
        return;
    m_items.erase(m_items.begin() + Index, m_items.begin() + Index + n);
}

void TWordStack::DeleteLast()
{
    if (!m_items.empty())
        m_items.pop_back();
}

bool TWordStack::Ajuste(std::uint16_t &w, std::uint8_t delta) const
{
    // Takes the first match in list order, not the nearest: with items 10 and 12, w = 12 and delta
    // 2, w becomes 10. Distances do not wrap, so 65,535 and 0 are far apart.
    for (std::uint16_t v : m_items)
        if (std::abs(int(v) - int(w)) <= delta) {
            w = v;
            return true;
        }
    return false;
}

bool TWordStack::Existe(std::uint16_t w) const
{
    return indexOf(m_items, w) != PoolAbsent;
}

std::uint16_t TWordStack::Max() const
{
    return m_items.empty() ? 0 : *std::max_element(m_items.begin(), m_items.end());
}

void TWordStack::Decale(std::int16_t i)
{
    // The cast back to 16 bits does the wrapping: 0 shifted by -1 becomes 65,535, which can break
    // the ascending order InsertOrd relies on.
    for (std::uint16_t &v : m_items)
        v = static_cast<std::uint16_t>(v + i);
}

bool TWordStack::LoadFromStream(TBinReader &r)
{
    const std::uint16_t n = r.u16();
    const QByteArray raw = r.bytes(qsizetype(n) * 2);
    // Must come before the bytes are indexed, as a failed read need not have delivered all of
    // them.
    if (r.failed())
        return false;
    std::vector<std::uint16_t> items(n);
    const auto *b = reinterpret_cast<const unsigned char *>(raw.constData());
    // Values are little-endian whatever the machine: bytes 34 12 (hex) give 0x1234.
    for (std::uint16_t k = 0; k < n; ++k)
        items[k] = static_cast<std::uint16_t>(b[2 * k] | (b[2 * k + 1] << 8));
    m_items = std::move(items);
    return true;
}

void TWordStack::SaveToStream(TBinWriter &w) const
{
    const std::uint16_t n = Count();
    w.u16(n);
    for (std::uint16_t k = 0; k < n; ++k)
        w.u16(m_items[k]);
}

// ---- TDWordStack

void TDWordStack::SetItem(std::uint16_t i, std::uint32_t dw)
{
    if (i < m_items.size())
        m_items[i] = dw;
}

void TDWordStack::Add(std::uint32_t dw, bool SiAbsent)
{
    if (SiAbsent && Existe(dw) != PoolAbsent)
        return;
    if (!full(m_items))
        m_items.push_back(dw);
}

std::uint32_t TDWordStack::UnAdd()
{
    // A stored 0 gives the same result as an empty list; Vide() tells them apart.
    if (m_items.empty())
        return 0;
    const std::uint32_t v = m_items.back();
    m_items.pop_back();
    return v;
}

void TDWordStack::Replace(std::uint32_t dw1, std::uint32_t dw2)
{
    const std::uint16_t i = Existe(dw1);
    if (i != PoolAbsent)
        m_items[i] = dw2;
}

void TDWordStack::ReplaceAll(std::uint32_t dw)
{
    std::fill(m_items.begin(), m_items.end(), dw);
}

void TDWordStack::ReplaceLast(std::uint32_t dw)
{
    if (!m_items.empty())
        m_items.back() = dw;
}

void TDWordStack::Delete(std::uint16_t Index)
{
    if (Index < m_items.size())
        eraseAt(m_items, Index);
}

bool TDWordStack::DeleteVal(std::uint32_t dw)
{
    const std::uint16_t i = Existe(dw);
    if (i == PoolAbsent)
        return false;
    eraseAt(m_items, i);
    return true;
}

bool TDWordStack::Ajuste(std::uint32_t &dw, std::uint8_t delta) const
{
    // The difference wraps at 32 bits and is then taken as signed, so values on both sides of the
    // wrap are close: v = 1 and dw = 0xFFFFFFFF are 2 apart.
    for (std::uint32_t v : m_items) {
        // 64-bit so that the difference -2^31 has a magnitude too.
        const std::int64_t d = static_cast<std::int32_t>(v - dw);
        if ((d < 0 ? -d : d) <= delta) {
            dw = v;
            return true;
        }
    }
    return false;
}

std::uint16_t TDWordStack::Existe(std::uint32_t dw) const
{
    return indexOf(m_items, dw);
}

std::uint32_t TDWordStack::Precedent(std::uint32_t dw) const
{
    if (m_items.empty())
        return 0;
    const std::uint16_t i = Existe(dw);
    // With 5, 8, 9: 8 gives 5, while 5 and the absent 7 both give 9. For a duplicated value the
    // first occurrence counts.
    return (i == PoolAbsent || i == 0) ? m_items.back() : m_items[i - 1];
}

// ---- TWordString

void TWordString::SetLine(std::uint16_t i, const QString &a)
{
    if (i < m_lines.size())
        m_lines[i] = a;
}

void TWordString::SetW0(std::uint16_t i, std::uint16_t w)
{
    if (i < m_w0.size())
        m_w0[i] = w;
}

void TWordString::SetW1(std::uint16_t i, std::uint16_t x)
{
    if (i < m_w1.size())
        m_w1[i] = x;
}

QString TWordString::Text() const
{
    return JoinLinesCRLF(m_lines);
}

// Also restarts maxW, which deleting lines does not lower.
void TWordString::_clear()
{
    m_lines.clear();
    m_w0.clear();
    m_w1.clear();
    maxW = 0;
}

void TWordString::_add(std::uint16_t w, std::uint16_t x, const QString &a)
{
    _insert(Count(), w, x, a);
}

void TWordString::_insert(std::uint16_t I, std::uint16_t w, std::uint16_t x, const QString &a)
{
    // The size of m_w0 stands for all three containers, which have equal lengths.
    if (I > m_lines.size() || full(m_w0))
        return;
    m_lines.insert(I, a);
    m_w0.insert(m_w0.begin() + I, w);
    m_w1.insert(m_w1.begin() + I, x);
}

void TWordString::_delete(std::uint16_t I)
{
    if (I >= m_lines.size())
        return;
    m_lines.removeAt(I);
    eraseAt(m_w0, I);
    eraseAt(m_w1, I);
}

void TWordString::DeleteLast()
{
    if (!m_lines.isEmpty())
        _delete(Count() - 1);
}

void TWordString::addOrModif(std::uint16_t w, const QString &a)
{
    // Raised before the insertion, hence even when a full list ignores the new line.
    maxW = std::max(maxW, w);
    const QString t = TrimText(a);
    // Key 4 given "ab" and then "cd" ends as "ab cd"; given "ab" twice it stays "ab".
    const std::uint16_t i = getIndex(w);
    if (i == PoolAbsent)
        _add(w, 0, t);
    else if (m_lines[i] != t)
        m_lines[i] += QLatin1Char(' ') + a;
}

void TWordString::ad(const QString &a)
{
    if (!m_lines.isEmpty())
        m_lines.last() += a;
}

QString TWordString::W2S(std::uint16_t I) const
{
    // An unknown key gives PoolAbsent, which is past the end of even a full list, so Line returns
    // an empty text.
    return Line(getIndex(I));
}

bool TWordString::S2W(const QString &a, std::uint16_t &w0, std::uint16_t &w1) const
{
    // When nothing matches, w0 and w1 keep the caller's values.
    const qsizetype i = m_lines.indexOf(a);
    if (i < 0)
        return false;
    w0 = m_w0[i];
    w1 = m_w1[i];
    return true;
}

std::uint16_t TWordString::getIndex(std::uint16_t w) const
{
    return indexOf(m_w0, w);
}

bool TWordString::SExiste(const QString &a) const
{
    return listHasLine(m_lines, Text(), a);
}

void TWordString::NewW(const QString &a, std::uint16_t b, std::uint16_t c)
{
    // Only the first of several equal lines gets the new keys.
    const qsizetype i = m_lines.indexOf(a);
    if (i < 0) {
        _add(b, c, a);
        return;
    }
    m_w0[i] = b;
    m_w1[i] = c;
}

// ---- TDWordString

void TDWordString::SetLine(std::uint16_t i, const QString &a)
{
    if (i < m_lines.size())
        m_lines[i] = withoutBreaks(a);
}

void TDWordString::SetItem(std::uint16_t i, std::uint32_t dw)
{
    if (i < m_items.size())
        m_items[i] = dw;
}

QString TDWordString::Text() const
{
    return JoinLinesCRLF(m_lines);
}

void TDWordString::_clear()
{
    m_lines.clear();
    m_items.clear();
}

void TDWordString::_add(std::uint32_t dw, const QString &a)
{
    _insert(Count(), dw, a);
}

// Line breaks are blanked here, in SetLine and in ad, the places where a caller's text enters the
// list.
void TDWordString::_insert(std::uint16_t I, std::uint32_t dw, const QString &a)
{
    if (I > m_lines.size() || full(m_items))
        return;
    m_lines.insert(I, withoutBreaks(a));
    m_items.insert(m_items.begin() + I, dw);
}

void TDWordString::_delete(std::uint16_t I)
{
    if (I >= m_lines.size())
        return;
    m_lines.removeAt(I);
    eraseAt(m_items, I);
}

void TDWordString::DeleteLast()
{
    if (!m_lines.isEmpty())
        _delete(Count() - 1);
}

void TDWordString::ad(const QString &a)
{
    if (!m_lines.isEmpty())
        m_lines.last() += withoutBreaks(a);
}

bool TDWordString::SExiste(const QString &a) const
{
    // The searched text is blanked like the stored lines; otherwise one holding a break could not
    // match the line it was added as.
    return listHasLine(m_lines, Text(), withoutBreaks(a));
}

QString TDWordString::dW2S(std::uint32_t I) const
{
    return Line(indexOf(m_items, I));
}

bool TDWordString::S2dW(const QString &a, std::uint32_t &dw, bool nc) const
{
    const QString wanted = withoutBreaks(a);
    const Qt::CaseSensitivity cs = nc ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].compare(wanted, cs) == 0) {
            dw = m_items[i];
            return true;
        }
    return false;
}

bool TDWordString::_LoadFromStream(TBinReader &r)
{
    const std::uint16_t n = r.u16();
    // Checked before the allocation, so a count that the stream cannot back reserves no memory.
    if (r.remaining() < qsizetype(n) * 4) {
        r.fail();
        return false;
    }
    std::vector<std::uint32_t> items(n);
    for (std::uint16_t k = 0; k < n; ++k)
        items[k] = r.u32();
    const std::uint16_t len = r.u16();
    const QByteArray text = r.bytes(len);
    if (r.failed())
        return false;
    // Pads with empty lines or drops the surplus, so every key keeps a line.
    QStringList lines = SplitLines(AnsiToString(text));
    lines.resize(n);
    // Both containers are replaced together, and only after every read has succeeded.
    m_items = std::move(items);
    m_lines = std::move(lines);
    return true;
}

bool TDWordString::_SaveToStream(TBinWriter &w) const
{
    qsizetype bytes = 0;
    std::uint16_t n = 0;
    // Counts each line's ANSI length plus 2 for CR LF and stops at the first that does not fit,
    // even if a later one would. Empty lines cost 2 bytes each, so at most 32,767 lines are
    // written and n cannot overflow.
    while (n < m_lines.size() && bytes + AnsiLength(m_lines[n]) + 2 <= 0xFFFF) {
        bytes += AnsiLength(m_lines[n]) + 2;
        ++n;
    }
    w.u16(n);
    // Only the keys of the lines kept, so that the count, the keys and the text agree for the
    // reader.
    for (std::uint16_t k = 0; k < n; ++k)
        w.u32(m_items[k]);
    w.u16(static_cast<std::uint16_t>(bytes));
    for (std::uint16_t k = 0; k < n; ++k) {
        w.bytes(StringToAnsi(m_lines[k]));
        w.bytes(QByteArray("\r\n", 2));
    }
    return n == m_lines.size();
}
