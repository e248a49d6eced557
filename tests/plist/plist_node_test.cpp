/*
 * Tests how a plistDict node looks up, creates and refuses entries, and how it reports errors into
 * the document that owns it. The fixture's root is the document's own root, so every error a node
 * call raises lands in doc.error and doc.errorMessage. setError primes those fields so a test can
 * see whether a call clears, keeps or replaces an earlier error. Several tests fill the root from
 * entry lines through plisttest::readRoot and compare what the writer prints through
 * plisttest::rootLines. Reads fall back to another letter case of a key, while changes go by the
 * exact key and a stored key keeps its first spelling.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/core/dialogs.h"
#include "plist/plist_document.h"
#include "plist_test_support.h"

namespace {

// root is a reference into doc, so errors raised through root reach doc, unlike a plistDict made
// on its own, which has no document.
class PlistNode : public ::testing::Test {
protected:
    plist doc;
    plistDict& root = doc.root();

    // Writes the document's fields directly rather than through SetError, so priming an error
    // never reaches a message box.
    void setError(const std::string& message)
    {
        doc.error = true;
        doc.errorMessage = message;
    }
};

TEST_F(PlistNode, GetValueOfMissingKeyStoresTheDefaultAsString)
{
    setError("earlier");
    // A missing key answers the default and stores it as a string entry; a successful read also
    // clears the earlier error, both flag and message.
    EXPECT_EQ(root.GetValue("k", "d"), "d");
    EXPECT_EQ(root.GetType("k"), "string");
    EXPECT_EQ(root.count(), 1);
    EXPECT_FALSE(doc.error);
    EXPECT_EQ(doc.errorMessage, "");
}

TEST_F(PlistNode, GetValueOfChildEntryAnswersEmptyWithError)
{
    root.AddChild("sub");
    // GetValue reads only value entries: a dict entry answers empty and raises the missing-key
    // message, even though Exists still finds the key.
    EXPECT_EQ(root.GetValue("sub"), "");
    EXPECT_TRUE(doc.error);
    EXPECT_EQ(doc.errorMessage, "Key sub does not exist");
    EXPECT_TRUE(root.Exists("sub"));
}

TEST_F(PlistNode, ChildCreatesOneEmptyDictPerKeyIgnoringCase)
{
    // child creates an empty dict under a key the node lacks and answers that node, which knows
    // its name, its parent and its document.
    plistDict* made = root.child("Window_Oligo");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(root.Exists("Window_Oligo"));
    EXPECT_EQ(root.GetType("Window_Oligo"), "dict");
    EXPECT_EQ(root.count(), 1);
    EXPECT_EQ(made->name(), "Window_Oligo");
    EXPECT_EQ(made->parent(), &root);
    EXPECT_EQ(made->rootClass(), &doc);
    EXPECT_FALSE(made->isArray());
    // Lookups in another letter case reach the same node and create no second entry, so the count
    // stays 1.
    EXPECT_EQ(root.child("window_oligo"), made);
    EXPECT_EQ(root.child("WINDOW_OLIGO"), made);
    EXPECT_EQ(root.count(), 1);
    root.MoveFirst();
    EXPECT_EQ(root.CurrentKey(), "Window_Oligo");  // the spelling it was stored with
}

// A file from another tool may hold keys that differ only in letter case ("Size"
// and "size"). Reading takes the exact key first and the other spelling only where
// the exact key is missing; every change goes by exactly its key, so the other
// spelling's entry keeps its value.
TEST_F(PlistNode, AKeyAndItsLetterCaseTwinAreReadExactFirstAndChangedApart)
{
    // The exact key holds a string and the twin an integer, so the type GetType reports shows
    // which entry a read used.
    const std::string exact = "\t<key>Size</key>\n\t<string>12</string>\n";
    const std::string twin = "\t<key>size</key>\n\t<integer>9</integer>\n";
    // Builds the expected "Size" entry lines as the writer prints them at level 1 around one
    // element.
    const auto size = [](const std::string& element) {
        return "\t<key>Size</key>\n\t" + element + "\n";
    };
    const struct {
        const char* name;
        bool withExact, withTwin;
        const char* read;  // what "Size" reads
    } states[] = {
        {"the exact key alone", true, false, "12"},
        {"its twin alone", false, true, "9"},
        {"both", true, true, "12"},
    };
    // An empty overExact or beside means no "Size" entry is printed at all.
    const struct {
        const char* name;
        std::function<void(plistDict&)> change;
        std::string overExact;  // the "Size" entry afterwards, where it was stored
        std::string beside;     // where it was not
    } changes[] = {
        {"SetString", [](plistDict& n) { n.SetString("Size", "x"); }, size("<string>x</string>"),
         size("<string>x</string>")},
        // the stored text refuses a number; the twin's type is no matter
        {"SetInteger", [](plistDict& n) { n.SetInteger("Size", 5); }, exact,
         size("<integer>5</integer>")},
        {"SetBoolean", [](plistDict& n) { n.SetBoolean("Size", true); }, exact, size("<true/>")},
        {"SetData", [](plistDict& n) { n.SetData("Size", "AAEC"); },
         size("<data>\n\tAAEC\n\t</data>"), size("<data>\n\tAAEC\n\t</data>")},
        {"AddChild", [](plistDict& n) { n.AddChild("Size"); }, exact, size("<dict/>")},
        {"AddArray", [](plistDict& n) { n.AddArray("Size"); }, exact, size("<array/>")},
        {"a getter's default", [](plistDict& n) { n.GetInteger("Size", 3); }, exact, ""},
        {"Remove", [](plistDict& n) { n.Remove("Size"); }, "", ""},
        {"Copy into the node",
         [](plistDict& n) {
             // Copy takes the "Size" entry of another document into n under the same key, so it
             // meets the same exact-key rule as a setter.
             plist other;
             other.root().SetInteger("Size", 5);
             other.root().Copy("Size", &n);
         },
         exact, size("<integer>5</integer>")},
        {"Rename onto it",
         [](plistDict& n) {
             // The trailing Remove drops "from" if Rename left it behind, so the expected lines
             // show only what arrived under "Size".
             n.SetInteger("from", 5);
             n.Rename("from", "Size");
             n.Remove("from");
         },
         exact, size("<integer>5</integer>")},
    };
    for (const auto& state : states) {
        // The exact key comes first when both are stored, the order the writer keeps on printing
        // back.
        const std::string stored = (state.withExact ? exact : "") + (state.withTwin ? twin : "");
        plist read;
        ASSERT_TRUE(plisttest::readRoot(read, stored + "</dict>\n"));
        EXPECT_EQ(read.root().GetValue("Size"), state.read) << state.name;
        // GetType makes the same choice as GetValue: the exact key's string whenever it is
        // present, else the twin's integer.
        EXPECT_EQ(read.root().GetType("Size"), state.withExact ? "string" : "integer");
        // StringIfHeld in upper case still finds "Size", but answers nothing from the twin because
        // it holds an integer.
        EXPECT_EQ(read.root().StringIfHeld("SIZE"),
                  state.withExact ? std::optional<std::string>("12") : std::nullopt);
        EXPECT_EQ(plisttest::rootLines(read), stored) << state.name;  // reading stored nothing

        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(state.name) + ", " + change.name);
            // Each change gets a freshly read document, so no change sees another's result.
            plist doc;
            ASSERT_TRUE(plisttest::readRoot(doc, stored + "</dict>\n"));
            change.change(doc.root());
            // With the exact key stored the change lands in place; with only the twin stored, a
            // new "Size" entry is appended after the unchanged twin.
            const std::string expected =
                state.withExact ? change.overExact + (state.withTwin ? twin : "")
                                : twin + change.beside;
            EXPECT_EQ(plisttest::rootLines(doc), expected);
        }
    }
}

TEST_F(PlistNode, ChildOfValueEntryIsRefusedAndTheValueStays)
{
    root.SetString("k", "v");
    // child refuses a key holding a value, answering null with a "Child exists" message, and
    // leaves the value alone.
    EXPECT_EQ(root.child("k"), nullptr);
    EXPECT_EQ(doc.errorMessage, "Child exists: k already exists");
    EXPECT_EQ(root.GetValue("k"), "v");
}

TEST_F(PlistNode, IndexFindsOnlyChildNodesByNumber)
{
    // Array elements are keyed by their number as text: the dict is "0", the string "1".
    plisttest::readRoot(doc, "<key>list</key>\n<array>\n<dict/>\n<string>x</string>\n</array>\n");
    plistDict* list = root.child("list");
    ASSERT_TRUE(list->isArray());
    // index(n) is the same lookup as child on the number's text, but answers only child nodes.
    EXPECT_EQ(list->index(0), list->child("0"));
    EXPECT_NE(list->index(0), nullptr);
    EXPECT_EQ(list->index(1), nullptr);  // a string element
    EXPECT_EQ(list->index(5), nullptr);
    EXPECT_EQ(list->index(-1), nullptr);
    EXPECT_EQ(list->count(), 2);  // index creates nothing
}

TEST_F(PlistNode, CheckTypeAnswersAndMessages)
{
    root.SetString("s", "x");
    root.SetInteger("i", 1);
    // CheckType answers 1 on a type match, 0 on a mismatch and 2 for a key it does not hold
    // exactly; only 0 sets an error, and the other two clear the earlier one.
    struct Case {
        const char* key;
        int answer;
        const char* message;
    } cases[] = {
        {"missing", 2, ""},
        {"i", 1, ""},
        {"I", 2, ""},  // the entry a setter would store into: another spelling is another key
        {"s", 0, "Type Mismatch: s is a string"},
    };
    for (const auto& c : cases) {
        setError("earlier");
        EXPECT_EQ(root.CheckType(c.key, "integer"), c.answer) << c.key;
        EXPECT_EQ(doc.errorMessage, c.message) << c.key;
        EXPECT_EQ(doc.error, c.answer == 0) << c.key;
    }
}

TEST_F(PlistNode, TypeOkRefusesChildEntries)
{
    root.AddArray("arr");
    root.SetString("s", "x");
    setError("earlier");
    EXPECT_TRUE(root.TypeOK("s"));
    EXPECT_EQ(doc.errorMessage, "earlier");  // a pass does not clear the error
    // TypeOK refuses dict and array entries with an "Illegal Type" message.
    EXPECT_FALSE(root.TypeOK("arr"));
    EXPECT_EQ(doc.errorMessage, "Illegal Type: arr is a array");

    plistDict free;  // no document: the error goes nowhere
    free.AddArray("arr");
    EXPECT_FALSE(free.TypeOK("arr"));
}

TEST_F(PlistNode, AddChildAndAddArrayRefuseKeysTheNodeHolds)
{
    EXPECT_TRUE(root.AddChild("A"));
    EXPECT_FALSE(doc.error);
    // AddChild answers true when it adds and false when the key is taken, with any type; the
    // existing entry stays.
    EXPECT_FALSE(root.AddChild("A"));
    EXPECT_EQ(doc.errorMessage, "Child exists: A already exists");
    EXPECT_EQ(root.count(), 1);

    root.SetString("s", "keep");
    root.AddChild("s");
    EXPECT_EQ(doc.errorMessage, "Child exists: s already exists");
    EXPECT_EQ(root.GetType("s"), "string");

    EXPECT_TRUE(root.AddArray("elements"));
    EXPECT_FALSE(doc.error);
    EXPECT_TRUE(root.child("elements")->isArray());
    EXPECT_FALSE(root.AddArray("elements"));
    EXPECT_EQ(doc.errorMessage, "Array exists: elements already exists");
    // The entries are A, s and elements: every refused call added nothing.
    EXPECT_EQ(root.count(), 3);
}

TEST_F(PlistNode, KeyCursorWalksTheStoringOrder)
{
    root.SetString("k0", "a");
    root.AddChild("k1");
    root.SetString("k2", "b");
    std::vector<std::string> keys;
    // The cursor walks entries in the order they were stored, not sorted.
    for (root.MoveFirst(); !root.eof(); root.MoveNext()) keys.push_back(root.CurrentKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"k0", "k1", "k2"}));
    EXPECT_EQ(root.currentIndex(), 0);
    root.MoveLast();
    EXPECT_EQ(root.CurrentKey(), "k2");

    plistDict empty;
    // On an empty node MoveFirst lands at eof at once and CurrentKey answers empty.
    empty.MoveFirst();
    EXPECT_EQ(empty.CurrentKey(), "");
    EXPECT_TRUE(empty.eof());
}

TEST_F(PlistNode, ErrorsShowInAMessageBoxOnlyWithTheDebugSwitch)
{
    // dialogs records the message box texts the code shows, so the test can count them.
    fw::ScriptedDialogs dialogs;
    root.SetError(true, "quiet");
    EXPECT_TRUE(doc.error);
    EXPECT_EQ(doc.errorMessage, "quiet");
    EXPECT_TRUE(dialogs.messages().empty());

    // With debug on, each error is shown in a message box the moment it is raised.
    doc.debug = true;
    root.SetInteger("n", 1);
    root.SetString("n", "x");  // refused: shown at once
    root.SetError(false, "");  // clearing shows nothing
    // Only the refusal was shown: clearing and the quiet error before debug showed nothing.
    EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{"Type Mismatch: n is a integer"}));
    EXPECT_FALSE(doc.error);

    plistDict free;
    // A node with no document shows nothing even after debug was switched on elsewhere.
    free.SetError(true, "nowhere");
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

}  // namespace
