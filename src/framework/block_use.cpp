/*
 * Keeps, for each memory block behind a text, how many of its characters the text and the kept
 * parts hold, and keeps three byte totals in step with those counts. Every change first takes the
 * block's old share out of the totals, then updates its counts, then adds the new share back, so
 * the totals never need a full recount. Blocks whose use fell are noted in fell_ and later
 * filtered by remnants().
 */
#include "framework/block_use.h"

#include <QChar>

#include <algorithm>

namespace fw {

bool BlockUse::smallPart(qsizetype characters, std::size_t bytes)
{
    // Held under a quarter of the block: 100 characters of 2 bytes is 200, times 4 is 800, which
    // is under a 1000-byte block, so that is a small part.
    return static_cast<std::size_t>(characters) * sizeof(QChar) * 4 < bytes;
}

void BlockUse::add(TextBlock block, qsizetype characters, Holder holder)
{
    if (characters == 0) return;
    change(block, holder == Holder::Text ? characters : 0,
           holder == Holder::Kept ? characters : 0);
}

void BlockUse::remove(TextBlock block, qsizetype characters, Holder holder)
{
    if (characters == 0) return;
    change(block, holder == Holder::Text ? -characters : 0,
           holder == Holder::Kept ? -characters : 0);
    // Only a block still held is noted; one whose counts both reached zero was erased by change().
    if (blocks_.contains(block.id)) fell(block.id);
}

void BlockUse::fell(const void* id)
{
    // Skips only an id repeated in a row; sortOutFell() removes other duplicates.
    if (!fell_.empty() && fell_.back() == id) return;
    fell_.push_back(id);
    // A text set again and again between edits leaves no growing list.
    if (fell_.size() > kFellBeforeSorted) sortOutFell(nullptr);
}

void BlockUse::sortOutFell(std::vector<Remnant>* remnants)
{
    std::sort(fell_.begin(), fell_.end());
    fell_.erase(std::unique(fell_.begin(), fell_.end()), fell_.end());
    // Those gone or no longer small parts are forgotten; the rest stay until they are.
    std::erase_if(fell_, [&](const void* id) {
        const auto it = blocks_.find(id);
        if (it == blocks_.end()) return true;
        const qsizetype held = it->second.text + it->second.kept;
        if (!smallPart(held, it->second.bytes)) return true;
        if (remnants) remnants->push_back({id, held});
        return false;
    });
}

void BlockUse::count(const Use& use, int sign)
{
    const auto add = [sign](std::size_t& total, std::size_t bytes) {
        // Because the same Use gives the same amounts each time, count(use, -1) undoes exactly
        // what count(use, +1) added.
        total = sign > 0 ? total + bytes : total - bytes;
    };
    add(bytes_, use.bytes);
    const bool textsSmallPart = smallPart(use.text, use.bytes);
    if (use.text > 0)
        add(textBytes_, textsSmallPart ? static_cast<std::size_t>(use.text) * sizeof(QChar)
                                       : use.bytes);
    // The kept parts cost the whole block only where the text does not already pay for it whole.
    if (use.kept > 0 && (use.text == 0 || textsSmallPart)) add(keptBytes_, use.bytes);
}

void BlockUse::change(TextBlock block, qsizetype text, qsizetype kept)
{
    auto [it, fresh] = blocks_.try_emplace(block.id, Use{block.bytes, 0, 0});
    // The old share leaves the totals before the counts change, or the totals would drift.
    if (!fresh) count(it->second, -1);
    it->second.text += text;
    it->second.kept += kept;
    Q_ASSERT(it->second.text >= 0 && it->second.kept >= 0);
    if (it->second.text == 0 && it->second.kept == 0) blocks_.erase(it);
    else count(it->second, +1);
}

void BlockUse::removeKept()
{
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (it->second.kept == 0) {
            ++it;
            continue;
        }
        count(it->second, -1);
        it->second.kept = 0;
        if (it->second.text == 0) {
            it = blocks_.erase(it);
        } else {
            count(it->second, +1);
            // The text still holds the block but its use dropped, so it may now be a small part.
            fell(it->first);
            ++it;
        }
    }
}

std::vector<BlockUse::Remnant> BlockUse::remnants()
{
    std::vector<Remnant> out;
    sortOutFell(&out);
    return out;
}

}  // namespace fw
