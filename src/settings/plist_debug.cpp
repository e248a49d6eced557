/*
 * Hands plist::Dump's text straight to fw::setClipboardText, so the listing's form is wholly
 * Dump's.
 */
#include "settings/plist_debug.h"

#include "framework/clipboard.h"
#include "plist/plist_document.h"

namespace PlistDebug {

void DumpToClipboard(const plist& document) { fw::setClipboardText(document.Dump()); }

}  // namespace PlistDebug
