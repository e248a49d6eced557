/*
 * Checks how single controls are stored in and restored from a property-list dict under their
 * object names: edit fields and labels as strings, check boxes and radio buttons as booleans. A
 * getter on a missing key writes the control's current value instead of changing the control. A
 * stored value of a type the control cannot hold leaves the control as it is, and the next store
 * writes over it in the control's own type. Most tests use the fixture's root, while the type
 * table builds a fresh plist for each case so no entry carries over.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controls/edit_field.h"
#include "guistate/control_entries.h"
#include "guistate/entry_lookup.h"
#include "support/plist_document_fixture.h"

namespace {

using testsupport::DocumentTest;
using ControlEntryTest = DocumentTest;

// Gives a widget the object name its entries are stored under.
template <class W>
void name(W& control, const char* objectName)
{
    control.setObjectName(objectName);
}

TEST_F(ControlEntryTest, TextsAreStoredUnderTheBareNameAndRestored)
{
    MW_EditField field;
    QLineEdit line;
    QLabel label;
    name(field, "EF_Name");
    name(line, "EF_Line");
    name(label, "ST_Info");
    // Even with a control set index the edit field is stored under the bare object name, as the
    // check on "EF_Name" below shows.
    guistate::setControlSetIndex(field, 1);  // a set's members share one entry
    field.setText("Primer 7");
    line.setText("µM");
    label.setText("Caption");
    guistate::SetEditField(root, field);
    guistate::SetEditField(root, line);
    guistate::SetStaticText(root, label);
    EXPECT_EQ(root.GetType("EF_Name"), "string");
    EXPECT_EQ(root.GetValue("EF_Name"), "Primer 7");
    EXPECT_EQ(root.GetValue("EF_Line"), "µM");
    EXPECT_EQ(root.GetValue("ST_Info"), "Caption");

    // Blanking the controls first makes the restore checks show the values came from the entries.
    field.setText("");
    line.setText("");
    label.setText("");
    guistate::GetEditField(root, field);
    guistate::GetEditField(root, line);
    guistate::GetStaticText(root, label);
    EXPECT_EQ(field.Text(), "Primer 7");
    EXPECT_EQ(line.text(), "µM");
    EXPECT_EQ(label.text(), "Caption");
}

TEST_F(ControlEntryTest, AGetterOnAMissingKeyStoresTheControlsValue)
{
    QCheckBox box;
    QLineEdit line;
    name(box, "CB_Tips");
    name(line, "EF_Line");
    box.setChecked(true);
    line.setText("as typed");
    // Both keys are missing, so the getters write the controls' values rather than change them.
    guistate::GetCheckbox(root, box);
    guistate::GetEditField(root, line);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(line.text(), "as typed");
    EXPECT_EQ(root.GetType("CB_Tips"), "boolean");
    EXPECT_EQ(root.GetValue("CB_Tips"), "true");
    EXPECT_EQ(root.GetValue("EF_Line"), "as typed");
}

TEST_F(ControlEntryTest, StoredValuesTurnBoxesAndButtonsOnAndOff)
{
    QCheckBox box;
    name(box, "CB_Tips");
    box.setChecked(true);
    // A stored false beats the box's own checked state.
    root.SetBoolean("CB_Tips", false);
    guistate::GetCheckbox(root, box);
    EXPECT_FALSE(box.isChecked());
    guistate::SetCheckbox(root, box);
    EXPECT_EQ(root.GetValue("CB_Tips"), "false");

    // Radio buttons in a group: a stored "false" turns off even the checked one.
    QWidget page;
    auto* gatc = new QRadioButton(&page);
    auto* iupac = new QRadioButton(&page);
    QButtonGroup group;
    group.addButton(gatc);
    group.addButton(iupac);
    name(*gatc, "RB_GATC");
    name(*iupac, "RB_IUPAC");
    gatc->setChecked(true);
    guistate::SetRadio(root, *gatc);
    guistate::SetRadio(root, *iupac);
    EXPECT_EQ(root.GetValue("RB_GATC"), "true");
    EXPECT_EQ(root.GetValue("RB_IUPAC"), "false");

    root.SetBoolean("RB_GATC", false);
    root.SetBoolean("RB_IUPAC", true);
    // In an exclusive QButtonGroup, setChecked(false) on the checked button has no effect, so this
    // getter still turns it off while the group stays exclusive, as the checks below show.
    guistate::GetRadio(root, *gatc);
    EXPECT_FALSE(gatc->isChecked());
    guistate::GetRadio(root, *iupac);
    EXPECT_TRUE(iupac->isChecked());
    EXPECT_TRUE(group.exclusive());
    gatc->setChecked(true);  // the group is still exclusive afterwards
    EXPECT_FALSE(iupac->isChecked());
}

// The stored values are read as the settings are: a flag from <true/>, <false/> or
// a text "true" or "false"; a text from a <string>. Any other type leaves the
// control as it is, and storing the control replaces it.
TEST_F(ControlEntryTest, AStoredValueOfATypeTheControlCannotHoldLeavesItAsItIs)
{
    using Store = void (*)(plistDict&, const char*);
    // Each row writes one kind of value and says what a flag control and a text control should
    // read from it.
    const struct {
        const char* name;
        Store store;
        std::optional<bool> flag;          // what a box reads; none: it stays as it is
        std::optional<const char*> text;  // what a field reads
    } rows[] = {
        {"false", [](plistDict& n, const char* k) { n.SetBoolean(k, false); }, false, {}},
        {"a text true", [](plistDict& n, const char* k) { n.SetString(k, "true"); }, true,
         "true"},
        {"a text FALSE", [](plistDict& n, const char* k) { n.SetString(k, "FALSE"); }, false,
         "FALSE"},
        {"a text yes", [](plistDict& n, const char* k) { n.SetString(k, "yes"); }, {}, "yes"},
        {"an empty text", [](plistDict& n, const char* k) { n.SetString(k, ""); }, {}, ""},
        {"an integer", [](plistDict& n, const char* k) { n.SetInteger(k, 0); }, {}, {}},
        {"a real", [](plistDict& n, const char* k) { n.SetReal(k, 1.5); }, {}, {}},
        {"a dict", [](plistDict& n, const char* k) { n.AddChild(k); }, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each case runs from both starting states, so a row with no flag shows the control keeps
        // either one.
        for (const bool before : {true, false}) {
            plist fresh;
            QCheckBox box;
            QRadioButton button;
            name(box, "CB_Flag");
            name(button, "RB_Flag");
            box.setChecked(before);
            button.setChecked(before);
            row.store(fresh.root(), "CB_Flag");
            row.store(fresh.root(), "RB_Flag");
            guistate::GetCheckbox(fresh.root(), box);
            guistate::GetRadio(fresh.root(), button);
            // With no flag in the row, the box must read as it was before.
            EXPECT_EQ(box.isChecked(), row.flag.value_or(before));
            EXPECT_EQ(button.isChecked(), row.flag.value_or(before));
            // Storing writes the value in its own type over whatever stood there.
            guistate::SetCheckbox(fresh.root(), box);
            guistate::SetRadio(fresh.root(), button);
            for (const char* key : {"CB_Flag", "RB_Flag"}) {
                EXPECT_EQ(fresh.root().GetType(key), "boolean") << key;
                EXPECT_EQ(fresh.root().BooleanIfHeld(key), row.flag.value_or(before)) << key;
            }
        }
        plist fresh;
        MW_EditField field;
        QLineEdit line;
        QLabel label;
        name(field, "EF_Text");
        name(line, "EF_Line");
        name(label, "ST_Text");
        field.setText("own");
        line.setText("own");
        label.setText("own");
        // The same value goes under all three keys so each text getter meets it.
        for (const char* key : {"EF_Text", "EF_Line", "ST_Text"}) row.store(fresh.root(), key);
        guistate::GetEditField(fresh.root(), field);
        guistate::GetEditField(fresh.root(), line);
        guistate::GetStaticText(fresh.root(), label);
        // Rows with no text, such as an integer or a dict, leave the three controls showing "own".
        const std::string expected = row.text.value_or("own");
        EXPECT_EQ(field.Text().toStdString(), expected);
        EXPECT_EQ(line.text().toStdString(), expected);
        EXPECT_EQ(label.text().toStdString(), expected);
        guistate::SetEditField(fresh.root(), field);
        guistate::SetEditField(fresh.root(), line);
        guistate::SetStaticText(fresh.root(), label);
        // After storing, each key holds the shown text as a string, whatever type it held before.
        for (const char* key : {"EF_Text", "EF_Line", "ST_Text"})
            EXPECT_EQ(fresh.root().StringIfHeld(key), expected) << key;
    }
}

}  // namespace
