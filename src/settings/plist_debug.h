#pragma once
// The debug listing of a property-list document on the clipboard. The document
// layer is plain C++ without a clipboard: it composes the listing (plist::Dump),
// and this puts it on the clipboard the program uses.
class plist;

namespace PlistDebug {

// Replaces the clipboard's text by the document's debug listing: its lines as a
// save writes them, each key line followed by "<search/>" or "<nosearch/>" for
// the entry's search mark, every line ended by the program's end-of-line.
void DumpToClipboard(const plist& document);

}  // namespace PlistDebug
