#pragma once
// The oligo end modifications with their descriptions.
#include "reference/info_window.h"

class QComboBox;
class QPlainTextEdit;

class Window_Info_Modifications : public InfoWindow<Window_Info_Modifications> {
public:
    QString className() const override { return QStringLiteral("Window_Info_Modifications"); }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    // Filling a pop-up with the catalogue.
    static void Popup_modification_Open(QComboBox* popup);
    // The description of the pop-up's entry, and the other pop-up back on "none"
    // (an entry with nothing to show changes neither): when the pointer leaves the
    // pop-up, and as soon as an entry is chosen there, by the keyboard too.
    void ShowChosenModification(QComboBox* popup, QComboBox* other);
    void ModificationsCopyButton_Action();

    QPlainTextEdit* info_ = nullptr;
};
