#pragma once
// Compact containers: lists of 16-bit and 32-bit values, and texts keyed by such values.
// Counts and indexes are 16-bit: a list holds at most 65,535 items (a further Add or insert
// is ignored) and PoolAbsent ($FFFF) stands for "no such item".
// Out-of-range indexes are ignored (reads give 0 or an empty text), never undefined.
#include <QtCore/QStringList>
#include <cstdint>
#include <vector>

class TBinReader;
class TBinWriter;

inline constexpr std::uint16_t PoolAbsent = 0xFFFF;
inline constexpr std::uint16_t PoolMaxCount = 0xFFFF;

class TWordStack {
public:
    void Clear() { m_items.clear(); }
    std::uint16_t Count() const { return static_cast<std::uint16_t>(m_items.size()); }
    const std::vector<std::uint16_t> &Items() const { return m_items; }
    // Item i, 0 beyond the end; SetItem ignores an index beyond the end.
    std::uint16_t Item(std::uint16_t i) const { return i < m_items.size() ? m_items[i] : 0; }
    void SetItem(std::uint16_t i, std::uint16_t w);

    void Add(std::uint16_t w);
    // Inserts q at Index (0..Count).
    void Insert(std::uint16_t q, std::uint16_t Index);
    // Keeps an ascending list without duplicates: nothing when q is present.
    void InsertOrd(std::uint16_t q);
    // Removes Index..Index+n-1; n = Count empties the list; a range beyond the end does nothing.
    void Delete(std::uint16_t Index, std::uint16_t n);
    void DeleteLast();
    // The first item at most delta away from w replaces w (True); False when none.
    bool Ajuste(std::uint16_t &w, std::uint8_t delta) const;
    bool Existe(std::uint16_t w) const;
    std::uint16_t Last() const { return m_items.empty() ? 0 : m_items.back(); }
    std::uint16_t Max() const;
    // Adds i to every item, modulo 65536.
    void Decale(std::int16_t i);

    // Count (at most 65,535 written) then the items. A read that fails (short or lying
    // stream) returns False, marks the reader failed and leaves the list unchanged.
    bool LoadFromStream(TBinReader &r);
    void SaveToStream(TBinWriter &w) const;

private:
    std::vector<std::uint16_t> m_items;
};

class TDWordStack {
public:
    void Clear() { m_items.clear(); }
    std::uint16_t Count() const { return static_cast<std::uint16_t>(m_items.size()); }
    const std::vector<std::uint32_t> &Items() const { return m_items; }
    std::uint32_t Item(std::uint16_t i) const { return i < m_items.size() ? m_items[i] : 0; }
    void SetItem(std::uint16_t i, std::uint32_t dw);

    // Appends dw; with SiAbsent only when dw is not in the list yet.
    void Add(std::uint32_t dw, bool SiAbsent = false);
    // Removes and returns the last item; 0 when empty.
    std::uint32_t UnAdd();
    // The first item equal to dw1 becomes dw2.
    void Replace(std::uint32_t dw1, std::uint32_t dw2);
    void ReplaceAll(std::uint32_t dw);
    void ReplaceLast(std::uint32_t dw);
    void Delete(std::uint16_t Index);
    // Removes the first item equal to dw; True when one was removed.
    bool DeleteVal(std::uint32_t dw);
    void Enleve(std::uint32_t dw) { DeleteVal(dw); }
    bool Vide() const { return m_items.empty(); }
    // As TWordStack::Ajuste, the distance taken on the signed 32-bit difference.
    bool Ajuste(std::uint32_t &dw, std::uint8_t delta) const;
    // Index of the first item equal to dw, PoolAbsent when none.
    std::uint16_t Existe(std::uint32_t dw) const;
    // The item before dw, circularly: the last item when dw is first or absent; 0 when empty.
    std::uint32_t Precedent(std::uint32_t dw) const;

private:
    std::vector<std::uint32_t> m_items;
};

