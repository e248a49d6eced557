// The node's entry store, child lookup, raw value reads, type tests, key cursor
// and error channel.
#include <algorithm>
#include <charconv>
#include <utility>

#include "framework/core/dialogs.h"
#include "framework/core/text.h"
#include "plist/plist_dict.h"
#include "plist/plist_document.h"

namespace {

// The number an array key stands for, when it is the plain decimal text of one.
std::optional<long long> elementNumber(std::string_view key)
{
    // from_chars accepts an optional "-" and digits; converting the number back with to_string and
    // comparing rejects any other spelling of it. "12" gives 12; "012" and "-0" parse, but "12" ≠
    // "012" and "0" ≠ "-0", so both are names.
    long long n = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
    if (std::to_string(n) != key) return std::nullopt;  // "01", "+1" are names, not numbers
    return n;
}

}  // namespace

plistDict::plistDict() = default;

plistDict::~plistDict()
{
    // The subtree is taken apart one node at a time instead of through each node's
    // destructor in turn, so tearing down a deep tree needs no deep stack.
    std::vector<std::unique_ptr<plistDict>> pending;
    // Moves each child node out of its entry into pending, leaving the entry with a null node.
    const auto takeChildren = [&pending](plistDict& node) {
        for (const auto& entry : node.order_)
            if (entry->node) pending.push_back(std::move(entry->node));
    };
    takeChildren(*this);
    while (!pending.empty()) {
        // The node is moved out before pop_back, and its children are taken before it dies. When
        // it is destroyed at the end of the pass, its own destructor finds no child nodes left and
        // goes no deeper.
        const std::unique_ptr<plistDict> node = std::move(pending.back());
        pending.pop_back();
        takeChildren(*node);
    }
}

int plistDict::depth() const
{
    // Counts parent links: the root is at 0 and a child of the root at 1.
    int levels = 0;
    for (const plistDict* p = parent_; p; p = p->parent_) ++levels;
    return levels;
}

bool plistDict::roomForChild(std::string_view key)
{
    // A node already at kMaxDepth refuses any new child; the key is used only in the error
    // message.
    if (depth() < kMaxDepth) return true;
    SetError(true, std::string(key) + " is nested too deeply");
    return false;
}

plistDict* plistDict::attachNode(Entry& entry, bool array)
{
    // Replaces any node the entry had. The child takes the entry's key as its name, this node as
    // parent and the same document, so its errors reach the same error channel.
    entry.node = std::make_unique<plistDict>();
    entry.node->setUp(entry.key, array, this, rootClass_);
    return entry.node.get();
}

bool plistDict::isChildType(std::string_view type)
{
    return fw::textEquals(type, "dict") || fw::textEquals(type, "array");
}

// The lowered ASCII form of a key is the index for lookups that ignore letter case.
std::string plistDict::lookupKey(std::string_view key) { return fw::lowerAscii(key); }

plistDict::Entry* plistDict::findExact(std::string_view key) const
{
    const auto it = byKey_.find(std::string(key));
    return it == byKey_.end() ? nullptr : it->second;
}

plistDict::Entry* plistDict::find(std::string_view key)
{
    // Delegates to the const lookup. Casting the constness away is allowed here because the entry
    // belongs to this node, which is non-const in this call.
    return const_cast<Entry*>(std::as_const(*this).find(key));
}

const plistDict::Entry* plistDict::find(std::string_view key) const
{
    // An exact key wins. Otherwise the first entry indexed under the same lowered key is used:
    // with "Name" added before "NAME", find("name") returns the "Name" entry.
    if (Entry* exact = findExact(key)) return exact;
    const auto it = byLowerKey_.find(lookupKey(key));
    return it == byLowerKey_.end() ? nullptr : it->second.front();
}

void plistDict::addToIndex(Entry& entry)
{
    // Callers free the exact key before indexing: an existing pointer in byKey_ would be
    // overwritten while byLowerKey_ kept both entries.
    byKey_[entry.key] = &entry;
    byLowerKey_[lookupKey(entry.key)].push_back(&entry);
}

