#pragma once
// One node of a property-list document: a dict or an array of entries, each a key,
// a type name and either a value held as text or a child node. Keys keep the
// spelling they were stored with, and keys that differ only in letter case (a file
// from another tool may hold "Case" and "case") are separate entries. A lookup for
// reading (the getters, Exists, GetType, child of a key the node holds) takes the
// entry of exactly that key, else the first stored entry whose key matches
// ignoring ASCII letter case, so the program's own keys are read however a file
// spells them. Every change (the setters, AddChild, AddArray, Remove, Move, Copy,
// Rename, and a getter storing its default) goes by exactly the key it is given:
// it never writes into, replaces or removes an entry spelled otherwise, which
// keeps the value it holds. Entries
// keep the order in which they were stored (an array's elements the order of their
// numbers), and that one order serves the key cursor, the writer and the search.
//
// Nothing here throws for a bad key or a wrong type: a failure sets the owning
// document's error flag and message (shown in a message box when the document's
// debug switch is on), answers the neutral value and leaves the node unchanged.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plist/plist_date.h"

class plist;
class PlistLineReader;

class plistDict {
public:
    // The deepest a node may sit below its document's root. Every walk of a tree
    // (reading, writing, copying, searching) recurses once per level, so the limit
    // keeps a corrupt or hostile file from exhausting the stack; real documents
    // nest a handful of levels.
    static constexpr int kMaxDepth = 512;

    plistDict();
    ~plistDict();
    plistDict(const plistDict&) = delete;
    plistDict& operator=(const plistDict&) = delete;

    // --- The node itself ---------------------------------------------------
    // The key under which the node hangs in its parent ("root" for a root).
    const std::string& name() const { return name_; }
    bool isArray() const { return isArray_; }
    plistDict* parent() const { return parent_; }
    // The number of nodes above this one (0 for a root).
    int depth() const;
    // The document that receives the node's errors; none for a free node.
    plist* rootClass() const { return rootClass_; }
    // An array's running element number: the number of the element read or
    // appended last, -1 in a new node.
    int indexOf() const { return indexOf_; }
    // The node's path as last built by AbsolutePath.
    const std::string& path() const { return path_; }

    // --- Entries, lookups and children ------------------------------------
    // The number of entries, values and children together.
    int count() const;
    bool Exists(std::string_view key) const;
    // The entry's type name; the empty text for a key the node lacks.
    std::string GetType(std::string_view key) const;
    // The type name of the entry of exactly that key, the one a setter stores into;
    // the empty text when the node holds no entry so spelled.
    std::string ExactType(std::string_view key) const;
    // The child node of that key, made as an empty dict when the key is missing.
    // None when the key holds a plain value (AddChild's error is then set).
    plistDict* child(std::string_view key);
    // The child node whose key is the decimal text of position; none when there is
    // no such child. Creates nothing, sets no error.
    plistDict* index(int position);
    // Adds an empty dict (AddChild) or array (AddArray) child under the key. A key
    // the node holds already is refused with "Child exists: " / "Array exists: ",
    // a child deeper than kMaxDepth with "<key> is nested too deeply"; a key
    // spelled otherwise stands beside the new one. True when the child was added.
    bool AddChild(std::string_view key);
    bool AddArray(std::string_view key);

    // The value text of a value entry; a missing key is first stored as a "string"
    // entry holding the default. A dict or array entry answers the empty text with
    // "Key <key> does not exist". Clears the document's error first.
    std::string GetValue(std::string_view key, std::string_view defaultValue);
    std::string GetValue(std::string_view key);
    // False, with "Illegal Type: <key> is a <type>", for a dict or array entry.
    bool TypeOK(std::string_view key);
    // The test a setter makes, on the entry of exactly that key: 0: the entry has
    // another type ("Type Mismatch: " set), 1: the same type, 2: no such key.
    // Clears the document's error first.
    int CheckType(std::string_view key, std::string_view typeName);

    // The key cursor over the entries, from position 0.
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    // The key under the cursor; past the end the empty text, and eof is set.
    std::string CurrentKey();
    bool eof() const { return eof_; }
    int currentIndex() const { return currentIndex_; }

    // Records an error state on the owning document (nothing without one).
    void SetError(bool isError, const std::string& message);

