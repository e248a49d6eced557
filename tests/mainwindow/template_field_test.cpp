// The template field: its length and cursor lines, the label naming the file the
// template came from, files opened and dropped, and the reset of every result.
#include <QClipboard>
#include <QApplication>

#include <fstream>
#include <iterator>

#include "checks_fixture.h"
#include "controls/edit_field.h"
#include "framework/menus.h"
#include "science/dna_text.h"
#include "settings/global_preferences.h"

namespace checkstest {
namespace {

struct TemplateFieldTest : ChecksTest {
    void SetUp() override
    {
        ChecksTest::SetUp();
        Bio_Module::AllowedDNAcharacters = "GATC";
    }
    static QString label() { return text("ST_Paste_Your_Sequence_Here"); }
    static void dropFiles(const QStringList& files) { emit templateField().DropObject(files); }
};

TEST_F(TemplateFieldTest, LengthAndCursorLineCountTheSequenceLetters)
{
    EF_DNA_Sequence& field = templateField();
    EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), "Length");
    field.setFocus();
    QTest::keyClicks(field.editor(), "ACGT");
    EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), "4 bp");
    EXPECT_EQ(text("ST_Selected_Range"), "Cursor at: 4");
    EXPECT_EQ(label(), "Template sequence:");

    const struct {
        const char* text;
        int start, length;
        const char* sequence;
        const char* bp;
        const char* line;
    } cases[] = {
        {"AC GT", 5, 0, "ACGT", "4 bp", "Cursor at: 4"},
        {"ACGT", 2, 2, "ACGT", "4 bp", "selected: 3 - 4"},
        {"AC GT", 2, 1, "ACGT", "4 bp", "Cursor at: 2"},  // only the blank selected
        {"ac\ngt", 1, 3, "acgt", "4 bp", "selected: 2 - 3"},
        {">seq1 GATC\nAC\nGT\n", 11, 4, "ACGT", "4 bp", "selected: 1 - 3"},
        {">seq1 GATC\nAC\nGT\n", 3, 0, "ACGT", "4 bp", "Cursor at: 0"},  // in the header
        {"ANRYGC", 6, 0, "ANRYGC", "6 bp", "Cursor at: 6"},  // IUPAC codes under "GATC"
        {"ACNNNNGT", 2, 4, "ACNNNNGT", "8 bp", "selected: 3 - 6"},  // a gap of N
        {"<FEFF>>h\nACGU", 4, 3, "ACGU", "4 bp", "selected: 1 - 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // U+FEFF written out: QString::fromUtf8 drops a leading one.
        field.setText(QString::fromUtf8(c.text).replace(QStringLiteral("<FEFF>"), QChar(0xFEFF)));
        field.select(c.start, c.length);
        EXPECT_EQ(field.Sequence(), c.sequence);
        EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), c.bp);
        EXPECT_EQ(text("ST_Selected_Range"), c.line);
    }
}

