/*
 * Converts between end-of-line texts and combo boxes. Fields splits a text on CR, LF or CRLF.
 * Because PopulatePopUp fills rows from Fields and SetPopUpValue counts Fields, a row number from
 * one matches the other. The selection helpers look for the last row equal to a text, ignoring
 * case. Most routines run inside Guard, which reports an error under the given name and answers a
 * default (false, 0, empty text). CleanUpList, RemoveEmptyLines and Remove_Line work on texts
 * joined by CR().
 */
#include "settings/pick_lists.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "framework/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/text.h"
#include "settings/global_preferences.h"
#include "settings/module_errors.h"

namespace Global_Methods {

std::vector<std::string> Fields(std::string_view text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every line end closes a field, so a text with n line ends gives n+1 fields.
        if (text[i] != '\r' && text[i] != '\n') continue;
        fields.emplace_back(text.substr(start, i - start));
        // A CR directly followed by LF is one line end. Example: "a\r\nb" gives "a","b", while
        // "a\n\rb" gives "a","","b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The piece after the last line end is always a field, empty when the text ends with one. For
    // example, "\nHPLC" gives "" and "HPLC".
    fields.emplace_back(text.substr(start));
    return fields;
}

void PopulatePopUp(QComboBox* popup, std::string_view text)
{
    Module_Errors::Guard("Global_Methods.Methods.PopulatePopUp", [&] {
        QComboBox& box = *fw::checked(popup);
        // clear() runs before the blocker exists, so listeners still hear that the old selection
        // went.
        box.clear();
        // Qt selects the first row added to an empty pop-up; that is no choice of
        // the user's, so nobody hears of it, and the pop-up ends with no selection.
        const QSignalBlocker quiet(box);
        for (const std::string& field : Fields(text)) box.addItem(fw::toQt(field));
        // Qt's -1 means no current row; the blocker is still alive, so this change is silent too.
        box.setCurrentIndex(-1);
    });
}

namespace {

// The last row equal to the text (letter case ignored), or -1.
int lastRowHolding(const QComboBox& box, std::string_view text)
{
    int last = -1;
    for (int row = 0; row < box.count(); ++row)
        if (fw::textEquals(fw::fromQt(box.itemText(row)), text)) last = row;
    return last;
}

}  // namespace

void SetPopupToText(QComboBox* popup, std::string_view text)
{
    Module_Errors::Guard("Global_Methods.Methods.SetPopupToText", [&] {
        QComboBox& box = *fw::checked(popup);
        if (const int last = lastRowHolding(box, text); last >= 0) box.setCurrentIndex(last);
    });
}

bool ShowValueInPopup(QComboBox* popup, std::string_view text)
{
    return Module_Errors::Guard("Global_Methods.Methods.ShowValueInPopup", [&] {
        QComboBox& box = *fw::checked(popup);
        int row = lastRowHolding(box, text);
        const bool added = row < 0;
        if (added) {
            box.addItem(fw::toQt(text));
            // The new row is appended last, so its index is count()-1. A later lookup of the same
            // text finds it, because it is then the last match.
            row = box.count() - 1;
        }
        box.setCurrentIndex(row);
        // After a reported error Guard answers false, as if no row was added.
        return added;
    });
}

std::string StoredOrChosen(const QComboBox* popup, const std::string& stored)
{
    const std::string shown = fw::fromQt(fw::checked(popup)->currentText());
    // A difference only in letter case keeps the stored spelling: stored "hplc" with row "HPLC"
    // selected gives "hplc".
    return fw::textEquals(shown, stored) ? stored : shown;
}

std::string CleanUpList(std::string_view text)
{
    const std::string& eol = GlobalPreferences::CR();
    std::string list;
    const std::vector<std::string> fields = Fields(text);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Rejoining with CR() turns CR, LF and CRLF alike into the program's end-of-line.
        if (i > 0) list += eol;
        list += fields[i];
    }
    GlobalPreferences::RemoveEmptyLines(list);
    // With CR() as "\n": "a\r\n\r\nb\n" becomes "a\n\nb\n", then "a\nb\n", then "\na\nb\n", and
    // the loop trims it to "\na\nb". The empty text becomes "\n" here and is trimmed back to the
    // empty text.
    if (!list.starts_with(eol)) list.insert(0, eol);
    while (list.ends_with(eol)) list.resize(list.size() - eol.size());
    return list;
}

