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
    // Filling a pop-up with the catalogue, and leaving it (what shows a description).
    static void Popup_modification_Open(QComboBox* popup);
    void Popup_modification_MouseExit(QComboBox* popup, QComboBox* other);
    void ModificationsCopyButton_Action();

    QPlainTextEdit* info_ = nullptr;
};
