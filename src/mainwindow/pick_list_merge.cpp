// The pick lists take in the values of eight columns of the oligo list, so that
// the lists grow with the databases the user opens.
#include <QString>

#include <algorithm>

#include "controls/oligo_listbox.h"
#include "framework/core/text.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_clean_up.h"
#include "settings/global_preferences.h"
#include "settings/pick_lists.h"

namespace GP = GlobalPreferences;

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void Window_Strandwright::UpdatePreferencesLists()
{
    struct Merge {
        std::string* list;
        int column;
    };
    const Merge merges[] = {
        {&GP::QualityList, 1},   {&GP::OrderedByList, 4}, {&GP::InstituteList, 5},
        {&GP::SupplierList, 8},  {&GP::ScaleList, 9},     {&GP::PurityList, 10},
        {&GP::ModificationsList, 11}, {&GP::Made_Up_In_List, 25},
    };
    for (const Merge& m : merges) ImportIntoPreferencesList(*m.list, m.column);
    // The lists window (made hidden at start-up) shows the grown lists at once.
    Window_AdjustLists::instance().UpdateEditfieldsFromLists();
}

void Window_Strandwright::ImportIntoPreferencesList(std::string& list, int column)
{
    const OligoListbox& oligos = oligoList();
    const ListboxModel& model = oligos.listModel();
    const int rows = oligos.ListCount();
    if (column < oligos.ColumnCount()) {
        for (int row = 0; row < rows; ++row) {
            const std::string_view value = trimmed(model.cellView(row, column));
            // A value already held, also as part of a longer entry, is not added.
            if (value.empty() || fw::inStr(list, value)) continue;
            list += GP::CR();
            list += value;
        }
    }
    GP::RemoveEmptyLines(list);
}

bool Window_Strandwright::_Adjust_CleanUp_Action()
{
    Window_CleanUp::instance().showWindow();
    return true;
}
