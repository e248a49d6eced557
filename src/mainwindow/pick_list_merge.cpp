// The pick lists take in the values of eight columns of the oligo list, so that
// the lists grow with the databases the user opens.
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/listbox_model.h"
#include "framework/core/text.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_clean_up.h"
#include "science/oligo_columns.h"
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

// The entries of a pick list, letter case folded, as texts compare in the program:
// an open-addressing table of hashes over one text of the folded entries, so that
// a lookup in 100,000 entries costs about one cache miss, not a chain of nodes.
class EntrySet {
public:
    EntrySet(std::string_view list, std::size_t more)
    {
        grow(static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')) + more);
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find_first_of("\r\n", start), list.size());
            const std::string_view entry = trimmed(list.substr(start, end - start));
            if (!entry.empty()) insert(entry);
            start = end + 1;
        }
    }

    // True when the value was not held yet (and is now).
    bool insert(std::string_view value)
    {
        std::uint64_t hash = 14695981039346656037u;  // FNV-1a of the folded bytes
        for (const char c : value)
            hash = (hash ^ static_cast<unsigned char>(fw::toLowerAscii(c))) * 1099511628211u;
        // Mixed, so that values alike but for their last letters spread over the
        // table instead of clustering.
        hash ^= hash >> 32;
        hash *= 0xD6E8FEB86659FD93u;
        hash ^= hash >> 32;
        for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (slot.length == kEmpty) break;
            if (slot.hash == hash && slot.length == value.size()
                && fw::textEquals(std::string_view(folded_).substr(slot.offset, slot.length),
                                  value))
                return false;
        }
        if (2 * (count_ + 1) > slots_.size()) grow(count_ + 1);
        place(Slot{hash, static_cast<std::uint32_t>(folded_.size()),
                   static_cast<std::uint32_t>(value.size())});
        for (const char c : value) folded_ += fw::toLowerAscii(c);
        ++count_;
        return true;
    }

private:
    static constexpr std::uint32_t kEmpty = ~std::uint32_t{0};
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = kEmpty;
    };

    void place(const Slot& slot)
    {
        std::size_t i = slot.hash & (slots_.size() - 1);
        while (slots_[i].length != kEmpty) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
    }

    // Room for `entries` at most half full.
    void grow(std::size_t entries)
    {
        std::size_t size = 16;
        while (size < 2 * entries) size *= 2;
        if (size <= slots_.size()) size = 2 * slots_.size();
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
        for (const Slot& slot : old)
            if (slot.length != kEmpty) place(slot);
    }

    std::vector<Slot> slots_;
    std::string folded_;  // the folded entries back to back
    std::size_t count_ = 0;
};

}  // namespace

void Window_Strandwright::UpdatePreferencesLists()
{
    struct Merge {
        std::string* list;
        OligoColumn column;
    };
    using C = OligoColumn;
    const Merge merges[] = {
        {&GP::QualityList, C::Quality},   {&GP::OrderedByList, C::OrderedBy},
        {&GP::InstituteList, C::Institute}, {&GP::SupplierList, C::Supplier},
        {&GP::ScaleList, C::Scale},       {&GP::PurityList, C::Purity},
        {&GP::ModificationsList, C::Modifications}, {&GP::Made_Up_In_List, C::MadeUpIn},
    };
    for (const Merge& m : merges) ImportIntoPreferencesList(*m.list, col(m.column));
    // The lists window (made hidden at start-up) shows the grown lists at once.
    Window_AdjustLists::instance().UpdateEditfieldsFromLists();
}

void Window_Strandwright::ImportIntoPreferencesList(std::string& list, int column)
{
    // The document's rows: the document is the window's, it lives as long as the window.
    const ListboxModel& oligos = OligoList().model();
    const int rows = column < oligos.columns() ? oligos.rows() : 0;
    // Whole entries are compared, letter case ignored, through a set: a list of
    // 100,000 distinct values merges in one pass (a fraction of a second) instead of
    // one search per row, so it lets no events run meanwhile.
    EntrySet held(list, static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const std::string_view value = trimmed(oligos.cellView(row, column));
        if (!value.empty() && held.insert(value)) {
            list += GP::CR();
            list += value;
        }
    }
    GP::RemoveEmptyLines(list);
}

bool Window_Strandwright::Adjust_CleanUp_Action()
{
    Window_CleanUp::instance().showWindow();
    return true;
}