// The cursor line counts the sequence letters before the caret after every change
// of the text, also where the caret stays and only the reading of the text before
// it changes (a header word broken, a label joined to its bases), after an Undo
// that leaves the caret where it was, and after a template is loaded.
TEST_F(TemplateFieldTest, CursorLineFollowsEveryChangeOfTheTextBeforeTheCaret)
{
    // A template loaded while the caret stands at the start.
    dialogs.files.push_back(write("template.txt", ">h\nACGT\n"));
    window().runMenuHandler("File_OpenTemplateSequence");
    EXPECT_EQ(text("ST_Selected_Range"), "Cursor at: 0");

    EF_DNA_Sequence& field = templateField();
    window().showWindow();
    field.setFocus();
    QApplication::processEvents();
    const struct {
        const char* alphabet;
        const char* text;
        int caret;
        const char* bp;    // after Delete
        const char* line;  // after Delete: the letters before the caret, counted by hand
        const char* undone;  // after Undo: as before the Delete
    } cases[] = {
        // "S" alone is a base; "SQ" was a header line.
        {"IUPAC", "SQ\nACGT", 1, "5 bp", "Cursor at: 1", "Cursor at: 0"},
        // ORIGINACGT: R, G, N before the caret, then ACGT.
        {"GATC", "ORIGIN ACGT", 6, "7 bp", "Cursor at: 3", "Cursor at: 0"},
        // 45ACGT: the label's digits are methylated bases now.
        {"extendedIUPAC", "45 ACGT", 2, "6 bp", "Cursor at: 2", "Cursor at: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Bio_Module::AllowedDNAcharacters = c.alphabet;
        field.setText(QString::fromLatin1(c.text));
        field.select(c.caret, 0);
        QTest::keyClick(field.editor(), Qt::Key_Delete);
        ASSERT_EQ(field.SelStart(), c.caret);
        EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), c.bp);
        EXPECT_EQ(text("ST_Selected_Range"), c.line);
        fw::runMenuCommand("EditUndo");
        ASSERT_EQ(field.TextUtf8(), c.text);
        EXPECT_EQ(text("ST_Selected_Range"), c.undone);
        // The character typed back, the caret moved back before it, the typing
        // undone: the caret stays where it stands, the count follows the text.
        field.select(c.caret, 0);
        QTest::keyClick(field.editor(), Qt::Key_Delete);
        QTest::keyClicks(field.editor(), QString(QLatin1Char(c.text[c.caret])));
        QTest::keyClick(field.editor(), Qt::Key_Left);
        EXPECT_EQ(text("ST_Selected_Range"), c.undone);
        fw::runMenuCommand("EditUndo");
        ASSERT_EQ(field.SelStart(), c.caret);
        ASSERT_EQ(field.SelLength(), 0);
        EXPECT_EQ(text("ST_Selected_Range"), c.line);
    }
}

// Select All and a sequence command on a pasted FASTA genome change its bases
// only: the header stays the first line as it was, every line break stays where it
// was, and the length shown stays the genome's.
TEST_F(TemplateFieldTest, SequenceCommandsOnAWholeFastaTemplateChangeOnlyItsBases)
{
    std::ifstream in(std::string(SW_TEST_DATA_DIR) + "/lambda_virus.fa", std::ios::binary);
    const std::string fasta{std::istreambuf_iterator<char>(in), {}};
    const std::string header = fasta.substr(0, fasta.find('\n'));
    ASSERT_EQ(header.front(), '>');
    EF_DNA_Sequence& field = templateField();
    window().showWindow();
    field.setFocus();
    QApplication::processEvents();
    QApplication::clipboard()->setText(QString::fromStdString(fasta));
    fw::runMenuCommand("EditPaste");
    const std::string genome = field.Sequence();
    ASSERT_EQ(genome.size(), 48502u);
    ASSERT_EQ(text("ST_Length_of_Sequence_to_check"), "48502 bp");

    const struct {
        const char* item;
        std::string sequence;
    } rows[] = {
        {"Edit_InvertSelectedSequence", Bio_Module::InvertDNASequence(genome)},
        {"Edit_RevertSelectedSequence", Bio_Module::ReverseSequence(genome)},
        {"Edit_ComplementSelectedSequence", Bio_Module::ComplementDNASequence(genome)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        fw::runMenuCommand("Edit_SelectAll");
        fw::runMenuCommand(row.item);
        const std::string changed = field.TextUtf8();
        EXPECT_EQ(changed.substr(0, changed.find('\n')), header);
        EXPECT_TRUE(field.Sequence() == row.sequence);  // 48502 letters: no print-out
        ASSERT_EQ(changed.size(), fasta.size());
        for (std::size_t i = header.size(); i < fasta.size(); ++i)
            ASSERT_EQ(changed[i] == '\n', fasta[i] == '\n') << "at " << i;
        EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), "48502 bp");
        fw::runMenuCommand("EditUndo");
        EXPECT_EQ(field.TextUtf8(), fasta);
    }
}

