// The template field's letter counts, kept per edit, against the plain rule
// applied to the whole text after every edit.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "controls/dna_sequence_field.h"
#include "controls/sequence_view.h"
#include "framework/background_job.h"
#include "framework/convert.h"
#include "science/dna_text.h"
#include "science/template_sequence.h"
#include "support/run_events.h"

namespace {

struct TemplateLetterIndexTest : ::testing::Test {
    void TearDown() override { Bio_Module::AllowedDNAcharacters = "GATC"; }
};

// Random edits of every size (typing, pastes and deletions of many blocks, undo,
// redo, a new text, a change of alphabet) over a text full of line ends, header
// markers and first words (ORIGIN, SQ and words that only begin like them), IUPAC
// codes, U, byte-order marks, digits (labels that open or end numbered lines, or
// methylated bases) and blanks: the length, the letters before random positions
// and the sequence always equal what the plain rule gives for the whole text.
TEST_F(TemplateLetterIndexTest, CountsFollowEveryEditAsTheWholeTextReadAnew)
{
    std::mt19937 random(20240611);
    const auto below = [&](int n) { return static_cast<int>(random() % unsigned(n)); };
    const QString pieces[] = {
        "A", "C", "G", "T", "a", "c", "g", "t", "N", "R", "U", " ", " ", "  ", "\t", "\n", "\n",
        "\r\n", ">", ";", "5", "4", "6", "456", "789", "  60\n", QString(QChar(0xFEFF)),
        "ORIGIN", "ORIG", "O", "SQ", "S", "//",
    };
    const auto text = [&](int n) {
        QString s;
        while (s.size() < n) s += pieces[below(static_cast<int>(std::size(pieces)))];
        return s;
    };
    const char* const alphabets[] = {"GATC", "IUPAC", "extendedIUPAC"};
    Bio_Module::AllowedDNAcharacters = "extendedIUPAC";
    EF_DNA_Sequence field;
    SequenceView& view = *field.sequenceView();
    field.setText(text(30'000));
    for (int step = 0; step < 400; ++step) {
        const int size = static_cast<int>(view.length());
        switch (below(10)) {
        case 0: view.setSelection(below(size + 1), below(12'000)); break;  // a big cut
        case 1: view.undo(); break;
        case 2: view.redo(); break;
        case 3:
            if (below(10) == 0) field.setText(text(below(20'000)));
            else Bio_Module::AllowedDNAcharacters = alphabets[below(3)];
            break;
        default: view.setSelection(below(size + 1), below(4)); break;
        }
        if (below(2)) view.replaceSelection(text(below(3) == 0 ? below(9'000) : below(3)));

        const QString shown = field.Text();
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_EQ(field.Sequence(), Bio_Module::SequenceOfRecords(fw::fromQt(shown)));
        ASSERT_EQ(field.LengthOfSequence(),
                  static_cast<int>(Bio_Module::TemplateSequence(fw::fromQt(shown)).size()));
        // The letters before a position: all but those the rest of the text holds,
        // read on from where the text before it leaves a reader.
        const Bio_Module::alphabet::LetterClass letters = Bio_Module::TemplateLetters();
        for (int probe = 0; probe < 4; ++probe) {
            const int pos = below(static_cast<int>(shown.size()) + 1);
            Bio_Module::TemplateReader before(letters);
            for (int i = 0; i < pos; ++i) before.take(shown.at(i).unicode());
            const std::string after =
                Bio_Module::TemplateSequence(fw::fromQt(shown.mid(pos)), letters, before.state());
            ASSERT_EQ(field.LettersBefore(pos), field.LengthOfSequence() - int(after.size()))
                << "at " << pos;
        }
    }
}

// A text too long to count on the spot (a genome) is counted under another
// alphabet on a worker: the counts stand unknown until `counted` (the last one
// given) is called on this thread. An edit meanwhile is counted in with it; a
// short text is counted at once.
TEST_F(TemplateLetterIndexTest, ALongTextIsCountedAnewOffTheWindowsThread)
{
    QString long_text;
    for (int line = 0; long_text.size() < 3'000'000; ++line)
        long_text += line % 1000 == 0 ? QStringLiteral(">record\n")
                                      : QStringLiteral("  %1 acgt5 6nRU 45\n").arg(line);
    EF_DNA_Sequence field;
    field.setText(long_text);
    field.LengthOfSequence();  // counted under GATC, as the window asks
    ASSERT_TRUE(field.LettersCounted());

    Bio_Module::AllowedDNAcharacters = "extendedIUPAC";
    EXPECT_FALSE(field.LettersCounted());
    std::vector<int> heard;
    EXPECT_FALSE(field.CountLetters([&heard] { heard.push_back(1); }));
    EXPECT_FALSE(field.LettersCounted());
    field.sequenceView()->setSelection(20, 0);
    field.sequenceView()->replaceSelection(QStringLiteral("c5"));
    EXPECT_FALSE(field.CountLetters([&heard] { heard.push_back(2); }));
    ASSERT_TRUE(fw::RunEventsUntil([&heard] { return !heard.empty(); }, 60000));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(heard, std::vector<int>{2});
    ASSERT_TRUE(field.LettersCounted());
    const std::string shown = fw::fromQt(field.Text());
    EXPECT_EQ(field.LengthOfSequence(),
              static_cast<int>(Bio_Module::TemplateSequence(shown).size()));
    // The letters before the caret: all but those the rest of the text holds.
    Bio_Module::TemplateReader before(Bio_Module::TemplateLetters());
    for (const char c : shown.substr(0, 22)) before.take(static_cast<unsigned char>(c));
    EXPECT_EQ(field.LettersBefore(22),
              field.LengthOfSequence() -
                  static_cast<int>(Bio_Module::TemplateSequence(
                      shown.substr(22), Bio_Module::TemplateLetters(), before.state()).size()));

    field.setText(QStringLiteral("AC5"));
    Bio_Module::AllowedDNAcharacters = "GATC";
    EXPECT_TRUE(field.CountLetters([&heard] { heard.push_back(3); }));
    EXPECT_EQ(field.LengthOfSequence(), 2);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(heard, std::vector<int>{2});  // nothing to hear of a count made at once
}

// Edits made while a long text is counted under another alphabet, the count asked
// for again after each as the window does: the running count goes on (typing never
// starts it again) and takes them in where they are when it ends, so the length
// and the letters before the caret are those of the edited text. Edits too far
// apart to count again on the spot start the count once more.
TEST_F(TemplateLetterIndexTest, EditsWhileALongTextIsCountedAreCountedWhereTheyAre)
{
    QString long_text;
    for (int line = 0; long_text.size() < 3'000'000; ++line)
        long_text += line % 1000 == 0 ? QStringLiteral(">record\n")
                                      : QStringLiteral("  %1 acgt5 6nRU 45\n").arg(line);
    struct Edit {
        qsizetype pos;  // from the text's end where negative
        qsizetype removed;
        QString text;
    };
    const struct {
        const char* name;
        std::vector<Edit> edits;
        int counts;  // started after the first
    } rows[] = {
        {"five keys typed", {{30, 0, "a"}, {31, 0, "c"}, {32, 0, "5"}, {33, 0, "g"}, {34, 0, "5"}},
         0},
        {"a key, then bases cut before it", {{5000, 0, "ac"}, {4000, 300, ""}}, 0},
        {"a cut, then a key after it", {{100, 40, ""}, {180, 0, "GG"}}, 0},
        {"a header taken apart and put back", {{0, 1, ""}, {0, 0, ">"}}, 0},
        {"a label broken and a line joined", {{24, 1, "x"}, {19, 1, ""}}, 0},
        {"keys at both ends of the text", {{10, 0, "a"}, {-10, 0, "c"}}, 1},
    };
    int started = 0;
    fw::SetWorkerStartHook([&started] { ++started; });
    // Taken away however the test ends: it counts into this test's local.
    const struct HookTakenAway {
        ~HookTakenAway() { fw::SetWorkerStartHook(nullptr); }
    } hookTakenAway;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bio_Module::AllowedDNAcharacters = "GATC";
        EF_DNA_Sequence field;
        field.setText(long_text);
        field.LengthOfSequence();  // counted under GATC, as the window asks
        Bio_Module::AllowedDNAcharacters = "extendedIUPAC";
        std::vector<int> heard;
        started = 0;
        ASSERT_FALSE(field.CountLetters([&heard] { heard.push_back(0); }));
        for (std::size_t i = 0; i < row.edits.size(); ++i) {
            const Edit& e = row.edits[i];
            const qsizetype pos = e.pos < 0 ? field.sequenceView()->length() + e.pos : e.pos;
            field.sequenceView()->setSelection(pos, e.removed);
            field.sequenceView()->replaceSelection(e.text);
            EXPECT_FALSE(field.CountLetters([&heard, i] { heard.push_back(int(i) + 1); }));
        }
        ASSERT_TRUE(fw::RunEventsUntil([&heard] { return !heard.empty(); }, 60000));
        EXPECT_EQ(heard, std::vector<int>{int(row.edits.size())});
        EXPECT_EQ(started, 1 + row.counts);
        ASSERT_TRUE(field.LettersCounted());
        const std::string shown = fw::fromQt(field.Text());
        EXPECT_EQ(field.LengthOfSequence(),
                  static_cast<int>(Bio_Module::TemplateSequence(shown).size()));
        // The letters before the caret: all but those the rest of the text holds.
        const auto caret = static_cast<std::size_t>(field.sequenceView()->cursorPosition());
        Bio_Module::TemplateReader before(Bio_Module::TemplateLetters());
        for (const char c : shown.substr(0, caret)) before.take(static_cast<unsigned char>(c));
        const std::string after = Bio_Module::TemplateSequence(
            shown.substr(caret), Bio_Module::TemplateLetters(), before.state());
        EXPECT_EQ(field.LettersBefore(static_cast<int>(caret)),
                  field.LengthOfSequence() - static_cast<int>(after.size()));
    }
}

}  // namespace
