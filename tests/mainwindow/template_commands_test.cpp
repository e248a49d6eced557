// The template field's sequence commands and editing keys change only what they
// say they change: no line outside the selection comes to read as a header, a
// position label or sequence that did not before (or the reverse), and the caret,
// Backspace and Delete move over whole characters.
#include <QApplication>

#include <algorithm>
#include <random>
#include <string>

#include "checks_fixture.h"
#include "framework/menus.h"
#include "science/dna_text.h"

namespace checkstest {
namespace {

using namespace Qt::StringLiterals;

// What each UTF-16 unit of a template text is to a reader, by the rules written
// out line by line: 'B' a base, 'H' part of a header line, 'L' a position label or
// an EMBL count, 'o' anything else (a blank, a line end, a character that is no base).
class Reading {
public:
    static std::string of(const QString& text, bool extended)
    {
        std::string kinds(static_cast<std::size_t>(text.size()), 'o');
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !lineEnd(text[i])) continue;
            line(text, start, i, extended, kinds);
            start = i + 1;
        }
        return kinds;
    }

private:
    static bool lineEnd(QChar c)
    {
        return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) ||
               c == QChar(0x85);
    }
    static bool blank(QChar c)
    {
        return c == u' ' || c == u'\t' || c == u'\f' || c == QChar(0xA0);
    }
    static bool digit(QChar c) { return c >= u'0' && c <= u'9'; }

    static void line(const QString& text, qsizetype from, qsizetype to, bool extended,
                     std::string& kinds)
    {
        // U+FEFF is no character of a template: the line is read without it.
        std::vector<qsizetype> at;
        for (qsizetype i = from; i < to; ++i)
            if (text[i] != QChar(0xFEFF)) at.push_back(i);
        const auto c = [&](std::size_t k) { return text[at[k]]; };
        const std::size_t n = at.size();
        std::size_t first = 0;
        while (first < n && blank(c(first))) ++first;
        std::size_t wordEnd = first;
        while (wordEnd < n && !blank(c(wordEnd))) ++wordEnd;
        QString word;
        for (std::size_t k = first; k < wordEnd; ++k) word += c(k);
        word = word.toUpper();
        const bool header = (first < n && (c(first) == u'>' || c(first) == u';')) ||
                            word.startsWith(QStringLiteral("//")) ||
                            word == QStringLiteral("ORIGIN") || word == QStringLiteral("SQ");
        if (header) {
            for (qsizetype i = from; i < to; ++i) kinds[static_cast<std::size_t>(i)] = 'H';
            return;
        }
        std::vector<bool> label(n, false);
        // Digits that open the line and a blank ends (or the line's end, after blanks).
        std::size_t digits = first;
        while (digits < n && digit(c(digits))) ++digits;
        const bool opening = digits > first && (digits < n ? blank(c(digits)) : first > 0);
        if (opening)
            for (std::size_t k = first; k < digits; ++k) label[k] = true;
        // Digits after a blank with only blanks after them: the count that ends a line.
        std::size_t last = n;
        while (last > first && blank(c(last - 1))) --last;
        std::size_t run = last;
        while (run > first && digit(c(run - 1))) --run;
        if (run < last && run > first && blank(c(run - 1)))
            for (std::size_t k = run; k < last; ++k) label[k] = true;
        for (std::size_t k = 0; k < n; ++k) {
            const char16_t u = c(k).unicode();
            const bool base = (u < 128 && std::string_view("ACGTURYSWKMBDHVNacgturyswkmbdhvn")
                                                  .find(static_cast<char>(u)) != std::string_view::npos) ||
                              (extended && (u == '4' || u == '5' || u == '6'));
            kinds[static_cast<std::size_t>(at[k])] = label[k] ? 'L' : base ? 'B' : 'o';
        }
    }
};

