// A file from another tool may hold a control's or window's key spelled in other
// letter case beside the program's own. Every store of the window state writes
// under its own key and leaves that entry as it was.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/edit_field.h"
#include "controls/mw_listbox.h"
#include "guistate/color_entries.h"
#include "guistate/control_entries.h"
#include "guistate/list_entries.h"
#include "guistate/window_entries.h"
#include "plist/plist_test_support.h"

namespace {

class PlacedWindow : public fw::GeometryHolder {
public:
    fw::WindowGeometry windowGeometry() const override { return {"Mixing", 10, 20, 300, 200}; }
    void setWindowGeometry(const fw::WindowGeometry&) override {}
    void setStoredTitle(const std::string&) override {}
};

TEST(GuiStateLetterCase, EveryStoreWritesItsOwnKeyAndLeavesTheOtherSpelling)
{
    const std::string listEntry =
        "<dict><key>default</key><string>a</string>"
        "<key>elements</key><array><string>a</string></array></dict>";
    const struct {
        const char* name;
        const char* key;      // the key the store writes
        const char* twin;     // the same key in other letter case
        std::string element;  // what the file holds under the twin
        const char* type;     // what the store leaves under its own key
        std::function<void(plistDict&)> store;
    } rows[] = {
        {"a window", "Window_Mix", "window_mix",
         "<dict><key>windowName</key><string>Other</string></dict>", "dict",
         [](plistDict& n) { guistate::SetWindow(n, "Window_Mix", PlacedWindow()); }},
        {"a list box", "LB_Rows.-1", "lb_rows.-1", listEntry, "dict",
         [](plistDict& n) {
             MW_Listbox box(2);
             box.setObjectName("LB_Rows");
             box.AddRow({"x", "y"});
             guistate::SetListbox(n, box);
         }},
        {"a pop-up menu", "Popup_Scale.-1", "popup_scale.-1", listEntry, "dict",
         [](plistDict& n) {
             QComboBox popup;
             popup.setObjectName("Popup_Scale");
             popup.addItem("50 nmol");
             guistate::SetPopup(n, popup);
         }},
        {"a text list", "Texts", "texts", "<array><string>t</string></array>", "array",
         [](plistDict& n) { guistate::SetList(n, "Texts", {"u"}, 0, 0); }},
        {"an edit field", "EF_Name", "ef_name", "<integer>9</integer>", "string",
         [](plistDict& n) {
             MW_EditField field;
             field.setObjectName("EF_Name");
             field.setText("Primer");
             guistate::SetEditField(n, field);
         }},
        {"a check box", "CB_Flag", "cb_flag", "<string>x</string>", "boolean",
         [](plistDict& n) {
             QCheckBox box;
             box.setObjectName("CB_Flag");
             guistate::SetCheckbox(n, box);
         }},
        {"a colour", "Color_Back", "color_back", "<integer>9</integer>", "string",
         [](plistDict& n) { guistate::SetColor(n, "Color_Back", QColor(224, 0, 0)); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        plist doc;
        ASSERT_TRUE(plisttest::readRoot(
            doc, "<key>" + std::string(row.twin) + "</key>" + row.element + "\n</dict>\n"));
        const std::string stored = plisttest::rootLines(doc);
        row.store(doc.root());
        const std::string saved = plisttest::rootLines(doc);
        EXPECT_EQ(saved.substr(0, stored.size()), stored);  // the other spelling as it was
        EXPECT_EQ(doc.root().GetType(row.key), row.type);
        EXPECT_EQ(doc.root().count(), 2);
    }
}

}  // namespace
