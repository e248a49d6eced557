/*
 * Tests the typed setters and getters of plistDict: the text each setter stores, what a getter
 * answers when the entry holds another type, the defaults a getter stores for a missing key, how
 * dates are read, and the IfHeld readers that answer only where the stored type fits. Each case
 * table builds a fresh document per case, so stored entries and errors never carry from one case
 * to the next. MakeTwo, the two-digit padding helper, is tested on its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plist/plist_document.h"
#include "plist_test_support.h"

namespace {

class TypedValues : public ::testing::Test {
protected:
    plist doc;
    plistDict& root = doc.root();
};

TEST_F(TypedValues, SettersStoreTheFixedTextForms)
{
    const plistDate date{2008, 3, 5, 14, 7, 9};
    // Worked forms: SetInteger rounds 2.5 to 3; SetDouble keeps one decimal, so 1.25 stores 1.3
    // and -0.25 stores -0.3; a whole real drops its decimal, so 3 stores "3"; year 800 is printed
    // without padding.
    struct Case {
        const char* name;
        std::function<void(plistDict&)> set;
        const char* type;
        const char* text;
    } cases[] = {
        {"string", [](plistDict& n) { n.SetString("k", "a<b"); }, "string", "a<b"},
        {"negative integer", [](plistDict& n) { n.SetInteger("k", -3); }, "integer", "-3"},
        {"whole double as integer", [](plistDict& n) { n.SetInteger("k", 2.0); }, "integer", "2"},
        {"integer rounds", [](plistDict& n) { n.SetInteger("k", 2.5); }, "integer", "3"},
        {"integer zero", [](plistDict& n) { n.SetInteger("k", 0); }, "integer", "0"},
        {"double one decimal", [](plistDict& n) { n.SetDouble("k", 1.25); }, "real", "1.3"},
        {"double below one", [](plistDict& n) { n.SetDouble("k", 0.5); }, "real", "0.5"},
        {"negative below one", [](plistDict& n) { n.SetDouble("k", -0.25); }, "real", "-0.3"},
        {"whole double", [](plistDict& n) { n.SetReal("k", 3); }, "real", "3"},
        {"double zero", [](plistDict& n) { n.SetReal("k", 0); }, "real", "0"},
        {"true", [](plistDict& n) { n.SetBoolean("k", true); }, "boolean", "true"},
        {"false", [](plistDict& n) { n.SetBoolean("k", false); }, "boolean", "false"},
        {"date", [&](plistDict& n) { n.SetDate("k", date); }, "date", "2008-03-05T14:07:09Z"},
        {"year 800", [](plistDict& n) { n.SetDate("k", {800, 1, 2, 3, 4, 5}); }, "date",
         "800-01-02T03:04:05Z"},
        {"data", [](plistDict& n) { n.SetData("k", "raw"); }, "data", "raw"},
    };
    for (const auto& c : cases) {
        plist fresh;
        c.set(fresh.root());
        EXPECT_EQ(fresh.root().GetType("k"), c.type) << c.name;
        EXPECT_EQ(fresh.root().GetValue("k"), c.text) << c.name;
        EXPECT_FALSE(fresh.error) << c.name;
    }
}

TEST_F(TypedValues, TypeMismatchesAnswerNeutralValuesAndSayWhy)
{
    // A setter of another type over an integer is refused and the value stays; SetReal and
    // SetDouble both store into a real entry without error.
    struct Case {
        const char* name;
        std::function<void(plistDict&)> prepare;
        std::function<std::string(plistDict&)> act;  // the answer as text
        const char* answer;
        const char* message;  // empty: no error
        const char* textAfter;  // the value text of "k" afterwards (unchanged by refusals)
    } cases[] = {
        {"string over integer", [](plistDict& n) { n.SetInteger("k", 7); },
         [](plistDict& n) { n.SetString("k", "x"); return std::string(); }, "",
         "Type Mismatch: k is a integer", "7"},
        {"real over integer", [](plistDict& n) { n.SetInteger("k", 7); },
         [](plistDict& n) { n.SetReal("k", 1.5); return std::string(); }, "",
         "Type Mismatch: k is a integer", "7"},
        {"double over integer", [](plistDict& n) { n.SetInteger("k", 7); },
         [](plistDict& n) { n.SetDouble("k", 1.5); return std::string(); }, "",
         "Type Mismatch: k is a integer", "7"},
        {"double over real", [](plistDict& n) { n.SetReal("k", 1); },
         [](plistDict& n) { n.SetDouble("k", 2.5); return std::string(); }, "", "", "2.5"},
        {"real over real", [](plistDict& n) { n.SetDouble("k", 1); },
         [](plistDict& n) { n.SetReal("k", 4); return std::string(); }, "", "", "4"},
        {"boolean of a string", [](plistDict& n) { n.SetString("k", "true"); },
         [](plistDict& n) { return std::to_string(n.GetBoolean("k", true)); }, "0",
         "Type Mismatch: k is a string", "true"},
        {"integer of a date", [](plistDict& n) { n.SetDate("k", {2008, 3, 5, 1, 2, 3}); },
         [](plistDict& n) { return std::to_string(n.GetInteger("k")); }, "-1",
         "Type Mismatch: k is a date", "2008-03-05T01:02:03Z"},
        {"double of a date", [](plistDict& n) { n.SetDate("k", {2008, 3, 5, 1, 2, 3}); },
         [](plistDict& n) { return std::to_string(n.GetDouble("k")); }, "-1.000000",
         "Type Mismatch: k is a date", "2008-03-05T01:02:03Z"},
        {"double of a boolean", [](plistDict& n) { n.SetBoolean("k", true); },
         [](plistDict& n) { return std::to_string(n.GetDouble("k")); }, "0.000000", "", "true"},
        {"integer of a real", [](plistDict& n) { n.SetReal("k", -2.7); },
         [](plistDict& n) { return std::to_string(n.GetInteger("k")); }, "-2", "", "-2.7"},
        {"integer of a string", [](plistDict& n) { n.SetString("k", "12abc"); },
         [](plistDict& n) { return std::to_string(n.GetInteger("k")); }, "12", "", "12abc"},
        {"string of an integer", [](plistDict& n) { n.SetInteger("k", 5); },
         [](plistDict& n) { return n.GetString("k", "d"); }, "5", "", "5"},
        {"data over a string keeps the error", [](plistDict& n) {
             // Checks that SetData replaces a string entry without raising its own error and
             // without clearing the earlier one.
             n.SetString("k", "x");
             n.SetError(true, "earlier");
         },
         [](plistDict& n) { n.SetData("k", "y"); return n.GetType("k"); }, "data", "earlier", "y"},
    };
    for (const auto& c : cases) {
        plist fresh;
        plistDict& n = fresh.root();
        c.prepare(n);
        EXPECT_EQ(c.act(n), c.answer) << c.name;
        EXPECT_EQ(fresh.errorMessage, c.message) << c.name;
        // The error flag is set exactly when a message is expected.
        EXPECT_EQ(fresh.error, std::string(c.message) != "") << c.name;
        EXPECT_EQ(n.GetValue("k"), c.textAfter) << c.name;
    }
}

TEST_F(TypedValues, ChildEntriesAreNoValues)
{
    root.AddChild("d");
    root.AddArray("a");
    // GetInteger, GetReal and GetDate refuse dict and array entries with "Illegal Type" and answer
    // 0, 0.0 or nothing, whatever default is given.
    EXPECT_EQ(root.GetInteger("d"), 0);
    EXPECT_EQ(doc.errorMessage, "Illegal Type: d is a dict");
    EXPECT_EQ(root.GetReal("a", 3.0), 0.0);
    EXPECT_EQ(doc.errorMessage, "Illegal Type: a is a array");
    // GetString and GetBoolean word the refusal differently: a missing key and a type mismatch.
    EXPECT_EQ(root.GetString("d"), "");
    EXPECT_EQ(doc.errorMessage, "Key d does not exist");
    EXPECT_EQ(root.GetDate("a"), std::nullopt);
    EXPECT_EQ(doc.errorMessage, "Illegal Type: a is a array");
    EXPECT_FALSE(root.GetBoolean("d"));
    EXPECT_EQ(doc.errorMessage, "Type Mismatch: d is a dict");

    root.child("d")->SetString("inner", "x");
    root.SetData("d", "flat");  // the dict goes: no child hides behind a value
    // After the value replaced it, child on "d" answers null because the key holds a value.
    EXPECT_EQ(root.child("d"), nullptr);
    EXPECT_EQ(root.GetValue("d"), "flat");
}

TEST_F(TypedValues, MissingKeysStoreTheirDefaults)
{
    const plistDate date{1999, 12, 31, 23, 59, 58};
    EXPECT_TRUE(root.GetBoolean("auto"));  // the one-argument boolean default
    EXPECT_FALSE(root.GetBoolean("off", false));
    EXPECT_EQ(root.GetInteger("n"), 0);
    EXPECT_EQ(root.GetInteger("m", -4), -4);
    EXPECT_EQ(root.GetString("s"), "");
    // The data default is stored as a string entry, as the table below shows for "blob".
    EXPECT_EQ(root.GetData("blob", "b"), "b");
    EXPECT_EQ(root.GetDouble("r", 2.25), 2.3);  // stored with one decimal, read back so
    EXPECT_EQ(root.GetReal("q"), 0.0);
    EXPECT_EQ(root.GetDate("when", date), date);

    // Each row pairs the stored type of a key with its stored text.
    const std::pair<const char*, const char*> stored[][2] = {
        {{"auto", "boolean"}, {"auto", "true"}},   {{"off", "boolean"}, {"off", "false"}},
        {{"n", "integer"}, {"n", "0"}},           {{"m", "integer"}, {"m", "-4"}},
        {{"s", "string"}, {"s", ""}},             {{"blob", "string"}, {"blob", "b"}},
        {{"r", "real"}, {"r", "2.3"}},            {{"q", "real"}, {"q", "0"}},
        {{"when", "date"}, {"when", "1999-12-31T23:59:58Z"}},
    };
    for (const auto& s : stored) {
        EXPECT_EQ(root.GetType(s[0].first), s[0].second) << s[0].first;
        EXPECT_EQ(root.GetValue(s[1].first), s[1].second) << s[1].first;
    }
    // Each of the nine reads stored one entry, and none raised an error.
    EXPECT_EQ(root.count(), 9);
    EXPECT_FALSE(doc.error);
}

TEST_F(TypedValues, DatesReadBackFieldByField)
{
    // The dates include a leap day and a three-digit year, each read back field by field.
    for (const plistDate date : {plistDate{2008, 3, 5, 14, 7, 9}, plistDate{800, 1, 2, 3, 4, 5},
                                 plistDate{2024, 2, 29, 0, 0, 0}}) {
        root.SetDate("d", date);
        EXPECT_EQ(root.GetDate("d"), date) << plistDict::DateText(date);
    }
    // The last SetDate replaced the entry, so "d" holds the leap-day text.
    EXPECT_EQ(root.GetValue("d"), "2024-02-29T00:00:00Z");

    root.SetString("dayOnly", "2008-03-05");
    // A day-only text reads as midnight of that day.
    EXPECT_EQ(root.GetDate("dayOnly"), (plistDate{2008, 3, 5, 0, 0, 0}));
    EXPECT_FALSE(doc.error);

    root.SetString("text", "2010-07-08T09:10:11Z");  // a string in date form reads as a date
    EXPECT_EQ(root.GetDate("text"), (plistDate{2010, 7, 8, 9, 10, 11}));

    // Month 13, 29 February in a common year, a word and empty text each give an error naming the
    // key and the text.
    for (const char* bad : {"2008-13-05T01:02:03Z", "2023-02-29", "yesterday", ""}) {
        root.SetString("bad", bad);
        const auto answer = root.GetDate("bad");
        EXPECT_TRUE(answer.has_value()) << bad;  // the new date object, holding now
        EXPECT_EQ(doc.errorMessage, "Could not create date object from bad(" + std::string(bad) + ")");
    }
}

// The readers for a caller that keeps its own default: a value only from an entry
// of a type it can hold, nothing from any other, and no error, no stored default.
TEST_F(TypedValues, IfHeldReadersAnswerOnlyForTheirTypes)
{
    using Int = std::optional<std::int32_t>;
    using Bool = std::optional<bool>;
    using Text = std::optional<std::string>;
    // An integer is answered from an integer entry within 32 bits, from a real with a whole value
    // in range, or from a string that is a whole number with spaces around it and at most one
    // leading sign.
    const struct {
        const char* element;
        Int integer;
        Bool flag;
        Text text;
    } rows[] = {
        {"<integer>12</integer>", 12, {}, {}},
        {"<integer>-2147483648</integer>", -2147483647 - 1, {}, {}},
        {"<integer>2147483648</integer>", {}, {}, {}},
        {"<integer>9223372036854775807</integer>", {}, {}, {}},
        {"<integer>12.0</integer>", {}, {}, {}},  // an integer is written whole
        {"<real>12.0</real>", 12, {}, {}},
        {"<real>1.2e1</real>", 12, {}, {}},
        {"<real>12.5</real>", {}, {}, {}},
        {"<real>3e9</real>", {}, {}, {}},
        {"<string> 12 </string>", 12, {}, " 12 "},
        {"<string>12abc</string>", {}, {}, "12abc"},
        // At most one sign: each of these is no number.
        {"<string>+12</string>", 12, {}, "+12"},
        {"<string>+-5</string>", {}, {}, "+-5"},
        {"<integer>+-5</integer>", {}, {}, {}},
        {"<real>+-5.0</real>", {}, {}, {}},
        {"<string>-+5</string>", {}, {}, "-+5"},
        {"<string>--5</string>", {}, {}, "--5"},
        {"<string>++5</string>", {}, {}, "++5"},
        {"<string>0x10</string>", {}, {}, "0x10"},
        {"<string>nan</string>", {}, {}, "nan"},
        {"<string></string>", {}, {}, ""},
        {"<string>True</string>", {}, true, "True"},
        {"<string>yes</string>", {}, {}, "yes"},
        {"<true/>", {}, true, {}},
        {"<false/>", {}, false, {}},
        {"<date>2008-03-05T14:07:09Z</date>", {}, {}, {}},
        {"<data>AAEC</data>", {}, {}, {}},
        {"<dict/>", {}, {}, {}},
        {"<array><string>a</string></array>", {}, {}, {}},
    };
    // A fresh document per row; missing keys answer nothing, store nothing and raise no error.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.element);
        plist fresh;
        ASSERT_TRUE(plisttest::readRoot(fresh, std::string("<key>k</key>") + row.element +
                                                   "\n</dict>\n"));
        plistDict& n = fresh.root();
        EXPECT_EQ(n.IntegerIfHeld("k"), row.integer);
        EXPECT_EQ(n.BooleanIfHeld("k"), row.flag);
        EXPECT_EQ(n.StringIfHeld("K"), row.text);  // keys ignore letter case as ever
        EXPECT_EQ(n.IntegerIfHeld("missing"), std::nullopt);
        EXPECT_FALSE(n.Exists("missing"));
        EXPECT_FALSE(fresh.error);
    }

    plist lists;
    ASSERT_TRUE(plisttest::readRoot(
        lists, "<key>texts</key><array><string>a</string><string></string></array>\n"
               "<key>none</key><array/>\n"
               "<key>mixed</key><array><string>a</string><integer>1</integer></array>\n"
               "<key>dict</key><dict><key>a</key><string>b</string></dict>\n"
               "<key>text</key><string>a</string>\n</dict>\n"));
    using Texts = std::optional<std::vector<std::string>>;
    // StringsIfHeld answers only an array whose elements are all strings; an empty array answers
    // an empty list.
    EXPECT_EQ(lists.root().StringsIfHeld("texts"), (Texts{{"a", ""}}));
    EXPECT_EQ(lists.root().StringsIfHeld("none"), Texts{std::vector<std::string>{}});
    // A mixed array, a dict, a single string and a missing key each answer nothing.
    for (const char* key : {"mixed", "dict", "text", "missing"})
        EXPECT_EQ(lists.root().StringsIfHeld(key), std::nullopt) << key;
}

TEST(MakeTwo, PadsToTwoDigits)
{
    const std::pair<int, const char*> cases[] = {{7, "07"}, {12, "12"}, {0, "00"}, {123, "123"}};
    // Numbers under 10 gain a leading zero, and wider numbers are left as they are.
    for (const auto& [number, text] : cases) EXPECT_EQ(plistDict::MakeTwo(number), text);
}

}  // namespace