// A text as a trace shows it: every character that is no printable ASCII as \u{...}.
std::string shown(const QString& text)
{
    std::string out;
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else out += "\\u{" + QString::number(c, 16).toStdString() + "}";
    }
    return out;
}

struct TemplateCommandsTest : ChecksTest {
    void SetUp() override
    {
        ChecksTest::SetUp();
        window().showWindow();
        templateField().setFocus();
        QApplication::processEvents();
    }
};

// Texts where the plain command would make unselected text read otherwise: what
// prevents it stays (Keep only) or nothing changes and a message says why (the
// commands that move bases). The lengths are counted by hand in the text left.
TEST_F(TemplateCommandsTest, HostileTextsKeepTheirReadingOutsideTheSelection)
{
    const char* const kRefused =
        "Nothing was changed: with its bases changed, the line \u201C%1\u201D would read "
        "otherwise (a header line, a position label or bases where there were none), "
        "and the template would gain or lose bases.";
    const struct {
        const char* alphabet;
        const char* text;
        int start, length;  // -1: to the end
        const char* item;
        const char* result;
        const char* bp;
        const char* refusedLine;  // the line named by the message; none: no message
    } cases[] = {
        // Only the N (or x) selected: without it the rest of its line would be a
        // header or begin with a label, so it stays.
        {"GATC", "ACGT\nN>ACGT", 5, 1, "Edit_KeepOnlyGATC", "ACGT\nN>ACGT", "9 bp", nullptr},
        {"GATC", "ACGT\nN;ACGT", 5, 1, "Edit_KeepOnlyGATC", "ACGT\nN;ACGT", "9 bp", nullptr},
        {"GATC", "ACGT\nNSQ ACGT", 5, 1, "Edit_KeepOnlyGATC", "ACGT\nNSQ ACGT", "10 bp", nullptr},
        {"GATC", "ACGT\nNORIGIN ACGT", 5, 1, "Edit_KeepOnlyGATC", "ACGT\nNORIGIN ACGT",
         "12 bp", nullptr},
        {"GATC", "ACGT\nN//ACGT", 5, 1, "Edit_KeepOnlyGATC", "ACGT\nN//ACGT", "9 bp", nullptr},
        {"GATC", "ACGT\nx>ACGT", 5, 1, "Edit_KeepOnlyGATC", "ACGT\nx>ACGT", "8 bp", nullptr},
        {"extendedIUPAC", "N45 ACGT", 0, 1, "Edit_KeepOnlyGATC", "N45 ACGT", "7 bp", nullptr},
        // Where the line reads the same without it, the N goes.
        {"GATC", "ACGT\nNACGT", 5, 1, "Edit_KeepOnlyGATC", "ACGT\nACGT", "8 bp", nullptr},
        // The bases moved would spell a header word or make a label of a base.
        {"GATC", "AQ ACGT\nTTTS", 0, -1, "Edit_RevertSelectedSequence", "AQ ACGT\nTTTS", "9 bp",
         "SQ TTTT"},
        {"GATC", "AQ ACGT\nTTTS", 0, -1, "Edit_InvertSelectedSequence", "AQ ACGT\nTTTS", "9 bp",
         "SQ AAAA"},
        {"GATC", "OYICIN ACG", 0, -1, "Edit_ComplementSelectedSequence", "OYICIN ACG", "6 bp",
         "ORIGIN TGC"},
        {"extendedIUPAC", "A CG4", 0, -1, "Edit_RevertSelectedSequence", "A CG4", "4 bp",
         "4 GCA"},
        // Part of a line only: the text after the selection completes the header word.
        {"GATC", "GS\nAQ ACGT", 1, 3, "Edit_RevertSelectedSequence", "GS\nAQ ACGT", "7 bp",
         "SQ ACGT"},
    };
    EF_DNA_Sequence& field = templateField();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " on " + shown(QString::fromLatin1(c.text)));
        Bio_Module::AllowedDNAcharacters = c.alphabet;
        field.setText(QString::fromLatin1(c.text));
        field.select(c.start, c.length < 0 ? field.Length() - c.start : c.length);
        dialogs.shown.clear();
        fw::runMenuCommand(QString::fromLatin1(c.item));
        EXPECT_EQ(field.TextUtf8(), c.result);
        EXPECT_EQ(text("ST_Length_of_Sequence_to_check").toStdString(), c.bp);
        if (c.refusedLine)
            EXPECT_EQ(dialogs.messages(),
                      std::vector<std::string>{
                          QString::fromUtf8(kRefused).arg(QString::fromLatin1(c.refusedLine))
                              .toStdString()});
        else
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
    }
}