// A selection's bases change and nothing else, also where the selection starts or
// ends inside a position label, EMBL's count or GenBank's ORIGIN: what follows the
// selection tells that its last digits or letters are no bases.
TEST_F(TemplateFieldTest, SequenceCommandsLeaveLabelsCountsAndHeaderWordsWhereTheyAre)
{
    Bio_Module::AllowedDNAcharacters = "extendedIUPAC";
    EF_DNA_Sequence& field = templateField();
    window().showWindow();
    field.setFocus();
    QApplication::processEvents();
    const struct {
        const char* name;
        const char* text;
        int start, length;  // -1: to the end
        const char* item;
        const char* changed;
    } cases[] = {
        {"whole text (ORIGIN starts a record)", "acgt  456\nORIGIN\n  1 gn", 0, -1,
         "Edit_RevertSelectedSequence", "tgca  456\nORIGIN\n  1 ng"},
        {"ending inside a count", "acgt  456\nAC", 0, 8, "Edit_RevertSelectedSequence",
         "tgca  456\nAC"},
        {"ending inside ORIGIN", "AC\nORIGIN\nGT", 0, 7, "Edit_ComplementSelectedSequence",
         "TG\nORIGIN\nGT"},
        {"starting inside a count", "AC 456\nGGA", 4, -1, "Edit_InvertSelectedSequence",
         "AC 456\nTCC"},
        {"N, R, Y and U", "ANRYU", 0, -1, "Edit_InvertSelectedSequence", "URYNT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field.setText(QString::fromLatin1(c.text));
        field.select(c.start, c.length < 0 ? static_cast<int>(field.Text().size()) - c.start
                                            : c.length);
        fw::runMenuCommand(c.item);
        EXPECT_EQ(field.TextUtf8(), c.changed);
    }
}

// Keep Only takes out of the selection only sequence characters: a header line, a
// position label, the blank that sets a label off and a line break that ends a
// header's or label's line or comes before one stay, wherever the selection starts
// or ends. The lengths are the bases counted by hand in the text left.
TEST_F(TemplateFieldTest, KeepOnlyLeavesHeaderLinesAndLabelsWhereTheyAre)
{
    EF_DNA_Sequence& field = templateField();
    window().showWindow();
    field.setFocus();
    QApplication::processEvents();
    const char* const records = ">r1 x\nACGTACGTAC\n>rec2 second part\nGGGGCCCCAAAATTTT";
    const struct {
        const char* name;
        const char* alphabet;
        const char* text;
        int start, length;  // -1: to the end
        const char* item;
        const char* kept;
        const char* bp;
    } cases[] = {
        // 10 + 16 bases; nothing in either selection is a sequence character to drop.
        {"from a line's last AC into the next header", "GATC", records, 14, 7,
         "Edit_KeepOnlyGATC", records, "26 bp"},
        {"from inside the first header", "GATC", records, 4, 8, "Edit_KeepOnlyGATC", records,
         "26 bp"},
        // ACGTAC and GG are left: 8.
        {"every record", "GATC", "  >r1 x\nAC GT-AC\n\n>rec2 N\nGGNN\n", 0, -1,
         "Edit_KeepOnlyGATC", "  >r1 x\nACGTAC\n>rec2 N\nGG", "8 bp"},
        // ac5gnn and tt: 8 under the extended alphabet; acg and tt: 5 under GATC.
        {"GenBank's lines", "extendedIUPAC", "origin\n  1 ac5g nn\n  8 tt\n//\n", 0, -1,
         "Edit_KeepOnlyExtendedIUPACCodes", "origin\n  1 ac5gnn\n  8 tt\n//\n", "8 bp"},
        {"GenBank's lines, GATC", "GATC", "origin\n  1 ac5g nn\n  8 tt\n//\n", 0, -1,
         "Edit_KeepOnlyGATC", "origin\n  1 acg\n  8 tt\n//\n", "5 bp"},
        // The count 5 after the selection keeps its blank: acgt and AC, 6.
        {"ending before a count", "GATC", "ac-gt 5\nAC", 0, 6, "Edit_KeepOnlyGATC",
         "acgt 5\nAC", "6 bp"},
        // The label 12 before the selection keeps its blank: ac, 2.
        {"starting behind a label", "GATC", "  12 a-c", 4, -1, "Edit_KeepOnlyGATC", "  12 ac",
         "2 bp"},
        // The x before methylated bases that open a line stays, else 45 would be
        // read as a label; the - goes: 4 and 5, 2.
        {"a base that would become a label", "extendedIUPAC", ">h\nx-45 60", 0, -1,
         "Edit_KeepOnlyExtendedIUPACCodes", ">h\nx45 60", "2 bp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bio_Module::AllowedDNAcharacters = c.alphabet;
        field.setText(QString::fromLatin1(c.text));
        field.select(c.start, c.length < 0 ? static_cast<int>(field.Text().size()) - c.start
                                            : c.length);
        fw::runMenuCommand(c.item);
        EXPECT_EQ(field.TextUtf8(), c.kept);
        EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), c.bp);
    }
}

