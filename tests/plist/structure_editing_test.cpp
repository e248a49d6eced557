/*
 * Tests changes to the shape of a document: appending to arrays, removing by key or by number, and
 * the renumbering that keeps array elements keyed 0, 1, 2 in order. The fixture comes from
 * testsupport::DocumentTest and supplies doc, root and array(), which answers an array node under
 * root, named "list" when no name is given, as the written lines show. entries flattens a node
 * into "key=type:text" strings through its key cursor, so each test compares a whole node at once
 * and any stray or misnumbered element shows.
 */
#include <gtest/gtest.h>

#include <functional>

#include "plist/plist_document.h"
#include "plist_test_support.h"
#include "support/plist_document_fixture.h"

namespace {

class StructureEditing : public testsupport::DocumentTest {
protected:
    // "key=type:text" for every entry, in key order.
    static std::vector<std::string> entries(plistDict& node)
    {
        std::vector<std::string> out;
        for (node.MoveFirst(); !node.eof(); node.MoveNext()) {
            const std::string key = node.CurrentKey();
            const std::string type = node.GetType(key);
            // Dict and array entries get no value text, because GetValue on them raises an error.
            const bool child = type == "dict" || type == "array";
            out.push_back(key + "=" + type + ":" + (child ? "" : node.GetValue(key)));
        }
        return out;
    }
};

TEST_F(StructureEditing, AppendsNumberTheElementsFromZero)
{
    plistDict& list = array();
    list.AppendString("x");
    list.AppendInteger(-12);
    // indexOf answers the highest element number, one below the count: 1 after two appends.
    EXPECT_EQ(list.indexOf(), 1);
    list.AppendBoolean(false);
    list.AppendDouble(2.75);
    list.AppendDate({2008, 3, 5, 7, 8, 9});
    list.AppendData("raw");
    list.AppendDict();
    list.AppendArray();
    // Each append takes the next number, and data is stored as the text given.
    EXPECT_EQ(entries(list),
              (std::vector<std::string>{"0=string:x", "1=integer:-12", "2=boolean:false",
                                        "3=real:2.75", "4=date:2008-03-05T07:08:09Z", "5=data:raw",
                                        "6=dict:", "7=array:"}));
    EXPECT_EQ(list.indexOf(), 7);
    EXPECT_FALSE(doc.error);

    plistDict* element = list.index(6);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->name(), "6");
    EXPECT_EQ(element, list.child("6"));
    // CheckArray on a dict element fails, and the message names the element by its number.
    EXPECT_FALSE(element->CheckArray());
    EXPECT_EQ(doc.errorMessage, "6 is not an array");
    EXPECT_TRUE(list.index(7)->isArray());
}

TEST_F(StructureEditing, AppendsOnADictStoreNothing)
{
    const std::function<void(plistDict&)> appends[] = {
        [](plistDict& n) { n.AppendInteger(1); },   [](plistDict& n) { n.AppendDict(); },
        [](plistDict& n) { n.AppendArray(); },      [](plistDict& n) { n.AppendBoolean(true); },
        [](plistDict& n) { n.AppendDouble(1.5); },  [](plistDict& n) { n.AppendString("s"); },
        [](plistDict& n) { n.AppendData("d"); },    [](plistDict& n) { n.AppendDate({}); },
    };
    // Every append on root, a dict, is refused with a message naming the node, and nothing is
    // stored.
    for (const auto& append : appends) {
        append(root);
        EXPECT_EQ(doc.errorMessage, "root is not an array");
        EXPECT_EQ(root.count(), 0);
    }
}

TEST_F(StructureEditing, RemoveByKeyTakesTheWholeSubtree)
{
    // child creates Window and then WindowPos on the way down, as each is missing.
    root.child("Window")->child("WindowPos")->SetInteger("left", 3);
    root.SetString("keep", "k");
    root.SetString("2", "a dict key that looks like a number");
    root.Remove("Window");
    // On a dict "2" is only a key, so Remove takes that entry and renumbers nothing.
    root.Remove("2");
    // Removing a missing key is silent: doc.error stays false.
    root.Remove("missing");
    EXPECT_FALSE(root.Exists("Window"));
    EXPECT_EQ(entries(root), std::vector<std::string>{"keep=string:k"});
    EXPECT_FALSE(doc.error);
    EXPECT_EQ(root.child("Window")->count(), 0);  // a new, empty dict
}

