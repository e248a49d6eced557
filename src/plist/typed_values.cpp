// The typed face of a node: setters that store a value's fixed text form with its
// type name, and getters that read the text back, storing the default first when
// the key is missing.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "framework/core/numbers.h"
#include "framework/core/text.h"
#include "plist/plist_dict.h"

namespace {

// The text form of a real: mask "-#.#", with the "0" that strict property-list
// readers want before a bare decimal point (".5" is written "0.5").
std::string realText(double number)
{
    // "-.5" has its "." right after the sign, so it becomes "-" + "0" + ".5" = "-0.5". Empty text
    // and a bare "-" are returned unchanged.
    const std::string text = fw::Format(number, "-#.#");
    const std::size_t sign = text.starts_with('-') ? 1 : 0;
    if (text.size() <= sign || text[sign] != '.') return text;
    std::string withZero = text.substr(0, sign);
    withZero += '0';
    withZero.append(text, sign);
    return withZero;
}

// The n-th (from 0) field of text between separators; empty when there is none.
std::string_view field(std::string_view text, char separator, int n)
{
    // Each pass drops one separated field: field("a-b-c", '-', 1) gives "b", and asking past the
    // last field gives "".
    for (; n > 0; --n) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos) return {};
        text.remove_prefix(at + 1);
    }
    return text.substr(0, text.find(separator));
}

// What the number getters answer once the default is stored: 0 for a dict or
// array entry, -1 for a date, otherwise the number at the start of the text.
double readNumber(plistDict& node, std::string_view key)
{
    // A dict or array answers 0 with TypeOK's error set. GetValue clears the error before reading
    // the text.
    if (!node.TypeOK(key)) return 0.0;
    if (fw::textEquals(node.GetType(key), "date")) {
        node.SetError(true, "Type Mismatch: " + std::string(key) + " is a date");
        return -1.0;
    }
    return fw::Val(node.GetValue(key));
}

// The whole number a text spells, blanks around it and one sign allowed; nothing
// for any other text, a fraction, or a number beyond 32 bits.
std::optional<std::int32_t> wholeNumberIn(std::string_view text, bool fractionForm)
{
    // " 12 " gives 12, and "12.0" gives 12 only with fractionForm. "3000000000" parses but exceeds
    // 32 bits, so it gives nothing. The 4e9 bound keeps the cast to long long in range before the
    // 32-bit check.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // One sign at most: "+-5" is no number, not -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-') || text.starts_with('+')) return std::nullopt;
    }
    const char* const end = text.data() + text.size();
    long long whole = 0;
    if (const auto read = std::from_chars(text.data(), end, whole);
        read.ec != std::errc() || read.ptr != end) {
        // "12.0" or "1.2e1", where the entry's type allows a number written so
        double number = 0;
        const auto real = std::from_chars(text.data(), end, number);
        if (!fractionForm || real.ec != std::errc() || real.ptr != end || !std::isfinite(number) ||
            number != std::trunc(number) || std::abs(number) > 4e9)
            return std::nullopt;
        whole = static_cast<long long>(number);
    }
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

}  // namespace

// Unlike GetString, it stores nothing and sets no error. Any type other than "string" gives
// nothing.
std::optional<std::string> plistDict::StringIfHeld(std::string_view key) const
{
    const Entry* entry = find(key);
    if (!entry || !fw::textEquals(entry->type, "string")) return std::nullopt;
    return entry->value;
}

std::optional<bool> plistDict::BooleanIfHeld(std::string_view key) const
{
    const Entry* entry = find(key);
    // A string entry spelling "true" or "false" counts too, which GetBoolean refuses.
    if (!entry || !(fw::textEquals(entry->type, "boolean") || fw::textEquals(entry->type, "string")))
        return std::nullopt;
    if (fw::textEquals(entry->value, "true")) return true;
    if (fw::textEquals(entry->value, "false")) return false;
    return std::nullopt;
}

std::optional<std::int32_t> plistDict::IntegerIfHeld(std::string_view key) const
{
    const Entry* entry = find(key);
    if (!entry) return std::nullopt;
    // An integer's text must be written whole. A real or string may also be written as "12.0" or
    // "1.2e1".
    if (fw::textEquals(entry->type, "integer")) return wholeNumberIn(entry->value, false);
    if (fw::textEquals(entry->type, "real") || fw::textEquals(entry->type, "string"))
        return wholeNumberIn(entry->value, true);
    return std::nullopt;
}

std::optional<std::vector<std::string>> plistDict::StringsIfHeld(std::string_view key) const
{
    const Entry* entry = find(key);
    // Only a child array qualifies. One non-string element rejects the whole list, and an empty
    // array gives an empty list.
    if (!entry || !entry->node || !entry->node->isArray()) return std::nullopt;
    std::vector<std::string> texts;
    for (const auto& element : entry->node->entries()) {
        if (!fw::textEquals(element->type, "string")) return std::nullopt;
        texts.push_back(element->value);
    }
    return texts;
}

std::int32_t plistDict::WholeNumber(double number)
{
    // NaN becomes 0. Other values are clamped to 32 bits and then cut toward zero: 3e9 gives
    // 2147483647, and -2.7 gives -2.
    if (std::isnan(number)) return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::clamp(number, low, high)));
}

std::string plistDict::MakeTwo(int number)
{
    // 5 becomes "05", and 12 stays "12".
    std::string text = number < 10 ? std::string(1, '0') : std::string();
    text += std::to_string(number);
    return text;
}

