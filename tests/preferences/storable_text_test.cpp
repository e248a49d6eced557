// No text a user puts into a stored value can cost the preferences file: what XML
// cannot hold is left out where the text is stored, and the file reads back, in
// this program and in another reader, with every other setting as it was.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/edit_field.h"
#include "framework/core/command.h"
#include "framework/menus.h"
#include "menubar_resources/menubar1.h"
#include "plist/plist_document.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_sequences.h"
#include "settings/preferences_fixture.h"
#include "support/gui_fixtures.h"

namespace {

using namespace settingstest;
namespace GP = GlobalPreferences;
namespace B = Bio_Module;

// NUL and the other control characters but TAB, LF and CR, U+FFFE, U+FFFF, and a
// surrogate without its partner (a low one first, so that the two make no pair).
const QChar kUnholdable[] = {QChar(0x00), QChar(0x01), QChar(0x08), QChar(0x0B), QChar(0x0C),
                             QChar(0x1F), QChar(0xFFFE), QChar(0xFFFF), QChar(0xDFFF),
                             QChar(0xD800)};

// `before`, every character above, then `after`.
QString withEvery(const char* before, const QString& after)
{
    QString text = QString::fromUtf8(before);
    for (const QChar c : kUnholdable) text += c;
    return text + after;
}

// A pick list as pasted: one value a line, each holding one of the characters.
QString pastedList(const char* name)
{
    QString text;
    int n = 0;
    for (const QChar c : kUnholdable)
        text += QString::fromUtf8(name) + QString::number(n++) + c + QStringLiteral("w\n");
    return text;
}

// The same list as stored: the characters gone, in pick-list form.
std::string storedList(const char* name)
{
    std::string list;
    for (std::size_t n = 0; n < std::size(kUnholdable); ++n)
        list.append("\n").append(name).append(std::to_string(n)).append("w");
    return list;
}

// A pick list's field, the tab that shows it (as the Lists menu picks it), what it
// fills and its key.
struct ListField {
    const char* field;
    int tab;
    std::string* list;
    const char* key;
};

const ListField kPickLists[] = {
    {"EF_OrderedBy", 0, &GP::OrderedByList, "OrderedByList"},
    {"EF_Purity", 1, &GP::PurityList, "PurityList"},
    {"EF_Modifications", 2, &GP::ModificationsList, "ModificationsList"},
    {"EF_Scale", 3, &GP::ScaleList, "ScaleList"},
    {"EF_Suppliers", 4, &GP::SupplierList, "SupplierList"},
    {"EF_Quality", 5, &GP::QualityList, "QualityList"},
    {"EF_Institutes", 6, &GP::InstituteList, "InstituteList"},
    {"EF_MadeUpIn", 7, &GP::Made_Up_In_List, "Made_Up_In_List"},
};

// A file an earlier run wrote: settings away from their defaults, a window's
// entry, and a text holding such characters as it was stored then.
const char* const kEarlierFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
    "\t<key>Window_Oligo</key>\n\t<dict>\n\t\t<key>windowName</key>\n"
    "\t\t<string>Oligo</string>\n\t</dict>\n"
    "\t<key>AllowedDNAcharacters</key>\n\t<string>IUPAC</string>\n"
    "\t<key>Font_EditFields</key>\n\t<string>Courier</string>\n"
    "\t<key>FontSize_EditFields</key>\n\t<integer>14</integer>\n"
    "\t<key>Height_LB_selected_primers</key>\n\t<integer>60</integer>\n"
    "\t<key>Show_tips</key>\n\t<false/>\n"
    "\t<key>Last_used_oligo_database</key>\n\t<string>/data/oligos.txt</string>\n"
    "\t<key>Last_used_template_sequence_name</key>\n"
    "\t<string>pUC\x01 19&#2;&#xFFFF;</string>\n"
    "\t<key>Polymerase_used</key>\n\t<string>Pfu</string>\n"
    "</dict>\n</plist>\n";

// Every setting of that file but the pick lists, as the program holds them.
void expectTheEarlierSettings()
{
    EXPECT_EQ(B::AllowedDNAcharacters, "IUPAC");
    EXPECT_EQ(GP::Font_EditFields, "Courier");
    EXPECT_EQ(GP::FontSize_EditFields, 14);
    EXPECT_EQ(GP::Height_LB_selected_primers, 60);
    EXPECT_FALSE(GP::Show_tips);
    EXPECT_EQ(GP::Last_used_oligo_database, "/data/oligos.txt");
    EXPECT_EQ(B::Polymerase_used->Name, "Pfu");
    EXPECT_EQ(GP::prefs->root().child("Window_Oligo")->GetString("windowName"), "Oligo");
}

// Prints the named settings and the often-used sequences, one a line, as Python's
// own property-list reader reads the file (a line end in a value as "|").
constexpr const char* kPlistlibListing = R"(
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    d = plistlib.load(f)
for k in sys.argv[2:]:
    print(k, str(d[k]).replace("\n", "|"))
for row in d["LB_Often_used_sequences.-1"]["elements"]:
    print("row", "|".join(row))
)";

class StorableTextTest : public PreferencesTest {
protected:
    void SetUp() override
    {
        testsupport::destroyAllWindows();
        MenuBar1()->setItems(QStringLiteral("SequencesMenu"), {});
    }
    void TearDown() override { testsupport::destroyAllWindows(); }

