#pragma once
// A start of the program in a preferences folder of its own: every stored setting
// back at its starting value, no document, dialogs answered by a script.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/core/dialogs.h"
#include "framework/folders.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"
#include "science/polymerase.h"
#include "settings/global_preferences.h"
#include "settings/preferences_file.h"

namespace settingstest {

namespace fs = std::filesystem;

// Every setting the preferences file stores, at the value the program starts with.
inline void startingValues()
{
    namespace GP = GlobalPreferences;
    namespace B = Bio_Module;
    for (std::string* list : {&GP::OrderedByList, &GP::PurityList, &GP::ModificationsList,
                              &GP::ScaleList, &GP::SupplierList, &GP::QualityList,
                              &GP::InstituteList, &GP::Made_Up_In_List})
        list->clear();
    GP::Font_StaticTexts = GP::Font_EditFields = GP::Font_Listboxes = "System";
    GP::Font_TabPanels = GP::Font_PushButtons = "System";
    GP::Font_CheckBoxes.clear();
    GP::FontSize_StaticTexts = GP::FontSize_EditFields = 10;
    GP::FontSize_Listboxes = GP::FontSize_TabPanels = 10;
    GP::FontSize_PushButtons = GP::FontSize_CheckBoxes = 0;
    GP::Height_LB_selected_primers = 42;
    GP::Window_Preferences_LastOpenTab = 0;
    GP::Last_used_oligo_database.clear();
    GP::Last_used_template_sequence.clear();
    GP::Last_used_template_sequence_name.clear();
    GP::Load_last_used_oligo_database_on_start = false;
    GP::Load_last_used_template_sequence_on_start = false;
    GP::Show_tips = true;
    GP::LB_Selected_Primers_Height = GP::TabPanel_PCR_Top = GP::TabPanel_PCR_Height = 0;
    B::AllowedDNAcharacters = "GATC";
    B::AutoCalculate_Extinction_Coefficient = B::AutoCalculate_Length = false;
    B::AutoCalculate_MW = B::AutoCalculate_PercentGC = false;
    B::AutoCalculate_TM_1M_NaCl = B::AutoCalculate_TM_50mM_NaCl = false;
    B::DNA_ladder_used.clear();
    // As the application's Open event makes it just before the load.
    B::Polymerase_used = std::make_shared<Polymerase>();
    GP::PreferenceFile.clear();
    GP::prefs.reset();
    GP::SavesHeldBack = false;
}

inline std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The entries the lists window stores when the load makes it (its geometry and
// the often-used sequences, read with their defaults): settings tests look past them.
inline std::string withoutListsWindowEntries(std::string text)
{
    for (const char* key : {"Window_AdjustLists", "LB_Often_used_sequences.-1"}) {
        const std::string start = std::string("\t<key>") + key + "</key>\n\t<dict>";
        const std::string end = "\n\t</dict>\n";
        const auto b = text.find(start);
        if (b == std::string::npos) continue;
        const auto e = text.find(end, b);
        if (e != std::string::npos) text.erase(b, e + end.size() - b);
    }
    return text;
}

inline void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest()
        : previousFolder_(std::getenv(fw::kPreferencesFolderVariable)
                              ? std::getenv(fw::kPreferencesFolderVariable)
                              : "")
    {
        setenv(fw::kPreferencesFolderVariable, folder_.path().toUtf8().constData(), 1);
        startingValues();
    }
    ~PreferencesTest() override
    {
        startingValues();  // the next test starts from the program's values too
        Bio_Module::Polymerase_used.reset();
        setenv(fw::kPreferencesFolderVariable, previousFolder_.c_str(), 1);
    }

    fs::path folder() const { return folder_.path().toStdString(); }
    fs::path prefsFile() const { return folder() / "Strandwright3Prefs.plist"; }
    fs::path oldFile() const { return folder() / "StrandwrightPrefs.plist"; }

    // A later start of the program on the same folder.
    void restart()
    {
        startingValues();
        script.shown.clear();
    }

    fw::ScriptedDialogs script;

private:
    std::string previousFolder_;
    QTemporaryDir folder_;
};

}  // namespace settingstest
