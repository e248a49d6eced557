// Our documents against a real peer: Python's standard plistlib reads what our
// writer produces, and we read what plistlib writes.
#include <gtest/gtest.h>

#include "framework/core/command.h"
#include "plist/plist_document.h"
#include "plist_test_support.h"

namespace {

using plisttest::TempFolder;

// Prints every entry of a property-list file as "path type value", containers
// with their entry count, values as Python's repr.
constexpr const char* kListing = R"(
import datetime, plistlib, sys
def show(path, v):
    if isinstance(v, dict):
        print(path, "dict", len(v))
        for k, x in v.items(): show(path + "/" + k if path else k, x)
    elif isinstance(v, list):
        print(path, "array", len(v))
        for i, x in enumerate(v): show(path + "/" + str(i), x)
    else:
        kind = {bool: "boolean", int: "integer", float: "real", str: "string",
                datetime.datetime: "date", bytes: "data"}[type(v)]
        print(path, kind, v.isoformat() if kind == "date" else repr(v))
with open(sys.argv[1], "rb") as f:
    for k, x in plistlib.load(f).items(): show(k, x)
)";

constexpr const char* kWriter = R"(
import datetime, plistlib, sys
value = {
    "name": "Tom & Jerry <3>", "count": 42, "neg": -7, "ratio": 0.25, "big": 1e20,
    "on": True, "off": False, "when": datetime.datetime(2008, 3, 5, 14, 7, 9),
    "nested": {"a": {"b": "deep"}}, "list": [1, "two", 3.5, True, [], {}],
    "emptyDict": {}, "emptyArray": [], "unit": "5 \u00b5g", "blank": "",
}
binary = len(sys.argv) > 2
with open(sys.argv[1], "wb") as f:
    plistlib.dump(value, f, fmt=plistlib.FMT_BINARY if binary else plistlib.FMT_XML)
)";

std::string python(const char* script, const std::filesystem::path& file, bool binary = false)
{
    std::vector<std::string> args = {"-c", script, file.string()};
    if (binary) args.push_back("binary");
    const auto result = fw::RunCommand("python3", args);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}

TEST(PlistInterop, PlistlibReadsWhatWeWrite)
{
    TempFolder folder;
    const auto file = folder / "ours.plist";
    plist doc(file);
    plistDict& root = doc.root();
    root.SetString("name", "Tom & Jerry <3>");
    root.SetString("multi", "l1\nl2");
    root.SetInteger("count", -42);
    root.SetDouble("ratio", 1.25);
    root.SetDouble("half", 0.5);
    root.SetBoolean("on", true);
    root.SetBoolean("off", false);
    root.SetDate("when", {2008, 3, 5, 14, 7, 9});
    root.child("WindowPos")->SetInteger("left", 10);
    root.child("WindowPos")->SetInteger("top", 20);
    root.AddArray("rows");
    plistDict* rows = root.child("rows");
    rows->SetString("0", "a");
    rows->AddChild("1");
    rows->child("1")->SetInteger("n", 1);
    rows->AddArray("2");
    root.AddChild("empty");
    root.SetString("unit", "5 \xC2\xB5g");
    root.SetString("blank", "");

    doc.Save();
    EXPECT_EQ(python(kListing, file),
              "name string 'Tom & Jerry <3>'\n"
              "multi string 'l1\\nl2'\n"
              "count integer -42\n"
              "ratio real 1.3\n"
              "half real 0.5\n"
              "on boolean True\n"
              "off boolean False\n"
              "when date 2008-03-05T14:07:09\n"
              "WindowPos dict 2\n"
              "WindowPos/left integer 10\n"
              "WindowPos/top integer 20\n"
              "rows array 3\n"
              "rows/0 string 'a'\n"
              "rows/1 dict 1\n"
              "rows/1/n integer 1\n"
              "rows/2 array 0\n"
              "empty dict 0\n"
              "unit string '5 \xC2\xB5g'\n"
              "blank string ''\n");
}

