#include "guistate/control_entries.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <optional>
#include <string>
#include <string_view>

#include "controls/edit_field.h"
#include "framework/convert.h"
#include "guistate/entry_lookup.h"
#include "plist/plist_dict.h"
#include "settings/stored_settings.h"

namespace guistate {

namespace {

// The stored values are read as the settings are: an entry of a type the control
// cannot hold leaves it as it is. A missing entry is stored with the control's value.
QString storedText(plistDict& node, const QWidget& control, const QString& current)
{
    const std::string key = controlName(control);
    if (!node.Exists(key)) node.SetString(key, fw::fromQt(current));
    const std::optional<std::string> stored = node.StringIfHeld(key);
    return stored ? fw::toQt(*stored) : current;
}

// <true/>, <false/>, or a <string> "true" or "false".
bool storedFlag(plistDict& node, const QWidget& control, bool current)
{
    const std::string key = controlName(control);
    if (!node.Exists(key)) node.SetBoolean(key, current);
    return node.BooleanIfHeld(key).value_or(current);
}

// Sets a radio button's value as given: an exclusive button refuses to be turned
// off on its own, so its exclusiveness is lifted for that one change.
void setRadioValue(QRadioButton& button, bool value)
{
    if (value || !button.isChecked()) {
        button.setChecked(value);
        return;
    }
    QButtonGroup* group = button.group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button.autoExclusive();
    if (groupExclusive) group->setExclusive(false);
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(autoExclusive);
    if (groupExclusive) group->setExclusive(true);
}

void storeText(plistDict& node, const QWidget& control, std::string_view text)
{
    const std::string key = controlName(control);
    GlobalPreferences::ReplaceOtherType(node, key, "string");
    node.SetString(key, text);
}

void storeFlag(plistDict& node, const QWidget& control, bool value)
{
    const std::string key = controlName(control);
    GlobalPreferences::ReplaceOtherType(node, key, "boolean");
    node.SetBoolean(key, value);
}

}  // namespace

void SetEditField(plistDict& node, const MW_EditField& field)
{
    storeText(node, field, field.TextUtf8());
}

void GetEditField(plistDict& node, MW_EditField& field)
{
    field.setText(storedText(node, field, field.Text()));
}

void SetEditField(plistDict& node, const QLineEdit& field)
{
    storeText(node, field, fw::fromQt(field.text()));
}

void GetEditField(plistDict& node, QLineEdit& field)
{
    field.setText(storedText(node, field, field.text()));
}

void SetStaticText(plistDict& node, const QLabel& label)
{
    storeText(node, label, fw::fromQt(label.text()));
}

void GetStaticText(plistDict& node, QLabel& label)
{
    label.setText(storedText(node, label, label.text()));
}

void SetCheckbox(plistDict& node, const QAbstractButton& box)
{
    storeFlag(node, box, box.isChecked());
}

void GetCheckbox(plistDict& node, QAbstractButton& box)
{
    box.setChecked(storedFlag(node, box, box.isChecked()));
}

void SetRadio(plistDict& node, const QRadioButton& button)
{
    storeFlag(node, button, button.isChecked());
}

void GetRadio(plistDict& node, QRadioButton& button)
{
    setRadioValue(button, storedFlag(node, button, button.isChecked()));
}

}  // namespace guistate