void plistDict::removeFromIndex(const Entry& entry)
{
    byKey_.erase(entry.key);
    const auto it = byLowerKey_.find(lookupKey(entry.key));
    if (it == byLowerKey_.end()) return;
    std::erase(it->second, &entry);
    // An empty bucket is dropped because find reads front() of any bucket it finds.
    if (it->second.empty()) byLowerKey_.erase(it);
}

const std::vector<std::unique_ptr<plistDict::Entry>>& plistDict::entries() const
{
    // Erased entries stay in order_ until this compaction, so pointers to them taken before an
    // erase stay valid until the next call here. The list returned holds live entries only.
    if (removedCount_ > 0) {
        std::erase_if(order_, [](const auto& e) { return e->removed; });
        removedCount_ = 0;
    }
    return order_;
}

plistDict::Entry& plistDict::insert(std::string_view key, std::string_view type)
{
    auto entry = std::make_unique<Entry>();
    entry->key = std::string(key);
    entry->type = std::string(type);
    // Entries live on the heap, so this reference stays valid while order_ grows.
    Entry& added = *entry;
    addToIndex(added);

    // An array keeps its elements in the order of their numbers, so an element
    // stored under a number below the last one goes to its place.
    auto position = order_.end();
    // Walking from the back, skipping removed and unnumbered entries, the insert point moves
    // before every element numbered above the new one and stops at the first that is not. With
    // 0,1,3 present, inserting "2" passes 3 and stops at 1, giving 0,1,2,3.
    if (const auto number = isArray_ ? elementNumber(key) : std::nullopt) {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            if ((*it)->removed) continue;
            const auto other = elementNumber((*it)->key);
            if (!other) continue;
            if (*other > *number) position = it.base() - 1;
            else break;
        }
    }
    order_.insert(position, std::move(entry));
    return added;
}

void plistDict::erase(Entry& entry)
{
    // The entry leaves the index at once, so count() drops now, but the Entry object stays in
    // order_ until entries() compacts it.
    removeFromIndex(entry);
    entry.node.reset();
    entry.value.clear();
    entry.removed = true;
    ++removedCount_;
}

plistDict::Entry& plistDict::valueEntry(std::string_view key)
{
    // Only the exact key is reused: a key differing only in case gets a new entry. A new entry
    // starts as "string", and the caller sets the real type.
    Entry* entry = findExact(key);
    if (!entry) return insert(key, "string");
    entry->node.reset();  // a value never keeps a child node behind it
    return *entry;
}

void plistDict::storeUnchecked(std::string_view key, std::string_view type, std::string text)
{
    Entry& entry = valueEntry(key);
    entry.value = std::move(text);
    entry.type = std::string(type);
    // Cleared, so Dump marks the entry <nosearch/>.
    entry.searched = false;
}

bool plistDict::store(std::string_view key, std::string_view testedType, std::string text)
{
    // CheckType returns 0 only when the exact key exists with another type. For example,
    // SetInteger on a "string" key fails with a Type Mismatch error. A missing key (2) or the same
    // type (1) lets the write go ahead.
    if (CheckType(key, testedType) == 0) return false;
    storeUnchecked(key, testedType, std::move(text));
    return true;
}

void plistDict::setUp(std::string_view name, bool isArray, plistDict* parent, plist* document)
{
    order_.clear();
    byKey_.clear();
    byLowerKey_.clear();
    removedCount_ = 0;
    name_ = std::string(name);
    isArray_ = isArray;
    parent_ = parent;
    rootClass_ = document;
    // -1 makes the first array element read from a file take number 0, since readEntries
    // increments indexOf_ before using it.
    indexOf_ = -1;
}

// Counts byKey_, so erased entries still waiting in order_ are not counted.
int plistDict::count() const { return static_cast<int>(byKey_.size()); }

bool plistDict::Exists(std::string_view key) const { return find(key) != nullptr; }

std::string plistDict::GetType(std::string_view key) const
{
    const Entry* entry = find(key);
    return entry ? entry->type : std::string();
}

std::string plistDict::ExactType(std::string_view key) const
{
    const Entry* entry = findExact(key);
    return entry ? entry->type : std::string();
}

