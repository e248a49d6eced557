/*
 * Checks how a colour is kept as a text entry of a property-list dict: written as six upper-case
 * hex digits, read back in either letter case, and stored as the default when the key is missing.
 * A key holding another type is reported as a type mismatch through the fixture's error checks and
 * is never overwritten. AppendColor adds string elements and only works on an array node. Each
 * test starts from the fixture's own root and document.
 */
#include <gtest/gtest.h>

#include "guistate/color_entries.h"
#include "support/plist_document_fixture.h"

namespace {

using testsupport::DocumentTest;
using ColorTest = DocumentTest;

TEST_F(ColorTest, AColourIsStoredAsSixHexDigitsAndReadBack)
{
    guistate::SetColor(root, "Hover", QColor(255, 128, 0));
    EXPECT_EQ(root.GetType("Hover"), "string");
    EXPECT_EQ(root.GetValue("Hover"), "FF8000");
    EXPECT_EQ(guistate::GetColor(root, "Hover"), QColor(255, 128, 0));
    // Each channel takes two digits with a leading zero, so 7 is 07 and 16 is 10.
    guistate::SetColor(root, "Hover", QColor(0, 7, 16));
    EXPECT_EQ(root.GetValue("Hover"), "000710");
}

TEST_F(ColorTest, StoredTextsReadInEitherCase)
{
    struct Row {
        const char* text;
        QColor color;
    };
    const Row rows[] = {
        {"FF8000", QColor(255, 128, 0)},
        {"ff8000", QColor(255, 128, 0)},
        {"008000", QColor(0, 128, 0)},
        {"e00000", QColor(224, 0, 0)},
        {"aBcDeF", QColor(0xAB, 0xCD, 0xEF)},
        // A piece reads as far as its hex digits go.
        {"G01Z20", QColor(0, 1, 0x20)},
    };
    for (const Row& row : rows) {
        root.SetString("c", row.text);
        EXPECT_EQ(guistate::GetColor(root, "c", Qt::white), row.color) << row.text;
        // Reading a well-formed text must raise no error, whatever its letter case.
        expectNoError();
    }
}

TEST_F(ColorTest, AMissingKeyStoresTheDefault)
{
    // With no default given, the getter returns black and also writes it under the key.
    EXPECT_EQ(guistate::GetColor(root, "Idle"), QColor(0, 0, 0));
    EXPECT_EQ(root.GetType("Idle"), "string");
    EXPECT_EQ(root.GetValue("Idle"), "000000");

    EXPECT_EQ(guistate::GetColor(root, "Back", QColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(root.GetValue("Back"), "010203");
}

TEST_F(ColorTest, AKeyOfAnotherTypeKeepsTheDefaultAndIsNotOverwritten)
{
    root.SetInteger("Hover", 5);
    EXPECT_EQ(guistate::GetColor(root, "Hover", Qt::white), QColor(Qt::white));
    expectError("Type Mismatch: Hover is a integer");

    // Clearing the flag first means the second check proves that SetColor reports the mismatch on
    // its own.
    doc.error = false;
    guistate::SetColor(root, "Hover", QColor(255, 0, 0));
    expectError("Type Mismatch: Hover is a integer");
    EXPECT_EQ(root.GetInteger("Hover"), 5);
}

TEST_F(ColorTest, AppendColorAddsStringElements)
{
    plistDict& list = array();
    guistate::AppendColor(list, QColor(255, 0, 0));
    guistate::AppendColor(list, QColor(0, 0, 255));
    EXPECT_EQ(list.count(), 2);
    // Array elements are addressed by their index as text, so the second colour sits under "1".
    EXPECT_EQ(list.GetValue("1"), "0000FF");
    EXPECT_EQ(guistate::GetColor(list, "0"), QColor(255, 0, 0));

    guistate::AppendColor(root, QColor(255, 0, 0));
    expectError("root is not an array");
    // The refused append adds no entry beside the one root already holds.
    EXPECT_EQ(root.count(), 1);
}

}  // namespace
