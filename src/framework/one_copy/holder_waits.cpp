#include "framework/one_copy/holder_waits.h"

#include <algorithm>

namespace fw {

void HolderWaits::heldAt(const OneCopyFacts& f, std::int64_t now)
{
    bool another = answerSince_ < 0;
    for (const LockHolder& holder : f.table) {
        if (!holder.onThisFile || !holder.exclusive || holder.who.seen <= 0) continue;
        if (holder.who.seen != locked_.seen || holder.who.started != locked_.started) {
            locked_ = holder.who;
            another = true;
        }
        break;
    }
    // Lines cut short or unread tell nothing; none after a copy's, that it ended and another
    // holds the file, its lines yet to be written.
    using Form = HolderLines::Form;
    const HolderLines& l = f.lines;
    const bool whole = l.form == Form::Whole || l.form == Form::Older;
    const bool tells = l.form != Form::Cut && l.form != Form::Unread;
    if (tells && (whole && l.known() ? l.who : CopyIdentity{}) != named_) {
        named_ = whole && l.known() ? l.who : CopyIdentity{};
        another = true;
    }
    if (!another) return;
    answerSince_ = now;
    endSince_ = -1;
}

bool HolderWaits::quittingAt(std::int64_t now)
{
    if (endSince_ >= 0) return false;
    endSince_ = now;
    return true;
}

std::int64_t HolderWaits::left(std::int64_t since, int whileMs, std::int64_t now)
{
    return since < 0 ? whileMs : std::max<std::int64_t>(0, since + whileMs - now);
}

}  // namespace fw
