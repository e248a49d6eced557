#include "settings/stored_settings.h"

#include <optional>
#include <utility>

#include "framework/core/exceptions.h"
#include "framework/core/text.h"
#include "framework/core/window_geometry.h"
#include "plist/plist_dict.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"
#include "science/polymerase.h"
#include "settings/global_preferences.h"
#include "settings/pick_lists.h"

namespace GlobalPreferences {

namespace {

// A text size; 0 stands for the system's size.
constexpr Range kTextSize{7, 72, true};
constexpr Range kLength{0, fw::kLargestStoredLength};
constexpr Range kPlace{-fw::kLargestStoredLength, fw::kLargestStoredLength};
// The window shows its first tab for an index beyond its last.
constexpr Range kTabIndex{0, 99};

// The alphabets the sequence filters know; another stored value keeps the default.
bool knownAlphabet(std::string_view text)
{
    return fw::textEquals(text, "GATC") || fw::textEquals(text, "IUPAC") ||
           fw::textEquals(text, "extendedIUPAC");
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

Polymerase& polymeraseUsed()
{
    if (!Bio_Module::Polymerase_used) Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
    return *Bio_Module::Polymerase_used;
}

void writeString(plistDict& root, const char* key, const std::string& text)
{
    ReplaceOtherType(root, key, "string");
    root.SetString(key, text);
}

// The values in pick-list form; an empty value carries nothing.
std::string pickListOf(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values) text += CR() + value;
    return Global_Methods::CleanUpList(text);
}

const void* globalOf(const Setting& setting)
{
    return std::visit(Overloaded{
                          [](std::string* text) -> const void* { return text; },
                          [](bool* flag) -> const void* { return flag; },
                          [](const Number& number) -> const void* { return number.global; },
                          [](const PickList& list) -> const void* { return list.global; },
                          [](const PolymeraseName& name) -> const void* { return name.global; },
                      },
                      setting.global);
}

}  // namespace

const std::vector<Setting>& StoredSettings()
{
    namespace B = Bio_Module;
    static const std::vector<Setting> table{{
        {"AllowedDNAcharacters", &B::AllowedDNAcharacters, knownAlphabet},
        {"AutoCalculate_Extinction_Coefficient", &B::AutoCalculate_Extinction_Coefficient},
        {"AutoCalculate_Length", &B::AutoCalculate_Length},
        {"AutoCalculate_MW", &B::AutoCalculate_MW},
        {"AutoCalculate_PercentGC", &B::AutoCalculate_PercentGC},
        {"AutoCalculate_TM_1M_NaCl", &B::AutoCalculate_TM_1M_NaCl},
        {"AutoCalculate_TM_50mM_NaCl", &B::AutoCalculate_TM_50mM_NaCl},
        {"DNA_ladder_used", &B::DNA_ladder_used},
        {"Font_EditFields", &Font_EditFields},
        {"Font_Listboxes", &Font_Listboxes},
        {"Font_PushButtons", &Font_PushButtons},
        {"Font_StaticTexts", &Font_StaticTexts},
        {"Font_TabPanels", &Font_TabPanels},
        {"Font_CheckBoxes", &Font_CheckBoxes},
        {"FontSize_EditFields", Number{&FontSize_EditFields, kTextSize}},
        {"FontSize_Listboxes", Number{&FontSize_Listboxes, kTextSize}},
        {"FontSize_PushButtons", Number{&FontSize_PushButtons, kTextSize}},
        {"FontSize_StaticTexts", Number{&FontSize_StaticTexts, kTextSize}},
        {"FontSize_TabPanels", Number{&FontSize_TabPanels, kTextSize}},
        {"FontSize_CheckBoxes", Number{&FontSize_CheckBoxes, kTextSize}},
        {"Height_LB_selected_primers", Number{&Height_LB_selected_primers, kLength}},
        {"InstituteList", PickList{&InstituteList}},
        {"Last_used_oligo_database", &Last_used_oligo_database},
        {"Last_used_template_sequence", &Last_used_template_sequence},
        {"Last_used_template_sequence_name", &Last_used_template_sequence_name},
        {"LB_Selected_Primers_Height", Number{&LB_Selected_Primers_Height, kLength}},
        {"Load_last_used_oligo_database_on_start", &Load_last_used_oligo_database_on_start},
        {"Load_last_used_template_sequence_on_start", &Load_last_used_template_sequence_on_start},
        {"Made_Up_In_List", PickList{&Made_Up_In_List}},
        {"ModificationsList", PickList{&ModificationsList}},
        {"OrderedByList", PickList{&OrderedByList}},
        {"PurityList", PickList{&PurityList}},
        {"QualityList", PickList{&QualityList}},
        {"ScaleList", PickList{&ScaleList}},
        {"Show_tips", &Show_tips},
        {"SupplierList", PickList{&SupplierList}},
        {"TabPanel_PCR_Top", Number{&TabPanel_PCR_Top, kPlace}},
        {"TabPanel_PCR_Height", Number{&TabPanel_PCR_Height, kLength}},
        {"Window_Preferences_LastOpenTab", Number{&Window_Preferences_LastOpenTab, kTabIndex}},
        {"Polymerase_used", PolymeraseName{&B::Polymerase_used}},
    }};
    return table;
}

const Setting& SettingOf(const void* global)
{
    for (const Setting& setting : StoredSettings())
        if (globalOf(setting) == global) return setting;
    throw fw::KeyNotFoundException("GlobalPreferences.SettingOf: no stored setting");
}

void ReplaceOtherType(plistDict& node, std::string_view key, std::string_view type)
{
    const std::string stored = node.ExactType(key);
    if (!stored.empty() && !fw::textEquals(stored, type)) node.Remove(key);
}

void StoreSetting(plistDict& root, const Setting& setting)
{
    std::visit(Overloaded{
                   [&](std::string* text) { writeString(root, setting.key, *text); },
                   [&](const PickList& list) { writeString(root, setting.key, *list.global); },
                   [&](const PolymeraseName&) {
                       writeString(root, setting.key, polymeraseUsed().Name);
                   },
                   [&](bool* flag) {
                       ReplaceOtherType(root, setting.key, "boolean");
                       root.SetBoolean(setting.key, *flag);
                   },
                   [&](const Number& number) {
                       ReplaceOtherType(root, setting.key, "integer");
                       root.SetInteger(setting.key, *number.global);
                   },
               },
               setting.global);
}

// A stored value replaces a setting's default only when the setting can hold it:
// a text from a <string>; a flag from <true/> or <false/>, or a <string> "true" or
// "false"; a number from an <integer>, or a <real> or <string> that reads as a
// whole number, within the setting's range; a pick list from a <string>, or from
// an <array> of <string>s, each a value. Anything else (a number where a text
// belongs, a dict, a date, data) keeps the default, which the next save writes in
// its place.
bool ReadSetting(plistDict& root, const Setting& setting)
{
    const char* key = setting.key;
    const bool stored = root.Exists(key);
    std::visit(Overloaded{
                   [&](std::string* text) {
                       std::optional<std::string> value = root.StringIfHeld(key);
                       if (value && (!setting.holds || setting.holds(*value)))
                           *text = std::move(*value);
                   },
                   [&](const PickList& list) {
                       if (std::optional<std::string> value = root.StringIfHeld(key))
                           *list.global = std::move(*value);
                       else if (const auto values = root.StringsIfHeld(key))
                           *list.global = pickListOf(*values);
                   },
                   [&](const PolymeraseName&) {
                       // The record is filled from the name as a choice in the
                       // preferences fills it: the name alone would leave a
                       // blunt-ending enzyme adding an A. A missing or unreadable
                       // name names the most common enzyme.
                       Bio_Module::FillPolymerase(
                           polymeraseUsed(), root.StringIfHeld(key).value_or(kMissingPolymerase));
                   },
                   [&](bool* flag) {
                       if (const std::optional<bool> value = root.BooleanIfHeld(key)) *flag = *value;
                   },
                   [&](const Number& number) {
                       const std::optional<std::int32_t> value = root.IntegerIfHeld(key);
                       if (value && number.range.holds(*value)) *number.global = *value;
                   },
               },
               setting.global);
    return stored;
}

}  // namespace GlobalPreferences
