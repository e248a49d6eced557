/*
 * Holds the storage and start values of the application-wide settings and, once the preferences
 * are in, applies them. InitiateValues sets the help line's texts, calls the registered start-up
 * hook if one is set, and then pushes each kind's text size through Global_Methods to every window
 * that follows the font settings. The size globals start at each kind's drawn size, so running
 * without a loaded preferences file leaves the layouts at the sizes they were drawn for.
 */
#include "settings/global_preferences.h"

#include <string>
#include <utility>

#include "framework/convert.h"
#include "framework/core/text.h"
#include "settings/fonts.h"
#include "settings/localization.h"
#include "settings/module_errors.h"
#include "settings/settings_windows.h"

namespace GlobalPreferences {

std::string OrderedByList;
std::string PurityList;
std::string ModificationsList;
std::string ScaleList;
std::string SupplierList;
std::string QualityList;
std::string InstituteList;
std::string Made_Up_In_List;

std::string Font_StaticTexts = "System";
std::string Font_EditFields = "System";
std::string Font_Listboxes = "System";
std::string Font_TabPanels = "System";
std::string Font_PushButtons = "System";
std::string Font_CheckBoxes;
// Evaluated at compile time from kFontKinds: static texts, edit fields, lists and tab panels start
// at 10 points, while push buttons and check boxes start at 0, the system's size.
int FontSize_StaticTexts = Global_Methods::DrawnTextSize("StaticText");
int FontSize_EditFields = Global_Methods::DrawnTextSize("EditField");
int FontSize_Listboxes = Global_Methods::DrawnTextSize("Listbox");
int FontSize_TabPanels = Global_Methods::DrawnTextSize("TabPanel");
int FontSize_PushButtons = Global_Methods::DrawnTextSize("PushButton");
int FontSize_CheckBoxes = Global_Methods::DrawnTextSize("CheckBox");

int Height_LB_selected_primers = 42;
int Window_Preferences_LastOpenTab = 0;

std::string Last_used_oligo_database;
std::string Last_used_template_sequence;
bool Load_last_used_oligo_database_on_start = false;
bool Load_last_used_template_sequence_on_start = false;
bool Show_tips = true;

std::string Last_used_template_sequence_name;
int LB_Selected_Primers_Height = 0;
int TabPanel_PCR_Top = 0;
int TabPanel_PCR_Height = 0;

std::string HelptextMouseExit;
std::uint32_t HelpTextColorMouseExit = 0x000000;
std::uint32_t HelpTextColorMouseEnter = 0x000000;

std::string Title_of_frontmost_Window = "\"untitled\"";

std::string PreferenceFile;
std::unique_ptr<plist> prefs;

const std::string& CR()
{
    return fw::EndOfLine();
}

const std::string& Tab()
{
    return fw::Tab();
}

QString kLanguage()
{
    return Localization::Text("GlobalPreferences.kLanguage", "english");
}

void InitiateValues()
{
    Module_Errors::Guard("GlobalPreferences.Methods.InitiateValues", [] {
        HelptextMouseExit = fw::fromQt(Localization::Text(
            "GlobalPreferences.kHelptextMouseExit", "Point at a control to see what it does."));
        HelpTextColorMouseExit = 0xE00000;
        HelpTextColorMouseEnter = 0x008000;
        if (const auto& initiated = SettingsWindows::registry().initiated) initiated();
        // The values are read when this runs, so the sizes loaded from the preferences file are
        // the ones applied. Each SetAllTextFontSize call walks every registered window and refits
        // its layout, so six passes run. Only sizes are applied here, not font names.
        const std::pair<const char*, int> sizes[] = {
            {"StaticText", FontSize_StaticTexts}, {"EditField", FontSize_EditFields},
            {"Listbox", FontSize_Listboxes},      {"TabPanel", FontSize_TabPanels},
            {"PushButton", FontSize_PushButtons}, {"CheckBox", FontSize_CheckBoxes},
        };
        // The number goes out as text because SetAllTextFontSize parses, clamps and rounds it: 12
        // becomes "12", is read back as 12.0 and is applied as 12 points.
        for (const auto& [kind, size] : sizes)
            Global_Methods::SetAllTextFontSize(kind, std::to_string(size));
    });
}

}  // namespace GlobalPreferences