    // --- Typed values ------------------------------------------------------
    // Setters store the value's text form under the key unless the key holds an
    // entry of another type ("Type Mismatch: <key> is a <type>"). SetData stores
    // over any entry (a dict or array there goes with everything under it) and
    // leaves the error as it was.
    void SetString(std::string_view key, std::string_view text);
    void SetInteger(std::string_view key, double number);  // "-#": nearest whole number
    void SetDouble(std::string_view key, double number);   // "-#.#": one decimal place
    void SetReal(std::string_view key, double number);
    void SetBoolean(std::string_view key, bool value);
    void SetDate(std::string_view key, const plistDate& date);
    void SetData(std::string_view key, std::string_view text);

    // Getters with a default store the default when the key is missing, so
    // reading completes the document. The one-argument forms pass "", 0, 0.0,
    // True (GetBoolean) and the current date and time (GetDate).
    std::string GetString(std::string_view key, std::string_view defaultValue);
    std::string GetString(std::string_view key);
    std::string GetData(std::string_view key, std::string_view defaultValue);
    std::string GetData(std::string_view key);
    std::int32_t GetInteger(std::string_view key, std::int32_t defaultValue);
    std::int32_t GetInteger(std::string_view key);
    double GetDouble(std::string_view key, double defaultValue);
    double GetDouble(std::string_view key);
    double GetReal(std::string_view key, double defaultValue);
    double GetReal(std::string_view key);
    bool GetBoolean(std::string_view key, bool defaultValue);
    bool GetBoolean(std::string_view key);
    // No date for a dict or array entry; the current date and time, with "Could
    // not create date object from <key>(<text>)", for a text that is no date.
    std::optional<plistDate> GetDate(std::string_view key, const plistDate& defaultValue);
    std::optional<plistDate> GetDate(std::string_view key);

    // --- Values of a type the caller can hold --------------------------------
    // The entry's value when it is of a kind the caller can hold, else nothing: for
    // a missing key and for any other entry, which the caller then leaves to its
    // own default rather than taking a neutral value for it. They store nothing and
    // set no error.
    // A <string> entry's text.
    std::optional<std::string> StringIfHeld(std::string_view key) const;
    // A <true/> or <false/> entry, or a <string> holding "true" or "false"
    // (letter case ignored).
    std::optional<bool> BooleanIfHeld(std::string_view key) const;
    // An <integer>, <real> or <string> entry whose text reads as a whole number
    // that fits 32 bits (blanks around it allowed; "12", "-3", "12.0", "1.2e1").
    std::optional<std::int32_t> IntegerIfHeld(std::string_view key) const;
    // An <array> entry whose every element is a <string>: their texts in order.
    std::optional<std::vector<std::string>> StringsIfHeld(std::string_view key) const;

    // The number as two digits ("07", "12").
    static std::string MakeTwo(int number);
    // The stored text of a date: 2008-03-05T14:07:09Z (the year without leading
    // zeros, so the year 800 gives "800-...").
    static std::string DateText(const plistDate& date);
    // Reads a date text: year, month and day joined by "-", then optionally "T"
    // and hour, minute and second joined by ":" and a final "Z". None when the date
    // part names no real calendar day; a missing time field reads 0.
    static std::optional<plistDate> ReadDateText(std::string_view text);
    // A number as a whole 32-bit number: the fraction cut off, held to the range.
    static std::int32_t WholeNumber(double number);

    // --- XML text ----------------------------------------------------------
    // Fills the node from the reader, which stands after the node's opening tag,
    // up to and including its closing tag. With readContent false (or no reader)
    // it only sets the node up, empty.
    void Load(PlistLineReader* in, std::string_view name, bool isArray, plistDict* parent,
              plist* document, bool readContent);
    // Appends the lines of the node's entries, indented by `indent` TABs, each
    // ended by the end-of-line; the node's own opening and closing lines are the
    // caller's.
    void Write(std::string& out, int indent) const;
    // The text without its leading characters below code 32.
    static std::string StripAll(std::string_view text);
    // "&", "<" and ">" as "&amp;", "&lt;" and "&gt;".
    static std::string BracketsToCode(std::string_view text);
    // The predefined XML entities and numeric character references back into
    // characters; an "&" that starts no entity stays as it is.
    static std::string CodeToBrackets(std::string_view text);

    // The node's entries as the writer prints them, each key line of a dict
    // followed by "<search/>" when the entry has a search mark, "<nosearch/>"
    // otherwise: the debug listing.
    std::string Dump(int indent) const;

