// Array elements appended under the next number, and entries removed with
// everything under them, keeping an array's numbers gapless.
#include <charconv>

#include "framework/core/numbers.h"
#include "plist/plist_dict.h"

namespace {

// A text that is a number as a whole ("3", "-1", "2.5"), as the number.
std::optional<double> numberText(std::string_view text)
{
    // Rejects empty text and any trailing characters: "2.5" gives 2.5, while "2x" gives nothing.
    double number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

bool plistDict::CheckArray()
{
    // Success also clears the document's error.
    SetError(false, "");
    if (isArray_) return true;
    SetError(true, name_ + " is not an array");
    return false;
}

plistDict::Entry* plistDict::appendEntry(std::string_view type)
{
    if (!CheckArray()) return nullptr;
    // With an array's gapless numbers 0..n-1, the live count n is the next free number. indexOf_
    // remembers it, and startEntry erases anything already stored under it.
    indexOf_ = count();
    return &startEntry(std::to_string(indexOf_), type);
}

void plistDict::AppendInteger(std::int32_t value)
{
    if (Entry* entry = appendEntry("integer")) entry->value = std::to_string(value);
}

void plistDict::AppendBoolean(bool value)
{
    if (Entry* entry = appendEntry("boolean")) entry->value = value ? "true" : "false";
}

void plistDict::AppendDouble(double value)
{
    if (Entry* entry = appendEntry("real")) entry->value = fw::Str(value);
}

void plistDict::AppendString(std::string_view text)
{
    if (Entry* entry = appendEntry("string")) entry->value = std::string(text);
}

void plistDict::AppendData(std::string_view text)
{
    if (Entry* entry = appendEntry("data")) entry->value = std::string(text);
}

void plistDict::AppendDate(const plistDate& date)
{
    if (Entry* entry = appendEntry("date")) entry->value = DateText(date);
}

void plistDict::AppendDict()
{
    // The node's own name only labels the depth error.
    if (!roomForChild(name_)) return;
    if (Entry* entry = appendEntry("dict")) attachNode(*entry, false);
}

void plistDict::AppendArray()
{
    if (!roomForChild(name_)) return;
    if (Entry* entry = appendEntry("array")) attachNode(*entry, true);
}

void plistDict::rekey(Entry& entry, std::string newKey)
{
    // The entry is re-indexed under its new key, and a child node's name follows the key.
    removeFromIndex(entry);
    entry.key = std::move(newKey);
    addToIndex(entry);
    if (entry.node) entry.node->name_ = entry.key;
}

void plistDict::Remove(std::string_view key)
{
    if (isArray_) {
        // A numeric key is cut to a whole number: "2.7" removes element 2, and "-1" ends in the
        // range error.
        if (const auto number = numberText(key)) {
            Remove(WholeNumber(*number));
            return;
        }
    }
    // A dict has no numbers: "2" is an ordinary key there.
    if (Entry* entry = findExact(key)) erase(*entry);
}

void plistDict::Remove(int position)
{
    if (!CheckArray()) return;
    const int last = count() - 1;
    if (position < 0 || position > last) {
        SetError(true, "Subscript out of range");
        return;
    }
    // Removing 1 of 4 erases "1", then renames "2"→"1" and "3"→"2". Renaming in ascending order
    // means each target number has just been freed. The entries keep their places in order_.
    if (Entry* entry = findExact(std::to_string(position))) erase(*entry);
    // The later elements move down one number each, keeping their places.
    for (int m = position + 1; m <= last; ++m)
        if (Entry* entry = findExact(std::to_string(m))) rekey(*entry, std::to_string(m - 1));
}
