// The sequence editor's question about the characters Save would leave out names
// every character that shows nothing by its number, so each one it names is seen.
#include <QLineEdit>
#include <QPlainTextEdit>

#include "lists_fixture.h"
#include "preferences/window_sequences.h"
#include "support/invisible_characters.h"

namespace liststest {
namespace {

TEST_F(ListsTest, TheSequenceEditorNamesACharacterThatShowsNothingByItsNumber)
{
    for (const auto& row : testsupport::charactersThatShowNothing()) {
        SCOPED_TRACE(row.named);
        click(lists(), "PB_New_Sequence");
        auto& editor = Window_Sequences::instance();
        editor.control<QLineEdit>(QStringLiteral("EF_Name"))->setText(QStringLiteral("odd"));
        editor.control<QPlainTextEdit>(QStringLiteral("EF_Sequence"))
            ->setPlainText(QString::fromUtf8("ACG") + QString::fromUtf8(row.character) +
                           QStringLiteral("T"));
        dialogs.answers = {fw::DialogAnswer::Action};  // Save: the editor closes
        click(editor, "PB_Save");
        EXPECT_EQ(dialogs.messages(),
                  std::vector<std::string>{
                      std::string("The sequence holds characters among its bases that are no "
                                  "bases of a template (IUPAC codes): ") + row.named});
        dialogs.shown.clear();
    }
}

}  // namespace
}  // namespace liststest
