/*
 * Asks the Save / Don't save / Cancel question before input not yet saved is dropped, and turns
 * typed text into its stored form. Lone surrogate halves are replaced first, then the text goes
 * through XmlStorable.
 */
#include "preferences/window_support.h"

#include "framework/ask_in_front.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "plist/xml_text.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

namespace WindowSupport {

bool KeepUnsavedInput(fw::Window& window, const char* where, const std::function<bool()>& unsaved,
                   const QString& question, const std::function<bool()>& save)
{
    bool keep = true;  // an error drops nothing
    Module_Errors::Guard(where, [&] {
        // With nothing unsaved there is no question, and the caller may drop the input.
        if (!unsaved()) {
            keep = false;
            return;
        }
        keep = fw::KeepUnsavedWorkInFront(
            window, Localization::SaveChangesQuestion(fw::fromQt(question),
                                              fw::fromQt(Localization::k_UnsavedChangesLost())),
            save);
    });
    return keep;
}

QString WholeCharacters(const QString& typed, QStringView forHalf)
{
    QString whole;
    whole.reserve(typed.size());
    for (qsizetype at = 0; at < typed.size(); ++at) {
        const QChar c = typed[at];
        // Only a high half followed by a low half is kept as a pair; a low half first, or a high
        // half at the very end, is replaced.
        if (c.isHighSurrogate() && at + 1 < typed.size() && typed[at + 1].isLowSurrogate()) {
            whole += c;
            whole += typed[++at];
        } else {
            whole += c.isSurrogate() ? forHalf : QStringView(&c, 1);
        }
    }
    return whole;
}

std::string StorableText(const QString& typed)
{
    // With the default empty forHalf, lone halves are dropped rather than reaching the file.
    return XmlStorable(fw::fromQt(WholeCharacters(typed)));
}

}  // namespace WindowSupport
