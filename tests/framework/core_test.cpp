/*
 * Checks the core helpers through their public calls. The number helpers covered are mask
 * formatting (Format), the loose prefix readers Val and ValTyped, the strict readers
 * ReadNumberStrict and ReadTypedNumberStrict with their kinds and problem texts, and Str. The text
 * helpers compare ASCII case-blind and split lines. ScriptedDialogs stands in for every dialog
 * while it lives: it records each message, and it answers from queues in order. RunCommand passes
 * arguments without a shell, and ReportUnhandled reports the exception being handled. One test
 * changes the process-wide numeric locale and sets it back to "C" at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/core/command.h"
#include "framework/core/dialogs.h"
#include "framework/core/numbers.h"
#include "framework/core/text.h"
#include "framework/core/unhandled.h"

#include <stdexcept>

#include <QDir>
#include <QFileInfo>
#include <clocale>
#include <cstdlib>

namespace {

// A value, a mask in the program's mask syntax, and the exact text Format must return.
struct MaskCase {
    double value;
    const char* mask;
    const char* expected;
};

TEST(NumberFormat, MasksGiveTheTextsTheWindowsShow)
{
    // Infinite and NaN values ignore the mask and come out as "inf", "-inf" or "nan".
    const double inf = std::numeric_limits<double>::infinity();
    const MaskCase cases[] = {
        {0.4, "#.00", ".40"},
        {-0.4, "-#.00", "-.40"},
        {83.33, "##0", "83"},
        {0.2, "##0", "0"},
        {2481.386, "-###,###,##0.00", "2,481.39"},
        {-2481.386, "-###,###,##0.00", "-2,481.39"},
        {1234567.0, "-###,###,##0.00", "1,234,567.00"},
        {999.0, "-###,###,##0.00", "999.00"},
        {0.5, "-#%", "50%"},
        {-0.254, "-#%", "-25%"},
        {0.0, "-#%", "0%"},
        {12.0, "-#", "12"},
        {-3.6, "-#", "-4"},
        {0.0, "-#", "0"},
        {-0.2, "-#", "0"},  // rounds to zero: no sign
        {5.0, "-#.#", "5"},
        {5.25, "-#.#", "5.3"},
        {-7.04, "-#.#", "-7"},
        {0.987654, "##.00\\ %", "98.77 %"},
        {42.0, "###.00", "42.00"},
        {0.4567, "###.00", ".46"},
        {7.0, "+#", "+7"},
        {inf, "-#.##", "inf"},
        {-inf, "##0", "-inf"},
        {std::nan(""), "##0", "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::Format(c.value, c.mask), c.expected) << c.value << " with " << c.mask;
}

// Val reads the number at the start after leading blanks and returns 0 if there is none. An
// exponent with no digits is ignored ("2e" is 2). A comma ends the number ("1,5" is 1), and hex is
// not read as hex.
TEST(NumberReader, TakesTheDecimalNumberAtTheStart)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {".40", 0.4},   {"-.40", -0.4}, {"12abc", 12.0}, {"  7.5 µl", 7.5}, {"abc", 0.0},
        {"", 0.0},      {"-", 0.0},     {".", 0.0},      {"+3", 3.0},       {"1e3", 1000.0},
        {"2e", 2.0},    {"1,5", 1.0},   {"0x10", 0.0},   {"-0", 0.0},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, as ".40" parses to the nearest double
    // to 0.4.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(fw::Val(c.text), c.expected) << c.text;
}

// A typed number never reads as one the user did not type: a lone comma is the
// decimal mark; with a point or a second comma the text reads as Val reads it.
TEST(NumberReader, TypedTextTakesALoneCommaAsTheDecimalMark)
{
    // With a point present, the comma is not the decimal mark, so "1,000.5" stops at the comma and
    // reads 1. A second comma does the same to "1,2,3".
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"10,5", 10.5}, {"0,5", 0.5}, {" -,25 µl", -0.25}, {"7", 7.0},   {"7.5", 7.5},
        {"1,5e3", 1500.0}, {"1,000.5", 1.0}, {"1,2,3", 1.0}, {",", 0.0}, {"abc", 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(fw::ValTyped(c.text), c.expected) << c.text;
}

// A number beyond a double's range is not 0: the largest double of its sign; one
// too close to 0 is 0, its nearest value. Both readers, as the typed one uses Val.
TEST(NumberReader, ANumberOutOfRangeReadsAsTheLargestValueNeverAsZero)
{
    // Out-of-range texts must give exactly this value with its sign, so EXPECT_EQ rather than a
    // tolerance is used below.
    constexpr double largest = std::numeric_limits<double>::max();
    // The digit 1 followed by 499 zeros, a value near 1e499 written without an exponent.
    const std::string digits500 = "1" + std::string(499, '0');
    const struct {
        std::string text;
        double expected;
    } cases[] = {
        {"1e309", largest},         {"-1e309 µl", -largest}, {digits500, largest},
        {"-" + digits500, -largest}, {"0.0012e312", largest}, {"1,5e309", largest},
        {"1e-400", 0.0},            {"0.0001e-320", 0.0},     {"1e308", 1e308},
        {"1e99999999999999999999", largest},
    };
    // Val stops at a comma, so "1,5e309" reads as plain 1. ValTyped takes the lone comma as the
    // decimal mark, gets 1.5e309 and clamps it to the largest double.
    for (const auto& c : cases) {
        EXPECT_EQ(fw::Val(c.text), c.text.find(',') == std::string::npos ? c.expected : 1.0)
            << c.text;
        EXPECT_EQ(fw::ValTyped(c.text), c.expected) << c.text;
    }
}

// The rows show at most 15 significant digits: 0.1 + 0.2 prints "0.3" and 1/3 prints fifteen 3s.
// Large values switch to exponent form, and negative zero loses its sign.
TEST(NumberText, DefaultConversionShowsWhatAPersonTyped)
{
    EXPECT_EQ(fw::Str(0.5), "0.5");
    EXPECT_EQ(fw::Str(1234.0), "1234");
    EXPECT_EQ(fw::Str(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(fw::Str(std::nan("")), "nan");
    EXPECT_EQ(fw::Str(0.1 + 0.2), "0.3");
    EXPECT_EQ(fw::Str(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(fw::Str(1e20), "1e+20");
    EXPECT_EQ(fw::Str(-0.0), "0");
}

// Only ASCII letters fold: the UTF-8 bytes of ä and Ä differ, so they stay unequal. An empty
// needle is never found by inStr. The third argument of findNoCase is the start position: from 3,
// the match at 2 is missed. compareNoCase ranks a prefix before the longer text.
TEST(Text, ComparisonsIgnoreAsciiCaseOnly)
{
    EXPECT_TRUE(fw::textEquals("GATC", "gatc"));
    EXPECT_FALSE(fw::textEquals("GATC", "GAT"));
    EXPECT_FALSE(fw::textEquals("\xC3\xA4", "\xC3\x84"));  // ä vs Ä: bytes differ, kept apart
    EXPECT_TRUE(fw::inStr("Primer Forward", "forward"));
    EXPECT_FALSE(fw::inStr("abc", ""));
    EXPECT_EQ(fw::findNoCase("aaGAtc", "gat"), 2u);
    EXPECT_EQ(fw::findNoCase("aaGAtc", "gat", 3), std::string::npos);
    EXPECT_LT(fw::compareNoCase("abc", "ABD"), 0);
    EXPECT_EQ(fw::compareNoCase("Abc", "aBC"), 0);
    EXPECT_GT(fw::compareNoCase("abcd", "ABC"), 0);
}

// CR, LF and CRLF each end one line. A final line end adds no empty line, a blank line between two
// line ends is kept, and empty text gives no lines at all.
TEST(Text, LinesSplitOnEveryLineEnd)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(fw::splitLines("a\rb\nc\r\nd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(fw::splitLines("a\r\n\r\nb\n"), (V{"a", "", "b"}));
    EXPECT_EQ(fw::splitLines(""), V{});
}

// The queued Cancel answers the first question; once the queue is empty, Action is returned. The
// file queue works the same, and an empty one gives nullopt. messages() records MsgBox texts and
// each question's message, hence "Save?" twice.
TEST(Dialogs, ScriptedProviderRecordsAndAnswersInOrder)
{
    fw::ScriptedDialogs script;
    script.answers = {fw::DialogAnswer::Cancel};
    script.files = {std::string("/tmp/x.txt")};
    fw::MsgBox("hello");
    fw::MessageDialog question;
    question.message = "Save?";
    EXPECT_EQ(fw::dialogs().messageDialog(question), fw::DialogAnswer::Cancel);
    EXPECT_EQ(fw::dialogs().messageDialog(question), fw::DialogAnswer::Action);  // queue empty
    EXPECT_EQ(fw::dialogs().openFile({}), std::optional<std::string>("/tmp/x.txt"));
    EXPECT_EQ(fw::dialogs().saveFile({}), std::nullopt);
    EXPECT_EQ(script.messages(), (std::vector<std::string>{"hello", "Save?", "Save?"}));
}

// Arguments reach the program unsplit and unexpanded: the semicolon and $HOME come back literally,
// joined by echo with spaces. A program that cannot be found reports started as false, which
// differs from a program exiting nonzero, as false does with 1.
TEST(Command, RunsAnArgumentListWithoutAShell)
{
    const auto echoed = fw::RunCommand("echo", {"a; rm -rf /", "$HOME"});
    ASSERT_TRUE(echoed.started);
    EXPECT_EQ(echoed.exitCode, 0);
    EXPECT_EQ(echoed.output, "a; rm -rf / $HOME\n");
    EXPECT_FALSE(fw::RunCommand("no-such-program-here", {}).started);
    EXPECT_EQ(fw::RunCommand("false", {}).exitCode, 1);
}

}  // namespace

namespace {

TEST(Unhandled, AnEscapedErrorIsShownWithWhereItHappened)
{
    fw::ScriptedDialogs script;
    try {
        // ReportUnhandled runs inside catch (...) so that it can read the exception in flight; the
        // message joins the given place with the exception's what() text.
        throw std::out_of_range("row 7");
    } catch (...) {
        fw::ReportUnhandled("File_Close");
    }
    EXPECT_EQ(script.messages(), std::vector<std::string>{"Unhandled error in File_Close: row 7"});
}

}  // namespace

namespace {

// A user whose locale writes "0,5" must still get "0.5" texts and read "0.4".
TEST(NumberText, ReadingAndWritingIgnoreACommaDecimalLocale)
{
    // Building the locale takes many seconds: it is made once per build folder
    // and kept there for the next runs.
    const std::string path = SW_TEST_LOCALE_DIR;
    // The built locale is reused when its LC_NUMERIC file is already there.
    if (!QFileInfo::exists(QString::fromStdString(path + "/de_DE.UTF-8/LC_NUMERIC"))) {
        QDir().mkpath(QString::fromStdString(path));
        const auto made =
            fw::RunCommand("localedef", {"-i", "de_DE", "-f", "UTF-8", path + "/de_DE.UTF-8"});
        // An exit code of 1 is accepted, as localedef uses it for warnings while still writing the
        // locale; only a failure to start or a higher code skips the test.
        if (!made.started || made.exitCode > 1)
            GTEST_SKIP() << "localedef unavailable: " << made.output;
    }
    // LOCPATH makes setlocale look for locales in the build folder first.
    setenv("LOCPATH", path.c_str(), 1);
    // Only LC_NUMERIC is switched, since it sets the decimal mark that C conversions such as
    // strtod and printf use.
    ASSERT_NE(setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    EXPECT_DOUBLE_EQ(fw::Val("0.4"), 0.4);
    EXPECT_EQ(fw::ReadNumberStrict("7.5"), std::optional<double>(7.5));
    EXPECT_EQ(fw::ReadTypedNumberStrict("7,5").value, 7.5);
    EXPECT_EQ(fw::ReadTypedNumberStrict("7.5").value, 7.5);
    EXPECT_EQ(fw::Str(0.5), "0.5");
    EXPECT_EQ(fw::Format(2481.386, "-###,###,##0.00"), "2,481.39");
    // Even a 309-digit integer part must show no comma, because the mask has no grouping and the
    // locale's decimal comma must not leak in.
    EXPECT_EQ(fw::Format(1e300, "#.00").find(','), std::string::npos);
    // Numeric locale and LOCPATH are process-wide, so both are reset for the tests that run after
    // this one.
    setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}

// Unlike Val, the whole text must be one number: a leading blank, a trailing character or a
// doubled sign gives nullopt.
TEST(NumberReader, StrictReaderTakesOnlyAWholeNumber)
{
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {{"7.5", 7.5}, {"-2", -2.0}, {"+3", 3.0}, {"1e3", 1000.0}, {"", std::nullopt},
                 {"7.5*", std::nullopt}, {" 7", std::nullopt}, {"+-1", std::nullopt}, {"abc", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(fw::ReadNumberStrict(c.text), c.expected) << c.text;
}

// A number field's text is one number or none: never the number at its start,
// never a number a double cannot hold, never infinity or NaN.
TEST(NumberReader, TypedTextIsReadWholeOrNotAtAll)
{
    using Kind = fw::TypedNumber::Kind;
    // Surrounding blanks are trimmed, and blanks alone count as Empty. Infinity and NaN spellings
    // are NotANumber. A value too small to hold, like 1e-400, is OutOfRange, whereas Val gives 0
    // for it.
    const struct {
        std::string text;
        Kind kind;
        double value;
    } cases[] = {
        {"10,5", Kind::Number, 10.5},      {" 10.5 ", Kind::Number, 10.5},
        {"-,25", Kind::Number, -0.25},     {"+3", Kind::Number, 3},
        {"1e9", Kind::Number, 1e9},        {"1,5E-3", Kind::Number, 0.0015},
        {"5.", Kind::Number, 5},           {"007", Kind::Number, 7},
        {"", Kind::Empty, 0},              {" \t ", Kind::Empty, 0},
        {"abc", Kind::NotANumber, 0},      {"inf", Kind::NotANumber, 0},
        {"-infinity", Kind::NotANumber, 0}, {"nan", Kind::NotANumber, 0},
        {"12/03/2024", Kind::NotANumber, 0}, {"12abc", Kind::NotANumber, 0},
        {"1,2,3", Kind::NotANumber, 0},
        {"1e", Kind::NotANumber, 0},       {"e9", Kind::NotANumber, 0},
        {".", Kind::NotANumber, 0},        {"-", Kind::NotANumber, 0},
        {"0x10", Kind::NotANumber, 0},     {"1 000", Kind::NotANumber, 0},
        {"--1", Kind::NotANumber, 0},      {"1e309", Kind::OutOfRange, 0},
        {"-1e309", Kind::OutOfRange, 0},   {"1e-400", Kind::OutOfRange, 0},
        {"1" + std::string(400, '0'), Kind::OutOfRange, 0},
    };
    for (const auto& c : cases) {
        const fw::TypedNumber read = fw::ReadTypedNumberStrict(c.text);
        EXPECT_EQ(read.kind, c.kind) << c.text;
        // The value is checked only for Number; for the other kinds it is not part of the
        // contract.
        if (c.kind == Kind::Number) {
            EXPECT_DOUBLE_EQ(read.value, c.value) << c.text;
        }
    }
}

// A comma is a decimal mark unless it can only separate thousands (as the program
// writes its results: "1,000.00", "1,234,567"); a text it could be either in is
// refused with both readings named, never read as one of them.
TEST(NumberReader, ACommaIsReadAsTheTextCanOnlyMeanItOrRefused)
{
    using Kind = fw::TypedNumber::Kind;
    // One row: the text, the kind expected, the value for a Number, and the exact problem text
    // TypedNumberProblem must give.
    const struct {
        const char* text;
        Kind kind;
        double value;
        const char* problem;
    } cases[] = {
        // Two readings: refused.
        {"1,000", Kind::Ambiguous, 0, "could be 1 or 1000"},
        {"2,500", Kind::Ambiguous, 0, "could be 2.5 or 2500"},
        {"198,700", Kind::Ambiguous, 0, "could be 198.7 or 198700"},
        {" -12,345 ", Kind::Ambiguous, 0, "could be -12.345 or -12345"},
        {"1,500e3", Kind::Ambiguous, 0, "could be 1500 or 1500000"},
        // Grouping the program writes: one number.
        {"1,000.00", Kind::Number, 1000, ""},
        {"-1,000.00", Kind::Number, -1000, ""},
        {"1,234,567.5", Kind::Number, 1234567.5, ""},
        {"1,234,567", Kind::Number, 1234567, ""},
        {"198,700.", Kind::Number, 198700, ""},
        // Decimal commas: no group of three after a first group of one to three digits.
        {"0,5", Kind::Number, 0.5, ""},
        {"10,25", Kind::Number, 10.25, ""},
        {"0,500", Kind::Number, 0.5, ""},
        {"1234,567", Kind::Number, 1234.567, ""},
        {"1,0000", Kind::Number, 1.0, ""},
        {",250", Kind::Number, 0.25, ""},
        // Neither: no number.
        {"1,00.5", Kind::NotANumber, 0, "not a number"},
        {"1.000,5", Kind::NotANumber, 0, "not a number"},
        {"1,000,00", Kind::NotANumber, 0, "not a number"},
        {"0,500.5", Kind::NotANumber, 0, "not a number"},
        {"1,,000", Kind::NotANumber, 0, "not a number"},
        {"1,000.5.5", Kind::NotANumber, 0, "not a number"},
        {",", Kind::NotANumber, 0, "not a number"},
        {"1,000e400", Kind::OutOfRange, 0, "out of range"},
    };
    // A comma then exactly three digits after a first group of one to three digits could be
    // grouping or decimal, unless a point or further groups settle it. So "1,500e3" is refused as
    // 1500 or 1500000, while "0,500" (a zero group), "1234,567" (four digits first) and "1,0000"
    // (four after) read as decimals.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const fw::TypedNumber read = fw::ReadTypedNumberStrict(c.text);
        EXPECT_EQ(read.kind, c.kind);
        if (c.kind == Kind::Number) {
            EXPECT_DOUBLE_EQ(read.value, c.value);
        }
        // For a Number the problem text is empty; for every other kind it names that kind, or both
        // readings when the text is Ambiguous.
        EXPECT_EQ(fw::TypedNumberProblem(read), c.problem);
    }
}

}  // namespace
