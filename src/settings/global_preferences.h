#pragma once
// The application-wide settings: plain globals that every window reads and writes
// directly, each starting at its default until the preferences file is loaded.
// The sequence alphabet, the automatic-calculation flags, the size marker and the
// current polymerase travel in the same file but live in Bio_Module.
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "plist/plist_document.h"

namespace GlobalPreferences {

// The eight pick lists, each in pick-list form (see pick_lists.h).
extern std::string OrderedByList;
extern std::string PurityList;
extern std::string ModificationsList;
extern std::string ScaleList;
extern std::string SupplierList;
extern std::string QualityList;  // edited and stored; fills no pop-up
extern std::string InstituteList;
extern std::string Made_Up_In_List;

// Font name and text size per kind of control; "System" and size 0 mean the
// system's own.
extern std::string Font_StaticTexts;
extern std::string Font_EditFields;
extern std::string Font_Listboxes;
extern std::string Font_TabPanels;
extern std::string Font_PushButtons;
extern std::string Font_CheckBoxes;
extern int FontSize_StaticTexts;
extern int FontSize_EditFields;  // also the size of the PCR product text
extern int FontSize_Listboxes;
extern int FontSize_TabPanels;
extern int FontSize_PushButtons;
extern int FontSize_CheckBoxes;

// Layout values kept by the preferences window.
extern int Height_LB_selected_primers;  // primer-pair list height as last confirmed
extern int Window_Preferences_LastOpenTab;

// Last used files and whether the main window reopens them.
extern std::string Last_used_oligo_database;     // absolute path
extern std::string Last_used_template_sequence;  // absolute path
extern bool Load_last_used_oligo_database_on_start;
extern bool Load_last_used_template_sequence_on_start;
extern bool Show_tips;

// Stored and loaded, used by nothing else.
extern std::string Last_used_template_sequence_name;
extern int LB_Selected_Primers_Height;
extern int TabPanel_PCR_Top;
extern int TabPanel_PCR_Height;

// The help line: its idle text and its colours (&hRRGGBB) while idle and while it
// shows a control's help.
extern std::string HelptextMouseExit;
extern std::uint32_t HelpTextColorMouseExit;
extern std::uint32_t HelpTextColorMouseEnter;

// The main window's title as last seen; the Sequences menu compares the front
// window's title with it. Starts as "untitled" in double quotes, which no window
// is called.
extern std::string Title_of_frontmost_Window;

// The preferences file's absolute path and its document, kept for the whole run;
// empty and null until the preferences are loaded. Windows keep their geometry
// and control contents under the document's root.
extern std::string PreferenceFile;
extern std::unique_ptr<plist> prefs;

// The platform end-of-line ("\n") and the tab character, the separators of every
// list, export and clipboard text.
const std::string& CR();
const std::string& Tab();

// The language of the translation in use: "english" unless a translation says
// otherwise ("german" for German).
QString kLanguage();

// After the preferences are loaded: sets the help line's idle text and colours,
// puts the main window's selected oligo row back to 0 and applies the stored text
// size of each kind of control (making the editor, preferences and lists windows,
// hidden, when they do not exist yet). An error ends it where it happens.
void InitiateValues();

}  // namespace GlobalPreferences
