/*
 * Keeps a list of items with a check flag each, and beside it the comma-joined text of the checked
 * ones in the order they were checked. Single changes go through apply, which edits the text first
 * and moves the flag and the count only if the text changed. Checking or unchecking everything
 * rewrites all three at once. The change event fires after the state is updated, so a handler
 * reads the new values.
 */
#include "uCheckComboModel.h"

#include "uRichInfo.h"

#include <algorithm>

namespace {
// Start of t as one whole comma-separated part of s, or -1. Items may hold commas themselves,
// so the parts are matched in place rather than split.
int partIndex(const QString &s, const QString &t)
{
    // A hit inside a longer part is passed over and the search resumes one character on: in
    // "rouges,rouge" the hit at 0 is followed by "s", so the answer is 7.
    for (int p = s.indexOf(t); p >= 0; p = s.indexOf(t, p + 1)) {
        const int end = p + t.size();
        if ((p == 0 || s.at(p - 1) == QLatin1Char(',')) && (end == s.size() || s.at(end) == QLatin1Char(',')))
            return p;
    }
    return -1;
}

constexpr int kValueBits = 16;
} // namespace

void TCheckComboModel::SetItems(const QStringList &items)
{
    FItems = items;
    if (FSorted)
        std::stable_sort(FItems.begin(), FItems.end(),
                         [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The flags must keep the size of FItems, since other methods check an index against FItems
    // alone. No change event fires here.
    FChecked.assign(FItems.size(), false);
    FStrResult.clear();
    FCheckedCount = 0;
}

void TCheckComboModel::SetSorted(bool sorted)
{
    FSorted = sorted;
    // Sorting goes through SetItems, so it also drops all checks; turning sorting off leaves the
    // items in their present order.
    if (sorted)
        SetItems(FItems);
}

bool TCheckComboModel::IsChecked(int Index) const
{
    return Index >= 0 && Index < FItems.size() && FChecked[Index];
}

bool TCheckComboModel::apply(int Index, bool Checked)
{
    if (Index < 0 || Index >= FItems.size() || FChecked[Index] == Checked)
        return false;
    const QString &t = FItems.at(Index);
    const QString before = FStrResult;
    if (Checked) {
        if (FStrResult.isEmpty()) {
            FStrResult = t;
        } else if (partIndex(FStrResult, t) >= 0) {
            // already there through an item of the same text
        } else if (t.size() + FStrResult.size() + 1 >= kMaxResult) {
            InfoBox(QStringLiteral("Aucune position à sélectionner"));
        } else {
            FStrResult += QLatin1Char(',') + t;
        }
    } else {
        // In "a,b,c", removing "b" takes two characters from 2 and leaves "a,c"; removing "c"
        // takes the comma before it and leaves "a,b".
        const int p = partIndex(FStrResult, t);
        if (p >= 0) {
            if (p + t.size() < FStrResult.size())
                FStrResult.remove(p, t.size() + 1); // with the comma after it
            else
                FStrResult.remove(std::max(p - 1, 0), t.size() + (p > 0 ? 1 : 0)); // the last part
        }
    }
    // An unchanged text means the item was refused, for example because another checked item has
    // the same text or the limit was reached, so flag and count stay too.
    if (FStrResult == before)
        return false;
    FChecked[Index] = Checked;
    FCheckedCount += Checked ? 1 : -1;
    return true;
}

bool TCheckComboModel::SetChecked(int Index, bool Checked)
{
    if (!apply(Index, Checked))
        return false;
    fireChange();
    return true;
}

void TCheckComboModel::ListToggled(int Index)
{
    if (Index < 0 || Index >= FItems.size())
        return;
    apply(Index, !FChecked[Index]);
    // Fires even when apply refused the toggle, unlike SetChecked.
    fireChange();
}

void TCheckComboModel::SetCheckedAll()
{
    FChecked.assign(FItems.size(), true);
    // The text is rebuilt in item order, losing the order of checking, and a single event fires
    // for the whole list.
    FStrResult = FItems.join(QLatin1Char(','));
    FCheckedCount = FItems.size();
    fireChange();
}

void TCheckComboModel::SetUnCheckedAll()
{
    FChecked.assign(FItems.size(), false);
    FStrResult.clear();
    FCheckedCount = 0;
    fireChange();
}

void TCheckComboModel::Clear()
{
    SetItems(QStringList());
}

std::uint16_t TCheckComboModel::GetValue() const
{
    std::uint16_t v = 0;
    const int n = std::min<int>(FItems.size(), kValueBits);
    for (int i = 0; i < n; ++i)
        if (FChecked[i])
            v |= std::uint16_t(1u << i);
    return v;
}

void TCheckComboModel::setValue(std::uint16_t Value)
{
    const int n = std::min<int>(FItems.size(), kValueBits);
    // Each item that changes fires its own event, so one call may fire up to 16 times, with
    // intermediate states visible to the handler.
    for (int i = 0; i < n; ++i)
        SetChecked(i, (Value >> i) & 1u);
}

void TCheckComboModel::doCheck(std::uint16_t Value)
{
    const int n = std::min<int>(FItems.size(), kValueBits);
    for (int i = 0; i < n; ++i)
        if ((Value >> i) & 1u) {
            // The search ends at the lowest set bit even if that item was already checked: 6
            // concerns item 1 and never item 2.
            SetChecked(i, true);
            return;
        }
}

QString TCheckComboModel::GetText(QChar ch) const
{
    switch (FQuoteStyle) {
    case qsSingle:
        // Each comma closes one quote and opens the next, so a,b becomes 'a','b'; an empty result
        // gives just the two quotes.
        return QLatin1Char('\'') + QString(FStrResult).replace(QLatin1Char(','), QStringLiteral("','")) +
               QLatin1Char('\'');
    case qsDouble:
        return QLatin1Char('"') + QString(FStrResult).replace(QLatin1Char(','), QStringLiteral("\",\"")) +
               QLatin1Char('"');
    case qsNone:
        break;
    }
    if (ch.isNull())
        return FStrResult;
    return QString(FStrResult).replace(QLatin1Char(','), QLatin1Char(',') + QString(ch));
}

QString TCheckComboModel::ShownText() const
{
    // The count wins over the empty value, so with the word "rubrique" nothing checked shows "0
    // rubrique" and two show "2 rubriques".
    if (!OnlyString.isEmpty())
        return QString::number(FCheckedCount) + QLatin1Char(' ') + OnlyString +
               (FCheckedCount >= 2 ? QStringLiteral("s") : QString());
    if (FStrResult.isEmpty())
        return FEmptyValue;
    if (!FSortDisplay)
        return FStrResult;
    // Rebuilt from the flags, because FStrResult follows the order of checking.
    QStringList inOrder;
    for (int i = 0; i < FItems.size(); ++i)
        if (FChecked[i])
            inOrder << FItems.at(i);
    return inOrder.join(QLatin1Char(','));
}

void TCheckComboModel::fireChange()
{
    if (OnChange)
        OnChange();
}