// Lines (unsorted, duplicates allowed, compared exactly) each with two 16-bit keys.
class TWordString {
public:
    std::uint16_t Count() const { return static_cast<std::uint16_t>(m_lines.size()); }
    const QStringList &Lines() const { return m_lines; }
    QString Line(std::uint16_t i) const { return i < m_lines.size() ? m_lines[i] : QString(); }
    std::uint16_t W0(std::uint16_t i) const { return i < m_w0.size() ? m_w0[i] : 0; }
    std::uint16_t W1(std::uint16_t i) const { return i < m_w1.size() ? m_w1[i] : 0; }
    void SetLine(std::uint16_t i, const QString &a);
    void SetW0(std::uint16_t i, std::uint16_t w);
    void SetW1(std::uint16_t i, std::uint16_t x);
    // Every line followed by CR LF.
    QString Text() const;

    void _clear();
    void _add(std::uint16_t w, std::uint16_t x, const QString &a);
    void _insert(std::uint16_t I, std::uint16_t w, std::uint16_t x, const QString &a);
    void _delete(std::uint16_t I);
    void DeleteLast();
    // A new first key w appends Trim(a) with keys (w, 0); a known one gets " " + a appended
    // unless its line already equals Trim(a). Raises maxW to w.
    void addOrModif(std::uint16_t w, const QString &a);
    // Appends a to the last line (nothing on an empty list).
    void ad(const QString &a);
    // The line whose first key is I; empty when none.
    QString W2S(std::uint16_t I) const;
    // Keys of the first line equal to a; False when none.
    bool S2W(const QString &a, std::uint16_t &w0, std::uint16_t &w1) const;
    std::uint16_t getIndex(std::uint16_t w) const;
    bool SExiste(const QString &a) const;
    // Gives the line equal to a the keys b and c, or appends it with them.
    void NewW(const QString &a, std::uint16_t b, std::uint16_t c);
    QString LastStr() const { return m_lines.isEmpty() ? QString() : m_lines.last(); }

    // The largest first key ever given to addOrModif.
    std::uint16_t maxW = 0;

private:
    QStringList m_lines;
    std::vector<std::uint16_t> m_w0;
    std::vector<std::uint16_t> m_w1;
};

// Lines each with one 32-bit key; the apiary file stores it. A line never holds a line
// break: each CR LF, CR or LF given to it becomes one blank (a break would shift every
// later key on reading).
class TDWordString {
public:
    std::uint16_t Count() const { return static_cast<std::uint16_t>(m_lines.size()); }
    const QStringList &Lines() const { return m_lines; }
    QString Line(std::uint16_t i) const { return i < m_lines.size() ? m_lines[i] : QString(); }
    std::uint32_t Item(std::uint16_t i) const { return i < m_items.size() ? m_items[i] : 0; }
    void SetLine(std::uint16_t i, const QString &a);
    void SetItem(std::uint16_t i, std::uint32_t dw);
    QString Text() const;

    void _clear();
    void _add(std::uint32_t dw, const QString &a);
    void _insert(std::uint16_t I, std::uint32_t dw, const QString &a);
    void _delete(std::uint16_t I);
    void DeleteLast();
    void ad(const QString &a);
    bool SExiste(const QString &a) const;
    QString LastStr() const { return m_lines.isEmpty() ? QString() : m_lines.last(); }
    // The first line whose key is I; empty when none.
    QString dW2S(std::uint32_t I) const;
    // Key of the first line equal to a (compared in lower case when nc); False when none.
    bool S2dW(const QString &a, std::uint32_t &dw, bool nc) const;
    std::uint32_t LastDWord() const { return m_items.empty() ? 0 : m_items.back(); }
    bool Vide() const { return m_items.empty(); }
    void UnAdd() { DeleteLast(); }

    // Reading: a failed read returns False, marks the reader failed and leaves the list
    // unchanged. A text with fewer lines than keys gets empty lines, surplus lines are
    // dropped: lines and keys always match.
    bool _LoadFromStream(TBinReader &r);
    // Writing: the leading whole lines whose ANSI text fits 65,535 bytes, with their keys;
    // False when later lines had to be left out.
    bool _SaveToStream(TBinWriter &w) const;

private:
    QStringList m_lines;
    std::vector<std::uint32_t> m_items;
};