void Replace_in_Rows(std::vector<std::vector<std::string>>& rows, int column,
                     std::string_view find, std::string_view replacement)
{
    Module_Errors::Guard("Global_Methods.Methods.Replace_in_Listbox", [&] {
        // Every row is checked before any cell changes, so one short row stops the whole
        // replacement. Guard reports that under the name Replace_in_Listbox.
        for (const auto& row : rows)
            if (column < 0 || static_cast<std::size_t>(column) >= row.size())
                throw fw::OutOfBoundsException("column " + std::to_string(column));
        for (auto& row : rows) {
            std::string& cell = row[static_cast<std::size_t>(column)];
            if (fw::textEquals(cell, find)) cell = replacement;
        }
    });
}

std::string Remove_Line(std::string_view text, std::string_view line)
{
    return Module_Errors::Guard("Global_Methods.Methods.Remove_Line", [&] {
        const std::string& eol = GlobalPreferences::CR();
        // The target carries the end-of-line, so a line at the very end, which has none, is never
        // found.
        const std::string target = std::string(line) + eol;
        std::string result(text);
        // Only a whole line goes: an occurrence must start the text or follow an
        // end-of-line, so the end of a longer line is never cut off.
        for (std::size_t at = fw::findNoCase(result, target); at != std::string::npos;
             at = fw::findNoCase(result, target, at + 1)) {
            // With CR() as "\n", text "xab\nab\n" and line "ab": the match at 1 follows "x" and is
            // skipped, while the one at 4 follows "\n" and is erased, giving "xab\n".
            if (at == 0 || std::string_view(result).substr(0, at).ends_with(eol)) {
                result.erase(at, target.size());
                break;
            }
        }
        return result;
    });
}

}  // namespace Global_Methods

namespace GlobalPreferences {

int SetPopUpValue(std::string_view list, std::string_view value)
{
    return Module_Errors::Guard("GlobalPreferences.Methods.SetPopUpValue", [&] {
        // Counting fields as PopulatePopUp adds rows keeps the two row numbers equal. Example:
        // "\nHPLC\ndesalted" with "desalted" gives 2. A pick list's empty first field is row 0, so
        // the fallback 0 is the empty row, and Guard's default is also 0.
        const std::vector<std::string> fields = Global_Methods::Fields(list);
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fw::textEquals(fields[i], value)) return static_cast<int>(i);
        return 0;
    });
}

void RemoveEmptyLines(std::string& text)
{
    Module_Errors::Guard("GlobalPreferences.Methods.RemoveEmptyLines", [&] {
        const std::string& eol = CR();
        // One pass gives what replacing the doubled end-of-line until none is left
        // gives: every run of end-of-lines shrinks to one.
        std::string out;
        out.reserve(text.size());
        // Starts false, so one end-of-line of a leading run is kept.
        bool afterEol = false;
        for (std::size_t i = 0; i < text.size();) {
            // compare with a length past the end compares a shorter piece and cannot be equal, so
            // a trailing partial end-of-line is copied as text.
            if (text.compare(i, eol.size(), eol) == 0) {
                if (!afterEol) out += eol;
                afterEol = true;
                i += eol.size();
            } else {
                out += text[i++];
                afterEol = false;
            }
        }
        // The text is replaced only after the full pass, so an error thrown while building out
        // leaves it unchanged.
        text = std::move(out);
    });
}

}  // namespace GlobalPreferences