// Random texts of the pieces that make headers, labels and counts, random
// selections on whole characters and random commands: after each command every
// character outside the selection reads as before, a command that moves bases
// leaves every character reading as before, Keep only only takes characters out,
// and Undo brings the text back.
TEST_F(TemplateCommandsTest, RandomCommandsLeaveTheTextOutsideTheSelectionReadingAsBefore)
{
    const QString pieces[] = {
        u">"_s,    u";"_s,      u"//"_s,     u"/"_s,      u"SQ"_s,  u"sq"_s,   u"S"_s,
        u"Q"_s,    u"ORIGIN"_s, u"origin"_s, u"ORIGI"_s,  u"O"_s,   u"45"_s,   u"4"_s,
        u"6"_s,    u"123"_s,    u" "_s,      u" "_s,      u"  "_s,  u"\t"_s,   u"\n"_s,
        u"\n"_s,   u"\r\n"_s,   u"\r"_s,     u"\u2028"_s, u"\u0085"_s, u"\uFEFF"_s,
        u"\u00A0"_s, u"\f"_s,   u"ACGT"_s,   u"acgt"_s,   u"N"_s,   u"NN"_s,   u"U"_s,
        u"x"_s,    u"-"_s,      u"*"_s,      u"R"_s,      u"Y"_s,   u"\U0001F600"_s,
    };
    const char* const items[] = {
        "Edit_KeepOnlyGATC",
        "Edit_KeepOnlyIUPACcodes",
        "Edit_KeepOnlyExtendedIUPACCodes",
        "Edit_ComplementSelectedSequence",
        "Edit_InvertSelectedSequence",
        "Edit_RevertSelectedSequence",
    };
    const char* const alphabets[] = {"GATC", "IUPAC", "extendedIUPAC"};
    EF_DNA_Sequence& field = templateField();
    std::mt19937 random(73);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int round = 0; round < 3000; ++round) {
        QString typed;
        for (std::size_t count = 1 + below(14); count > 0; --count)
            typed += pieces[below(std::size(pieces))];
        field.setText(typed);
        const QString text = field.Text();  // CR and CRLF as LF
        const char* alphabet = alphabets[below(std::size(alphabets))];
        const bool extended = alphabet == std::string_view("extendedIUPAC");
        const char* item = items[below(std::size(items))];
        // A selection on whole characters.
        std::vector<qsizetype> bounds;
        for (qsizetype i = 0; i <= text.size(); ++i)
            if (i == 0 || i == text.size() || !text[i].isLowSurrogate()) bounds.push_back(i);
        qsizetype start = bounds[below(bounds.size())], end = bounds[below(bounds.size())];
        if (start > end) std::swap(start, end);
        SCOPED_TRACE(std::string(item) + " under " + alphabet + " on [" + std::to_string(start) +
                     ", " + std::to_string(end) + ") of \"" + shown(text) + "\"");

        Bio_Module::AllowedDNAcharacters = alphabet;
        field.select(static_cast<int>(start), static_cast<int>(end - start));
        const std::string before = Reading::of(text, extended);
        // The rules written out count what the field counts.
        ASSERT_EQ(std::count(before.begin(), before.end(), 'B'), field.LengthOfSequence());
        fw::runMenuCommand(QString::fromLatin1(item));
        dialogs.shown.clear();
        const QString changed = field.Text();
        const qsizetype tail = text.size() - end;
        ASSERT_GE(changed.size(), start + tail) << shown(changed);
        ASSERT_EQ(changed.left(start), text.left(start)) << shown(changed);
        ASSERT_EQ(changed.right(tail), text.right(tail)) << shown(changed);
        const std::string after = Reading::of(changed, extended);
        ASSERT_EQ(after.substr(0, static_cast<std::size_t>(start)),
                  before.substr(0, static_cast<std::size_t>(start)))
            << shown(changed);
        ASSERT_EQ(after.substr(after.size() - static_cast<std::size_t>(tail)),
                  before.substr(before.size() - static_cast<std::size_t>(tail)))
            << shown(changed);
        if (std::string_view(item).find("KeepOnly") == std::string_view::npos) {
            ASSERT_EQ(after, before) << shown(changed);
        } else {
            // No base made of what was none.
            const auto bases = [](const std::string& kinds, qsizetype from, qsizetype to) {
                return std::count(kinds.begin() + from, kinds.begin() + to, 'B');
            };
            ASSERT_LE(bases(after, start, changed.size() - tail), bases(before, start, end))
                << shown(changed);
            // Only taken out: what is left of the selection is in it, in its order.
            const QString selected = text.mid(start, end - start);
            const QString left = changed.mid(start, changed.size() - tail - start);
            qsizetype at = 0;
            for (const QChar ch : left) {
                while (at < selected.size() && selected[at] != ch) ++at;
                ASSERT_LT(at++, selected.size()) << shown(changed);
            }
        }
        fw::runMenuCommand(QStringLiteral("EditUndo"));
        ASSERT_EQ(field.Text(), text);
    }
}