void expectTheWrittenValues(plist& doc)
{
    plistDict& root = doc.root();

    EXPECT_EQ(root.GetString("name"), "Tom & Jerry <3>");
    EXPECT_EQ(root.GetInteger("count"), 42);
    EXPECT_EQ(root.GetInteger("neg"), -7);
    EXPECT_EQ(root.GetDouble("ratio"), 0.25);
    EXPECT_EQ(root.GetDouble("big"), 1e20);
    EXPECT_TRUE(root.GetBoolean("on", false));
    EXPECT_FALSE(root.GetBoolean("off", true));
    EXPECT_EQ(root.GetDate("when"), (plistDate{2008, 3, 5, 14, 7, 9}));
    EXPECT_EQ(root.child("nested")->child("a")->GetString("b"), "deep");
    EXPECT_EQ(root.GetString("unit"), "5 \xC2\xB5g");
    EXPECT_EQ(root.GetString("blank"), "");

    plistDict* list = root.child("list");
    ASSERT_TRUE(list->isArray());
    EXPECT_EQ(list->count(), 6);
    EXPECT_EQ(list->GetInteger("0"), 1);
    EXPECT_EQ(list->GetString("1"), "two");
    EXPECT_EQ(list->GetDouble("2"), 3.5);
    EXPECT_TRUE(list->GetBoolean("3", false));
    ASSERT_NE(list->index(4), nullptr);
    EXPECT_TRUE(list->index(4)->isArray());
    EXPECT_EQ(list->index(4)->count(), 0);
    ASSERT_NE(list->index(5), nullptr);
    EXPECT_FALSE(list->index(5)->isArray());
    EXPECT_EQ(root.child("emptyDict")->count(), 0);
    EXPECT_TRUE(root.child("emptyArray")->isArray());
    EXPECT_EQ(root.count(), 14);  // every read found its key: nothing was added
    const std::pair<const char*, const char*> types[] = {
        {"count", "integer"}, {"ratio", "real"}, {"on", "boolean"}, {"when", "date"},
        {"nested", "dict"},   {"list", "array"}, {"name", "string"},
    };
    for (const auto& [key, type] : types) EXPECT_EQ(root.GetType(key), type) << key;
    EXPECT_FALSE(doc.error) << doc.errorMessage;
}

// Valid lists as other tools write them, and lists complete up to their root
// dict's end: each is read whole, and what we save from it is a whole list that
// plistlib reads with the same entries and we read back the same.
TEST(PlistInterop, ValidListsAreReadAndSavedAsWholeLists)
{
    const auto data = [](const char* name) {
        return plisttest::readFile(std::filesystem::path(SW_TEST_DATA_DIR) / name);
    };
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD "
        "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    const std::string entry = "<dict>\n\t<key>a</key>\n\t<integer>1</integer>\n</dict>\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* listing;
    } cases[] = {
        {"plistlib: an empty dict", data("plistlib_empty.plist"), ""},
        {"plistlib: line breaks in a key and a value", data("plistlib_line_breaks.plist"),
         "k string 'x'\ntwo\nlines string 'a\\nb'\n"},
        {"plistutil from a binary list: line breaks, empty containers",
         data("plistutil_line_breaks.plist"), "arr array 0\ne dict 0\ntwo\nlines string 'a\\nb'\n"},
        {"UTF-16, little-endian", data("utf16le.plist"), "k string 'x'\nunit string '5 \u00b5g'\n"},
        {"UTF-16, big-endian", data("utf16be.plist"), "k string 'x'\nunit string '5 \u00b5g'\n"},
        {"CDATA sections and a comment",
         head + "<dict>\n\t<key><![CDATA[a<b]]></key>\n\t<string><![CDATA[x<y&z]]>&amp;"
                "<![CDATA[\nline]]></string>\n\t<key>c</key>\n\t<string>d<!-- note -->e</string>\n"
                "</dict>\n</plist>\n",
         "a<b string 'x<y&z&\\nline'\nc string 'de'\n"},
        {"no </plist>", head + entry, "a integer 1\n"},
        {"text after </plist>", head + entry + "</plist>\nmore <b>text</b>\n", "a integer 1\n"},
        {"a bare dict", entry, "a integer 1\n"},
        {"an empty root on the plist line", "<plist version=\"1.0\"><dict /></plist>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto file = folder / "theirs.plist";
        plisttest::writeFile(file, c.bytes);
        plist doc(file);
        EXPECT_FALSE(doc.error) << doc.errorMessage;
        doc.Save();
        EXPECT_FALSE(doc.error) << doc.errorMessage;
        EXPECT_EQ(python(kListing, file), c.listing) << plisttest::readFile(file);
        plist again(file);
        EXPECT_FALSE(again.error) << again.errorMessage;
        EXPECT_EQ(again.Text(), doc.Text());
    }
}

TEST(PlistInterop, WeReadWhatPlistlibWrites)
{
    TempFolder folder;
    const auto file = folder / "theirs.plist";
    python(kWriter, file);
    plist doc(file);
    EXPECT_FALSE(doc.error) << doc.errorMessage;
    expectTheWrittenValues(doc);
}

TEST(PlistInterop, BinaryFilesOfPlistlibAreEditedAndSavedBackAsBinary)
{
    TempFolder folder;
    const auto file = folder / "theirs.plist";
    python(kWriter, file, true);
    {
        plist doc(file);
        EXPECT_TRUE(doc.isBinary());
        expectTheWrittenValues(doc);
        doc.root().SetInteger("count", 43);
        doc.root().child("nested")->SetString("added", "new");
        doc.Save(true);
        EXPECT_FALSE(doc.error) << doc.errorMessage;
    }
    const std::string listing = python(kListing, file);
    EXPECT_NE(listing.find("count integer 43\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("nested/added string 'new'\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("when date 2008-03-05T14:07:09\n"), std::string::npos) << listing;
    EXPECT_EQ(plisttest::readFile(file).substr(0, 8), "bplist00");
}

}  // namespace
