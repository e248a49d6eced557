#pragma once
// Pick lists and the pop-ups they fill. A pick list is one text: an end-of-line in
// front of every value and none after the last ("\nHPLC\ndesalted"), the empty
// text when it has no value. Its fields are the pieces between end-of-lines, so
// field 1 is the empty entry and a pop-up filled from it starts with an empty row.
// Other end-of-line texts (the modification catalogue) fill pop-ups the same way.
// Texts are compared ignoring ASCII letter case; readers accept CR, LF and CRLF.
#include <string>
#include <string_view>
#include <vector>

class QComboBox;

namespace Global_Methods {

// The fields of an end-of-line text, in order; the empty text is one empty field.
std::vector<std::string> Fields(std::string_view text);

// Replaces the pop-up's rows by the text's fields and leaves no row selected.
void PopulatePopUp(QComboBox* popup, std::string_view text);
// Selects the last row equal to the text; with none, the selection stays.
void SetPopupToText(QComboBox* popup, std::string_view text);
// Shows a stored value: selects the last row equal to the text, and with none adds
// the text as a row of its own and selects that, so a value the rows do not offer
// is shown as it is and can be stored back unchanged. True when it added that row.
bool ShowValueInPopup(QComboBox* popup, std::string_view text);
// What a pop-up that was shown `stored` holds now: `stored` itself, letter case and
// all, while a row equal to it is selected; otherwise the selected row's text.
std::string StoredOrChosen(const QComboBox* popup, const std::string& stored);

// Any text in pick-list form: line ends made end-of-lines, empty lines dropped,
// one end-of-line in front, none at the end. Values are kept as typed, blanks
// and repeats included; a text without values gives the empty text.
std::string CleanUpList(std::string_view text);

// The cell-level work of Replace_in_Listbox: every cell of `column` equal to
// `find` becomes `replacement`. A column that some row lacks is reported and
// changes nothing.
void Replace_in_Rows(std::vector<std::vector<std::string>>& rows, int column,
                     std::string_view find, std::string_view replacement);

// The text without the first whole line equal to `line` (with its end-of-line);
// unchanged when there is none. The last line of a text has no end-of-line and
// is therefore never removed.
std::string Remove_Line(std::string_view text, std::string_view line);

}  // namespace Global_Methods

namespace GlobalPreferences {

// The 0-based row of the first field equal to `value`, which is the pop-up row a
// fill from the same text gives; 0 when no field is equal.
int SetPopUpValue(std::string_view list, std::string_view value);

// Shrinks every run of end-of-lines to one.
void RemoveEmptyLines(std::string& text);

}  // namespace GlobalPreferences