    // The text pasted into the field through the Edit menu, as a user pastes it.
    static void paste(QWidget* field, const QString& text)
    {
        QApplication::setActiveWindow(field->window());
        field->setFocus();
        QApplication::processEvents();
        QApplication::clipboard()->setText(text);
        ASSERT_TRUE(fw::runMenuCommand(QStringLiteral("EditPaste")));
    }
};

TEST_F(StorableTextTest, CharactersXmlCannotHoldAreLeftOutOfEveryStoredText)
{
    writeFile(prefsFile(), kEarlierFile);
    GP::LoadAppPreferences();
    ASSERT_EQ(script.messages(), std::vector<std::string>{});
    expectTheEarlierSettings();
    // The earlier text reads as it always did.
    EXPECT_EQ(GP::Last_used_template_sequence_name, "pUC\x01 19\x02\xEF\xBF\xBF");

    Window_AdjustLists& lists = Window_AdjustLists::instance();
    lists.showWindow();
    for (const ListField& f : kPickLists) {
        SCOPED_TRACE(f.field);
        lists.ShowListTab(f.tab);
        paste(lists.control<MW_EditField>(QString::fromLatin1(f.field)), pastedList(f.key));
    }

    QTest::mouseClick(lists.control(QStringLiteral("PB_New_Sequence")), Qt::LeftButton);
    Window_Sequences& editor = Window_Sequences::instance();
    const auto line = [&](const char* name) {
        return editor.control<QLineEdit>(QString::fromLatin1(name));
    };
    paste(line("EF_Accession"), withEvery("X", QStringLiteral("1")));
    // A character of a pair stays with its partner.
    paste(line("EF_Name"), withEvery("M13", QStringLiteral("fwd \U0001F600")));
    paste(line("EF_Comment"), withEvery("vec", QStringLiteral("tor")));
    paste(editor.control<QPlainTextEdit>(QStringLiteral("EF_Sequence")),
          withEvery("GTAAAA", QStringLiteral("CGACG")));
    paste(line("EF_Link"), withEvery("example.org/", QStringLiteral("m13")));
    QTest::mouseClick(editor.control(QStringLiteral("PB_Save")), Qt::LeftButton);
    // Saved after a question on the sequence only, which names what it leaves out
    // (a template reads every character): the half characters as U+FFFD.
    ASSERT_EQ(Window_Sequences::existing(), nullptr);
    EXPECT_EQ(script.messages(),
              std::vector<std::string>{
                  "The sequence holds characters among its bases that are no bases of a template "
                  "(IUPAC codes): \uFFFD\nThe sequence holds characters that no stored text can "
                  "hold: U+0000, U+0001, U+0008, U+000B, U+001F, U+FFFE, U+FFFF"});
    script.shown.clear();
    QTest::mouseClick(lists.control(QStringLiteral("PB_Ok")), Qt::LeftButton);
    // Left out as the lists took them, not only in the file.
    for (const ListField& f : kPickLists) EXPECT_EQ(*f.list, storedList(f.key)) << f.key;
    GP::SavePreferences();  // as the main window's close saves
    ASSERT_EQ(script.messages(), std::vector<std::string>{});

    // The sequence's form feed, a blank to a template, is kept as a space; the
    // first half character, which opens a word there, stays as U+FFFD.
    const std::vector<std::string> row = {"X1", "M13fwd \xF0\x9F\x98\x80", "vector",
                                          "GTAAAA \uFFFD" "CGACG", "http://www.example.org/m13"};
    // The next start reads every setting back.
    restart();
    GP::LoadAppPreferences();
    ASSERT_EQ(script.messages(), std::vector<std::string>{});
    expectTheEarlierSettings();
    EXPECT_EQ(GP::Last_used_template_sequence_name, "pUC 19");
    for (const ListField& f : kPickLists) EXPECT_EQ(*f.list, storedList(f.key)) << f.key;
    plistDict* rows = GP::prefs->root().child("LB_Often_used_sequences.-1")->child("elements");
    ASSERT_EQ(rows->count(), 1);
    for (int cell = 0; cell < 5; ++cell)
        EXPECT_EQ(rows->index(0)->GetString(std::to_string(cell)), row[cell]) << cell;

    // So does another reader.
    std::vector<std::string> args = {"-c", kPlistlibListing, prefsFile().string()};
    std::string expected;
    for (const ListField& f : kPickLists) {
        args.push_back(f.key);
        std::string list = storedList(f.key);
        std::replace(list.begin(), list.end(), '\n', '|');
        expected += std::string(f.key) + " " + list + "\n";
    }
    for (const char* key : {"Font_EditFields", "FontSize_EditFields", "Show_tips",
                            "Last_used_template_sequence_name", "Polymerase_used"})
        args.push_back(key);
    expected += "Font_EditFields Courier\nFontSize_EditFields 14\nShow_tips False\n"
                "Last_used_template_sequence_name pUC 19\nPolymerase_used Pfu\n"
                "row X1|M13fwd \xF0\x9F\x98\x80|vector|GTAAAA \uFFFD" "CGACG|"
                "http://www.example.org/m13\n";
    const auto listing = fw::RunCommand("python3", args);
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_EQ(listing.output, expected);
}

}  // namespace
