/*
 * Lets the user pick an oligo 5' or 3' modification from two pop-ups, both filled from the
 * modification catalogue. The chosen entry's description appears in one shared, read-only text
 * field. Choosing in one pop-up puts the other back on its first entry, so at most one pop-up
 * shows a choice that differs from the first entry. The copy button copies the field's current
 * text.
 */
#include "reference/window_info_modifications.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <utility>

#include "framework/clipboard.h"
#include "framework/convert.h"
#include "framework/fonts.h"
#include "menubar_resources/menubar1.h"
#include "science/modifications.h"
#include "settings/localization.h"
#include "settings/pick_lists.h"

void Window_Info_Modifications::Layout()
{
    // Its text answers the Edit menu's Copy: the window shows the menu bar.
    MenuBar1()->installOn(this);
    // Wide enough that the longest catalogue name shows whole in the pop-ups.
    InfoWindows::SetFrame(*this, Localization::kWin_Info_Modifications(), QSize(350, 350),
                          QSize(64, 64), QSize(32000, 32000));
}

void Window_Info_Modifications::CreateControls()
{
    using namespace fw;
    const InfoWindows::TextStyle caption{10, false, false, Qt::AlignLeft | Qt::AlignVCenter};
    InfoWindows::AddStaticText(*this, QStringLiteral("ST_5prime_modification"),
                               QRect(15, 15, 80, 20), LockLeft | LockTop,
                               QStringLiteral("5' modification:"), caption);
    auto* popup5 = addControl(new QComboBox, QStringLiteral("Popup_5prime_modification"),
                              QRect(115, 15, 225, 20), LockLeft | LockTop | LockRight,
                              ControlKind::PopupMenu);
    auto* popup3 = addControl(new QComboBox, QStringLiteral("Popup_3prime_modification"),
                              QRect(115, 45, 225, 20), LockLeft | LockTop | LockRight,
                              ControlKind::PopupMenu);
    InfoWindows::AddStaticText(*this, QStringLiteral("ST_3prime_modification"),
                               QRect(15, 45, 80, 20), LockLeft | LockTop,
                               QStringLiteral("3' modification:"), caption);
    // info_ is kept as a member because ShowChosenModification writes to it and the copy action
    // reads it after CreateControls has returned.
    info_ = addControl(new QPlainTextEdit, QStringLiteral("EF_ModificationsInfo"),
                       QRect(15, 80, 325, 220), LockLeft | LockTop | LockRight | LockBottom,
                       ControlKind::EditField);
    setMultiLine(info_, true);
    info_->setReadOnly(true);
    info_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget* popup : {static_cast<QWidget*>(popup5), static_cast<QWidget*>(popup3),
                           static_cast<QWidget*>(info_)}) {
        fw::setTextSize(popup, 12);
    }
    InfoWindows::AddCloseButton(*this, QStringLiteral("InfoGeneticCodeCloseButton"),
                                QRect(255, 315, 70, 20), LockRight | LockBottom);
    InfoWindows::AddCopyButton(*this, QStringLiteral("ModificationsCopyButton"),
                               QRect(26, 315, 69, 20), LockLeft | LockBottom,
                               [this] { ModificationsCopyButton_Action(); });

    // Each pop-up is filled when it opens, not at creation. Its content is therefore the catalogue
    // as it stands at that time.
    onOpen(popup5, [popup5] { Popup_modification_Open(popup5); });
    onOpen(popup3, [popup3] { Popup_modification_Open(popup3); });
    // Each pass wires one pop-up with the other as its partner, so a choice in the 5' pop-up
    // resets the 3' pop-up, and the other way round.
    for (auto [popup, other] : {std::pair{popup5, popup3}, std::pair{popup3, popup5}}) {
        onMouseExit(popup, [=, this] { ShowChosenModification(popup, other); });
        // A choice by the keyboard (arrows, typing) never passes the pointer.
        connect(popup, &QComboBox::activated, this,
                [=, this] { ShowChosenModification(popup, other); });
    }
}

// PopulatePopUp fills the pop-up from the catalogue, and index 0 is then selected. This first
// entry is the state that ShowChosenModification puts the partner pop-up into.
void Window_Info_Modifications::Popup_modification_Open(QComboBox* popup)
{
    Global_Methods::PopulatePopUp(popup, Bio_Module::ModificationCatalogue());
    popup->setCurrentIndex(0);
}

// The description is looked up by the pop-up's visible text. When the lookup returns
// kNoMessageBox, the function returns early: the field keeps its old text and the partner pop-up
// keeps its choice.
void Window_Info_Modifications::ShowChosenModification(QComboBox* popup, QComboBox* other)
{
    const std::string description =
        Bio_Module::Explanation_Modification(fw::fromQt(popup->currentText()));
    if (description == Bio_Module::kNoMessageBox) return;
    info_->setPlainText(fw::toQt(description));
    other->setCurrentIndex(0);
}

// Copies exactly what the field shows. This is an empty string until a description has been shown.
void Window_Info_Modifications::ModificationsCopyButton_Action()
{
    fw::setClipboardText(fw::fromQt(info_->toPlainText()));
}
