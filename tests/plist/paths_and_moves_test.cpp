/*
 * Tests of the plist node tree's path, copy, move and rename operations, each on a fresh empty
 * document whose root dict the fixture binds. Each test builds entries through the root's setters,
 * child() and the array helper, calls Copy, Move or Rename, then checks the resulting entries, the
 * document's error flag and message, or the root's whole text taken through rootLines. Refusals
 * are checked by comparing that text before and after, so a refused call must leave every entry
 * where it was.
 */
#include <gtest/gtest.h>

#include "plist/plist_document.h"
#include "plist_test_support.h"

namespace {

class PathsAndMoves : public ::testing::Test {
protected:
    plist doc;
    // A reference into doc, so it must be declared after doc: members are initialised in
    // declaration order.
    plistDict& root = doc.root();

    // Adds an empty array under key and returns the node child() finds for it, so a test can
    // append to the array it just made.
    plistDict& array(plistDict& node, const char* key)
    {
        node.AddArray(key);
        return *node.child(key);
    }
    // The root rendered as text by the test support; comparing it before and after a call shows
    // whether anything changed.
    std::string lines() const { return plisttest::rootLines(doc); }
};

TEST_F(PathsAndMoves, AbsolutePathNamesTheWayFromTheRoot)
{
    // child() makes each missing node on the way, so this chain exists before its path is asked
    // for.
    plistDict* pos = root.child("Window_Oligo")->child("WindowPos");
    EXPECT_EQ(pos->AbsolutePath(), ":root:Window_Oligo:WindowPos");
    EXPECT_EQ(pos->path(), ":root:Window_Oligo:WindowPos");
    EXPECT_EQ(root.child("Window_Preferences")->AbsolutePath(), ":root:Window_Preferences");
    EXPECT_EQ(root.AbsolutePath(), ":root");
    array(root, "rows").AppendDict();
    // Array elements are named by their index, so the first appended dict appears as 0 in the
    // path.
    EXPECT_EQ(root.child("rows")->index(0)->AbsolutePath(), ":root:rows:0");
}

TEST_F(PathsAndMoves, CopyKeepsTheSourceMoveDoesNot)
{
    root.SetString("a", "x");
    plistDict* target = root.child("target");
    root.Copy("a", target);
    EXPECT_EQ(root.GetString("a"), "x");
    EXPECT_EQ(target->GetString("a"), "x");
    // Copy left "a" in both places; removing the target's copy lets the Move below land on a free
    // key.
    target->Remove("a");
    root.Move("a", target);
    EXPECT_FALSE(root.Exists("a"));
    EXPECT_EQ(target->GetString("a"), "x");
    EXPECT_FALSE(doc.error);
}

TEST_F(PathsAndMoves, RenameIsAMoveUnderANewKey)
{
    root.SetString("a", "x");
    // Moving within the same dict under a new key takes the entry out of "a" and stores it as "b".
    root.Move("a", &root, true, "b");
    EXPECT_FALSE(root.Exists("a"));
    EXPECT_EQ(root.GetString("b"), "x");

    root.SetString("c", "y");
    // Refused because "c" is taken; "b" keeps its value, as the next rename shows.
    root.Rename("b", "c");
    EXPECT_EQ(doc.errorMessage, "Key c already exists.");
    root.Rename("b", "B");  // another spelling is another key
    EXPECT_FALSE(doc.error) << doc.errorMessage;
    // Keys are case-sensitive, so after the rename the lowercase key has no type at all.
    EXPECT_EQ(root.ExactType("b"), "");
    EXPECT_EQ(root.ExactType("B"), "string");
    EXPECT_EQ(root.GetString("B"), "x");

    root.child("win")->SetInteger("left", 4);
    // Renaming a dict carries its children with it.
    root.Rename("win", "Window");
    EXPECT_FALSE(root.Exists("win"));
    EXPECT_EQ(root.child("Window")->GetInteger("left"), 4);
}

TEST_F(PathsAndMoves, CopiesIntoArraysAppendUnderTheNextNumber)
{
    plistDict& list = array(root, "list");
    list.AppendString("first");
    list.AppendString("second");
    root.SetInteger("n", 5);
    plistDict* rect = root.child("rect");
    rect->SetInteger("left", 10);
    rect->SetInteger("top", 20);
    // Copies into an array append under the next index: list holds 0 and 1, so n lands at 2 and
    // rect at 3.
    root.Copy("n", &list);
    root.Copy("rect", &list);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.GetType("2"), "integer");
    EXPECT_EQ(list.GetInteger("2"), 5);
    EXPECT_EQ(list.index(3)->GetInteger("left"), 10);
    EXPECT_EQ(list.index(3)->GetInteger("top"), 20);
    // The dict copied into the array stays a dict and is not turned into an array.
    EXPECT_FALSE(list.index(3)->isArray());
}