std::string plistDict::DateText(const plistDate& d)
{
    // Year, month and day are joined with "-", and the time follows a "T" with ":" between fields
    // and a final "Z". Only the month and the later fields are padded to two digits.
    return std::to_string(d.year) + "-" + MakeTwo(d.month) + "-" + MakeTwo(d.day) + "T" +
           MakeTwo(d.hour) + ":" + MakeTwo(d.minute) + ":" + MakeTwo(d.second) + "Z";
}

std::optional<plistDate> plistDict::ReadDateText(std::string_view text)
{
    std::string_view datePart = text, timePart;
    // Splits at the first "T" or "t" and drops a trailing "Z" or "z" from the time.
    if (const auto t = text.find_first_of("Tt"); t != std::string_view::npos) {
        datePart = text.substr(0, t);
        timePart = text.substr(t + 1);
        if (timePart.ends_with('Z') || timePart.ends_with('z')) timePart.remove_suffix(1);
    }
    // The "Y-M-D" date fields are rearranged to "M/D/Y" for ParseShortDate.
    const std::string shortDate = std::string(field(datePart, '-', 1)) + "/" +
                                  std::string(field(datePart, '-', 2)) + "/" +
                                  std::string(field(datePart, '-', 0));
    plistDate date;
    if (!ParseShortDate(shortDate, date)) return std::nullopt;
    // Without a time part, the date keeps whatever time ParseShortDate gave it. Missing time
    // fields read as 0 through fw::Val.
    if (!timePart.empty()) {
        date.hour = WholeNumber(fw::Val(field(timePart, ':', 0)));
        date.minute = WholeNumber(fw::Val(field(timePart, ':', 1)));
        date.second = WholeNumber(fw::Val(field(timePart, ':', 2)));
    }
    return date;
}

void plistDict::SetString(std::string_view key, std::string_view text)
{
    store(key, "string", std::string(text));
}

void plistDict::SetInteger(std::string_view key, double number)
{
    store(key, "integer", fw::Format(number, "-#"));
}

void plistDict::SetDouble(std::string_view key, double number)
{
    store(key, "real", realText(number));
}

void plistDict::SetReal(std::string_view key, double number) { SetDouble(key, number); }

void plistDict::SetBoolean(std::string_view key, bool value)
{
    store(key, "boolean", value ? "true" : "false");
}

void plistDict::SetDate(std::string_view key, const plistDate& date)
{
    store(key, "date", DateText(date));
}

// No type check: this replaces an entry of any type, and valueEntry drops a child node.
void plistDict::SetData(std::string_view key, std::string_view text)
{
    storeUnchecked(key, "data", std::string(text));
}

std::string plistDict::GetString(std::string_view key, std::string_view defaultValue)
{
    return GetValue(key, defaultValue);
}

std::string plistDict::GetString(std::string_view key) { return GetValue(key, ""); }

std::string plistDict::GetData(std::string_view key, std::string_view defaultValue)
{
    return GetValue(key, defaultValue);
}

std::string plistDict::GetData(std::string_view key) { return GetValue(key, ""); }

std::int32_t plistDict::GetInteger(std::string_view key, std::int32_t defaultValue)
{
    // The default is stored as an integer first. The number read is then cut and clamped, so a
    // real 2.9 gives 2.
    if (!Exists(key)) SetInteger(key, defaultValue);
    return WholeNumber(readNumber(*this, key));
}

std::int32_t plistDict::GetInteger(std::string_view key) { return GetInteger(key, 0); }

double plistDict::GetDouble(std::string_view key, double defaultValue)
{
    if (!Exists(key)) SetDouble(key, defaultValue);
    return readNumber(*this, key);
}

double plistDict::GetDouble(std::string_view key) { return GetDouble(key, 0.0); }

double plistDict::GetReal(std::string_view key, double defaultValue)
{
    if (!Exists(key)) SetReal(key, defaultValue);
    return readNumber(*this, key);
}

double plistDict::GetReal(std::string_view key) { return GetReal(key, 0.0); }

bool plistDict::GetBoolean(std::string_view key, bool defaultValue)
{
    if (!Exists(key)) SetBoolean(key, defaultValue);
    const std::string type = GetType(key);
    // Only a "boolean" entry is read; a string holding "true" is a mismatch here.
    if (!fw::textEquals(type, "boolean")) {
        SetError(true, "Type Mismatch: " + std::string(key) + " is a " + type);
        return false;
    }
    // The entry exists: either it was there, or SetBoolean just stored it under a free exact key.
    return fw::textEquals(find(key)->value, "true");
}

// With no default given, a missing key is stored and read as true.
bool plistDict::GetBoolean(std::string_view key) { return GetBoolean(key, true); }

std::optional<plistDate> plistDict::GetDate(std::string_view key, const plistDate& defaultValue)
{
    if (!Exists(key)) SetDate(key, defaultValue);
    // Only a dict or array gives nothing. Unreadable text falls through to an error and the
    // current time.
    if (!TypeOK(key)) return std::nullopt;
    const std::string text = GetValue(key);
    if (const auto date = ReadDateText(text)) return date;
    SetError(true, "Could not create date object from " + std::string(key) + "(" + text + ")");
    return plistDate::Now();  // the new date object the reading started from
}

std::optional<plistDate> plistDict::GetDate(std::string_view key)
{
    // A missing key gets the current time stored as its value.
    return GetDate(key, plistDate::Now());
}
