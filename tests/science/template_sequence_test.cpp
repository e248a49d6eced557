// The template's sequence: one rule for every way a template text arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "alphabet_setting.h"
#include "science/template_sequence.h"

namespace {

// Tests on this fixture assign the global Bio_Module::AllowedDNAcharacters in every case. The
// TemplateBases test further down passes its letter class directly and does not touch the global.
struct TemplateSequence : RestoresAlphabetSetting {};

// One worked rule: under IUPAC, "ORIGINAL\nORIG" gives "RGNARG". Neither word is exactly ORIGIN,
// so both are sequence, and of their letters only the IUPAC codes R, G, N and A stay. Likewise "
// 61 acg 456 t5" drops only the label 61 that opens the line, while 456 and 5 later in the line
// are methylated bases. A trailing number such as the 45 in "acgt\f45" is a count and goes.
TEST_F(TemplateSequence, DropsHeaderLinesLabelsAndEveryCharacterThatIsNoBase)
{
    // An unnamed struct keeps each case's fields together, and SCOPED_TRACE(c.name) marks which
    // case failed.
    const struct {
        const char* name;
        // A setting name: "GATC", "IUPAC" or "extendedIUPAC". The "RNA" case shows that any other
        // name reads as GATC.
        const char* alphabet;
        std::string text;
        // Held as std::string so that EXPECT_EQ compares contents; two const char* operands would
        // be compared as pointers.
        std::string sequence;
    } cases[] = {
        {"plain line", "GATC", "GATTACA", "GATTACA"},
        {"case kept", "GATC", "gatTACa", "gatTACa"},
        {"FASTA with LF", "GATC", ">chr1 the header ACGT\nGGCC\nAATT\n", "GGCCAATT"},
        {"FASTA with CRLF", "GATC", ">h\r\nGGCC\r\nAATT", "GGCCAATT"},
        {"FASTA with CR (old Mac)", "GATC", ">h\rGGCC\rAATT", "GGCCAATT"},
        {"comment line", "GATC", ";comment CAT\n>h TAG\nACGT", "ACGT"},
        {"several records follow each other", "GATC", ">a\nAAAA\n>b\nCCCC\n", "AAAACCCC"},
        {"marker inside a line is no header", "GATC", "AC>GT\nA;C", "ACGTAC"},
        // Line forms a copied text brings: blanks before the marker, the Unicode
        // line ends, a form feed or a no-break space as a blank, ORIGIN and SQ in
        // any letter case.
        {"blanks before the marker: a header", "GATC", " >GT\n\t;c AC\n  AC", "AC"},
        {"a no-break space or a form feed before the marker", "GATC",
         "\xC2\xA0>h GT\n\f>h AC\nGG", "GG"},
        {"U+2028, U+2029 and NEL end lines", "GATC",
         ">h A\xE2\x80\xA8GT\xE2\x80\xA9;c A\xC2\x85" "CC", "GTCC"},
        {"a lone byte is no line end or blank", "GATC", ">h\x85GT\n\xA0>AC", "AC"},
        {"ORIGIN and SQ in any letter case", "IUPAC",
         "origin\n  1 acgt\nOrIgIn\nsq   Sequence 4 BP;\nSq\n acgt 4\n", "acgtacgt"},
        {"ORIGIN ended by a form feed", "IUPAC", "ORIGIN\f\nacgt\nsq\xC2\xA0" "4 BP", "acgt"},
        {"// opens a header line, / alone does not", "GATC", "AC\n // GT\n//GT\n/GT", "ACGT"},
        {"a label set off by a no-break space or a form feed", "extendedIUPAC",
         "  241\xC2\xA0" "5acg\n\f61 acg\nacgt\f45\n", "5acgacgacgt"},
        {"GenBank numbered block", "GATC",
         "        1 gatcctccat atacaacggt\n       21 atcttgcgga\n//\n",
         "gatcctccatatacaacggtatcttgcgga"},
        // The number that opens a line is its position label under every alphabet;
        // a digit anywhere else is a methylated base where the alphabet has them.
        {"GenBank numbered block, extended IUPAC", "extendedIUPAC",
         "        1 gatcctccat atacaacggt\n       21 atcttgcgga\n      241 5cgt\n",
         "gatcctccatatacaacggtatcttgcgga5cgt"},
        {"label without indent, after it a TAB", "extendedIUPAC", "456 acgt\r\n45\tTTGG",
         "acgtTTGG"},
        {"digits after the label are bases", "extendedIUPAC", " 61 acg 456 t5\n", "acg456t5"},
        {"a line opening with a methylated base", "extendedIUPAC", "ACGT\n5ACG\n6", "ACGT5ACG6"},
        {"a line of digits alone is sequence", "extendedIUPAC", "ACGT\n456\nGG", "ACGT456GG"},
        {"digits alone after blanks are a label", "extendedIUPAC", "ACGT\n  456\nGG", "ACGTGG"},
        {"a label of a header's line is the header's", "extendedIUPAC", ">4 5\n5 A", "A"},
        // Every IUPAC code and U is a base under every alphabet, so a gap of N keeps
        // its length; only the digits depend on the alphabet.
        {"IUPAC codes under GATC", "GATC", "ANRY-acgt4", "ANRYacgt"},
        {"IUPAC", "IUPAC", "ANRY-acgt4", "ANRYacgt"},
        {"a gap of N", "GATC", "ACGTNNNNNNnnnnACGT", "ACGTNNNNNNnnnnACGT"},
        {"every code, either case", "GATC", "ACGTURYSWKMBDHVN acgturyswkmbdhvn EFIJLOPQXZ",
         "ACGTURYSWKMBDHVNacgturyswkmbdhvn"},
        {"U under GATC", "GATC", "ACGUu", "ACGUu"},
        {"U under IUPAC", "IUPAC", "ACGUu", "ACGUu"},
        {"U under extended IUPAC", "extendedIUPAC", "ACGUu", "ACGUu"},
        {"extended IUPAC takes 4, 5 and 6", "extendedIUPAC", "A4 5 6 7N", "A456N"},
        {"unknown setting reads as GATC", "RNA", "ACGUN4", "ACGUN"},
        // GenBank's and EMBL's sequence parts as copied.
        {"GenBank's ORIGIN and //", "extendedIUPAC",
         "ORIGIN      \n        1 gatcctccat atacaacggt\n       21 atcttgcgga\n//\n",
         "gatcctccatatacaacggtatcttgcgga"},
        {"ORIGIN alone, CRLF", "GATC", "ORIGIN\r\nACGT\r\nORIGIN", "ACGT"},
        {"a first word that only begins like ORIGIN is sequence", "IUPAC", "ORIGINAL\nORIG",
         "RGNARG"},
        {"ORIGIN later in a line is sequence", "IUPAC", "A ORIGIN", "ARGN"},
        {"EMBL's SQ line and counts", "extendedIUPAC",
         "SQ   Sequence 30 BP; 9 A; 6 C; 6 G; 9 T; 0 other;\n"
         "     gatcctccat atacaacggt        20\n     atcttgcgga        30\n//\n",
         "gatcctccatatacaacggtatcttgcgga"},
        {"a count with blanks after it, CR", "extendedIUPAC", "acgt 456  \racgt\t6", "acgtacgt"},
        {"S that opens sequence", "IUPAC", "SACG\nS\nSQ ACGT", "SACGS"},
        // U+FEFF is no character of a template; a header after it is one.
        {"a mark before a FASTA header", "GATC", "\xEF\xBB\xBF>seq1 test cat\nACGTACGTAC",
         "ACGTACGTAC"},
        {"a mark before a comment", "GATC", "\xEF\xBB\xBF;c\nAC", "AC"},
        {"a mark inside a label and a line", "extendedIUPAC",
         "  1\xEF\xBB\xBF" "5 AC\xEF\xBB\xBFGT", "ACGT"},
        {"non-ASCII characters", "GATC", "A\xC3\x84" "C\xE2\x80\x94G", "ACG"},
        {"header only", "GATC", ">ACGT", ""},
        {"empty", "GATC", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting must be assigned before the call, because TemplateSequence reads the global.
        // It stays set after the loop ends.
        Bio_Module::AllowedDNAcharacters = c.alphabet;
        EXPECT_EQ(Bio_Module::TemplateSequence(c.text), c.sequence);
    }
}

// The sequence the checks read holds one boundary between two records, whatever
// header line starts the next record; a header before the first bases or after
// the last, or letters a header line withdraws, make none.
TEST_F(TemplateSequence, TheChecksReadOneBoundaryBetweenTwoRecords)
{
    const struct {
        const char* name;
        const char* alphabet;
        std::string text;
        // The boundary is never written for a header before the first bases or after the last, so
        // "AC" alone comes from three headers.
        std::string sequence;  // '|' for the boundary
    } cases[] = {
        {"FASTA records", "GATC", ">a\nAAAA\n>b\nCCCC\n>c\nGG\n", "AAAA|CCCC|GG"},
        {"comment lines", "GATC", ";a\nAAAA\n;b\n;b again\nCCCC\n", "AAAA|CCCC"},
        {"a comment inside a record ends it", "GATC", ">a\nAA\n;note\nCC", "AA|CC"},
        {"GenBank's ORIGIN ... //, one after the other", "IUPAC",
         "ORIGIN\n        1 aaaa\n//\nORIGIN\n        1 cccc\n//\n", "aaaa|cccc"},
        {"ORIGIN or SQ alone on its line after bases", "IUPAC",
         "ORIGIN\n1 aaaa\nORIGIN\n1 cccc\nsq\ngggg", "aaaa|cccc|gggg"},
        {"EMBL's SQ ... //, one after the other", "extendedIUPAC",
         "SQ   Sequence 4 BP;\n     aaaa  4\n//\nSQ   Sequence 4 BP;\n     cccc  4\n//\n",
         "aaaa|cccc"},
        {"a header before the first bases and after the last", "GATC", ">a\n>b\nAC\n>c\n",
         "AC"},
        {"a line of bases alone is one record", "GATC", "ACGT", "ACGT"},
        {"no bases", "GATC", ">a\n>b\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bio_Module::AllowedDNAcharacters = c.alphabet;
        // SequenceOfRecords places kRecordBoundary between records; it is swapped for '|' so the
        // expected texts stay readable.
        std::string marked = Bio_Module::SequenceOfRecords(c.text);
        std::replace(marked.begin(), marked.end(), Bio_Module::kRecordBoundary, '|');
        EXPECT_EQ(marked, c.sequence);
        // Positions count the bases alone: the plain sequence is the bases joined.
        std::string joined = c.sequence;
        // Removing the marks must give TemplateSequence's result, so the boundary characters are
        // the only difference between the two readings.
        std::erase(joined, '|');
        EXPECT_EQ(Bio_Module::TemplateSequence(c.text), joined);
        // SplitRecords turns the marked text back into the joined bases plus a start position for
        // each record.
        const Bio_Module::SequenceRecords records =
            Bio_Module::SplitRecords(Bio_Module::SequenceOfRecords(c.text));
        EXPECT_EQ(records.bases, joined);
        // Starts equal the boundaries plus one: "AAAA|CCCC|GG" gives 3. The "no bases" case still
        // gives 1, so an empty sequence counts as a single record.
        EXPECT_EQ(records.starts.size(),
                  static_cast<std::size_t>(std::count(c.sequence.begin(), c.sequence.end(), '|')) +
                      1);
    }
}

// The sequence commands change the bases and leave every other character where it
// was: header lines, position labels, line breaks, blanks, non-ASCII characters.
TEST(TemplateBases, OnlyTheBasesChangeEverythingElseKeepsItsPlace)
{
    using Bio_Module::BaseChange;
    using State = Bio_Module::TemplateReader::State;
    // Built from kGATC, yet the cases below show this class still treats R, Y, N and U as bases;
    // only digits are left out.
    const auto iupac = Bio_Module::TemplateLetters(Bio_Module::alphabet::kGATC);
    // This class also takes the digits 4 to 6 as methylated bases. So "1 5ACG" reversed gives "1
    // GCA5" here but "1 5GCA" with the class above, and the label 1 stays in both.
    const auto extended = Bio_Module::TemplateLetters(Bio_Module::alphabet::kExtendedIUPAC);
    const struct {
        const char* name;
        std::string text;
        BaseChange change;
        std::string changed;
        // Defaults let most cases give only the first four fields.
        Bio_Module::alphabet::LetterClass letters = iupac;
        // The reader's state at the first character. Header makes "AC" in "AC\nGT" header text,
        // and Number makes the leading 41 a label.
        State start = State::LineStart;
        // Tells what follows the selection: true makes trailing digits a label or count that
        // stays, false makes them bases ("AC\n 45" reversed gives "54\n CA"), and nullopt means
        // the text ends there, where "AC 45" still keeps 45 as a count.
        std::optional<bool> labelAtEnd = false;
    } cases[] = {
        {"plain", "GGAAT", BaseChange::ReverseComplement, "ATTCC"},
        {"odd count: the middle base is complemented", "GGCAT", BaseChange::ReverseComplement,
         "ATGCC"},
        {"reverse", "GGAAT", BaseChange::Reverse, "TAAGG"},
        {"complement", "ggaNt", BaseChange::Complement, "cctNa"},
        {"FASTA: header and line breaks stay", ">h GATC\nGGAA\nTTTC\n",
         BaseChange::ReverseComplement, ">h GATC\nGAAA\nTTCC\n"},
        {"FASTA, reversed", ";c\n>h GATC\nGGAA\nTC", BaseChange::Reverse,
         ";c\n>h GATC\nCTAA\nGG"},
        {"FASTA, complemented", ">AC\r\nGGAA", BaseChange::Complement, ">AC\r\nCCTT"},
        {"two records: each keeps its bases", ">a\nAAC\n>b\nGTT\n", BaseChange::Reverse,
         ">a\nCAA\n>b\nTTG\n"},
        {"numbered lines: labels and blocks stay", "  1 aacg gg\n  7 tt\n",
         BaseChange::ReverseComplement, "  1 aacc cg\n  7 tt\n"},
        {"N keeps its place among its neighbours", "ANCCC", BaseChange::ReverseComplement,
         "GGGNT"},
        {"other characters stay", "A-C\xC3\x84G T", BaseChange::Reverse, "T-G\xC3\x84" "C A"},
        {"methylated bases where the letters have them", "1 5ACG", BaseChange::Reverse,
         "1 GCA5", extended},
        {"no digit is a base without them", "1 5ACG", BaseChange::Reverse, "1 5GCA"},
        // A selection that starts inside a header, behind a label, or in one.
        {"starting in a header", "AC\nGT", BaseChange::Complement, "AC\nCA", iupac,
         State::Header},
        {"starting in a label", "41 5AC", BaseChange::Reverse, "41 CA5", extended, State::Number},
        {"ending in a label", "AC\n 45", BaseChange::Reverse, "CA\n 45", extended,
         State::LineStart, true},
        {"ending in digits that are bases", "AC\n 45", BaseChange::Reverse, "54\n CA", extended,
         State::LineStart, false},
        {"R and Y swap, N and U stay", "ARYNU", BaseChange::Complement, "TYRNU"},
        {"GenBank's ORIGIN and //", "ORIGIN\n  1 acgn\n//", BaseChange::ReverseComplement,
         "ORIGIN\n  1 ncgt\n//"},
        {"EMBL's SQ line and counts", "SQ 4 A;\n acgt  45\n", BaseChange::Reverse,
         "SQ 4 A;\n tgca  45\n", extended},
        {"copied line forms stay (origin starts a record)",
         "  >h AC\xE2\x80\xA8GGAA\xC2\x85origin\f\n  1 TTTC", BaseChange::ReverseComplement,
         "  >h AC\xE2\x80\xA8TTCC\xC2\x85origin\f\n  1 GAAA"},
        {"a mark stays", "\xEF\xBB\xBF>h\nAC", BaseChange::Reverse, "\xEF\xBB\xBF>h\nCA"},
        {"ending in a count", "AC 45", BaseChange::Reverse, "CA 45", extended,
         State::LineStart, true},
        {"ending in the text's end", "AC 45", BaseChange::Reverse, "CA 45", extended,
         State::LineStart, std::nullopt},
        {"ending in ORIGIN", "AC\nORIGIN", BaseChange::Reverse, "CA\nORIGIN", iupac,
         State::LineStart, true},
        {"no bases", ">only a header", BaseChange::ReverseComplement, ">only a header"},
        {"empty", "", BaseChange::Reverse, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call rewrites only base positions: "  1 aacg gg" reverse-complemented puts the
        // bases aacccg back into the same slots as "aacc cg", and the label and blank stay put.
        EXPECT_EQ(Bio_Module::ChangeTemplateBases(c.text, c.change, c.letters, c.start,
                                                  c.labelAtEnd),
                  c.changed);
    }
}

}  // namespace
