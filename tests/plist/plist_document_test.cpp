/*
 * Tests of the plist document as a whole: reading a file into the root dict, keeping its header
 * lines, refusing what is no property list, and saving back as XML or, for binary files, through
 * an XML copy and a converter. Each test writes a file into a temporary folder, builds a plist
 * from its path, then checks error, errorMessage and errorReason, the headers, the root's entries
 * and, after Save, the exact bytes and the names left in the folder. External commands go through
 * fw::RunCommand, which some tests replace with SetCommandRunner to make conversion misbehave;
 * BinaryPlist's TearDown puts the default back. PlistSearch covers Find and FindNext over one
 * fixed tree.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <tuple>

#include "framework/core/command.h"
#include "plist/plist_converter.h"
#include "plist/plist_document.h"
#include "plist_test_support.h"
#include "support/file_modes.h"
#include "support/folder_names.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using plisttest::readFile;
using plisttest::TempFolder;
using plisttest::writeFile;

// The lines a save writes when the document uses the default headers; tests compare whole files
// against kHeader, the entries and kClosing.
const std::string kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n";
// The lines every save ends with, whatever followed the root dict in the file that was read.
const std::string kClosing = "</dict>\n</plist>\n";

// The file as plistutil itself reads it, in XML.
std::string plistutilXml(const fs::path& file)
{
    // Runs plistutil to show a binary file as XML; a non-zero exit fails the test and prints what
    // the tool said.
    const auto result = fw::RunCommand("plistutil", {"-i", file.string(), "-f", "xml"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}

class PlistDocument : public ::testing::Test {
protected:
    TempFolder folder;
    // Not created by the fixture: each test writes it, links it, or leaves it missing.
    fs::path file = folder / "Prefs.plist";
};

TEST_F(PlistDocument, MissingFileStartsANewDocumentThatTheFirstSaveCreates)
{
    // A missing file sets the error with the absolute path, yet the document starts with the
    // default headers and an empty root named root that belongs to it.
    plist doc(file);
    EXPECT_TRUE(doc.error);
    EXPECT_EQ(doc.errorMessage, fs::absolute(file).string() + " does not exist");
    EXPECT_EQ(doc.headers, plist::DefaultHeaders());
    EXPECT_EQ(doc.root().name(), "root");
    EXPECT_EQ(doc.root().count(), 0);
    EXPECT_EQ(doc.root().rootClass(), &doc);

    doc.root().SetString("k", "v");
    // Set by hand before saving, to show that a save which succeeds clears neither the flag nor
    // the message.
    doc.error = true;
    doc.errorMessage = "kept";
    doc.Save();
    EXPECT_EQ(doc.errorMessage, "kept");  // a successful save leaves the error alone
    EXPECT_EQ(readFile(file), kHeader + "\t<key>k</key>\n\t<string>v</string>\n" + kClosing);
    // Only the file itself is written: no temporary or backup name is left in the folder.
    EXPECT_EQ(testsupport::namesIn(folder.path()), std::vector<std::string>{"Prefs.plist"});

    plist again(file);
    EXPECT_FALSE(again.error);
    EXPECT_EQ(again.root().GetString("k"), "v");
}

TEST_F(PlistDocument, HeaderLinesAreKeptVerbatimAndTheEndIsRewritten)
{
    // CRLF line ends: every line up to and including the one opening the root dict is kept as a
    // header without its \r, the blank line as an empty string, and the comment after </plist> is
    // not kept.
    writeFile(file,
              "<?xml version='1.0'?>\r\n<!-- written by hand -->\r\n\r\n"
              "<!DOCTYPE plist SYSTEM \"x.dtd\">\r\n<plist version=\"1.0\">\r\n<dict>\r\n"
              "\t<key>a</key>\r\n\t<integer>5</integer>\r\n</dict>\r\n</plist>\r\n"
              "<!-- trailing -->\r\n");
    plist doc(file);
    EXPECT_FALSE(doc.error);
    EXPECT_EQ(doc.headers, (std::vector<std::string>{
                               "<?xml version='1.0'?>", "<!-- written by hand -->", "",
                               "<!DOCTYPE plist SYSTEM \"x.dtd\">", "<plist version=\"1.0\">",
                               "<dict>"}));
    EXPECT_EQ(doc.root().GetInteger("a"), 5);
    doc.Save();
    // The saved file uses \n throughout and ends with the standard closing lines.
    EXPECT_EQ(readFile(file),
              "<?xml version='1.0'?>\n<!-- written by hand -->\n\n<!DOCTYPE plist SYSTEM \"x.dtd\">\n"
              "<plist version=\"1.0\">\n<dict>\n\t<key>a</key>\n\t<integer>5</integer>\n" + kClosing);

    // A header that does not open the plist element gives way to the standard
    // lines, so the save writes a whole list.
    writeFile(file, "<!-- bare -->\n<dict>\n<key>b</key><true/>\n</dict>\n");
    plist bare(file);
    EXPECT_EQ(bare.headers, plist::DefaultHeaders());
    EXPECT_TRUE(bare.root().GetBoolean("b", false));
    bare.Save();
    EXPECT_EQ(readFile(file), kHeader + "\t<key>b</key>\n\t<true/>\n" + kClosing);
}

TEST_F(PlistDocument, TheTopLevelDictMayBeIndentedOrShareItsLine)
{
    const std::string entries = "\t<key>a</key>\n\t<string>x</string>\n";
    // Each case gives a file's content and the header lines the document must keep from it.
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> headers;
    } cases[] = {
        {"indented", "<plist version=\"1.0\">\n  <dict>\n" + entries + "  </dict>\n</plist>\n",
         {"<plist version=\"1.0\">", "  <dict>"}},
        {"blank inside the tag", "<plist version=\"1.0\">\n<dict >\n" + entries + kClosing,
         {"<plist version=\"1.0\">", "<dict >"}},
        {"plist and dict on one line",
         "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n" + entries + kClosing,
         {"<?xml version=\"1.0\"?>", "<plist version=\"1.0\"><dict>"}},
        {"a one-line file",
         "<?xml version=\"1.0\"?><!DOCTYPE plist><plist version=\"1.0\"><dict > <key>a</key>"
         "<string>x</string></dict></plist>",
         {"<?xml version=\"1.0\"?><!DOCTYPE plist><plist version=\"1.0\"><dict >"}},
        {"a comment that names a dict",
         "<plist>\n<!-- <array> and\n<dict/> -->\n<dict>" + entries + kClosing,
         {"<plist>", "<!-- <array> and", "<dict/> -->", "<dict>"}},
        // "</plist>" ends the root whether or not the header opened the element.
        {"a bare <dict> line closed by </dict> and </plist>", "<dict>\n" + entries + kClosing,
         plist::DefaultHeaders()},
        {"blanks around the value's tags",
         kHeader + "  <key>a</key >  <string >x</string >  \n" + kClosing, plist::DefaultHeaders()},
    };
    for (const auto& c : cases) {
        // Names the case in any failure reported inside this loop iteration.
        SCOPED_TRACE(c.name);
        writeFile(file, c.content);
        plist doc(file);
        EXPECT_FALSE(doc.error) << doc.errorMessage;
        EXPECT_EQ(doc.headers, c.headers);
        EXPECT_EQ(doc.root().GetString("a"), "x");
        // What the document writes back is read the same way.
        doc.Save();
        plist again(file);
        EXPECT_FALSE(again.error) << again.errorMessage;
        EXPECT_EQ(again.Text(), doc.Text());
    }
}

TEST_F(PlistDocument, FilesThatAreNoPropertyListAreKeptAsideNotOverwritten)
{
    // The s suffix makes std::string literals, so the NUL byte and the UTF-16 bytes with their
    // NULs stay in the content instead of ending it.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"top-level array", kHeader.substr(0, kHeader.size() - 7) + "<array>\n<string>x</string>\n</array>\n</plist>\n"},
        {"plain text", "ordered by list:\nSmith\n"},
        {"an element before the dict", "<plist>\n<array><dict>\n</dict></array>\n</plist>\n"},
        // A value left open would swallow the settings after it.
        {"string open at the next key",
         kHeader + "\t<key>a</key>\n\t<string>x\n\t<key>b</key>\n\t<string>y</string>\n" +
             kClosing},
        {"string open at the next tag on its line",
         kHeader + "<key>a</key><string>x<key>b</key><string>y</string>\n" + kClosing},
        {"string open at the dictionary's end",
         kHeader + "\t<key>a</key>\n\t<string>x\n" + kClosing},
        {"string open at the end of the file", kHeader + "\t<key>a</key>\n\t<string>x\n"},
        {"a NUL byte", kHeader + "\t<key>a</key>\n\t<string>x\0y</string>\n"s + kClosing},
        // The dictionary must close where the file ends, or its later entries (or
        // all of them) would be lost with the next save.
        {"a stray </dict> before the last keys",
         kHeader + "\t<key>a</key>\n\t<integer>1</integer>\n</dict>\n\t<key>b</key>\n"
                   "\t<integer>2</integer>\n" + kClosing},
        {"cut after an entry", kHeader + "\t<key>a</key>\n\t<integer>1</integer>\n"},
        {"cut inside a tag", kHeader + "\t<key>a</key>\n\t<integer>1</integer>\n\t<ke"},
        {"no closing lines", kHeader + "\t<key>a</key>\n\t<integer>1</integer>\n\t<key>b</key>\n"
                                       "\t<true/>\n"},
        {"a nested dict never closed",
         kHeader + "\t<key>d</key>\n\t<dict>\n\t\t<key>in</key>\n\t\t<true/>\n"
                   "\t<key>a</key>\n\t<integer>1</integer>\n" + kClosing},
        {"a second </dict> after the root", kHeader + "\t<key>a</key>\n\t<true/>\n</dict>\n" +
                                                 kClosing},
        {"a bare dict with keys after its </dict>",
         "<dict>\n\t<key>a</key>\n\t<true/>\n</dict>\n\t<key>b</key>\n\t<true/>\n</plist>\n"},
        // Taken whole, each would drop an entry or store one the file never named.
        {"a key left open", kHeader + "\t<key>a\n\t<string>x</string>\n" + kClosing},
        {"a key left open at the file's end", kHeader + "\t<key>a"},
        {"a key without its value",
         kHeader + "\t<key>a</key>\n\t<key>b</key>\n\t<string>x</string>\n" + kClosing},
        {"a key without its value at the dict's end",
         kHeader + "\t<key>b</key>\n\t<string>x</string>\n\t<key>a</key>\n" + kClosing},
        {"a value without its key",
         kHeader + "\t<key>b</key>\n\t<string>x</string>\n\t<string>y</string>\n" + kClosing},
        {"a key in an array",
         kHeader + "\t<key>l</key>\n\t<array>\n\t\t<key>a</key>\n\t\t<true/>\n\t</array>\n" +
             kClosing},
        {"<true>false</true>", kHeader + "\t<key>a</key>\n\t<true>false</true>\n" + kClosing},
        {"CDATA left open", kHeader + "\t<key>a</key>\n\t<string><![CDATA[x</string>\n" + kClosing},
        {"UTF-16 with an odd byte", "\xFF\xFE<\0d\0i\0c\0t\0>\0\n"s},
    };
    // Each case gets its own folder, so the .unreadable copy one case leaves cannot meet the next
    // case's file.
    for (const auto& [name, content] : cases) {
        TempFolder scratch;
        const fs::path target = scratch / "Prefs.plist";
        writeFile(target, content);
        plist doc(target);
        EXPECT_TRUE(doc.error) << name;
        EXPECT_EQ(doc.errorMessage, "Not a plist file") << name;
        EXPECT_EQ(doc.headers, plist::DefaultHeaders()) << name;
        EXPECT_EQ(doc.root().count(), 0) << name;

        // After the refusal the root is still usable, and a store into it sets no error.
        doc.root().SetString("fresh", "start");  // the root belongs to the document
        EXPECT_FALSE(doc.error) << name;
        doc.Save();
        EXPECT_FALSE(doc.error) << name << ": " << doc.errorMessage;
        // The first save keeps the refused bytes unchanged under the name with .unreadable added,
        // then writes a fresh list in the file's place.
        EXPECT_EQ(readFile(scratch / "Prefs.plist.unreadable"), content) << name;
        EXPECT_EQ(readFile(target), kHeader + "\t<key>fresh</key>\n\t<string>start</string>\n" + kClosing)
            << name;
        doc.Save();  // only the first save keeps the old file aside
        EXPECT_EQ(testsupport::namesIn(scratch.path()),
                  (std::vector<std::string>{"Prefs.plist", "Prefs.plist.unreadable"})) << name;
    }
}

// A file an earlier version wrote with characters XML cannot hold (raw, or as
// references) reads as it always did; its next save leaves them out, so the file
// is one every reader takes again, and nothing else of it changes.
TEST_F(PlistDocument, CharactersXmlCannotHoldReadAsBeforeAndNoSaveWritesThem)
{
    // The header comment and both string values hold characters XML cannot hold; the integer shows
    // the other entries survive the save unchanged.
    writeFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- by \x02 hand -->\n"
                    "<plist version=\"1.0\">\n<dict>\n"
                    "\t<key>raw</key>\n\t<string>Smith\x1FJones\xED\xA0\x80</string>\n"
                    "\t<key>references</key>\n\t<string>a&#1;b&#xFFFE;c&#xffff;d</string>\n"
                    "\t<key>n</key>\n\t<integer>7</integer>\n" + kClosing);
    plist doc(file);
    ASSERT_FALSE(doc.error) << doc.errorMessage;
    EXPECT_EQ(doc.root().GetString("raw"), "Smith\x1FJones\xED\xA0\x80");
    // Character references are read into the bytes they name, so the stored string differs from
    // the text in the file.
    EXPECT_EQ(doc.root().GetString("references"), "a\x01" "b\xEF\xBF\xBE" "c\xEF\xBF\xBF" "d");

    doc.Save();
    ASSERT_FALSE(doc.error) << doc.errorMessage;
    // A header holding one gives way to the standard lines.
    const std::string saved = kHeader + "\t<key>raw</key>\n\t<string>SmithJones</string>\n"
                              "\t<key>references</key>\n\t<string>abcd</string>\n"
                              "\t<key>n</key>\n\t<integer>7</integer>\n" + kClosing;
    // The save leaves those characters out of both strings and writes the standard header.
    EXPECT_EQ(readFile(file), saved);
    plist again(file);
    EXPECT_FALSE(again.error) << again.errorMessage;
    // The saved file reads back without error and gives the same text again.
    EXPECT_EQ(again.Text(), saved);
}

TEST_F(PlistDocument, OnlyRegularFilesAreReadAndOthersAreRefusedAtOnce)
{
    const fs::path pipe = folder / "pipe.plist";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // opened plainly, it waits for a writer
    fs::create_directory(folder / "folder.plist");
    fs::create_symlink(pipe, folder / "link.plist");
    for (const fs::path& special :
         {pipe, folder / "folder.plist", folder / "link.plist", fs::path("/dev/zero")}) {
        SCOPED_TRACE(special.string());
        plist doc(special);
        EXPECT_TRUE(doc.error);
        // The message names the path as given, not the link's target.
        EXPECT_EQ(doc.errorMessage, "Could not read " + special.string());
        EXPECT_EQ(doc.root().count(), 0);
    }
}

// A document whose root holds a chain of `levels` dicts, each under the key "k".
std::string nestedDocument(int levels)
{
    // The dict holding "leaf" sits levels below the root; with levels equal to kMaxDepth the test
    // below checks depth() reports that count.
    std::string text = kHeader;
    for (int i = 0; i < levels; ++i) text += "<key>k</key><dict>\n";
    text += "<key>leaf</key><string>x</string>\n";
    for (int i = 0; i < levels; ++i) text += "</dict>\n";
    return text + kClosing;
}

TEST_F(PlistDocument, NestingBeyondTheLimitIsNoPlistFileAndCrashesNothing)
{
    // One level over the limit, then a far deeper file, both refused as no plist without the
    // reader running out of stack.
    for (const int levels : {plistDict::kMaxDepth + 1, 100'000}) {
        TempFolder scratch;
        const fs::path target = scratch / "Prefs.plist";
        const std::string content = nestedDocument(levels);
        writeFile(target, content);
        plist doc(target);
        EXPECT_TRUE(doc.error) << levels;
        EXPECT_EQ(doc.errorMessage, "Not a plist file") << levels;
        EXPECT_EQ(doc.root().count(), 0) << levels;
        doc.Save();
        // Refused for depth, the file is still kept aside on the first save like any other
        // unreadable list.
        EXPECT_EQ(readFile(scratch / "Prefs.plist.unreadable"), content) << levels;
    }

    writeFile(file, nestedDocument(plistDict::kMaxDepth));  // the deepest file taken
    plist deepest(file);
    EXPECT_FALSE(deepest.error) << deepest.errorMessage;
    EXPECT_TRUE(deepest.Find("x"));
    EXPECT_EQ(deepest.foundDict->depth(), plistDict::kMaxDepth);
    // A file at exactly the limit round-trips: a second read gives the same text.
    EXPECT_EQ(deepest.Text(), plist(file).Text());
}

TEST_F(PlistDocument, NodesAreNotMadeOrCopiedBeyondTheDepthLimit)
{
    plist doc;
    plistDict* node = &doc.root();
    // Makes kMaxDepth nested "k" dicts; node ends as the deepest one, which child() still makes.
    for (int level = 0; level < plistDict::kMaxDepth; ++level) node = node->child("k");
    EXPECT_FALSE(doc.error);
    // One more level is refused with nullptr and a message naming the key.
    EXPECT_EQ(node->child("k"), nullptr);
    EXPECT_EQ(doc.errorMessage, "k is nested too deeply");
    // Making an array below the limit is refused the same way and sets the error flag.
    node->AddArray("a");
    EXPECT_TRUE(doc.error);
    EXPECT_FALSE(node->Exists("a"));

    // Copying the whole chain under its own deepest node would double its depth.
    doc.root().Copy("k", node);
    EXPECT_TRUE(doc.error);
    // The refused copy added nothing below node, so its depth is unchanged.
    EXPECT_EQ(node->depth(), plistDict::kMaxDepth);
    doc.root().Move("k", node);  // refused: the source stays
    EXPECT_TRUE(doc.root().Exists("k"));
}

TEST_F(PlistDocument, SavingThroughASymbolicLinkWritesTheLinksTarget)
{
    const fs::path real = folder / "real";
    fs::create_directory(real);
    writeFile(real / "Prefs.plist", kHeader + kClosing);
    // Owner read and write only, so the test can check the save keeps the target's mode.
    fs::permissions(real / "Prefs.plist", fs::perms::owner_read | fs::perms::owner_write);
    // The link's text is relative and resolves against the link's own folder, not the working
    // directory.
    fs::create_symlink(fs::path("real") / "Prefs.plist", file);  // relative to the link's folder

    plist doc(file);
    ASSERT_FALSE(doc.error) << doc.errorMessage;
    doc.root().SetString("a", "new");
    doc.Save();
    EXPECT_FALSE(doc.error) << doc.errorMessage;
    // The save writes through the link: it stays a link, the target gets the new content and keeps
    // its mode, and no other file appears beside either.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(readFile(real / "Prefs.plist"),
              kHeader + "\t<key>a</key>\n\t<string>new</string>\n" + kClosing);
    EXPECT_EQ(fs::status(real / "Prefs.plist").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(testsupport::namesIn(real), std::vector<std::string>{"Prefs.plist"});
    EXPECT_EQ(testsupport::namesIn(folder.path()), (std::vector<std::string>{"Prefs.plist", "real"}));
}

TEST_F(PlistDocument, UnreadableFileIsKeptUnderTheNextFreeName)
{
    fs::create_directory(file);  // a folder where the file should be: no file to read
    // The first aside name is taken, so the save must choose the next free one.
    writeFile(folder / "Prefs.plist.unreadable", "older");
    plist doc(file);
    EXPECT_TRUE(doc.error);
    EXPECT_EQ(doc.errorMessage, "Could not read " + file.string());
    doc.Save();
    // The folder that stood at the path is put aside under the -2 name, and the existing
    // .unreadable file is untouched.
    EXPECT_TRUE(fs::is_directory(folder / "Prefs.plist.unreadable-2"));
    EXPECT_EQ(readFile(folder / "Prefs.plist.unreadable"), "older");
    EXPECT_EQ(readFile(file), kHeader + kClosing);
}

// A file that cannot be read now but may be later (permission denied) is neither
// kept aside nor replaced: every save is refused and says why, and the file stays
// exactly as it is for a later run to read.
TEST_F(PlistDocument, AFileThatMayBeReadLaterIsNeverReplaced)
{
    const std::string content = kHeader + "\t<key>size</key>\n\t<integer>24</integer>\n" + kClosing;
    writeFile(file, content);
    // No permissions at all, so opening the file fails with permission denied.
    fs::permissions(file, fs::perms::none);
    {
        const testsupport::FileModesBindRoot bound;
        plist doc(file);
        EXPECT_TRUE(doc.error);
        EXPECT_EQ(doc.errorMessage, "Could not read " + file.string());
        EXPECT_EQ(doc.errorReason, "Permission denied");
        // savesHeldBack reports that this document will refuse every save.
        EXPECT_TRUE(doc.savesHeldBack());
        EXPECT_EQ(doc.root().count(), 0);

        doc.root().SetInteger("size", 10);
        doc.Save();
        EXPECT_EQ(doc.errorMessage, "Could not save " + file.string());
        // The reason carries the read failure's reason, so the refused save says why it was
        // refused.
        EXPECT_EQ(doc.errorReason,
                  "it could not be read (Permission denied) and is left as it is");
    }
    // The file keeps its mode and content, and no aside copy or temporary is left.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::none);
    EXPECT_EQ(testsupport::namesIn(folder.path()), std::vector<std::string>{"Prefs.plist"});
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(file), content);
    plist later(file);
    EXPECT_FALSE(later.error) << later.errorMessage;
    EXPECT_EQ(later.root().GetInteger("size"), 24);
}

// A read-only file is refused as every save of the program refuses it: it stays as
// it is, and the save says why.
TEST_F(PlistDocument, AReadOnlyFileIsRefusedAndStaysAsItIs)
{
    const std::string content = kHeader + "\t<key>a</key>\n\t<string>old</string>\n" + kClosing;
    writeFile(file, content);
    // Readable by owner and group, writable by no one.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    plist doc(file);
    ASSERT_FALSE(doc.error) << doc.errorMessage;
    doc.root().SetString("a", "new");
    {
        const testsupport::FileModesBindRoot bound;
        doc.Save();
    }
    EXPECT_TRUE(doc.error);
    EXPECT_EQ(doc.errorMessage, "Could not save " + file.string());
    // The system's words for the refused open; the file, its mode and the folder stay exactly as
    // before.
    EXPECT_EQ(doc.errorReason, "Permission denied");
    EXPECT_EQ(readFile(file), content);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(testsupport::namesIn(folder.path()), std::vector<std::string>{"Prefs.plist"});
}

TEST_F(PlistDocument, FailedSavesLeaveTheOldFileAsItWas)
{
    const fs::path sub = folder / "sub";
    fs::create_directory(sub);
    const std::string original = kHeader + "\t<key>a</key>\n\t<string>old</string>\n" + kClosing;
    writeFile(sub / "Prefs.plist", original);
    plist doc(sub / "Prefs.plist");
    doc.root().SetString("a", "new");
    // Renaming the folder away leaves the save path with no folder; the save fails with the
    // system's text, and the old file, now under moved, is untouched with nothing added beside it.
    fs::rename(sub, folder / "moved");  // the folder the save goes to is gone
    doc.Save();
    EXPECT_TRUE(doc.error);
    EXPECT_EQ(doc.errorMessage, "Could not open file for saving");
    EXPECT_EQ(doc.errorReason, "No such file or directory");  // the system's words
    EXPECT_EQ(readFile(folder / "moved" / "Prefs.plist"), original);
    EXPECT_EQ(testsupport::namesIn(folder / "moved"), std::vector<std::string>{"Prefs.plist"});

    writeFile(folder / "plain.txt", "a file, not a folder");
    // A path that goes through a regular file cannot be opened for writing: the system reports Not
    // a directory and the file is left alone.
    plist underFile(folder / "plain.txt" / "Prefs.plist");
    underFile.Save();
    EXPECT_EQ(underFile.errorMessage, "Could not open file for saving");
    EXPECT_EQ(underFile.errorReason, "Not a directory");
    EXPECT_EQ(readFile(folder / "plain.txt"), "a file, not a folder");

    const fs::path taken = folder / "taken.plist";
    // Built while nothing stands at the path; the folder made afterwards must be refused, not
    // replaced.
    plist replaced(taken);
    fs::create_directory(taken);  // a folder took the file's place: nothing replaces it
    replaced.Save();
    EXPECT_EQ(replaced.errorMessage, "Could not save " + taken.string());
    EXPECT_EQ(replaced.errorReason, "Is a directory");
    EXPECT_TRUE(fs::is_empty(taken));
    EXPECT_EQ(testsupport::namesIn(folder.path()),
              (std::vector<std::string>{"moved", "plain.txt", "taken.plist"}));

    // A document made without a path has nowhere to save.
    plist unbound;
    unbound.Save();
    EXPECT_EQ(unbound.errorMessage, "Could not open file for saving");
}

// Something that took the read file's place since (a named pipe, a link to one,
// a link that loops) is refused, not replaced by a plain file, in XML and binary
// alike.
TEST_F(PlistDocument, ASaveRefusesWhatIsNotARegularFile)
{
    const fs::path source = folder / "source.xml";
    writeFile(source, kHeader + "\t<key>a</key>\n\t<string>old</string>\n" + kClosing);
    enum class Taker { Pipe, LinkToPipe, LinkThatLoops };
    // Each entry says what takes the file's place between load and save and the reason the save
    // must report.
    const std::tuple<Taker, const char*, const char*> takers[] = {
        {Taker::Pipe, "a pipe", "Not a regular file"},
        {Taker::LinkToPipe, "a link to a pipe", "Not a regular file"},
        {Taker::LinkThatLoops, "a link that loops", "Too many levels of symbolic links"},
    };
    for (const bool binary : {false, true}) {
        for (const auto& [taker, name, reason] : takers) {
            SCOPED_TRACE(std::string(binary ? "binary, " : "XML, ") + name);
            // The binary case converts the XML source into the file, so the document loads through
            // the converter.
            if (binary) ASSERT_TRUE(PlistConverter::ToBinary(source, file));
            else fs::copy_file(source, file);
            plist doc(file);
            ASSERT_FALSE(doc.error) << doc.errorMessage;
            ASSERT_EQ(doc.isBinary(), binary);
            doc.root().SetString("a", "new");
            // The loaded file is removed so that something else can take its path before the save.
            fs::remove(file);
            const fs::path elsewhere = folder / "pipe";
            if (taker == Taker::Pipe) {
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            } else if (taker == Taker::LinkToPipe) {
                ASSERT_EQ(mkfifo(elsewhere.c_str(), 0600), 0);
                fs::create_symlink(elsewhere, file);
            } else {
                // A link named by its own file name resolves to itself and loops.
                fs::create_symlink(file.filename(), file);
            }
            doc.Save();
            EXPECT_TRUE(doc.error);
            EXPECT_EQ(doc.errorMessage, "Could not save " + file.string());
            EXPECT_EQ(doc.errorReason, reason);
            // What stood at the path is still there with its type, and after removing it only
            // source.xml remains, so the refused save left nothing behind.
            EXPECT_EQ(fs::symlink_status(file).type(),
                      taker == Taker::Pipe ? fs::file_type::fifo : fs::file_type::symlink);
            fs::remove(file);
            fs::remove(elsewhere);
            EXPECT_EQ(testsupport::namesIn(folder.path()), std::vector<std::string>{"source.xml"});
        }
    }
}

class BinaryPlist : public PlistDocument {
protected:
    // Writes an XML list, converts it into the binary file and removes the XML, so each test
    // starts with only Prefs.plist in the folder.
    void SetUp() override
    {
        const fs::path xml = folder / "source.xml";
        writeFile(xml, kHeader + "\t<key>name</key>\n\t<string>binary</string>\n"
                                 "\t<key>n</key>\n\t<integer>3</integer>\n" + kClosing);
        ASSERT_TRUE(PlistConverter::ToBinary(xml, file));
        fs::remove(xml);
    }
    // Puts the default command runner back so a converter replaced by one test does not reach the
    // next.
    void TearDown() override { fw::SetCommandRunner(nullptr); }
};

// The XML copies have names no other file has and never outlast the load or save
// that made them: a user's file named like a copy stays, and nothing is left over.
TEST_F(BinaryPlist, IsEditedThroughAnXmlCopyAndSavedBackAsBinary)
{
    const fs::path users = folder / "Prefs.plist temp";
    // A user's file whose name matches no file the document makes must survive every load and save
    // below.
    writeFile(users, "a file of the user's");
    plist doc(file);
    EXPECT_FALSE(doc.error) << doc.errorMessage;
    EXPECT_TRUE(doc.isBinary());
    // Both the original path and the save path name the binary file, not the XML copy the document
    // edits.
    EXPECT_EQ(doc.org(), file);
    EXPECT_EQ(doc.savePath(), file);
    EXPECT_EQ(doc.root().GetString("name"), "binary");
    EXPECT_EQ(testsupport::namesIn(folder.path()), (std::vector<std::string>{"Prefs.plist", "Prefs.plist temp"}));

    doc.root().SetInteger("n", 42);
    doc.root().SetString("added", "x & y");
    doc.Save();
    EXPECT_FALSE(doc.error) << doc.errorMessage;
    EXPECT_TRUE(PlistConverter::IsBinaryPlist(readFile(file)));
    const std::string seen = plistutilXml(file);
    // plistutil's own reading shows the stored integer and the string with its ampersand escaped.
    EXPECT_NE(seen.find("<key>n</key>\n\t<integer>42</integer>"), std::string::npos) << seen;
    EXPECT_NE(seen.find("<string>x &amp; y</string>"), std::string::npos) << seen;
    EXPECT_EQ(testsupport::namesIn(folder.path()), (std::vector<std::string>{"Prefs.plist", "Prefs.plist temp"}));
    EXPECT_EQ(readFile(users), "a file of the user's");

    doc.Save(true);  // and clean up
    EXPECT_FALSE(doc.error) << doc.errorMessage;
    plist again(file);
    EXPECT_EQ(again.root().GetInteger("n"), 42);
    // Cleanup on a freshly loaded document leaves only the two files that were there before.
    again.Cleanup();
    EXPECT_EQ(testsupport::namesIn(folder.path()), (std::vector<std::string>{"Prefs.plist", "Prefs.plist temp"}));
}

// The XML copy is made in a folder of the program's own, so a binary list is read
// in a folder the program may not write; its save is refused there, and says why.
TEST_F(BinaryPlist, IsReadInAFolderTheProgramCannotWrite)
{
    const std::string original = readFile(file);
    // Read and search only: no file can be made in the folder.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const testsupport::FileModesBindRoot bound;
        plist doc(file);
        EXPECT_FALSE(doc.error) << doc.errorMessage;
        EXPECT_TRUE(doc.isBinary());
        EXPECT_EQ(doc.root().GetString("name"), "binary");
        doc.root().SetInteger("n", 4);
        doc.Save();
        // The refusal comes from opening the save, and the reason is the system's text.
        EXPECT_EQ(doc.errorMessage, "Could not open file for saving");
        EXPECT_EQ(doc.errorReason, "Permission denied");
    }
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(readFile(file), original);
    // The binary file is unchanged and no copy was left in the folder.
    EXPECT_EQ(testsupport::namesIn(folder.path()), std::vector<std::string>{"Prefs.plist"});
}

TEST_F(BinaryPlist, HiddenSaveWritesAsSaveDoesAndNeverTheFileItIsGiven)
{
    plist doc(file);
    doc.root().SetInteger("n", 7);
    doc.SaveAsInvisible(folder / "elsewhere.plist", true);  // and clean up
    EXPECT_FALSE(doc.error) << doc.errorMessage;
    // No hidden attribute on Linux, and no renaming to a dot name either.
    EXPECT_EQ(testsupport::namesIn(folder.path()), std::vector<std::string>{"Prefs.plist"});
    // The given path is never written: the document saves its own binary file, and it stays
    // binary.
    EXPECT_TRUE(PlistConverter::IsBinaryPlist(readFile(file)));

    plist xml(folder / "Plain.plist");
    xml.root().SetString("k", "v");
    // For an XML document the same call writes the document's own file, whose bytes equal its
    // Text.
    xml.SaveAsInvisible(folder / "elsewhere.plist");
    EXPECT_EQ(testsupport::namesIn(folder.path()), (std::vector<std::string>{"Plain.plist", "Prefs.plist"}));
    EXPECT_EQ(readFile(folder / "Plain.plist"), xml.Text());
    plist again(file);
    EXPECT_EQ(again.root().GetInteger("n"), 7);
    again.Cleanup();
}

TEST_F(BinaryPlist, FailedConversionBackLeavesTheBinaryFileAsItWas)
{
    const std::string original = readFile(file);
    plist doc(file);
    doc.root().SetInteger("n", 99);
    // A converter that says it succeeded but writes nothing.
    fw::SetCommandRunner([](const std::string&, const std::vector<std::string>&) {
        return fw::CommandResult{true, 0, ""};
    });
    doc.Save();
    EXPECT_TRUE(doc.error);
    EXPECT_EQ(doc.errorMessage, "Could not convert " + file.string() + " to a binary property list");
    // A conversion that produced nothing leaves the binary file's bytes unchanged and no temporary
    // in the folder.
    EXPECT_EQ(readFile(file), original);
    EXPECT_EQ(testsupport::namesIn(folder.path()), std::vector<std::string>{"Prefs.plist"});
}

TEST_F(BinaryPlist, FailedConversionOnLoadKeepsTheFileAside)
{
    const std::string original = readFile(file);
    // A converter that copies its input through unchanged, as plistutil does with junk.
    fw::SetCommandRunner([](const std::string&, const std::vector<std::string>& args) {
        // The converter's output is the binary bytes unchanged, which the XML reader then refuses.
        fs::copy_file(args[1], args[3]);
        return fw::CommandResult{true, 0, ""};
    });
    plist doc(file);
    EXPECT_EQ(doc.errorMessage, "Not a plist file");
    // A failed conversion does not mark the document as binary, and no XML copy is left behind.
    EXPECT_FALSE(doc.isBinary());
    EXPECT_EQ(testsupport::namesIn(folder.path()), std::vector<std::string>{"Prefs.plist"});
    // With the default runner back, the first save keeps the binary bytes aside as .unreadable and
    // writes an empty XML list.
    fw::SetCommandRunner(nullptr);
    doc.Save();
    EXPECT_EQ(readFile(folder / "Prefs.plist.unreadable"), original);
    EXPECT_EQ(readFile(file), kHeader + kClosing);
}

TEST_F(PlistDocument, TemplateIsReadWhenTheFileIsMissingButSavesGoToTheFile)
{
    const fs::path templateFile = folder / "template.plist";
    const std::string templateText = kHeader + "\t<key>t</key>\n\t<true/>\n" + kClosing;
    writeFile(templateFile, templateText);
    // The template is read only because the file is missing; the save writes the file and leaves
    // the template as it was.
    plist doc(file, templateFile);
    EXPECT_FALSE(doc.error);
    EXPECT_TRUE(doc.root().GetBoolean("t", false));
    doc.Save();
    EXPECT_EQ(readFile(file), templateText);
    EXPECT_EQ(readFile(templateFile), templateText);
}

class PlistSearch : public ::testing::Test {
protected:
    plist doc;
    plistDict& root = doc.root();

    // Hits sit at several depths: in root, in an array inside nested, in nested itself and last in
    // root. "primer key" matches only by its key, the array also holds a dict and an integer, and
    // empty is an array with no elements.
    void SetUp() override
    {
        plisttest::readRoot(doc,
                            "<key>first</key><string>Primer A</string>\n"
                            "<key>primer key</key><string>no hit</string>\n"
                            "<key>nested</key><dict>\n"
                            "<key>list</key><array><string>primer B</string><dict/><integer>7</integer>"
                            "</array>\n"
                            "<key>inner</key><string>PRIMER C</string>\n"
                            "</dict>\n"
                            "<key>empty</key><array/>\n"
                            "<key>last</key><string>xprimerx</string>\n");
    }
    // Calls Find, then FindNext with the same text until it fails, recording each hit as dict
    // name, key and value; array elements carry their index as the key, so a hit reads like
    // list:0=primer B.
    std::vector<std::string> allHits(const std::string& text)
    {
        std::vector<std::string> hits;
        for (bool found = doc.Find(text); found; found = doc.FindNext(text))
            hits.push_back(doc.foundDict->name() + ":" + doc.foundKey + "=" + doc.foundValue);
        return hits;
    }
};

TEST_F(PlistSearch, FindsValuesDepthFirstIgnoringCase)
{
    // Depth first: the list element inside nested comes before nested's own inner, and both before
    // last. Keys are not searched, so primer key is no hit.
    EXPECT_EQ(allHits("primer"),
              (std::vector<std::string>{"root:first=Primer A", "list:0=primer B",
                                        "nested:inner=PRIMER C", "root:last=xprimerx"}));
    EXPECT_EQ(doc.foundKey, "last");  // after the last hit the found fields stay on it
    EXPECT_EQ(doc.foundType, "string");
    EXPECT_EQ(root.child("empty")->count(), 0);

    EXPECT_FALSE(doc.Find("absent"));
    // A failed Find clears the found dict, key and value.
    EXPECT_EQ(doc.foundDict, nullptr);
    EXPECT_EQ(doc.foundKey, "");
    EXPECT_EQ(doc.foundValue, "");
    // Empty text finds nothing.
    EXPECT_FALSE(doc.Find(""));
    // Integers are searched by their text form.
    EXPECT_EQ(allHits("7"), std::vector<std::string>{"list:2=7"});
}

TEST_F(PlistSearch, FindNextWithAnotherTextStartsOverAndStoresReArm)
{
    ASSERT_TRUE(doc.Find("primer"));
    ASSERT_TRUE(doc.FindNext("primer"));
    EXPECT_EQ(doc.foundValue, "primer B");
    ASSERT_TRUE(doc.FindNext("PRIMER C"));  // another text: from the top again
    EXPECT_EQ(doc.lastSearch, "PRIMER C");
    EXPECT_EQ(doc.foundKey, "inner");
    // That text has no later hit.
    EXPECT_FALSE(doc.FindNext("PRIMER C"));

    ASSERT_EQ(allHits("primer").size(), 4u);
    // After all four hits are taken, FindNext finds nothing new until a store; storing into first
    // makes it a hit again, and then there is none.
    root.SetString("first", "primer again");  // a store makes the entry a hit again
    ASSERT_TRUE(doc.FindNext("primer"));
    EXPECT_EQ(doc.foundKey, "first");
    EXPECT_FALSE(doc.FindNext("primer"));
}

TEST_F(PlistSearch, DumpListsTheSearchMarks)
{
    plist small;
    plisttest::readRoot(small, "<key>k</key>\n<string>v</string>\n<key>d</key>\n<dict/>\n");
    const std::string before = kHeader +
                               "\t<key>k</key>\n\t<nosearch/>\n\t<string>v</string>\n"
                               "\t<key>d</key>\n\t<nosearch/>\n\t<dict/>\n" + kClosing;
    // Before any search, every entry carries the nosearch mark ahead of its value.
    EXPECT_EQ(small.Dump(), before);
    small.Find("nothing");
    // After a Find, the string entry is marked search while the dict stays nosearch.
    EXPECT_EQ(small.Dump(), kHeader +
                                "\t<key>k</key>\n\t<search/>\n\t<string>v</string>\n"
                                "\t<key>d</key>\n\t<nosearch/>\n\t<dict/>\n" + kClosing);
    // An empty document dumps only the header and the closing lines.
    EXPECT_EQ(plist().Dump(), kHeader + kClosing);
}

}  // namespace
