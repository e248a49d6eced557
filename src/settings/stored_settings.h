#pragma once
// Every setting the preferences file keeps, declared once: its key, the global it
// fills and so its type, and the values it may hold. The preferences file reads and
// writes the settings through this table alone, and every other writer of a setting
// (the lists window, the preferences window) stores it by its global, never by a
// key of its own; a setting's default is its global's starting value.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class plistDict;
struct Polymerase;

namespace GlobalPreferences {

// The numbers a stored integer setting may hold. A number outside, from a file
// edited by hand or damaged, is not taken: the setting keeps its default, so a
// text size of two billion cannot make every window unusable.
struct Range {
    int least = 0;
    int most = 0;
    bool zeroToo = false;
    bool holds(int n) const { return (n >= least && n <= most) || (zeroToo && n == 0); }
};

// A stored integer setting: the global it fills and the range it is held to.
struct Number {
    int* global;
    Range range;
};

// A stored pick list (its values one a line, in pick-list form).
struct PickList {
    std::string* global;
};

// The polymerase used, stored by its name; the record is filled from the table of
// enzymes as a choice in the preferences fills it.
struct PolymeraseName {
    std::shared_ptr<Polymerase>* global;
};

// One stored setting: its key, what it fills, and for a text the values it may
// hold (none: any text).
struct Setting {
    const char* key;
    std::variant<std::string*, bool*, Number, PickList, PolymeraseName> global;
    bool (*holds)(std::string_view text) = nullptr;
};

// Every setting, in the order of reading and of writing; the polymerase last.
const std::vector<Setting>& StoredSettings();

// The setting that the global fills; a global that is no setting throws
// fw::KeyNotFoundException.
const Setting& SettingOf(const void* global);

// Writes the setting's value under its key. An entry of another type goes first
// (the typed setters leave one as it is, so it would never be saved again).
void StoreSetting(plistDict& root, const Setting& setting);
template <class Global>
void Store(plistDict& root, const Global& global)
{
    StoreSetting(root, SettingOf(&global));
}

// Reads the setting from the root when the stored entry is of a type and value it
// can hold; otherwise (also for a missing key) it keeps its value. Answers whether
// the key was there.
bool ReadSetting(plistDict& root, const Setting& setting);

// Removes the entry of exactly the key when it is of another type than `type` (a
// type name as the document stores it: "string", "dict"...), so the setter that
// follows can store there. A key spelled otherwise is another entry and stays.
void ReplaceOtherType(plistDict& node, std::string_view key, std::string_view type);

// The name a file without a polymerase names: the most common enzyme.
inline constexpr const char* kMissingPolymerase = "Taq";

}  // namespace GlobalPreferences
