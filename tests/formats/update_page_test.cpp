// The update page: which offered version is newer, and the values of its keys.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "formats/update_page.h"

namespace {

using UpdatePage::IsNewerVersion;

std::string dataPath(const std::string& name) { return std::string(SW_TEST_DATA_DIR) + "/" + name; }

TEST(UpdateVersionRule, DotSeparatedNumbersComparedAsNumbers)
{
    const struct {
        const char* own;
        const char* offered;
        bool newer;
    } rows[] = {
        {"2.1.0", "2.1.0", false},
        {"2.1.0", "2.2.0", true},
        {"2.2.0", "2.1.0", false},
        {"2.9.0", "2.10.0", true},  // as numbers: 10 follows 9
        {"2.10.0", "2.9.0", false},
        {"2.1.0", "2.1.0.1", true},
        {"2.1.0", "2.1", false},  // a missing part counts 0
        {"1.0", "1.0.0", false},  // so these are the same version
        {"1.0.0", "1.0", false},
        {"2.1", "2.1.1", true},
        {"2.1.0", "02.01.01", true},
        {"2.1.0", "3", true},
        {"2.1.0", "123456789012345678901234.0", true},  // no overflow
        // Not a version: never newer.
        {"2.1.0", " 2.2.0", false},
        {"2.1.0", "2.2.0 ", false},
        {"2.1.0", "", false},
        {"2.1.0", "2.2.0b", false},
        {"2.1.0", "2..2", false},
        {"2.1.0", "2.2.", false},
        {"2.1.0", "-3.0.0", false},
        {"2.1.0", "<b>9</b>", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsNewerVersion(row.own, row.offered), row.newer)
            << row.own << " against '" << row.offered << "'";
}

// The page's version is trimmed of the blanks and line breaks around it, and is
// readable only as dot-separated whole numbers.
TEST(UpdateVersionRule, ThePagesVersionIsTrimmedAndReadableOnlyAsNumbers)
{
    const struct {
        const char* page;
        const char* version;
        bool readable;
    } rows[] = {
        {"<version>3.0.1</version>", "3.0.1", true},
        {"<version> 9.0.0 </version>", "9.0.0", true},
        {"<version>\n9.0.0\n</version>", "9.0.0", true},
        {"<version>\r\n\t9.0.0\r\n</version>", "9.0.0", true},
        {"<version>9.0.0 beta</version>", "9.0.0 beta", false},
        {"<version>3.0.1-rc1</version>", "3.0.1-rc1", false},
        {"<version>v9.0.0</version>", "v9.0.0", false},
        {"<version>9.0\n.0</version>", "9.0\n.0", false},  // only the outside is trimmed
        {"<version> \n </version>", "", false},
        {"<name>no version</name>", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        const std::string version = UpdatePage::PageVersion(row.page);
        EXPECT_EQ(version, row.version);
        EXPECT_EQ(UpdatePage::IsReadableVersion(version), row.readable);
    }
}

std::string fixturePage()
{
    std::ifstream in(dataPath("update_page.html"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(UpdatePage, ValuesAreTheTextBetweenTheFirstTagsOfTheirKey)
{
    const std::string page = fixturePage();
    const struct {
        const char* key;
        std::string page;
        const char* value;
    } rows[] = {
        {"name", page, "Strandwright NEXT"},
        {"description_english", page, "Faster checks.\nBetter lists."},  // line breaks kept
        {"url_Windows", page, "https://strandwright.example.org/Strandwright.exe"},
        {"version", "<version> 2.2 </version>", " 2.2 "},      // blanks kept
        {"version", "<VERSION>2.2</Version>", "2.2"},          // tags in any case
        {"name", "<name>A</name><name>B</name>", "A"},         // the first one
        {"name", "<name></name>", ""},                          // nothing between
        {"name", "no tags here", ""},                          // missing
        {"name", "<name>open only", ""},                        // no closing tag
        {"name", "</name> before <name>x</name>", ""},          // first closing tag first
        {"name", "<name_long>x</name_long><name>y</name>", "y"},  // whole key only
        {"description", "<description_english>E</description_english>"
                        "<description>D</description>", "D"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(UpdatePage::ParseKey(row.key, row.page), row.value)
            << row.key << " in " << row.page;
}

}  // namespace
