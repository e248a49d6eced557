/*
 * Tests the plist XML text layer, both writing and reading. The writer puts one element on each
 * line, indents with tabs, escapes markup and leaves out characters XML 1.0 cannot hold. The
 * reader accepts the looser forms other writers produce and refuses text whose elements are left
 * open or closed by the wrong tag. Most tests build a tree with plistDict setters or with readRoot
 * and compare rootLines, which gives the root dict's entry lines without the header. readRoot
 * takes entry lines followed by the root's closing tag and returns whether the whole text was
 * accepted. The last tests call the static helpers StripAll, BracketsToCode and CodeToBrackets
 * directly.
 */
#include <gtest/gtest.h>

#include "framework/core/text.h"
#include "plist/plist_document.h"
#include "plist_test_support.h"

namespace {

using namespace std::string_literals;
using plisttest::readRoot;
using plisttest::rootLines;

// Fixes the writer's layout: a key line then a value line, one more tab for each nesting level, an
// empty dict as <dict/>, and array children with no key lines.
TEST(XmlWriter, WritesOneElementPerLineTabIndented)
{
    plist doc;
    plistDict& root = doc.root();
    // All three markup characters are escaped here, so "a<b & c>" is written as a&lt;b &amp;
    // c&gt;; quotes stay as they are, as a later test shows.
    root.SetString("name", "a<b & c>");
    root.SetInteger("count", 3);
    // child() hands back a usable dict for a key not yet stored, and the expected lines show it
    // written as a nested dict.
    plistDict* pos = root.child("WindowPos");
    pos->SetInteger("left", 10);
    pos->SetInteger("top", 20);
    root.SetBoolean("flag", true);
    root.AddChild("empty");
    root.AddArray("list");
    // Array elements are set under their position written as a string, "0" then "1", and the
    // writer prints them in that order without keys.
    root.child("list")->SetString("0", "x");
    root.child("list")->AddChild("1");
    // An empty data value still gets the three-line block, and its middle line holds only the
    // indent tab.
    root.SetData("blob", "");
    root.SetReal("ratio", 0.5);
    // Keys are escaped the same way as values, so "a&b" is written as a&amp;b.
    root.SetString("a&b", "");

    EXPECT_EQ(rootLines(doc),
              "\t<key>name</key>\n"
              "\t<string>a&lt;b &amp; c&gt;</string>\n"
              "\t<key>count</key>\n"
              "\t<integer>3</integer>\n"
              "\t<key>WindowPos</key>\n"
              "\t<dict>\n"
              "\t\t<key>left</key>\n"
              "\t\t<integer>10</integer>\n"
              "\t\t<key>top</key>\n"
              "\t\t<integer>20</integer>\n"
              "\t</dict>\n"
              "\t<key>flag</key>\n"
              "\t<true/>\n"
              "\t<key>empty</key>\n"
              "\t<dict/>\n"
              "\t<key>list</key>\n"
              "\t<array>\n"
              "\t\t<string>x</string>\n"
              "\t\t<dict/>\n"
              "\t</array>\n"
              "\t<key>blob</key>\n"
              "\t<data>\n"
              "\t\n"
              "\t</data>\n"
              "\t<key>ratio</key>\n"
              "\t<real>0.5</real>\n"
              "\t<key>a&amp;b</key>\n"
              "\t<string></string>\n");
}

// A true tag in any letter case, or boolean content reading TRUE, writes <true/>. Anything else,
// whether empty content or "yes", writes <false/>.
TEST(XmlWriter, BooleansOtherThanTrueAreWrittenFalse)
{
    plist doc;
    readRoot(doc, "<key>b</key><TRUE/>\n<key>c</key><boolean>TRUE</boolean>\n"
                  "<key>d</key><boolean></boolean>\n<key>e</key><boolean>yes</boolean>\n");
    EXPECT_EQ(rootLines(doc), "\t<key>b</key>\n\t<true/>\n\t<key>c</key>\n\t<true/>\n"
                              "\t<key>d</key>\n\t<false/>\n\t<key>e</key>\n\t<false/>\n");
}

// A new document writes its empty root dict as an opening and a closing line, not as the <dict/>
// that nested empty dicts get.
TEST(XmlWriter, WholeDocumentHasHeaderAndClosingLines)
{
    plist doc;
    EXPECT_EQ(doc.Text(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "</dict>\n"
              "</plist>\n");
}

// Whatever a value holds, the file holds only what XML 1.0 can: a character it
// cannot hold goes, in a dict's value and an array's element alike, and its
// neighbours stay. (Keys are the program's own names.)
TEST(XmlWriter, LeavesOutEveryCharacterXmlCannotHold)
{
    // Each entry pairs a trace name with the UTF-8 bytes of one character that must not reach the
    // file. The last two split one character's bytes around another one.
    const std::pair<const char*, std::string> dropped[] = {
        {"NUL", std::string(1, '\0')}, {"U+0001", "\x01"}, {"backspace", "\b"},
        {"vertical tab", "\v"}, {"form feed", "\f"}, {"U+001F", "\x1F"},
        {"U+FFFE", "\xEF\xBF\xBE"}, {"U+FFFF", "\xEF\xBF\xBF"},
        {"a high surrogate alone", "\xED\xA0\x80"}, {"a low surrogate alone", "\xED\xBF\xBF"},
        // The bytes around a dropped character would make another.
        {"U+FFFF around U+0001", "\xEF\xBF\x01\xBF"}, {"a surrogate around NUL", "\xED\xA0\0\x80"s},
    };
    // Each character goes into a dict value twice, in the middle and at the end, and at the start
    // of an array element. The expected "ab" and "x" show it goes in every position while its
    // neighbours stay.
    for (const auto& [name, c] : dropped) {
        SCOPED_TRACE(name);
        plist doc;
        // For "U+FFFF around U+0001", dropping only the inner byte would join the outer bytes into
        // U+FFFF. The expected "ab" shows those bytes go as well.
        doc.root().SetString("key", "a" + c + "b" + c);
        doc.root().AddArray("list");
        doc.root().child("list")->SetString("0", c + "x");
        EXPECT_EQ(rootLines(doc), "\t<key>key</key>\n\t<string>ab</string>\n"
                                  "\t<key>list</key>\n\t<array>\n\t\t<string>x</string>\n"
                                  "\t</array>\n");
    }
    // These sit at the edges of what is dropped: tab, DEL, a C1 control, the code points just
    // beside the surrogate block and U+FFFE, and the four-byte range up to U+10FFFF. Each must be
    // written untouched.
    const std::pair<const char*, const char*> kept[] = {
        {"TAB", "\t"}, {"DEL", "\x7F"}, {"U+0085", "\xC2\x85"}, {"U+D7FF", "\xED\x9F\xBF"},
        {"U+E000", "\xEE\x80\x80"}, {"U+FFFD", "\xEF\xBF\xBD"}, {"U+10000", "\xF0\x90\x80\x80"},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [name, c] : kept) {
        SCOPED_TRACE(name);
        plist doc;
        doc.root().SetString("key", std::string("a") + c + "b");
        // A std::string starts the sum because c is a plain const char* and cannot be added to a
        // literal.
        EXPECT_EQ(rootLines(doc), std::string("\t<key>key</key>\n\t<string>a") + c + "b</string>\n");
    }
}

// Writes a tree, adds the root's and the plist's closing tags, reads it back and checks each value
// and a second write.
TEST(XmlReader, WrittenTreesReadBackUnchanged)
{
    plist doc;
    plistDict& root = doc.root();
    // The texts test line ends at the start, middle and end, tabs after a line end that
    // indentation must not eat, markup, multi-byte UTF-8, a key that needs escaping, and CR or
    // CRLF inside a value.
    const std::pair<const char*, const char*> texts[] = {
        {"two lines", "l1\nl2"},
        {"ends in a line end", "ends\n"},
        {"starts with blank lines", "\n\nthree"},
        {"continuation keeps its tabs", "\tfirst\n\t\tsecond"},
        {"markup", "<b>&lt;</b> A & B \"q\" 'a'"},
        {"empty", ""},
        {"non-ASCII", "5 \xC2\xB5g"},
        {"a<b&c", "odd key"},
        {"CR inside", "cr\rinside"},
        {"CRLF inside", "crlf\r\ninside\r"},
    };
    for (const auto& [key, text] : texts) root.SetString(key, text);
    root.SetData("data", "");
    root.SetData("data2", "aGVsbG8=");
    root.SetDate("when", {800, 1, 2, 3, 4, 5});
    plistDict* nested = root.child("nested");
    nested->AddArray("rows");
    nested->child("rows")->SetString("0", "multi\nline");
    nested->child("rows")->AddChild("1");
    nested->child("rows")->child("1")->SetBoolean("b", false);
    nested->AddChild("none");
    // written holds only entry lines, so the closing tags the reader needs are added when it is
    // read back.
    const std::string written = rootLines(doc);

    plist back;
    readRoot(back, written + "</dict>\n</plist>\n");
    for (const auto& [key, text] : texts) {
        EXPECT_EQ(back.root().GetType(key), "string") << key;
        EXPECT_EQ(back.root().GetValue(key), text) << key;
    }
    EXPECT_EQ(back.root().GetValue("data"), "");
    EXPECT_EQ(back.root().GetValue("data2"), "aGVsbG8=");
    EXPECT_EQ(back.root().GetDate("when"), (plistDate{800, 1, 2, 3, 4, 5}));
    plistDict* rows = back.root().child("nested")->child("rows");
    // An array must come back as an array and not as a dict whose keys happen to be numbers.
    EXPECT_TRUE(rows->isArray());
    EXPECT_EQ(rows->GetValue("0"), "multi\nline");
    EXPECT_FALSE(rows->index(1)->GetBoolean("b"));
    EXPECT_EQ(rows->indexOf(), 1);
    // The empty nested dict written as <dict/> reads back as a node with no entries.
    EXPECT_EQ(back.root().child("nested")->child("none")->count(), 0);
    // Equal lines show that reading loses nothing the writer puts out.
    EXPECT_EQ(rootLines(back), written);  // a second save writes the same lines
}

// Rebuilds the LF text with CR and then with CRLF line ends and checks it reads like the LF
// reference.
TEST(XmlReader, EveryLineEndReadsTheSame)
{
    const std::string lf =
        "\t<key>a</key>\n\t<string>x\ny</string>\n\t<key>d</key>\n\t<dict>\n"
        "\t\t<key>n</key>\n\t\t<integer>1</integer>\n\t</dict>\n</dict>\n";
    plist reference;
    readRoot(reference, lf);
    ASSERT_EQ(reference.root().GetValue("a"), "x\ny");
    // Each literal is copied into a std::string, so ending.size() is 1 for CR and 2 for CRLF,
    // which labels the failure message.
    for (const std::string ending : {"\r", "\r\n"}) {
        std::string text;
        for (const char c : lf) text += c == '\n' ? ending : std::string(1, c);
        plist doc;
        readRoot(doc, text);
        // The structure reads the same; a value spanning lines keeps its own line end.
        EXPECT_EQ(doc.root().GetValue("a"), "x" + ending + "y");
        std::string expected = rootLines(reference);
        // Only the value's own line end differs: for CRLF the three characters "x\ny" in the
        // reference lines become "x\r\ny".
        expected.replace(expected.find("x\ny"), 3, "x" + ending + "y");
        EXPECT_EQ(rootLines(doc), expected) << (ending.size() == 2 ? "CRLF" : "CR");
    }
}

TEST(XmlReader, TakesTheFormsOtherWritersUse)
{
    // Each case must be accepted, write exactly the expected lines and leave no error. Unknown
    // elements are kept with their name and text, and a self-closing one is written as an opening
    // and closing pair. A key given twice keeps only its last value, placed where the last one
    // stood. A lone & is written back as &amp;. Data split over lines is joined, with layout and
    // control characters dropped.
    struct Case {
        const char* name;
        const char* input;     // entry lines of a root dict
        const char* expected;  // what the writer prints for the tree read
    } cases[] = {
        {"blank and stray lines keep array numbers",
         "<key>a</key>\n<array>\n<string>x</string>\n\n   \nstray\n<string>y</string>\n</array>\n",
         "\t<key>a</key>\n\t<array>\n\t\t<string>x</string>\n\t\t<string>y</string>\n\t</array>\n"},
        {"several elements on one line",
         "<key>a</key><string>x</string><key>b</key><integer>2</integer>\n",
         "\t<key>a</key>\n\t<string>x</string>\n\t<key>b</key>\n\t<integer>2</integer>\n"},
        {"array on one line",
         "<key>a</key><array><string>x</string><string>y</string></array><key>z</key><true/>\n",
         "\t<key>a</key>\n\t<array>\n\t\t<string>x</string>\n\t\t<string>y</string>\n"
         "\t</array>\n\t<key>z</key>\n\t<true/>\n"},
        {"nested dict with entries on its line",
         "<key>d</key><dict><key>in</key><true/></dict><key>after</key><false/>\n",
         "\t<key>d</key>\n\t<dict>\n\t\t<key>in</key>\n\t\t<true/>\n\t</dict>\n"
         "\t<key>after</key>\n\t<false/>\n"},
        {"empty dict then more entries",
         "<key>e</key>\n<dict/>\n<key>next</key>\n<string>n</string>\n",
         "\t<key>e</key>\n\t<dict/>\n\t<key>next</key>\n\t<string>n</string>\n"},
        {"unknown element kept", "<key>u</key>\n<color>red</color>\n",
         "\t<key>u</key>\n\t<color>red</color>\n"},
        {"unknown self-closing element", "<key>u</key>\n<null/>\n<key>v</key>\n<string>w</string>\n",
         "\t<key>u</key>\n\t<null></null>\n\t<key>v</key>\n\t<string>w</string>\n"},
        {"self-closing string", "<key>s</key><string/>\n", "\t<key>s</key>\n\t<string></string>\n"},
        {"comments", "<!-- one -->\n<!-- two\nlines -->\n<key>a</key>\n<string>x</string>\n",
         "\t<key>a</key>\n\t<string>x</string>\n"},
        {"a key named twice keeps its last entry",
         "<key>a</key><string>1</string>\n<key>b</key><string>2</string>\n<key>a</key><dict/>\n",
         "\t<key>b</key>\n\t<string>2</string>\n\t<key>a</key>\n\t<dict/>\n"},
        {"keys differing in letter case are both kept",
         "<key>Case</key><string>1</string>\n<key>case</key><dict/>\n",
         "\t<key>Case</key>\n\t<string>1</string>\n\t<key>case</key>\n\t<dict/>\n"},
        {"blanks around tags",
         "  <key>a</key >\t<string >x</string\t>  <key>b</key><array ><true/></array >\n",
         "\t<key>a</key>\n\t<string>x</string>\n\t<key>b</key>\n\t<array>\n\t\t<true/>\n"
         "\t</array>\n"},
        {"lone ampersand of older files", "<key>a</key>\n<string>Tom & Jerry &c; &#;</string>\n",
         "\t<key>a</key>\n\t<string>Tom &amp; Jerry &amp;c; &amp;#;</string>\n"},
        {"raw bracket in a key of older files", "<key>a<b</key>\n<string>x</string>\n",
         "\t<key>a&lt;b</key>\n\t<string>x</string>\n"},
        {"data over several lines", "<key>d</key>\n<data>\n\taGVs\n\tbG8=\n\t</data>\n",
         "\t<key>d</key>\n\t<data>\n\taGVsbG8=\n\t</data>\n"},
        {"self-closing key is the empty key", "<key/><string>v</string>\n",
         "\t<key></key>\n\t<string>v</string>\n"},
        {"blanks before the closing slash", "<key>t</key><true />\n<key>f</key><false/\t>\n",
         "\t<key>t</key>\n\t<true/>\n\t<key>f</key>\n\t<false/>\n"},
        {"a slash ends an element's name", "<key>s</key><string/x>v</string>\n",
         "\t<key>s</key>\n\t<string>v</string>\n"},
        {"control characters in data are layout",
         "<key>d</key><data>\x01\x02" "aG&#10;k=\n\t</data>\n",
         "\t<key>d</key>\n\t<data>\n\taGk=\n\t</data>\n"},
        {"a line end in a key stays a reference", "<key>a&#10;b&#13;</key><true/>\n",
         "\t<key>a&#10;b&#13;</key>\n\t<true/>\n"},
        {"booleans with a closing tag",
         "<key>t</key><true></true>\n<key>f</key><FALSE>\n</false >\n<key>n</key><true> </true>\n",
         "\t<key>t</key>\n\t<true/>\n\t<key>f</key>\n\t<false/>\n\t<key>n</key>\n\t<true/>\n"},
        {"entities and character references",
         "<key>e</key><string>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#xB5;</string>\n",
         "\t<key>e</key>\n\t<string>&lt;&gt;&amp;\"'AB\xC2\xB5</string>\n"},
    };
    for (const auto& c : cases) {
        plist doc;
        // The closing tag of the root dict is added to each input, so only the case's own lines
        // are under test.
        EXPECT_TRUE(readRoot(doc, std::string(c.input) + "</dict>\n")) << c.name;
        EXPECT_EQ(rootLines(doc), c.expected) << c.name;
        // Even the lenient forms above must be taken without any error being recorded.
        EXPECT_FALSE(doc.error) << c.name;  // the reader records no error
    }
}

TEST(XmlReader, AnElementLeftOpenOrAStrayClosingTagRefusesTheWholeText)
{
    // A value's own text holds no "<": any other tag before its end tag means the
    // element was never closed, and what follows must not become its value. A
    // node, too, must close: a text that ends first was cut short, and a closing
    // tag of another element means the structure is not what the file meant.
    const std::pair<const char*, const char*> cases[] = {
        {"the text ends between entries", "<key>a</key>\n<integer>1</integer>\n"},
        {"the text ends inside a tag", "<key>a</key>\n<integer>1</integer>\n<ke"},
        {"a nested dict left open takes the root's closing tag",
         "<key>d</key>\n<dict>\n<key>in</key>\n<string>v</string>\n</dict>\n"},
        {"the text ends inside a comment", "<key>a</key><true/>\n<!-- note\n</dict>\n"},
        {"another node's closing tag", "<key>a</key><true/>\n</array>\n</dict>\n"},
        {"a stray closing value tag", "<key>a</key><true/></string>\n</dict>\n"},
        {"the next key", "<key>s</key>\n<string>abc\n<key>t</key>\n<string>x</string>\n"},
        {"a tag on the same line", "<key>s</key><string>abc<key>t</key><true/>\n"},
        {"the node's end", "<key>s</key>\n<string>abc\n</dict>\n<key>t</key><true/>\n"},
        {"the end of the text", "<key>s</key>\n<string>abc\n"},
        {"another element's end tag", "<key>s</key><integer>5</string>\n"},
        {"in a nested array", "<key>a</key><array><string>x\n</array>\n<key>t</key><true/>\n"},
        {"a key without its closing tag", "<key>k\n<string>v</string>\n</dict>\n"},
    };
    // Each case must make readRoot return false, so no part of a cut or mis-nested text is
    // accepted.
    for (const auto& [name, input] : cases) {
        plist doc;
        EXPECT_FALSE(readRoot(doc, input)) << name;
    }
    // In contrast, a raw ">" inside a value and a blank before the end tag's ">" are accepted, and
    // the value keeps its line end.
    plist closed;
    EXPECT_TRUE(readRoot(closed, "<key>s</key><string>a\nb > c</string >\n</dict>\n"));
    EXPECT_EQ(closed.root().GetString("s"), "a\nb > c");
}

// A lookup takes the exact key first and otherwise the first stored key that matches ignoring
// case. A store changes only an exact key; when none exists, it adds a new entry.
TEST(XmlReader, KeysDifferingInCaseStayApartAndLookupsPreferTheExactKey)
{
    plist doc;
    readRoot(doc, "<key>Case</key><string>upper</string>\n<key>case</key><string>lower</string>\n"
                  "<key>Only</key><integer>7</integer>\n</dict>\n");
    plistDict& root = doc.root();
    // "Case" and "case" stay two entries, so three keys are counted and not two.
    EXPECT_EQ(root.count(), 3);
    EXPECT_EQ(root.GetValue("Case"), "upper");
    EXPECT_EQ(root.GetValue("case"), "lower");
    EXPECT_EQ(root.GetValue("CASE"), "upper");    // no exact key: the first one stored
    EXPECT_EQ(root.GetInteger("only"), 7);        // a key spelled otherwise still found
    // The exact key "case" exists, so only that entry changes, and "Case" keeps "upper".
    root.SetString("case", "changed");
    EXPECT_EQ(root.GetValue("Case"), "upper");
    root.SetInteger("ONLY", 8);  // a store of its own: the file's entry keeps its value
    EXPECT_EQ(root.count(), 4);
    // The new "ONLY" entry is written last, after the file's own entries, which keep their order.
    EXPECT_EQ(rootLines(doc), "\t<key>Case</key>\n\t<string>upper</string>\n"
                              "\t<key>case</key>\n\t<string>changed</string>\n"
                              "\t<key>Only</key>\n\t<integer>7</integer>\n"
                              "\t<key>ONLY</key>\n\t<integer>8</integer>\n");
    // Once "Case" is removed, the first key matching ignoring case is "case".
    root.Remove("Case");
    EXPECT_EQ(root.GetValue("CASE"), "changed");  // the other spelling is found now
}

// StripAll removes control characters from the front and stops at the first character that is not
// one. "\t \tx" gives " \tx" because it stops at the space and keeps the later tab, and a text of
// tabs alone becomes empty.
TEST(XmlText, StripAllDropsLeadingControlCharactersOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"\t\tx", "x"}, {"  x", "  x"}, {"\t \tx", " \tx"}, {"\t\t", ""}, {"\x01\x1Fy", "y"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(plistDict::StripAll(in), out) << in;
}

// BracketsToCode escapes &, < and >, and CodeToBrackets undoes it. Text that already reads "&lt;"
// becomes "&amp;lt;", so the round trip gives back exactly the text.
TEST(XmlText, EscapesRoundTrip)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a<b>c", "a&lt;b&gt;c"}, {"A & B", "A &amp; B"}, {"&lt;", "&amp;lt;"}, {"plain", "plain"},
    };
    for (const auto& [text, code] : cases) {
        EXPECT_EQ(plistDict::BracketsToCode(text), code);
        EXPECT_EQ(plistDict::CodeToBrackets(code), text);
    }
    // Named entities match in any letter case. A reference to NUL or to a lone surrogate stays as
    // written, and one above U+FFFF becomes four UTF-8 bytes. An unknown name and a trailing lone
    // & are kept, and "&amp;amp;" is decoded only once, to "&amp;".
    const std::pair<const char*, const char*> decoded[] = {
        {"&LT;&Gt;", "<>"}, {"&#0;", "&#0;"}, {"&#xD800;", "&#xD800;"}, {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&nbsp;", "&nbsp;"}, {"a&", "a&"}, {"&amp;amp;", "&amp;"},
    };
    for (const auto& [code, text] : decoded) EXPECT_EQ(plistDict::CodeToBrackets(code), text) << code;
}

}  // namespace
