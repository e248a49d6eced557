#pragma once
// The value of a simple control stored under the control's bare name (the members
// of a control set share one entry): an edit field's text and a static text's
// caption as "string", a check box's and a radio button's value as "boolean".
//
// Each getter passes the control's current value as the default, so a missing
// key stores that value and leaves the control as it was. A stored value is read
// as the settings are: a text from a <string>, a flag from <true/>, <false/> or a
// <string> "true" or "false"; an entry of any other type leaves the control as it is,
// and the next store replaces it with the control's value in its own type.
class MW_EditField;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QRadioButton;
class plistDict;

namespace guistate {

void SetEditField(plistDict& node, const MW_EditField& field);
void GetEditField(plistDict& node, MW_EditField& field);
void SetEditField(plistDict& node, const QLineEdit& field);
void GetEditField(plistDict& node, QLineEdit& field);
void SetStaticText(plistDict& node, const QLabel& label);
void GetStaticText(plistDict& node, QLabel& label);
// A check box, or any button that is on or off (the oligo editor's fold).
void SetCheckbox(plistDict& node, const QAbstractButton& box);
void GetCheckbox(plistDict& node, QAbstractButton& box);
void SetRadio(plistDict& node, const QRadioButton& button);
// A stored "false" turns the button off even when it is the checked one of its
// group (the group is then left with none checked, as stored).
void GetRadio(plistDict& node, QRadioButton& button);

}  // namespace guistate