TEST_F(TemplateFieldTest, AnotherAlphabetReadsTheTemplateAnewWhenTheWindowComesBack)
{
    window().Event_Activate();  // no template yet: the length label keeps its word
    EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), "Length");
    // Methylated bases count under the extended alphabet only.
    const std::string t = randomTemplate(100);
    templateField().setText(QString::fromStdString("5555" + t));
    templateField().select(4, 0);
    addOligo("1", "o", cut(t, 1, 20));
    check();
    EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), "100 bp");
    ASSERT_EQ(suitableRows(), (std::vector<std::vector<std::string>>{
                                  {"1", "Q1", cut(t, 1, 20), "o", "+", "20", "20", ""}}));

    Bio_Module::AllowedDNAcharacters = "extendedIUPAC";  // as the preferences' OK sets it
    window().Event_Activate();
    EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), "104 bp");
    EXPECT_EQ(text("ST_Selected_Range"), "Cursor at: 4");
    EXPECT_EQ(suitable().ListCount(), 0);  // positions of the old reading are gone
    check();
    EXPECT_EQ(suitable().Cell(0, 5), "24");
}

TEST_F(TemplateFieldTest, OpenedFileShowsItsLinesAndNamesTheFileUntilAnEdit)
{
    const std::string file = write("template.txt", "ACGT\r\nTTTT\n");
    dialogs.files.push_back(file);
    window().runMenuHandler("File_OpenTemplateSequence");
    EXPECT_EQ(templateField().Text(), "ACGT\nTTTT\n");
    EXPECT_EQ(templateField().Sequence(), "ACGTTTTT");
    EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), "8 bp");
    EXPECT_EQ(label(), "Current sequence:  template.txt");
    EXPECT_EQ(GlobalPreferences::Last_used_template_sequence, file);

    templateField().setText("ACGTTTTTA");
    EXPECT_EQ(label(), "Current sequence:  template.txt (modified)");
    // The same file again: the mark goes, although the text is the same as the file's.
    templateField().setText("ACGTTTTT");
    dialogs.files.push_back(file);
    window().runMenuHandler("File_OpenTemplateSequence");
    EXPECT_EQ(label(), "Current sequence:  template.txt");
    templateField().setText("A");
    EXPECT_EQ(label(), "Current sequence:  template.txt (modified)");

    // A cancelled dialog changes nothing; an empty file empties the template.
    window().runMenuHandler("File_OpenTemplateSequence");
    EXPECT_EQ(templateField().Sequence(), "A");
    dialogs.files.push_back(write("empty.txt", ""));
    window().runMenuHandler("File_OpenTemplateSequence");
    EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), "0 bp");
}

TEST_F(TemplateFieldTest, DroppedFilesShowTheirLinesAndTheLastOneWins)
{
    const std::string first = write("first.txt", "ACGT\nTTTT");
    const std::string second = write("second.txt", "GGGG\nCC");
    dropFiles({QString::fromStdString(first)});
    EXPECT_EQ(templateField().Text(), "ACGT\nTTTT");
    EXPECT_EQ(templateField().Sequence(), "ACGTTTTT");
    EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), "8 bp");
    EXPECT_EQ(label(), "Current sequence:  first.txt");
    dropFiles({QString::fromStdString(first), QString::fromStdString(second)});
    EXPECT_EQ(templateField().Sequence(), "GGGGCC");
    EXPECT_EQ(label(), "Current sequence:  second.txt");
}

