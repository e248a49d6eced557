// The program's edit fields: the Edit-menu commands on the selection, the
// sequence commands of the template field and their enabling, and the events
// a window sees, alike for the line, multi-line and sequence editors.
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>
#include <QUrl>

#include "controls/dna_sequence_field.h"
#include "controls/sequence_view.h"
#include "field_fixture.h"

namespace {

using Kind = MW_EditField::Kind;

struct KindFixture : FieldFixture, ::testing::WithParamInterface<Kind> {
    MW_EditField* field = nullptr;
    void SetUp() override
    {
        FieldFixture::SetUp();
        field = place(new MW_EditField(GetParam()), "EF_Test", {10, 10, 300, 80});
        focus(field);
    }
};

INSTANTIATE_TEST_SUITE_P(AllEditors, KindFixture,
                         ::testing::Values(Kind::SingleLine, Kind::MultiLine, Kind::Sequence),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             switch (info.param) {
                             case Kind::SingleLine: return "SingleLine";
                             case Kind::MultiLine: return "MultiLine";
                             case Kind::Sequence: return "Sequence";
                             }
                             return "Unknown";
                         });

TEST_P(KindFixture, CaseCommandsChangeOnlyTheSelection)
{
    field->setText("aaacccggg");
    field->select(3, 3);
    EXPECT_EQ(field->SelText(), "ccc");
    fw::runMenuCommand("Edit_AllUpperCase");
    EXPECT_EQ(field->Text(), "aaaCCCggg");

    field->select(5, 0);  // nothing selected: nothing changes
    fw::runMenuCommand("Edit_AllLowerCase");
    EXPECT_EQ(field->Text(), "aaaCCCggg");

    fw::runMenuCommand("Edit_SelectAll");
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), 9);
    fw::runMenuCommand("Edit_AllLowerCase");
    EXPECT_EQ(field->Text(), "aaacccggg");

    fw::runMenuCommand("EditUndo");  // the framework's Undo reaches the inner editor
    EXPECT_EQ(field->Text(), "aaaCCCggg");

    field->setText("");
    fw::runMenuCommand("Edit_SelectAll");
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

// A read-only field (the PCR result panes) is selected and copied, never changed:
// the Edit menu offers nothing that would change its text, and a case command run
// anyway changes nothing.
TEST_P(KindFixture, AReadOnlyFieldOffersOnlyWhatLeavesItsTextAsItIs)
{
    const char* changing[] = {"EditUndo", "EditCut", "EditPaste", "EditClear",
                              "Edit_AllLowerCase", "Edit_AllUpperCase"};
    field->setText("aaacccggg");
    field->select(0, 3);
    fw::runMenuCommand("Edit_AllUpperCase");  // something to undo
    field->select(3, 3);
    QApplication::clipboard()->setText("TT");
    for (const char* item : changing) EXPECT_TRUE(enabled(item)) << item;

    field->setReadOnly(true);
    for (const char* item : changing) EXPECT_FALSE(enabled(item)) << item;
    EXPECT_TRUE(enabled("EditCopy"));
    EXPECT_TRUE(enabled("Edit_SelectAll"));
    for (const char* item : changing) fw::runMenuCommand(item);
    EXPECT_EQ(field->Text(), "AAAcccggg");
}