    // --- Structure editing -------------------------------------------------
    // Appends an element to an array node under the next number ("0", "1", ...);
    // on a dict node nothing is stored and "<name> is not an array" is set.
    void AppendInteger(std::int32_t value);
    void AppendDict();
    void AppendArray();
    void AppendBoolean(bool value);
    void AppendDouble(double value);
    void AppendString(std::string_view text);
    void AppendData(std::string_view text);
    void AppendDate(const plistDate& date);
    // Clears the error; false, with "<name> is not an array", for a dict node.
    bool CheckArray();
    // Removes an entry with everything under it. In an array node a number (or a
    // text that is one) removes that element and the later ones move down by one,
    // so the numbers stay gapless ("Subscript out of range" for a number the array
    // lacks); in a dict node every text is a key.
    void Remove(std::string_view key);
    void Remove(int position);

    // --- Paths, move, copy and rename -------------------------------------
    // ":root" and the names of the nodes down to this one (":root:Window_Oligo:
    // WindowPos"); also kept in path().
    std::string AbsolutePath();
    // Copies the entry of the key, with everything under it, into the target: into
    // a dict under the new key (or the same key when that is empty), into an array
    // as a new element. With removeSource the entry is then removed, but only when
    // every step of the copy succeeded. Moving an entry onto itself changes
    // nothing; moving a node into itself or below it is refused.
    void Move(std::string_view key, plistDict* target, bool removeSource, std::string_view newKey);
    void Move(std::string_view key, plistDict* target);
    void Copy(std::string_view key, plistDict* target);
    // "Key <new> already exists." when the node holds the new key already, so
    // spelled: a rename may change letter case alone.
    void Rename(std::string_view oldKey, std::string_view newKey);

private:
    friend class plist;

    struct Entry {
        std::string key;
        std::string type;
        std::string value;                // value entries only
        std::unique_ptr<plistDict> node;  // dict and array entries only
        std::optional<bool> searched;     // the search mark: none, False or True
        bool removed = false;
    };

    static bool isChildType(std::string_view type);
    static std::string lookupKey(std::string_view key);

    // For reading: the entry of exactly the key, else the first stored one matching
    // it ignoring letter case.
    Entry* find(std::string_view key);
    const Entry* find(std::string_view key) const;
    // For changing: the entry of exactly the key.
    Entry* findExact(std::string_view key) const;
    void addToIndex(Entry& entry);
    void removeFromIndex(const Entry& entry);
    // The live entries in key order.
    const std::vector<std::unique_ptr<Entry>>& entries() const;
    // A new entry at its place in the key order.
    Entry& insert(std::string_view key, std::string_view type);
    void erase(Entry& entry);
    // The entry of exactly the key, made when missing, holding a plain value (a
    // child it held is released).
    Entry& valueEntry(std::string_view key);
    // Stores the text under the key after CheckType with `testedType`; false when
    // refused.
    bool store(std::string_view key, std::string_view testedType, std::string text);
    void storeUnchecked(std::string_view key, std::string_view type, std::string text);
    plistDict* addNode(std::string_view key, bool array, const char* existsMessage);
    // Sets "<key> is nested too deeply" and answers false when a child of this node
    // would sit deeper than kMaxDepth.
    bool roomForChild(std::string_view key);
    // Gives a new dict or array entry its empty child node.
    plistDict* attachNode(Entry& entry, bool array);
    void setUp(std::string_view name, bool isArray, plistDict* parent, plist* document);
    void readEntries(PlistLineReader& in);
    Entry& startEntry(const std::string& key, std::string_view type);
    void writeLines(std::string& out, int indent, bool searchMarks) const;
    Entry* appendEntry(std::string_view type);
    void rekey(Entry& entry, std::string newKey);
    bool isInside(const plistDict* node) const;
    bool copyEntry(const Entry& entry, plistDict& target, const std::string& targetKey,
                   std::string& failure) const;

    std::string name_;
    bool isArray_ = false;
    plistDict* parent_ = nullptr;
    plist* rootClass_ = nullptr;
    int indexOf_ = -1;
    int currentIndex_ = 0;
    bool eof_ = false;
    std::string path_;

    // Key order; removed entries stay as tombstones until the next walk by
    // position, so removing stays cheap in big nodes.
    mutable std::vector<std::unique_ptr<Entry>> order_;
    mutable std::size_t removedCount_ = 0;
    std::unordered_map<std::string, Entry*> byKey_;  // exact key
    // Lower-cased key: the entries so spelled ignoring case, in the order stored.
    std::unordered_map<std::string, std::vector<Entry*>> byLowerKey_;
};
