/*
 * Builds the genetic-code window from two fixed tables. kBases gives the base order, and kGrid
 * gives the amino acid for each combination of first base, second base and third base.
 * CreateControls draws the grid as one static text per screen column, each built by blockColumn
 * from a per-row callback. CopyText rebuilds the same table as tab-separated text for the copy
 * button. Both walk the 16 kGrid rows, taking the first base from codon / 4 and the third base
 * from codon % 4.
 */
#include "reference/window_info_genetic_code.h"

#include <functional>

#include "framework/clipboard.h"
#include "framework/convert.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"

namespace {

// The order here fixes the meaning of kGrid's indices: row r has first base kBases[r / 4] and
// third base kBases[r % 4], and column c has second base kBases[c].
constexpr const char* kBases[] = {"U", "C", "A", "G"};

// The standard code: one row per codon, by first base (blocks of four) and third
// base; one amino acid per second base. The stop codons go by their names.
constexpr const char* kGrid[16][4] = {
    {"Phe", "Ser", "Tyr", "Cys"},   {"Phe", "Ser", "Tyr", "Cys"},
    {"Leu", "Ser", "ochre", "opal"}, {"Leu", "Ser", "amber", "Trp"},
    {"Leu", "Pro", "His", "Arg"},   {"Leu", "Pro", "His", "Arg"},
    {"Leu", "Pro", "Gln", "Arg"},   {"Leu", "Pro", "Gln", "Arg"},
    {"Ile", "Thr", "Asn", "Ser"},   {"Ile", "Thr", "Asn", "Ser"},
    {"Ile", "Thr", "Lys", "Arg"},   {"Met", "Thr", "Lys", "Arg"},
    {"Val", "Ala", "Asp", "Gly"},   {"Val", "Ala", "Asp", "Gly"},
    {"Val", "Ala", "Glu", "Gly"},   {"Val", "Ala", "Glu", "Gly"},
};

// A column of the screen grid: four blocks of four lines, an empty line between blocks.
QString blockColumn(const std::function<const char*(int codon)>& cell)
{
    // The result has 16 cell lines and 3 empty lines, 19 lines in all. Only rows 4, 8 and 12 get
    // the second break, which makes the empty line before each new block; row 0 gets no break at
    // all, so the text does not start with an empty line.
    std::string text;
    for (int codon = 0; codon < 16; ++codon) {
        if (codon > 0) text += GlobalPreferences::CR();
        if (codon > 0 && codon % 4 == 0) text += GlobalPreferences::CR();
        text += cell(codon);
    }
    return fw::toQt(text);
}

}  // namespace

// The heading line is one tab before each base, so it lines up with the amino-acid cells. In each
// row the first base comes first, then a tab before each amino acid, then a tab and the third
// base. For example, row 4 comes out as an empty line, then "C", a tab, "Leu", a tab, "Pro", a
// tab, "His", a tab, "Arg", a tab and "U".
std::string Window_Info_GeneticCode::CopyText()
{
    const std::string& cr = GlobalPreferences::CR();
    const std::string& tab = GlobalPreferences::Tab();
    std::string text = fw::fromQt(Localization::kWin_Info_GeneticCode()) + cr + cr;
    for (const char* base : kBases) text += tab + base;
    for (int codon = 0; codon < 16; ++codon) {
        text += cr;
        if (codon > 0 && codon % 4 == 0) text += cr;
        // Only the first row of each block names its first base. Rows 5 to 7 start directly with
        // the tab, so their amino acids stay in the same tab columns as row 4's.
        if (codon % 4 == 0) text += kBases[codon / 4];
        for (const char* acid : kGrid[codon]) text += tab + acid;
        // The third base closes the line, so row 6 ends with a tab and "A".
        text += tab + kBases[codon % 4];
    }
    return text;
}

void Window_Info_GeneticCode::Layout()
{
    InfoWindows::SetFrame(*this, Localization::kWin_Info_GeneticCode(), QSize(340, 360),
                          QSize(340, 360), QSize(340, 360), 0xFFF0EB);
}

void Window_Info_GeneticCode::CreateControls()
{
    using InfoWindows::AddStaticText;
    auto* copy = InfoWindows::AddCopyButton(*this, QStringLiteral("InfoGeneticCodeCopyButton"),
                                            QRect(59, 305, 69, 20), fw::LockNone, [] {
                                                // CopyText is static, so this lambda needs no
                                                // capture.
                                                fw::setClipboardText(CopyText());
                                            });
    auto* close = InfoWindows::AddCloseButton(*this, QStringLiteral("InfoGeneticCodeCloseButton"),
                                              QRect(205, 305, 69, 20), fw::LockNone);
    auto* helpLine = AddStaticText(*this, QStringLiteral("InfoGeneticCodeHelpText"),
                                   QRect(43, 334, 250, 20), fw::LockNone, {},
                                   {9, false, true, Qt::AlignLeft | Qt::AlignVCenter, false});

    // The empty entries alternate with the letters so that each large first-base letter sits level
    // with its block of four rows.
    AddStaticText(*this, QStringLiteral("StaticText1"), QRect(16, 34, 42, 301), fw::LockNone,
                  InfoWindows::Lines({"", "U", "", "C", "", "A", "", "G"}),
                  {24, true, false, Qt::AlignHCenter | Qt::AlignTop, true});
    AddStaticText(*this, QStringLiteral("StaticText2"), QRect(35, 8, 270, 36), fw::LockNone,
                  QStringLiteral("U     C     A     G"),
                  {18, true, false, Qt::AlignCenter, false});
    InfoWindows::AddLine(*this, QStringLiteral("Line1"), {16, 40}, {314, 40});
    InfoWindows::AddLine(*this, QStringLiteral("Line2"), {57, 14}, {57, 277});
    const InfoWindows::TextStyle column{10, true, false, Qt::AlignHCenter | Qt::AlignTop, true};
    AddStaticText(*this, QStringLiteral("StaticText3"), QRect(279, 45, 42, 250), fw::LockNone,
                  blockColumn([](int codon) { return kBases[codon % 4]; }), column);
    // These are the left edges of the four amino-acid columns, one per second base, in kBases
    // order. They are named StaticText4 to StaticText7.
    const int lefts[] = {79, 126, 172, 217};
    for (int second = 0; second < 4; ++second)
        AddStaticText(*this, QStringLiteral("StaticText%1").arg(4 + second),
                      QRect(lefts[second], 45, 42, 250), fw::LockNone,
                      blockColumn([second](int codon) { return kGrid[codon][second]; }), column);
    InfoWindows::AddLine(*this, QStringLiteral("Line3"), {274, 20}, {274, 271});

    InfoWindows::SetHelpText(helpLine, copy, "Click here to copy the table to the clipboard", {});
    InfoWindows::SetHelpText(helpLine, close, "Click here to close this window", {});
}