// The caret, Backspace, Delete and a selection move over a character outside the
// Basic Multilingual Plane whole, so no half of it is left or changed.
TEST_F(TemplateCommandsTest, CaretAndEditingKeysMoveOverWholeCharacters)
{
    EF_DNA_Sequence& field = templateField();
    QWidget* keys = field.editor();
    const QString text = u">h\U0001F600\nAC"_s;  // the emoji takes units 2 and 3
    const QString without = u">h\nAC"_s;
    const struct {
        const char* what;
        int caret;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString result;
        int start, length;  // the selection after the key
    } cases[] = {
        {"Backspace after it", 4, Qt::Key_Backspace, {}, without, 2, 0},
        {"Delete before it", 2, Qt::Key_Delete, {}, without, 2, 0},
        {"Left over it", 4, Qt::Key_Left, {}, text, 2, 0},
        {"Right over it", 2, Qt::Key_Right, {}, text, 4, 0},
        {"Shift+Right selects it", 2, Qt::Key_Right, Qt::ShiftModifier, text, 2, 2},
        {"Shift+Left selects it", 4, Qt::Key_Left, Qt::ShiftModifier, text, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field.setText(text);
        field.select(c.caret, 0);
        QTest::keyClick(keys, c.key, c.modifiers);
        EXPECT_EQ(field.Text(), c.result);
        EXPECT_EQ(field.SelStart(), c.start);
        EXPECT_EQ(field.SelLength(), c.length);
    }

    // A selection that would end or start inside the pair takes it whole, and a
    // command on it leaves the header as it was.
    for (const auto& [start, length] : {std::pair{0, 3}, std::pair{3, 4}}) {
        field.setText(text);
        field.select(start, length);
        const QString selected = field.SelText();
        EXPECT_FALSE(selected.front().isLowSurrogate() || selected.back().isHighSurrogate())
            << start;
        fw::runMenuCommand(QStringLiteral("Edit_ComplementSelectedSequence"));
        EXPECT_EQ(field.Text().section(u'\n', 0, 0), u">h\U0001F600"_s) << start;
    }
}

}  // namespace
}  // namespace checkstest