TEST_P(KindFixture, EventsReachTheOwnerOncePerChange)
{
    QSignalSpy textChanges(field, &MW_EditField::TextChange);
    QSignalSpy selChanges(field, &MW_EditField::SelChange);
    field->setText("GATC");
    field->setText("GATC");  // the same text again is no change
    EXPECT_EQ(textChanges.count(), 1);

    std::vector<QString> keys;
    field->setKeyDownHandler([&](const QString& key) {
        keys.push_back(key);
        return key == "x";  // the owner refuses x
    });
    field->select(4, 0);
    selChanges.clear();
    QTest::keyClicks(field->editor(), "axc");
    EXPECT_EQ(field->Text(), "GATCac");
    EXPECT_EQ(keys, (std::vector<QString>{"a", "x", "c"}));
    EXPECT_EQ(textChanges.count(), 3);
    EXPECT_GE(selChanges.count(), 2);

    // Command chords are not typed keys: Ctrl+A selects, and KeyDown never sees it.
    QTest::keyClick(field->editor(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->SelLength(), 6);
    EXPECT_EQ(keys.size(), 3u);
    field->setSelText("TT");
    EXPECT_EQ(field->Text(), "TT");
    EXPECT_EQ(field->SelStart(), 2);
}

TEST_P(KindFixture, LocalFilesDroppedOnTheFieldGoToTheOwner)
{
    QStringList dropped;
    QObject::connect(field, &MW_EditField::DropObject, [&](const QStringList& f) { dropped = f; });
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/template.txt")});
    QWidget* target = field->editor();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) target = area->viewport();
    QDragEnterEvent enter({5, 5}, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(dropped, QStringList{"/tmp/template.txt"});
    EXPECT_EQ(field->Text(), "");
}

// Text set while a field is hidden (its tab behind another) shows from its top
// once the field shows, however the editor's layout for the shown size comes in;
// once the user scrolls, a later layout leaves the text where the user put it.
TEST_F(FieldFixture, TextSetWhileHiddenShowsFromItsTopUntilTheUserScrolls)
{
    auto* field = place(new MW_EditField(Kind::MultiLine), "EF_Results", {10, 10, 300, 80});
    field->setText(QString("line\n").repeated(200));
    QApplication::processEvents();
    QScrollBar* bar = field->textEditor()->verticalScrollBar();
    bar->setValue(bar->maximum());  // read down to its end
    field->hide();
    field->setText(QString("a longer line of the new result\n").repeated(300));
    field->show();
    QApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    window->setControlRect(field, {10, 10, 200, 120});
    QApplication::processEvents();
    EXPECT_GT(bar->value(), 0);
}

// ---- the template field ------------------------------------------------------

struct SequenceCommandCase {
    const char* item;
    const char* text;
    int start, length;
    const char* expected;
};

TEST_F(FieldFixture, SequenceCommandsReplaceOnlyTheSelection)
{
    const SequenceCommandCase cases[] = {
        {"Edit_KeepOnlyGATC", "xxgNaN tcxx", 2, 7, "xxgatcxx"},
        {"Edit_KeepOnlyIUPACcodes", "<AN5x>", 1, 4, "<AN>"},
        {"Edit_KeepOnlyExtendedIUPACCodes", "<AN5x>", 1, 4, "<AN5>"},
        {"Edit_ComplementSelectedSequence", "GGAAT", 0, 5, "CCTTA"},
        {"Edit_InvertSelectedSequence", "GGAAT", 0, 5, "ATTCC"},
        {"Edit_RevertSelectedSequence", "GGAAT", 0, 5, "TAAGG"},
        {"Edit_ComplementSelectedSequence", "ggaat", 0, 5, "cctta"},
        {"Edit_InvertSelectedSequence", "ggaat", 0, 5, "attcc"},
        {"Edit_ComplementSelectedSequence", "TTGGAATTT", 2, 5, "TTCCTTATT"},
        {"Edit_InvertSelectedSequence", "TTGGAATTT", 2, 5, "TTATTCCTT"},
        {"Edit_InvertSelectedSequence", "GGAAT", 2, 0, "GGAAT"},  // nothing selected
        {"Edit_KeepOnlyGATC", "GG AAT", 0, 0, "GG AAT"},
        // Keep Only joins the sequence lines and leaves header lines, labels and the
        // line breaks and blanks that make them so where they are.
        {"Edit_KeepOnlyGATC", ">lambda GATC\nGGAC\nTT\n", 0, 21, ">lambda GATC\nGGACTT"},
        {"Edit_KeepOnlyIUPACcodes", ";comment\nANRY", 0, 13, ";comment\nANRY"},
        {"Edit_KeepOnlyGATC", ">h AC\nGT", 2, 6, ">h AC\nGT"},  // from inside the header line
        {"Edit_KeepOnlyGATC", "AC>GT", 1, 3, "ACGT"},           // a marker inside a line
        {"Edit_KeepOnlyExtendedIUPACCodes", "  241 acgt 5acg\n  251 tt\n", 0, 25,
         "  241 acgt5acg\n  251 tt"},
        {"Edit_KeepOnlyExtendedIUPACCodes", "12 5 ACGT", 3, 6, "12 5ACGT"},
        // The other commands change the bases only: header lines, labels and line
        // breaks keep their places.
        {"Edit_InvertSelectedSequence", ">lambda GATC\nGGAC\nTT\n", 0, 21,
         ">lambda GATC\nAAGT\nCC\n"},
        {"Edit_RevertSelectedSequence", ">h AC\nGT\nCA", 2, 9, ">h AC\nAC\nTG"},
        {"Edit_ComplementSelectedSequence", ";c\nAC\n", 0, 6, ";c\nTG\n"},
        {"Edit_InvertSelectedSequence", "  1 acgg tt\n 7 c", 0, 16, "  1 gaac cg\n 7 t"},
        {"Edit_InvertSelectedSequence", "GG 12 AC", 1, 7, "GG 12 TC"},  // digits in a line
    };
    auto* field = place(new EF_DNA_Sequence, "EF_Sequence", {10, 10, 300, 80});
    focus(field);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " on " + c.text);
        field->setText(c.text);
        field->select(c.start, c.length);
        EXPECT_FALSE(fw::runMenuCommand(c.item));  // the handlers answer false
        EXPECT_EQ(field->Text(), c.expected);
        fw::runMenuCommand("EditUndo");
        EXPECT_EQ(field->Text(), c.text);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

// A header line after bases starts another record (">", ";" or "//" opening it,
// SQ or ORIGIN alone on it): Invert and Revert reverse the selected bases of each
// record among themselves, so no base moves into another record.
TEST_F(FieldFixture, InvertAndRevertKeepEachRecordsBasesInThatRecord)
{
    constexpr int kAll = -1;  // chosen with Select All
    const struct {
        const char* name;
        const char* text;
        int start, length;
        const char* inverted;
        const char* reverted;
    } cases[] = {
        {"two records by >", ">a\nAAAAAAAC\n>b\nGGGT", kAll, 0, ">a\nGTTTTTTT\n>b\nACCC",
         ">a\nCAAAAAAA\n>b\nTGGG"},
        {"by //", "AAAAAAAC\n//\nGGGT", kAll, 0, "GTTTTTTT\n//\nACCC", "CAAAAAAA\n//\nTGGG"},
        {"by a ; comment", "AAAAAAAC\n;note\nGGGT", kAll, 0, "GTTTTTTT\n;note\nACCC",
         "CAAAAAAA\n;note\nTGGG"},
        {"by SQ alone on its line", "AAAC\nSQ\nGGGT", kAll, 0, "GTTT\nSQ\nACCC",
         "CAAA\nSQ\nTGGG"},
        {"one record over two lines", ">a\nAAAC\nGGGT", kAll, 0, ">a\nACCC\nGTTT",
         ">a\nTGGG\nCAAA"},
        {"from inside one record into the next", ">a\nAAAAAAAC\n>b\nGGGT", 7, 10,
         ">a\nAAAAGTTT\n>b\nCCGT", ">a\nAAAACAAA\n>b\nGGGT"},
        {"three records, the middle one whole", "AC\n>b\nGGAT\n>c\nCA", 1, 14,
         "AG\n>b\nATCC\n>c\nGA", "AC\n>b\nTAGG\n>c\nCA"},
    };
    auto* field = place(new EF_DNA_Sequence, "EF_Sequence", {10, 10, 300, 80});
    focus(field);
    for (const auto& c : cases)
        for (const auto& [item, expected] :
             {std::pair{"Edit_InvertSelectedSequence", c.inverted},
              std::pair{"Edit_RevertSelectedSequence", c.reverted}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + item);
            field->setText(c.text);
            if (c.start == kAll) fw::runMenuCommand("Edit_SelectAll");
            else field->select(c.start, c.length);
            fw::runMenuCommand(item);
            EXPECT_EQ(field->Text(), expected);
            fw::runMenuCommand("EditUndo");  // one step takes the command back
            EXPECT_EQ(field->Text(), c.text);
        }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FieldFixture, SequenceItemsFollowTheFocus)
{
    auto* sequence = place(new EF_DNA_Sequence, "EF_Sequence", {10, 10, 300, 80});
    auto* plain = place(new MW_EditField, "EF_Plain", {10, 100, 300, 24});
    auto* list = window->addControl(new QListWidget, "LB_List", {10, 140, 300, 80},
                                    fw::LockLeft | fw::LockTop, fw::ControlKind::Listbox);
    const char* sequenceItems[] = {"Edit_KeepOnlyGATC",
                                   "Edit_KeepOnlyIUPACcodes",
                                   "Edit_KeepOnlyExtendedIUPACCodes",
                                   "Edit_ComplementSelectedSequence",
                                   "Edit_InvertSelectedSequence",
                                   "Edit_RevertSelectedSequence"};

    focus(sequence);  // empty, and still enabled
    for (const char* item : sequenceItems) EXPECT_TRUE(enabled(item)) << item;
    EXPECT_TRUE(enabled("Edit_SelectAll"));
    sequence->setReadOnly(true);  // but never where they cannot change the text
    for (const char* item : sequenceItems) EXPECT_FALSE(enabled(item)) << item;
    sequence->setReadOnly(false);

    focus(plain);
    for (const char* item : sequenceItems) EXPECT_FALSE(enabled(item)) << item;
    EXPECT_TRUE(enabled("Edit_AllUpperCase"));

    plain->setText("abc");
    plain->select(1, 0);
    focus(list);
    EXPECT_FALSE(enabled("Edit_SelectAll"));
    EXPECT_FALSE(fw::runMenuCommand("Edit_SelectAll"));
    EXPECT_EQ(plain->SelLength(), 0);
}

TEST_F(FieldFixture, PasteIntoTheTemplateFieldAndCopyBackThroughTheEditMenu)
{
    auto* field = place(new EF_DNA_Sequence, "EF_Sequence", {10, 10, 300, 80});
    focus(field);
    QGuiApplication::clipboard()->setText("GATTACA\r\nCCGG\rTT");
    EXPECT_TRUE(fw::runMenuCommand("EditPaste"));
    EXPECT_EQ(field->Text(), "GATTACA\nCCGG\nTT");  // every line end read as "\n"
    field->select(2, 3);
    EXPECT_TRUE(fw::runMenuCommand("EditCut"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "TTA");
    EXPECT_EQ(field->Text(), "GACA\nCCGG\nTT");
    field->select(0, 2);
    EXPECT_TRUE(fw::runMenuCommand("EditClear"));
    EXPECT_EQ(field->Text(), "CA\nCCGG\nTT");
}

}  // namespace
