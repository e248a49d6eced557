/*
 * Checks that PlistDebug::DumpToClipboard replaces whatever the clipboard held with the document's
 * Dump listing. The listing marks an entry found by Find with a <search/> line between its key and
 * its value, and ends every line with the program's line end, never a CR.
 */
#include <gtest/gtest.h>

#include "framework/core/text.h"
#include "support/gui_fixtures.h"
#include "plist/plist_document.h"
#include "settings/plist_debug.h"

namespace {

TEST(PlistDebug, DumpPutsTheListingWithSearchMarksOnTheClipboard)
{
    testsupport::RecordingClipboard clipboard;
    clipboard.setText("something copied before");
    plist doc;
    doc.root().SetString("name", "Taq");
    // The search ignores letter case, so "taq" finds the value "Taq".
    doc.Find("taq");  // marks the entry
    PlistDebug::DumpToClipboard(doc);
    EXPECT_EQ(clipboard.text(), doc.Dump());
    const std::vector<std::string> lines = fw::splitLines(clipboard.text());
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[4], "\t<key>name</key>");
    EXPECT_EQ(lines[5], "\t<search/>");
    EXPECT_EQ(lines[6], "\t<string>Taq</string>");
    EXPECT_TRUE(clipboard.text().ends_with("</dict>" + fw::EndOfLine() + "</plist>" +
                                           fw::EndOfLine()));
    EXPECT_EQ(clipboard.text().find('\r'), std::string::npos);  // the program's line end
}

}  // namespace