TEST_F(StructureEditing, RemoveByNumberKeepsTheArrayInOrder)
{
    plistDict& list = array();
    for (const char* text : {"a", "b", "c"}) list.AppendString(text);
    // Removing element 1 renumbers the rest, so "c" becomes 1 and the next append takes 2.
    list.Remove(1);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"0=string:a", "1=string:c"}));
    list.AppendString("d");
    EXPECT_EQ(entries(list), (std::vector<std::string>{"0=string:a", "1=string:c", "2=string:d"}));
    EXPECT_EQ(plisttest::rootLines(doc),
              "\t<key>list</key>\n\t<array>\n\t\t<string>a</string>\n\t\t<string>c</string>\n"
              "\t\t<string>d</string>\n\t</array>\n");

    plistDict& dicts = array("dicts");
    dicts.AppendDict();
    dicts.AppendDict();
    plistDict* second = dicts.index(1);
    second->SetString("tag", "second");
    dicts.Remove("0");  // a text that is a number takes the number path
    EXPECT_EQ(dicts.count(), 1);
    // The second dict is now element 0, and its name follows its new number.
    EXPECT_EQ(dicts.index(0), second);
    EXPECT_EQ(second->name(), "0");
    EXPECT_EQ(dicts.child("0")->GetString("tag"), "second");
}

TEST_F(StructureEditing, RemoveByNumberRefusesWhatIsNotThere)
{
    plistDict& list = array();
    for (const char* text : {"a", "b", "c"}) list.AppendString(text);
    // 3 equals the count, so it is one past the last element; -1 is below the first. Both are
    // refused and nothing is removed.
    for (const int position : {3, -1}) {
        list.Remove(position);
        EXPECT_EQ(doc.errorMessage, "Subscript out of range") << position;
        EXPECT_EQ(list.count(), 3);
    }
    root.SetString("x", "y");
    // Removing by number from a dict is refused, and its entries stay.
    root.Remove(0);
    EXPECT_EQ(doc.errorMessage, "root is not an array");
    EXPECT_TRUE(root.Exists("x"));
}

TEST_F(StructureEditing, ElementsStoredOutOfTurnTakeTheirPlaceByNumber)
{
    plistDict& list = array();
    for (const char* text : {"a", "b", "c"}) list.AppendString(text);
    // SetString on an array stores element 7 out of turn, leaving a gap.
    list.SetString("7", "seven");
    list.AppendString("d");  // the fifth entry: number 4, before 7
    // The list shows entries in number order, so 4 sorts before 7.
    EXPECT_EQ(entries(list), (std::vector<std::string>{"0=string:a", "1=string:b", "2=string:c",
                                                       "4=string:d", "7=string:seven"}));
}

TEST_F(StructureEditing, ManyRemovalsKeepNumbersGaplessAndInOrder)
{
    plistDict& list = array();
    constexpr int kElements = 1000;
    for (int i = 0; i < kElements; ++i) list.AppendInteger(i);
    std::vector<int> expected(kElements);
    for (int i = 0; i < kElements; ++i) expected[static_cast<std::size_t>(i)] = i;
    for (int step = 0; step < 300; ++step) {
        // Spreads removals over the whole array: at step 30 the count is 970, so the position is
        // 1110 % 970 = 140.
        const int position = (step * 37) % list.count();
        list.Remove(position);
        // expected mirrors each removal, so it holds the values that should remain in order.
        expected.erase(expected.begin() + position);
    }
    ASSERT_EQ(list.count(), static_cast<int>(expected.size()));
    int position = 0;
    // Keys must run 0, 1, 2 with no gap, and each must still hold its value.
    for (list.MoveFirst(); !list.eof(); list.MoveNext(), ++position) {
        ASSERT_EQ(list.CurrentKey(), std::to_string(position));
        ASSERT_EQ(list.GetInteger(std::to_string(position)), expected[static_cast<std::size_t>(position)]);
    }
}

}  // namespace
