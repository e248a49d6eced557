// Our documents against a real peer: Python's standard plistlib reads what our
// writer produces, and we read what plistlib writes.
#include <gtest/gtest.h>

#include "framework/core/command.h"
#include "plist/plist_document.h"
#include "plist_test_support.h"

namespace {

using plisttest::TempFolder;

// For each file named, a line "==> <file>", then every entry of the property list
// as "path type value", containers with their entry count, values as Python's
// repr (or "error: ..." when plistlib refuses the file).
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
for name in sys.argv[1:]:
    print("==>", name)
    try:
        with open(name, "rb") as f:
            for k, x in plistlib.load(f).items(): show(k, x)
    except Exception as e:
        print("error:", e)
)";

// A Python script that writes one fixed dict with plistlib to the path in argv[1], as XML, or as a
// binary list when any second argument is given. expectTheWrittenValues checks these same fourteen
// top-level keys and values, so the two must change together.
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

// Runs python3 with the given arguments and returns its output. A failure to start or a non-zero
// exit is recorded but does not stop the test, so callers go on and fail at their own comparisons
// with the output shown.
std::string python(const std::vector<std::string>& args)
{
    const auto result = fw::RunCommand("python3", args);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}

// The script only counts its arguments, so the word "binary" itself is never read; any extra
// argument selects the binary form.
void writeWithPlistlib(const std::filesystem::path& file, bool binary = false)
{
    std::vector<std::string> args = {"-c", kWriter, file.string()};
    if (binary) args.push_back("binary");
    python(args);
}

// The listings of `files`, in their order, from one python3 for them all: each
// start of python3 costs far more than a file's listing.
std::vector<std::string> listings(const std::vector<std::filesystem::path>& files)
{
    std::vector<std::string> args = {"-c", kListing};
    for (const auto& file : files) args.push_back(file.string());
    const std::string output = python(args);
    // The exact header line the listing script prints before file i's entries, built from the same
    // path string passed to it.
    const auto head = [&](std::size_t i) { return "==> " + files[i].string() + "\n"; };
    std::vector<std::string> out(files.size());
    // Each listing runs from just after its header to the next file's header, or to the output's
    // end for the last file. For example, "==> a\nx\n==> b\ny\n" gives "x\n" for a and "y\n" for
    // b. A header that is not found ends the loop with at at npos, which leaves the later listings
    // empty and reports the whole output.
    std::size_t at = output.find(head(0));
    for (std::size_t i = 0; i < files.size() && at != output.npos; ++i) {
        at += head(i).size();
        const std::size_t next = i + 1 < files.size() ? output.find(head(i + 1), at) : output.size();
        out[i] = output.substr(at, next - at);
        at = next;
    }
    if (at == output.npos) ADD_FAILURE() << "a listing is missing from:\n" << output;
    return out;
}

// One file's listing, through the same single-run path as many.
std::string listing(const std::filesystem::path& file) { return listings({file}).front(); }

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
    // Entries of an array are addressed by their index written as a key, so "0", "1" and "2"
    // become the array's three items: a string, a dict and an empty array.
    plistDict* rows = root.child("rows");
    rows->SetString("0", "a");
    rows->AddChild("1");
    rows->child("1")->SetInteger("n", 1);
    rows->AddArray("2");
    root.AddChild("empty");
    root.SetString("unit", "5 \xC2\xB5g");
    root.SetString("blank", "");

    // The expected listing follows the order the keys were set, since plistlib keeps a dict's
    // order from the file. Python's repr shows the line break in "multi" as a backslash and n,
    // hence the doubled backslash.
    doc.Save();
    EXPECT_EQ(listing(file),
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

// Checks every value kWriter wrote, and is used for both its XML and binary forms.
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

    // Items of a read array are reachable both by their index as a key and through index(); item
    // 5, the script's {}, reads as a container that is not an array.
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
    // GetType answers with the same type words that the listing script prints.
    for (const auto& [key, type] : types) EXPECT_EQ(root.GetType(key), type) << key;
    EXPECT_FALSE(doc.error) << doc.errorMessage;
}

// Valid lists as other tools write them, and lists complete up to their root
// dict's end: each is read whole, and what we save from it is a whole list that
// plistlib reads with the same entries and we read back the same.
TEST(PlistInterop, ValidListsAreReadAndSavedAsWholeLists)
{
    // Fixture files written by other tools, read from the test data folder.
    const auto data = [](const char* name) {
        return plisttest::readFile(std::filesystem::path(SW_TEST_DATA_DIR) / name);
    };
    // The XML declaration, DOCTYPE and opening plist tag shared by the inline cases, and a root
    // dict holding one integer.
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD "
        "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    const std::string entry = "<dict>\n\t<key>a</key>\n\t<integer>1</integer>\n</dict>\n";
    // Each listing is plistlib's view of the file after we saved over it. A key holding a line
    // break prints as two lines, and an empty dict prints nothing.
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
    TempFolder folder;
    std::vector<std::filesystem::path> files;
    std::vector<std::string> saved;  // each list's text as we saved it
    // Each case's bytes are written, read, and saved back over the same file; the saved text is
    // kept to compare with a later read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files.push_back(folder / ("theirs" + std::to_string(files.size()) + ".plist"));
        plisttest::writeFile(files.back(), c.bytes);
        plist doc(files.back());
        EXPECT_FALSE(doc.error) << doc.errorMessage;
        doc.Save();
        EXPECT_FALSE(doc.error) << doc.errorMessage;
        saved.push_back(doc.Text());
    }
    // All files are listed by a single python3 run, only after every save has finished.
    const std::vector<std::string> theirs = listings(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(theirs[i], cases[i].listing) << plisttest::readFile(files[i]);
        // Reading our own saved file again must give exactly the text we saved, so a second save
        // would not change it.
        plist again(files[i]);
        EXPECT_FALSE(again.error) << again.errorMessage;
        EXPECT_EQ(again.Text(), saved[i]);
    }
}

TEST(PlistInterop, WeReadWhatPlistlibWrites)
{
    TempFolder folder;
    const auto file = folder / "theirs.plist";
    writeWithPlistlib(file);
    plist doc(file);
    EXPECT_FALSE(doc.error) << doc.errorMessage;
    expectTheWrittenValues(doc);
}

TEST(PlistInterop, BinaryFilesOfPlistlibAreEditedAndSavedBackAsBinary)
{
    TempFolder folder;
    const auto file = folder / "theirs.plist";
    // The true argument makes the script write plistlib's binary form, which the document must
    // recognise as binary on reading.
    writeWithPlistlib(file, true);
    {
        plist doc(file);
        EXPECT_TRUE(doc.isBinary());
        expectTheWrittenValues(doc);
        doc.root().SetInteger("count", 43);
        doc.root().child("nested")->SetString("added", "new");
        doc.Save(true);
        EXPECT_FALSE(doc.error) << doc.errorMessage;
    }
    const std::string theirs = listing(file);
    EXPECT_NE(theirs.find("count integer 43\n"), std::string::npos) << theirs;
    EXPECT_NE(theirs.find("nested/added string 'new'\n"), std::string::npos) << theirs;
    // A value left untouched by the edit must survive the binary save unchanged.
    EXPECT_NE(theirs.find("when date 2008-03-05T14:07:09\n"), std::string::npos) << theirs;
    // A binary property list starts with these eight bytes, so the edited file was written back in
    // binary form.
    EXPECT_EQ(plisttest::readFile(file).substr(0, 8), "bplist00");
}

}  // namespace
