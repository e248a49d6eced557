/*
 * Checks that every localized text constant returns exactly its English text while no translator
 * answers, and that an installed QTranslator is asked again on each call, with the owning class
 * name as context and "Class.constant" as key. TableTranslator is active only while it exists, so
 * nested scopes stack translations: the inner one answers its own keys while the outer still
 * answers the rest. Window_Test shows a window class declaring such a constant through
 * SW_LOCALIZED_TEXT. LoadTranslation answers false when the resources hold no translation for a
 * locale, and the texts stay English.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <map>
#include <utility>

#include "settings/global_preferences.h"
#include "settings/localization.h"

namespace {

// A translation table made in the test: answers the texts it holds by (context,
// key) and nothing else, and stays installed while it lives.
class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(std::map<std::pair<QString, QString>, QString> table)
        : table_(std::move(table))
    {
        // Registering in the constructor makes the table answer for exactly the object's lifetime,
        // so each test scope decides which translations are active.
        QCoreApplication::installTranslator(this);
    }
    // Unregistering here keeps QCoreApplication from holding a pointer to a destroyed translator,
    // and brings back the English texts that the end of the next test checks.
    ~TableTranslator() override { QCoreApplication::removeTranslator(this); }

    // A QTranslator with no loaded file reports itself as empty, but this one answers from its
    // table, so it says it is not empty.
    bool isEmpty() const override { return false; }
    // The disambiguation and plural count are ignored; only the (context, key) pair selects a
    // text.
    QString translate(const char* context, const char* source, const char*,
                      int) const override
    {
        // Both parts are turned into QStrings so they compare equal to the table's keys, for
        // example ("Localization", "Localization.kMenu_File_Close").
        const auto it = table_.find({QString::fromUtf8(context), QString::fromUtf8(source)});
        // An empty QString means "no translation here", so Qt asks the next translator or falls
        // back to the source text.
        return it == table_.end() ? QString() : it->second;
    }

private:
    std::map<std::pair<QString, QString>, QString> table_;
};

// A window's own constants, declared the way window classes declare them.
struct Window_Test {
    // The macro keys the constant by its class, context "Window_Test" and key
    // "Window_Test.kST_Count", which the translation table below relies on.
    SW_LOCALIZED_TEXT(Window_Test, kST_Count, "Oligos in list: ")
};

// The English must match to the character: accelerator ampersands, the single ellipsis character,
// tab separators and trailing blanks are all part of it.
TEST(LocalizedTexts, WithoutTranslationEveryTextIsItsEnglishOneExactly)
{
    // The constants are functions rather than stored strings, so each call can be translated anew.
    const struct {
        QString (*constant)();
        QString english;
    } cases[] = {
        {Localization::kWin_Strandwright, u"Strandwright"_qs},
        {Localization::kWin_CleanUp, u"Clean up oligo database & lists"_qs},
        {Localization::kMenu_File, u"&File"_qs},
        {Localization::kMenu_Edit_Cut, u"Cu&t"_qs},
        {Localization::kMenu_Edit_SelectAll, u"Select &All"_qs},
        {Localization::kMenu_File_OpenOligoList, u"Open Oligo List \u2026"_qs},
        {Localization::kMenu_File_ImportIntoOligoList, u"Import into Oligo List \u2026"_qs},
        {Localization::kMenu_File_SaveOligoListAs, u"Save Oligo List as \u2026"_qs},
        {Localization::kMenu_File_OpenTemplateSequence, u"Open Template Sequence \u2026"_qs},
        {Localization::kMenu_File_ExportSuitableOligos,
         u"Export Suitable Oligos as Tab Delimited File (e.g. Excel) \u2026"_qs},
        {Localization::kMenu_CheckForUpdates, u"Check for updates \u2026"_qs},
        {Localization::kST_InfoText_AllConcentrationsInSameUnits,
         u"All concentrations must be entered in the same units (e.g. all as mM or all as "
         u"\u00B5M)"_qs},
        {Localization::kMenu_Extras_AddMeToMailingList,
         u"Email \"Inform me about new versions\""_qs},
        {Localization::kLB_Often_used_sequences, u"Accession\tName\tComment\tSequence\tLink"_qs},
        {Localization::k_LongestOligo, u"   (longest oligo: "_qs},
        {Localization::kST_SelectedRange, u"selected: "_qs},
        {Localization::kST_No_Update_available, u"No update available: "_qs},
        {Localization::k_Current_Version, u"Current version: "_qs},
        {Localization::kST_InfoText01,
         u"Select a list to clean up in the left popup menu, then select the values from the "
         u"right popup menus.  If you want to enter a new value then do this in the "
         u"corresponding list."_qs},
        {Localization::kPB_DontSave_Caption, u"Don't save"_qs},
        {Localization::kMenu_File_Close, u"Close"_qs},
        {Localization::kPB_Close_Caption, u"Close"_qs},
        {GlobalPreferences::kLanguage, u"english"_qs},
    };
    for (const auto& c : cases) EXPECT_EQ(c.constant(), c.english);
    EXPECT_EQ(Window_Test::kST_Count(), u"Oligos in list: "_qs);
}

TEST(LocalizedTexts, ATranslationAnswersItsOwnKeysOnlyAndIsAskedAtEveryCall)
{
    // Read before any translator exists, so later translations can be seen not to change a value
    // that was already returned.
    const QString before = Localization::kMenu_File_Close();
    {
        TableTranslator german({
            {{u"Localization"_qs, u"Localization.kMenu_File_Close"_qs}, u"Schlie\u00DFen"_qs},
            {{u"Localization"_qs, u"Localization.kWin_Strandwright"_qs}, u"Strangwerk"_qs},
            {{u"GlobalPreferences"_qs, u"GlobalPreferences.kLanguage"_qs}, u"german"_qs},
            {{u"Window_Test"_qs, u"Window_Test.kST_Count"_qs}, u"Oligos in der Liste: "_qs},
        });
        EXPECT_EQ(Localization::kMenu_File_Close(), u"Schlie\u00DFen"_qs);
        // This constant has the same English as kMenu_File_Close but its own key, so translating
        // one leaves the other in English.
        EXPECT_EQ(Localization::kPB_Close_Caption(), u"Close"_qs);  // same English, own key
        EXPECT_EQ(Localization::kWin_Strandwright(), u"Strangwerk"_qs);
        // A key the table lacks falls back to its English text.
        EXPECT_EQ(Localization::kMenu_File_Quit(), u"&Quit"_qs);
        EXPECT_EQ(GlobalPreferences::kLanguage(), u"german"_qs);
        EXPECT_EQ(Window_Test::kST_Count(), u"Oligos in der Liste: "_qs);
        {
            // Installed after the German table, so its keys are asked first, while the German
            // table still answers every key this one lacks.
            TableTranslator other({
                {{u"Localization"_qs, u"Localization.kPB_Close_Caption"_qs}, u"Zu"_qs},
            });
            EXPECT_EQ(Localization::kPB_Close_Caption(), u"Zu"_qs);
            EXPECT_EQ(Localization::kMenu_File_Close(), u"Schlie\u00DFen"_qs);
        }
    }
    // The QString returned earlier is a value of its own and stays English after the translators
    // are gone.
    EXPECT_EQ(before, u"Close"_qs);
    EXPECT_EQ(Localization::kMenu_File_Close(), u"Close"_qs);
    EXPECT_EQ(GlobalPreferences::kLanguage(), u"english"_qs);
}

TEST(LocalizedTexts, NoTranslationInTheResourcesLeavesEnglish)
{
    // No translation resource exists for German here, so the load fails and the texts stay
    // English.
    EXPECT_FALSE(Localization::LoadTranslation(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(Localization::kMenu_Edit(), u"&Edit"_qs);
}

}  // namespace
