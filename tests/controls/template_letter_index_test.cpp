// The template field's letter counts, kept per edit, against the plain rule
// applied to the whole text after every edit.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "controls/dna_sequence_field.h"
#include "controls/sequence_view.h"
#include "framework/convert.h"
#include "science/dna_text.h"
#include "science/template_sequence.h"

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

}  // namespace
