/*
 * Checks that OpenLink and ShowFolder hand their target to the recording opener and succeed
 * silently while it opens things. When it refuses, they answer false and show one message that
 * tells the user where to go by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gui_fixtures.h"
#include "framework/core/dialogs.h"
#include "settings/open_links.h"

namespace {

using Opener = testsupport::RecordingOpener;

TEST(OpenLinks, WhatNoProgramOpensIsReportedWithWhereToGo)
{
    const struct {
        const char* link;
        const char* message;  // when nothing opens it
    } rows[] = {
        {"http://www.example.org/page", "No web browser could be started. The address is: "
                                        "http://www.example.org/page"},
        {"mailto:lab%40example.org?Subject=New version&Body=Tell me",
         "No mail program could be started. Please write to: lab@example.org"},
        {"MAILTO:info@example.org", "No mail program could be started. Please write to: "
                                    "info@example.org"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.link);
        Opener opener;
        fw::ScriptedDialogs dialogs;
        EXPECT_TRUE(Global_Methods::OpenLink(row.link));
        EXPECT_TRUE(dialogs.messages().empty());
        // From here on the recording opener reports failure.
        opener.opens = false;
        EXPECT_FALSE(Global_Methods::OpenLink(row.link));
        // For mail links the message shows the address alone: percent escapes are decoded, the
        // query is dropped and the scheme is matched in any letter case.
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{row.message});
        // Both attempts passed the link unchanged, so only the message is rewritten.
        EXPECT_EQ(opener.urls, (std::vector<std::string>(2, row.link)));  // as written
    }

    Opener opener;
    opener.opens = false;
    fw::ScriptedDialogs dialogs;
    // The message shows the folder with ".." resolved, so "downloads/.." drops out of the path.
    EXPECT_FALSE(Global_Methods::ShowFolder("/tmp/downloads/../updates"));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{
                                      "No file browser could be started. The folder is: "
                                      "/tmp/updates"});
}

}  // namespace