plistDict* plistDict::addNode(std::string_view key, bool array, const char* existsMessage)
{
    SetError(false, "");
    // Only an exact duplicate is refused, so "Foo" can be added beside "foo".
    if (findExact(key)) {
        SetError(true, existsMessage + std::string(key) + " already exists");
        return nullptr;
    }
    if (!roomForChild(key)) return nullptr;
    Entry& entry = insert(key, array ? "array" : "dict");
    entry.searched = false;
    return attachNode(entry, array);
}

bool plistDict::AddChild(std::string_view key)
{
    return addNode(key, false, "Child exists: ") != nullptr;
}

bool plistDict::AddArray(std::string_view key)
{
    return addNode(key, true, "Array exists: ") != nullptr;
}

plistDict* plistDict::child(std::string_view key)
{
    Entry* entry = find(key);
    // Matching ignores letter case. A missing key becomes a new empty dict, and an existing dict
    // or array is returned as it stands.
    if (!entry) return addNode(key, false, "Child exists: ");  // a missing key: an empty dict
    if (entry->node) return entry->node.get();
    SetError(true, "Child exists: " + std::string(key) + " already exists");  // a plain value
    return nullptr;
}

plistDict* plistDict::index(int position)
{
    // Works only when an element is stored under the position's decimal text. It returns null for
    // a missing number and for a plain value element.
    Entry* entry = find(std::to_string(position));
    return entry ? entry->node.get() : nullptr;
}

std::string plistDict::GetValue(std::string_view key, std::string_view defaultValue)
{
    // Reading writes to the document: a key missing even when letter case is ignored gets the
    // default stored as a string. Because the default is stored first, the entry found below
    // always exists.
    if (!Exists(key)) storeUnchecked(key, "string", std::string(defaultValue));
    SetError(false, "");
    const Entry* entry = find(key);
    if (entry->node || isChildType(entry->type)) {
        SetError(true, "Key " + std::string(key) + " does not exist");
        return {};
    }
    return entry->value;
}

std::string plistDict::GetValue(std::string_view key) { return GetValue(key, ""); }

bool plistDict::TypeOK(std::string_view key)
{
    const std::string type = GetType(key);
    // A missing key has an empty type and so passes.
    if (isChildType(type)) {
        SetError(true, "Illegal Type: " + std::string(key) + " is a " + type);
        return false;
    }
    return true;
}

int plistDict::CheckType(std::string_view key, std::string_view typeName)
{
    SetError(false, "");
    const Entry* entry = findExact(key);
    // The return codes are 2 for a missing key, 1 for the same type and 0 for a mismatch, which
    // also sets an error.
    if (!entry) return 2;
    if (fw::textEquals(entry->type, typeName)) return 1;
    SetError(true, "Type Mismatch: " + std::string(key) + " is a " + entry->type);
    return 0;
}

void plistDict::MoveFirst()
{
    currentIndex_ = 0;
    eof_ = false;
}

void plistDict::MoveNext()
{
    ++currentIndex_;
    // Moving past the last key wraps to 0 and sets eof_. With 3 keys, index 2 becomes 3 > 2, then
    // 0 with eof_. An empty node sets eof_ on the first move.
    if (currentIndex_ > count() - 1) {
        currentIndex_ = 0;
        eof_ = true;
    }
}

void plistDict::MoveLast() { currentIndex_ = count() - 1; }

std::string plistDict::CurrentKey()
{
    // Out of range, for example after MoveLast on an empty node, which leaves -1: eof_ is set, the
    // cursor goes back to 0 and the key is empty.
    if (currentIndex_ < 0 || currentIndex_ > count() - 1) {
        eof_ = true;
        currentIndex_ = 0;
        return {};
    }
    // entries() compacts first, so its live list lines up with count().
    return entries()[static_cast<std::size_t>(currentIndex_)]->key;
}

void plistDict::SetError(bool isError, const std::string& message)
{
    // The flag and message belong to the whole document, so every call replaces the last state.
    // Without a document nothing is recorded.
    if (!rootClass_) return;
    rootClass_->error = isError;
    rootClass_->errorMessage = message;
    if (isError && rootClass_->debug) fw::MsgBox(message);
}