TEST_F(PathsAndMoves, ArraysAndEmptyDictsCopyIntoDicts)
{
    plistDict& list = array(root, "xs");
    list.AppendString("x");
    list.AppendString("y");
    root.AddChild("none");
    plistDict* target = root.child("target");
    // An array keeps its kind and elements when copied into a dict, and the empty dict made by
    // AddChild arrives as an empty dict.
    root.Copy("xs", target);
    root.Copy("none", target);
    EXPECT_FALSE(doc.error);
    plistDict* copied = target->child("xs");
    EXPECT_TRUE(copied->isArray());
    EXPECT_EQ(copied->GetString("0"), "x");
    EXPECT_EQ(copied->GetString("1"), "y");
    EXPECT_EQ(target->GetType("none"), "dict");
    EXPECT_EQ(target->child("none")->count(), 0);
}

TEST_F(PathsAndMoves, MovingAnArrayElementOutMovesTheRestDown)
{
    plistDict& list = array(root, "list");
    for (const char* text : {"a", "b", "c"}) list.AppendString(text);
    // Taking index 0 out renumbers the rest: "b" moves from 1 to 0 and "c" from 2 to 1.
    list.Move("0", &root, true, "first");
    EXPECT_EQ(root.GetString("first"), "a");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.GetString("0"), "b");
    EXPECT_EQ(list.GetString("1"), "c");
}

TEST_F(PathsAndMoves, CopiesTakeTheTextFormOfAFreshStore)
{
    plisttest::readRoot(doc, "<key>r</key><real>1.25</real><key>i</key><integer>7.9</integer>"
                             "<key>b</key><boolean>TRUE</boolean><key>c</key><color>red</color>\n");
    plistDict* target = root.child("target");
    for (const char* key : {"r", "i", "b", "c"}) root.Copy(key, target);
    // The copy stores each value afresh and takes its text form: real 1.25 reads back as 1.3,
    // integer text 7.9 as 7 and TRUE as true.
    EXPECT_EQ(target->GetValue("r"), "1.3");
    EXPECT_EQ(target->GetValue("i"), "7");
    EXPECT_EQ(target->GetValue("b"), "true");
    EXPECT_EQ(target->GetType("c"), "color");  // a type this program does not know is kept
    EXPECT_EQ(target->GetValue("c"), "red");
}

TEST_F(PathsAndMoves, RefusedMovesChangeNothing)
{
    root.SetString("a", "x");
    // Snapshot of the root's text; both refused moves below must leave it unchanged.
    const std::string before = lines();
    root.Move("a", nullptr);
    EXPECT_EQ(doc.errorMessage, "Destination is nil");
    root.Move("missing", &root, true, "b");
    EXPECT_EQ(doc.errorMessage, "Source does not exist.");
    EXPECT_EQ(lines(), before);
}

TEST_F(PathsAndMoves, MoveRemovesTheSourceOnlyWhenTheWholeCopySucceeded)
{
    // source holds "left" as a string while target already holds a "source" dict whose "left" is
    // an integer, so copying source into target fails on that key after "name" is handled.
    plistDict* source = root.child("source");
    source->SetString("name", "n");
    source->SetString("left", "not a number");
    source->SetInteger("ok", 1);
    plistDict* target = root.child("target");
    target->child("source")->SetInteger("left", 3);  // the copy's "left" is refused
    // The source's text now, to show after the failed move that none of its entries were removed.
    const std::string sourceLines = [&] {
        std::string out;
        source->Write(out, 0);
        return out;
    }();
    root.Move("source", target);
    EXPECT_TRUE(doc.error);
    EXPECT_EQ(doc.errorMessage, "Type Mismatch: left is a integer");
    std::string after;
    source->Write(after, 0);
    EXPECT_EQ(after, sourceLines);
    EXPECT_EQ(target->child("source")->GetInteger("left"), 3);

    plist other;  // a date entry whose text names no day cannot be re-read
    plisttest::readRoot(other, "<key>bad</key><date>2008-02-30T01:02:03Z</date>\n");
    // A move between two documents reports its failure on the source document; the entry stays
    // there and nothing is added to this root.
    other.root().Move("bad", &root);
    EXPECT_EQ(other.errorMessage, "Could not create date object from bad(2008-02-30T01:02:03Z)");
    EXPECT_TRUE(other.root().Exists("bad"));
    EXPECT_FALSE(root.Exists("bad"));
}

TEST_F(PathsAndMoves, MovingOntoItselfOrIntoItselfIsRefused)
{
    root.child("win")->child("pos")->SetInteger("left", 1);
    root.SetString("s", "x");
    const std::string before = lines();
    // A move onto its own key in the same dict changes nothing and sets no error, whether or not a
    // new key equal to the old one is given.
    root.Move("s", &root);
    root.Move("win", &root, true, "win");
    EXPECT_EQ(lines(), before);
    EXPECT_FALSE(doc.error);

    // A dict cannot go into one of its own descendants; Copy into the dict itself is refused with
    // the same message.
    root.Move("win", root.child("win")->child("pos"));
    EXPECT_EQ(doc.errorMessage, "Cannot move win into itself");
    root.Copy("win", root.child("win"));
    EXPECT_EQ(doc.errorMessage, "Cannot move win into itself");
    EXPECT_EQ(lines(), before);
}

}  // namespace
