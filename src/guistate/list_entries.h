#pragma once
// The rows of list boxes and pop-up menus, and plain lists of texts, as entries.
//
// A list box or pop-up menu is stored under its control key (name, "." and its
// control-set index) as a dict of "default" (its text: the selected row's) and the
// array "elements": one "string" per row, or for a list box of two or more columns
// one array of its cell texts per row. A text list is an array of "string"
// elements under a key of the caller's.
#include <string>
#include <string_view>
#include <vector>

class Listbox;
class QComboBox;
class plistDict;

namespace guistate {

// Replaces the entry of the list box or pop-up menu with its rows now.
void SetListbox(plistDict& node, const Listbox& listbox);
void SetPopup(plistDict& node, const QComboBox& popup);
// Adds the stored rows after the control's own; with `select`, the last added row
// whose text (column 0) equals "default", ignoring case, is selected. A missing
// entry first stores the control as it is, and so does an entry of a shape no list
// is stored in (a plain value or an array where the dict belongs, a dict without
// an "elements" array): it adds nothing and the file holds a sound entry again.
// Stored cells beyond the list box's columns are skipped; a row stored as one text
// where cells are expected fills column 0. An element that is no <string> adds no
// row (a cell of another type stays empty), and a "default" that is no <string>
// selects nothing.
void GetListbox(plistDict& node, Listbox& listbox, bool select);
void GetPopup(plistDict& node, QComboBox& popup, bool select);
// Array node: the entry goes into it under the control key.
void AppendListbox(plistDict& node, const Listbox& listbox);
void AppendPopup(plistDict& node, const QComboBox& popup);

// Replaces the entry under the key by the texts from `first` to `last`: a first
// beyond the texts counts as 0 (a negative one as 0 too), a last beyond them as
// the last text; first after last stores an empty array.
void SetList(plistDict& node, std::string_view key, const std::vector<std::string>& texts,
             int first, int last);
// The texts of the entry under the key, after one empty text when base is not 0.
// An element that is no <string> is left out. A missing key is made an empty
// dict; a plain value gives no stored texts, with the document's error.
std::vector<std::string> GetList(plistDict& node, std::string_view key, int base);
// Array node: appends an array element of the texts from `first` to `last`.
void AppendList(plistDict& node, const std::vector<std::string>& texts, int first, int last);

}  // namespace guistate
