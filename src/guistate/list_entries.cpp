#include "guistate/list_entries.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "controls/listbox.h"
#include "framework/convert.h"
#include "framework/core/text.h"
#include "guistate/entry_lookup.h"
#include "plist/plist_dict.h"

namespace guistate {

namespace {

// Rebuilds the control's entry from nothing; answers its empty "elements" array.
// An entry whose key differs only in letter case is another entry and stays.
plistDict* newListEntry(plistDict& node, const std::string& key, std::string_view current)
{
    node.Remove(key);
    if (!node.AddChild(key)) return nullptr;
    plistDict* entry = node.child(key);
    entry->SetString("default", current);
    if (!entry->AddArray("elements")) return nullptr;
    return entry->child("elements");
}

// Whether the key holds what a store of a list writes: a dict whose "elements"
// is an array.
bool holdsListEntry(plistDict& node, const std::string& key)
{
    if (!fw::textEquals(node.GetType(key), "dict")) return false;
    return fw::textEquals(node.child(key)->GetType("elements"), "array");
}

// The entry's "default" and "elements". A missing entry, and one of a shape no
// list is stored in, is first replaced by the control as it stands, so it gives
// no rows, grows nothing, and the file holds a sound entry again.
template <class Control, class Store>
plistDict* storedRows(plistDict& node, Control& control, Store store, std::string& defaultText)
{
    const std::string key = ControlKey(control);
    if (!holdsListEntry(node, key)) store(node, control);
    if (!holdsListEntry(node, key)) return nullptr;  // no room for it (nested too deeply)
    plistDict* entry = node.child(key);
    defaultText = entry->StringIfHeld("default").value_or("");
    return entry->child("elements");
}

std::string elementKey(int i) { return std::to_string(i); }

// The range of texts a list stores: [first, last] held to the texts there are.
std::pair<int, int> storedRange(const std::vector<std::string>& texts, int first, int last)
{
    const int lastIndex = static_cast<int>(texts.size()) - 1;
    return {first > lastIndex ? 0 : std::max(first, 0), std::min(last, lastIndex)};
}

void appendTexts(plistDict& array, const std::vector<std::string>& texts, int first, int last)
{
    const auto [from, to] = storedRange(texts, first, last);
    for (int i = from; i <= to; ++i) array.AppendString(texts[static_cast<std::size_t>(i)]);
}

// One stored row as the list box's cells: an array's cells up to the column count,
// or a plain text in column 0.
std::vector<std::string> rowCells(plistDict& elements, int i, int columns)
{
    std::vector<std::string> cells(static_cast<std::size_t>(columns));
    if (plistDict* row = elements.index(i)) {
        const int stored = std::min(row->count(), columns);
        for (int j = 0; j < stored; ++j)
            cells[static_cast<std::size_t>(j)] = row->StringIfHeld(elementKey(j)).value_or("");
    } else {
        cells[0] = elements.StringIfHeld(elementKey(i)).value_or("");
    }
    return cells;
}

}  // namespace

void SetListbox(plistDict& node, const Listbox& listbox)
{
    plistDict* elements = newListEntry(node, ControlKey(listbox), listbox.Text());
    if (!elements) return;
    const int columns = listbox.ColumnCount();
    for (int r = 0; r < listbox.ListCount(); ++r) {
        if (columns < 2) {
            elements->AppendString(listbox.Cell(r, 0));
            continue;
        }
        elements->AppendArray();
        plistDict* row = elements->index(elements->indexOf());
        for (int c = 0; c < columns; ++c) row->AppendString(listbox.Cell(r, c));
    }
}

void SetPopup(plistDict& node, const QComboBox& popup)
{
    plistDict* elements = newListEntry(node, ControlKey(popup), fw::fromQt(popup.currentText()));
    if (!elements) return;
    for (int r = 0; r < popup.count(); ++r) elements->AppendString(fw::fromQt(popup.itemText(r)));
}

void GetListbox(plistDict& node, Listbox& listbox, bool select)
{
    std::string defaultText;
    plistDict* elements = storedRows(node, listbox, SetListbox, defaultText);
    if (!elements) return;
    const int columns = listbox.ColumnCount();
    int selected = -1;
    for (int i = 0; i < elements->count(); ++i) {
        std::string text;
        if (columns < 2) {
            const std::optional<std::string> stored = elements->StringIfHeld(elementKey(i));
            if (!stored) continue;  // an element that holds no text is no row
            text = *stored;
            listbox.AddRow(text);
        } else {
            const std::vector<std::string> cells = rowCells(*elements, i, columns);
            text = cells[0];
            listbox.AddRow(cells);
        }
        if (select && fw::textEquals(text, defaultText)) selected = listbox.LastIndex();
    }
    if (selected >= 0) listbox.SetListIndex(selected);
}

void GetPopup(plistDict& node, QComboBox& popup, bool select)
{
    std::string defaultText;
    plistDict* elements = storedRows(node, popup, SetPopup, defaultText);
    if (!elements) return;
    // A combo box selects the first row added to it; the stored rows alone must
    // not change the selection.
    const int before = popup.currentIndex();
    int selected = before;
    {
        const QSignalBlocker quiet(popup);
        for (int i = 0; i < elements->count(); ++i) {
            const std::optional<std::string> text = elements->StringIfHeld(elementKey(i));
            if (!text) continue;  // an element that holds no text is no row
            popup.addItem(fw::toQt(*text));
            if (select && fw::textEquals(*text, defaultText)) selected = popup.count() - 1;
        }
        popup.setCurrentIndex(before);
    }
    popup.setCurrentIndex(selected);
}

void AppendListbox(plistDict& node, const Listbox& listbox)
{
    if (node.CheckArray()) SetListbox(node, listbox);
}

void AppendPopup(plistDict& node, const QComboBox& popup)
{
    if (node.CheckArray()) SetPopup(node, popup);
}

void SetList(plistDict& node, std::string_view key, const std::vector<std::string>& texts,
             int first, int last)
{
    node.Remove(key);  // exactly this key: one spelled otherwise stays
    if (node.AddArray(key)) appendTexts(*node.child(key), texts, first, last);
}

std::vector<std::string> GetList(plistDict& node, std::string_view key, int base)
{
    std::vector<std::string> texts;
    if (base != 0) texts.emplace_back();
    plistDict* list = entryNode(node, key);
    if (!list) return texts;
    for (int i = 0; i < list->count(); ++i)
        if (std::optional<std::string> text = list->StringIfHeld(elementKey(i)))
            texts.push_back(std::move(*text));
    return texts;
}

void AppendList(plistDict& node, const std::vector<std::string>& texts, int first, int last)
{
    if (!node.CheckArray()) return;
    node.AppendArray();
    if (plistDict* array = node.index(node.indexOf())) appendTexts(*array, texts, first, last);
}

}  // namespace guistate
