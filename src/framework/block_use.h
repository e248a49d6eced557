#pragma once
// What the blocks of memory behind a text keep alive, and for whom: the text
// itself, or the parts kept beside it (what edits removed, for their undo). A
// block is freed only when nothing holds any of it, so each is counted once at its
// whole size, however little of it is held; and one that only a small part of it
// keeps alive is found, for that part to be copied into a block of its own.
#include <QtGlobal>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace fw {

// A block of memory holding characters: where it starts, and its size.
struct TextBlock {
    const void* id = nullptr;
    std::size_t bytes = 0;
};

class BlockUse {
public:
    enum class Holder { Text, Kept };

    // `characters` of `block` are now held, or no longer held, by `holder`.
    void add(TextBlock block, qsizetype characters, Holder holder);
    void remove(TextBlock block, qsizetype characters, Holder holder);
    // Every kept part is let go at once.
    void removeKept();

    // Every block held, each once and whole.
    std::size_t bytes() const { return bytes_; }
    // What the text's blocks cost it: each whole, but one it holds only a small
    // part of at the part's size, which is what it costs once copied out.
    std::size_t textBytes() const { return textBytes_; }
    // What the kept parts cost beyond the text: each block they hold that the text
    // holds none of, or only a small part of (copied out once they let it go).
    std::size_t keptBytes() const { return keptBytes_; }

    // Whether `characters` held of a block of `bytes` leave most of it unused: under
    // a quarter.
    static bool smallPart(qsizetype characters, std::size_t bytes);
    // The blocks that only a small part of them keeps alive (with how many characters
    // of them are held, text and kept parts together), among those whose use fell
    // since they were last found such.
    struct Remnant {
        const void* id = nullptr;
        qsizetype held = 0;
    };
    std::vector<Remnant> remnants();

private:
    struct Use {
        std::size_t bytes = 0;
        qsizetype text = 0;
        qsizetype kept = 0;
    };
    void change(TextBlock block, qsizetype text, qsizetype kept);
    // What a block adds to each total.
    void count(const Use& use, int sign);
    // The use of a block still held fell.
    void fell(const void* id);
    // Keeps of fell_ the blocks still held of which only a small part is, once each,
    // and gives them to `remnants` where one is given.
    void sortOutFell(std::vector<Remnant>* remnants);
    static constexpr std::size_t kFellBeforeSorted = 64;

    std::unordered_map<const void*, Use> blocks_;
    // Blocks whose use fell: looked at by remnants().
    std::vector<const void*> fell_;
    std::size_t bytes_ = 0;
    std::size_t textBytes_ = 0;
    std::size_t keptBytes_ = 0;
};

}  // namespace fw
