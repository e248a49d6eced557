// Entry points for the property-list reader and the document load.
#include "entry_points.h"
#include "framework/core/text.h"
#include "plist/plist_document.h"
#include "plist/xml_text.h"
#include "support.h"

namespace FuzzEntry {

namespace {

// The entry lines of a root as the writer prints them.
std::string rootLines(const plist& doc)
{
    std::string out;
    doc.root().Write(out, 1);
    return out;
}

}  // namespace

int PlistReader(const std::uint8_t* data, std::size_t size)
{
    // The bytes as what follows a root's "<dict>" line.
    plist doc;
    PlistLineReader in(asText(data, size));
    doc.root().Load(&in, "root", false, nullptr, &doc, true);
    if (in.malformed) return 0;  // refused as a whole
    const std::string written = rootLines(doc);

    // What the writer printed, closed as the document closes it, reads back as the
    // same tree.
    const std::string closed = written + "</dict>\n";
    plist back;
    PlistLineReader again(closed);
    back.root().Load(&again, "root", false, nullptr, &back, true);
    Require(!again.malformed, "a written tree is read whole");
    Require(rootLines(back) == written, "a written tree reads back the same");
    return 0;
}

int PlistDocument(const std::uint8_t* data, std::size_t size)
{
    // Binary property lists (the document knows them ignoring letter case) go
    // through the converter program: too slow to fuzz.
    if (size >= 6 && fw::textEquals(asText(data, 6), "bplist")) return 0;
    const std::string file = writeScratchFile("Prefs.plist", data, size);
    std::string saved;
    {
        plist doc(file);
        Require(doc.error || !doc.headers.empty(), "a document read has its header lines");
        saved = doc.Text();
        doc.error = false;  // a save leaves the load's error as it was
        doc.Save();
        Require(!doc.error, "the document saves");
    }
    plist reread(file);
    Require(!reread.error, "a saved document reads back");
    Require(reread.Text() == saved, "a saved document reads back the same");
    return 0;
}

}  // namespace FuzzEntry