TEST_F(TemplateFieldTest, FileWithNulBytesIsRefusedAndNothingChanges)
{
    const std::string t = randomTemplate(100);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "o", cut(t, 1, 20));
    check();
    const std::string binary = write("picture.bin", QByteArray("ACGT\0\0GG", 8));
    dropFiles({QString::fromStdString(write("fine.txt", "ACGT")),
               QString::fromStdString(binary)});
    dialogs.files.push_back(binary);
    window().runMenuHandler("File_OpenTemplateSequence");

    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0],
              "\"picture.bin\" is not a text file; the template sequence was not loaded.");
    EXPECT_EQ(templateField().Sequence(), t);
    EXPECT_EQ(label(), "Template sequence:");
    EXPECT_EQ(suitable().ListCount(), 1);  // the results stay too
    EXPECT_TRUE(GlobalPreferences::Last_used_template_sequence.empty());
}

TEST_F(TemplateFieldTest, AFileThatCannotBeReadIsNamedWithTheReasonAndNothingChanges)
{
    templateField().setText("ACGTACGT");
    dialogs.files.push_back(write("gone.txt", "GGGG"));
    QFile::remove(QString::fromStdString(dialogs.files.back().value()));
    window().runMenuHandler("File_OpenTemplateSequence");
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"Could not open \u201Cgone.txt\u201D: No such file or "
                                       "directory. The template sequence was not loaded."});
    EXPECT_EQ(templateField().Sequence(), "ACGTACGT");
    EXPECT_TRUE(GlobalPreferences::Last_used_template_sequence.empty());
}

TEST_F(TemplateFieldTest, OnlyRegularFilesAreOpenedAndOthersAreRefusedAtOnce)
{
    templateField().setText("ACGT");
    // Read plainly, a pipe waits for a writer for ever and /dev/zero never ends.
    const std::pair<std::string, const char*> cases[] = {
        {fifo("pipe.txt"), "pipe.txt"},
        {"/dev/zero", "zero"},
    };
    for (const auto& [file, name] : cases) {
        SCOPED_TRACE(file);
        dialogs.shown.clear();
        dialogs.files.push_back(file);
        window().runMenuHandler("File_OpenTemplateSequence");
        dropFiles({QString::fromStdString(file)});
        EXPECT_EQ(dialogs.messages(),
                  std::vector<std::string>(2, "\"" + std::string(name) +
                                                  "\" is not a regular file; the template "
                                                  "sequence was not loaded."));
        EXPECT_EQ(templateField().Sequence(), "ACGT");
        EXPECT_TRUE(GlobalPreferences::Last_used_template_sequence.empty());
    }
}

TEST_F(TemplateFieldTest, AnyChangeOfTheTemplateClearsEveryResult)
{
    const std::string t = randomTemplate(400);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "up", cut(t, 81, 100));
    addOligo("2", "down", Bio_Module::InvertDNASequence(cut(t, 301, 322)));
    check();
    for (int row : {0, 1}) {
        window().SetStrandwright_ResultBox_Selected_Row(row);
        window().LB_Suitable_Oligos_DoubleClick();
    }
    ASSERT_FALSE(window().control<MW_EditField>("EF_Info")->TextUtf8().empty());

    templateField().setFocus();
    QTest::keyClick(templateField().editor(), Qt::Key_A);
    EXPECT_EQ(suitable().ListCount(), 0);
    EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"), "Oligos suitable for PCR:");
    EXPECT_EQ(primers().ListCount(), 2);
    EXPECT_EQ(primers().Cell(0, 0), "upper:");
    EXPECT_EQ(primers().Cell(0, 3), "");
    EXPECT_EQ(primers().Cell(1, 0), "lower:");
    for (const char* name :
         {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment", "EF_Info"})
        EXPECT_EQ(window().control<MW_EditField>(name)->TextUtf8(), "") << name;
}

}  // namespace
}  // namespace checkstest
