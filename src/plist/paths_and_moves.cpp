// Whole entries between nodes: a node's path from the root, and deep copies that
// store every value through its typed setter or append, so a copy takes the text
// form a fresh store of the value gives.
#include "framework/core/numbers.h"
#include "framework/core/text.h"
#include "plist/plist_dict.h"
#include "plist/plist_document.h"

// Builds the path upward and stops at the first ancestor named "root" (letter case ignored); with
// no such ancestor, the path starts at the topmost ancestor's name. Example: WindowPos under
// Window_Oligo under root gives ":WindowPos", then ":Window_Oligo:WindowPos", then
// ":root:Window_Oligo:WindowPos".
std::string plistDict::AbsolutePath()
{
    path_ = ":" + name_;
    for (const plistDict* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (fw::textEquals(ancestor->name_, "root")) {
            path_.insert(0, ":root");
            break;
        }
        path_.insert(0, ":" + ancestor->name_);
    }
    return path_;
}

bool plistDict::isInside(const plistDict* node) const
{
    // Starts at this node itself, so a node counts as inside itself.
    for (const plistDict* p = this; p; p = p->parent_)
        if (p == node) return true;
    return false;
}

namespace {

// What the target's document says about a refused step, for the Move's own error.
std::string refusal(const plistDict& target)
{
    const plist* doc = target.rootClass();
    // Prefers the message the failing step set on the target's document; a free node, or one with
    // no message set, gets the generic text.
    if (doc && doc->error && !doc->errorMessage.empty()) return doc->errorMessage;
    return "Could not copy into " + target.name();
}

}  // namespace

bool plistDict::copyEntry(const Entry& entry, plistDict& target, const std::string& targetKey,
                          std::string& failure) const
{
    const auto refuse = [&](std::string message) {
        // Only the first failure's message is kept; later failures in the same copy still answer
        // false.
        if (failure.empty()) failure = std::move(message);
        return false;
    };

    if (entry.node) {
        const bool array = entry.node->isArray_;
        plistDict* copy = nullptr;
        if (target.isArray_) {
            // An array target ignores targetKey and gets a new last element; the depth limit is
            // checked first.
            if (!target.roomForChild(target.name_)) return refuse(refusal(target));
            copy = target.attachNode(*target.appendEntry(array ? "array" : "dict"), array);
        } else if (Entry* existing = target.findExact(targetKey)) {
            // A child of the same kind under the target key receives the entries.
            if (!existing->node || existing->node->isArray_ != array) {
                target.SetError(true, (array ? "Array exists: " : "Child exists: ") + targetKey +
                                          " already exists");
                return refuse(refusal(target));
            }
            // An existing child of the same kind is merged into: its own entries stay unless a
            // copied key overwrites them.
            copy = existing->node.get();
        } else {
            copy = target.addNode(targetKey, array, array ? "Array exists: " : "Child exists: ");
            if (!copy) return refuse(refusal(target));
        }
        bool copied = true;
        const auto& entries = entry.node->entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            copied = entry.node->copyEntry(*entries[i], *copy, entries[i]->key, failure) && copied;
        return copied;
    }

    const std::string& type = entry.type;
    const std::string& text = entry.value;
    const auto date = fw::textEquals(type, "date") ? ReadDateText(text) : std::nullopt;
    // A date that doesn't parse is refused before anything is stored in the target.
    if (fw::textEquals(type, "date") && !date)
        return refuse("Could not create date object from " + entry.key + "(" + text + ")");
    const double number = fw::Val(text);
    const bool truth = fw::textEquals(text, "true");

    if (target.isArray_) {
        // Array elements get the text a fresh store would give: an integer "12.7" is cut to "12",
        // and a boolean other than "true" (any case) becomes "false".
        std::string stored = text;  // strings, data and names this program does not know
        if (date) stored = DateText(*date);
        else if (fw::textEquals(type, "integer")) stored = std::to_string(WholeNumber(number));
        else if (fw::textEquals(type, "real")) stored = fw::Str(number);
        else if (fw::textEquals(type, "boolean")) stored = truth ? "true" : "false";
        target.appendEntry(type)->value = std::move(stored);
        return true;
    }
    if (fw::textEquals(type, "data")) {
        // Data bypasses CheckType, so it replaces an entry of any type.
        target.SetData(targetKey, text);  // data overwrites whatever the key held
        return true;
    }
    // CheckType answers 0 for a type mismatch and has already set the target document's error,
    // which refusal then reads.
    if (target.CheckType(targetKey, type) == 0) return refuse(refusal(target));
    if (date) target.SetDate(targetKey, *date);
    else if (fw::textEquals(type, "integer")) target.SetInteger(targetKey, WholeNumber(number));
    else if (fw::textEquals(type, "real")) target.SetDouble(targetKey, number);
    else if (fw::textEquals(type, "boolean")) target.SetBoolean(targetKey, truth);
    else target.store(targetKey, type, text);  // strings, and names this program does not know
    return true;
}

void plistDict::Move(std::string_view key, plistDict* target, bool removeSource,
                     std::string_view newKey)
{
    SetError(false, "");
    if (!target) {
        SetError(true, "Destination is nil");
        return;
    }
    const Entry* entry = findExact(key);
    if (!entry) {
        SetError(true, "Source does not exist.");
        return;
    }
    const std::string sourceKey = entry->key;
    const std::string targetKey = newKey.empty() ? sourceKey : std::string(newKey);
    // Same dict, same key is a no-op. An array target is not skipped: the element is appended
    // again, and with removeSource the old one is removed.
    if (target == this && !isArray_ && targetKey == sourceKey) return;  // onto itself
    // Copying a node into its own subtree would recurse into the copy as it grows, so it is
    // refused before any copying starts.
    if (entry->node && target->isInside(entry->node.get())) {
        SetError(true, "Cannot move " + sourceKey + " into itself");
        return;
    }

    std::string failure;
    if (!copyEntry(*entry, *target, targetKey, failure)) {
        // Entries copied before the failing step stay in the target; only the source is left
        // whole.
        SetError(true, failure);  // the source stays whole
        return;
    }
    // Removes by the stored spelling that findExact matched, so an entry spelled differently is
    // never touched.
    if (removeSource) Remove(sourceKey);
    SetError(false, "");
}

void plistDict::Move(std::string_view key, plistDict* target) { Move(key, target, true, ""); }

void plistDict::Copy(std::string_view key, plistDict* target) { Move(key, target, false, ""); }

void plistDict::Rename(std::string_view oldKey, std::string_view newKey)
{
    SetError(false, "");
    // The lookup is exact, so a rename that changes only letter case ("Name" to "name") goes ahead
    // unless "name" itself exists.
    if (findExact(newKey)) {
        SetError(true, "Key " + std::string(newKey) + " already exists.");
        return;
    }
    Move(oldKey, this, true, newKey);
}
