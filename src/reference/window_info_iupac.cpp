/*
 * Shows the standard IUPAC ambiguity codes and a few extended digit codes as two static texts,
 * with copy and close buttons that write their hints into a shared help line. The copy action does
 * not keep pointers to the texts. It looks the two labels up again by their control names, so
 * those names in CreateControls and in IUPACCopyButton_Action must stay the same.
 */
#include "reference/window_info_iupac.h"

#include <QLabel>

#include "framework/clipboard.h"
#include "framework/convert.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"

void Window_Info_IUPAC::Layout()
{
    InfoWindows::SetFrame(*this, Localization::kWin_Info_IUPAC_CodesForDNA(), QSize(250, 400),
                          QSize(250, 400), QSize(250, 400), 0xFFF0EB);
}

void Window_Info_IUPAC::CreateControls()
{
    using namespace fw;
    auto* copy = InfoWindows::AddCopyButton(*this, QStringLiteral("IUPACCopyButton"),
                                            QRect(27, 337, 69, 20), LockBottom,
                                            [this] { IUPACCopyButton_Action(); });
    auto* close = InfoWindows::AddCloseButton(*this, QStringLiteral("IUPACCloseButton"),
                                              QRect(149, 337, 69, 20), LockBottom);
    InfoWindows::AddStaticText(*this, QStringLiteral("ST_IUPAC_Code"), QRect(35, 11, 184, 231),
                               LockNone,
                               InfoWindows::Lines({"IUPAC codes for DNA", "", "A or C = M",
                                                   "A or G = R", "A or T = W", "C or G = S",
                                                   "C or T = Y", "G or T = K", "C, G or T = B",
                                                   "A, G or T = D", "A, C or T = H",
                                                   "A, C or G = V", "Any = N"}),
                               {14, true, false, Qt::AlignHCenter | Qt::AlignTop, true});
    auto* helpLine = InfoWindows::AddStaticText(
        *this, QStringLiteral("IUPACHelpText"), QRect(20, 370, 207, 20), LockBottom, {},
        {9, false, true, Qt::AlignLeft | Qt::AlignVCenter, false});
    InfoWindows::AddStaticText(*this, QStringLiteral("ST_extendedIUPAC_Code"),
                               QRect(20, 246, 207, 79), LockNone,
                               InfoWindows::Lines({"extended (non-standard)", "",
                                                   "4 = 4-Methyl-Cytosine", "5 = 5-Methyl-Cytosine",
                                                   "6 = 6-Methyl-Adenine"}),
                               {12, true, false, Qt::AlignHCenter | Qt::AlignTop, true,
                                QColor(0x004080)});
    // The empty last argument is passed here and for the close button; the nucleotide window
    // passes its idle help text in this place.
    InfoWindows::SetHelpText(helpLine, copy, "Click to copy this list to the clipboard", {});
    InfoWindows::SetHelpText(helpLine, close, "Click to close this window", {});
}

// The two lists are joined with one empty line between them: the codes text, two line breaks, then
// the extended text. Because the text is read back from the labels, the copy is whatever they
// display at that moment, with the line breaks the labels hold.
void Window_Info_IUPAC::IUPACCopyButton_Action()
{
    const std::string& cr = GlobalPreferences::CR();
    // The lookup goes by the names given in CreateControls. A renamed label would no longer match
    // here.
    const QString codes = control<QLabel>(QStringLiteral("ST_IUPAC_Code"))->text();
    const QString extended = control<QLabel>(QStringLiteral("ST_extendedIUPAC_Code"))->text();
    fw::setClipboardText(fw::fromQt(codes) + cr + cr + fw::fromQt(extended));
}
