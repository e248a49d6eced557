// The PCR tab of the preferences window: the polymerase used by default. The
// choice lives in a working copy, Bio_Module::PolymerasePreferences, until "Ok".
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <memory>
#include <string>

#include "framework/convert.h"
#include "framework/core/numbers.h"
#include "preferences/window_preferences.h"
#include "science/polymerase.h"
#include "settings/pick_lists.h"

Window_Preferences::Window_Preferences()
{
    // A new working copy for every window, from the current polymerase; before the
    // controls exist, since their Open handlers show it. A name the table does not
    // know (none yet, an empty one, another version's enzyme) makes it Taq, which
    // the next "Ok" makes the current polymerase.
    auto copy = std::make_shared<Polymerase>();
    if (Bio_Module::Polymerase_used) copy->Name = Bio_Module::Polymerase_used->Name;
    Bio_Module::SetPolymeraseProperties(*copy);
    Bio_Module::PolymerasePreferences = std::move(copy);
}

std::string Window_Preferences::SetErrorRateText(double rate)
{
    // 1.0 is how the table says it has no figure.
    if (rate == 1.0) return "error rate per million bp:  unknown";
    return "error rate per million bp:  " + fw::Format(rate * 1'000'000, "-#.#");
}

void Window_Preferences::CB_Polymerase_adds_terminal_A_Open()
{
    // The pop-up opens after the box and shows the working copy's flag in the end.
    const bool addsA = Bio_Module::Polymerase_used ? Bio_Module::Polymerase_used->AddsTerminalA
                                                   : Polymerase().AddsTerminalA;
    control<QCheckBox>(QStringLiteral("CB_Polymerase_adds_terminal_A"))->setChecked(addsA);
}

void Window_Preferences::Popup_Polymerase_Used_Open()
{
    Global_Methods::SetPopupToText(popup("Popup_Polymerase_Used"),
                                   Bio_Module::PolymerasePreferences->Name);
    ShowChosenPolymerase();
}

void Window_Preferences::Popup_Polymerase_Used_Change()
{
    // The empty first row names no enzyme: the copy becomes Taq while the row stays.
    Polymerase& chosen = *Bio_Module::PolymerasePreferences;
    chosen.Name = fw::fromQt(popup("Popup_Polymerase_Used")->currentText());
    Bio_Module::SetPolymeraseProperties(chosen);
    ShowChosenPolymerase();
}

void Window_Preferences::ShowChosenPolymerase()
{
    const Polymerase& chosen = *Bio_Module::PolymerasePreferences;
    control<QCheckBox>(QStringLiteral("CB_Polymerase_adds_terminal_A"))
        ->setChecked(chosen.AddsTerminalA);
    control<QLabel>(QStringLiteral("ST_Info_Polymerase"))
        ->setText(fw::toQt(Bio_Module::GetPolymeraseInfoText(chosen)));
    control<QLabel>(QStringLiteral("ST_ErrorRate"))
        ->setText(fw::toQt(SetErrorRateText(chosen.ErrorRate)));
}
