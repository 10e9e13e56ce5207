#pragma once
// The rules of the checked combo box without its window: which items are checked, the text
// they make in checking order, the 16-bit value, the count and the shown text.
// The text, the check states, the value and the count always agree: an item whose text
// cannot enter the result text stays unchecked.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>
#include <vector>

enum TCHBQuoteStyle : std::uint8_t { qsNone, qsSingle, qsDouble };

class TCheckComboModel {
public:
    // The result text stays shorter than this when built by checking.
    static constexpr int kMaxResult = 256;

    const QStringList &Items() const { return FItems; }
    // Replaces the items (sorted when Sorted); every item unchecked, result text empty.
    void SetItems(const QStringList &items);
    int Count() const { return FItems.size(); }

    bool IsChecked(int Index) const;
    // Checks or unchecks one item, as described in the header comment; true when it changed.
    // Index past the last item: nothing.
    bool SetChecked(int Index, bool Checked);
    // The drop-down list toggled Index: the same rule, then the change event in any case.
    void ListToggled(int Index);
    void SetCheckedAll();
    void SetUnCheckedAll();
    // Result text empty, items emptied.
    void Clear();

    // Bit i set when item i is checked, items 0 to 15.
    std::uint16_t GetValue() const;
    // Item i (0 to 15) checked exactly when bit i is set, in item order.
    void setValue(std::uint16_t Value);
    // Checks the first item whose bit is set; the others stay as they are.
    void doCheck(std::uint16_t Value);

    // The result text, quoted after QuoteStyle; with qsNone and ch not 0 every "," is followed by ch.
    QString GetText(QChar ch = QChar()) const;
    // What the closed control shows.
    QString ShownText() const;

    int CheckedCount() const { return FCheckedCount; }
    const QString &StrResult() const { return FStrResult; }

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    TCHBQuoteStyle QuoteStyle() const { return FQuoteStyle; }
    void SetQuoteStyle(TCHBQuoteStyle style) { FQuoteStyle = style; }
    bool SortDisplay() const { return FSortDisplay; }
    void SetSortDisplay(bool on) { FSortDisplay = on; }
    const QString &EmptyValue() const { return FEmptyValue; }
    void SetEmptyValue(const QString &text) { FEmptyValue = text; }

    // When not empty, the control shows the count and this word ("6 rubriques").
    QString OnlyString;
    // Fired where the control's change event fires.
    std::function<void()> OnChange;

private:
    // Adds or removes the item's text; true when the text, and so the item's state, changed.
    bool apply(int Index, bool Checked);
    void fireChange();

    QStringList FItems;
    std::vector<bool> FChecked;
    QString FStrResult;
    int FCheckedCount = 0;
    bool FSorted = false;
    TCHBQuoteStyle FQuoteStyle = qsNone;
    bool FSortDisplay = false;
    QString FEmptyValue;
};
