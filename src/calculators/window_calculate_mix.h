#pragma once
// The calculator for mixing two solutions to a wanted concentration by the mixing
// cross. Two pages: a wanted final volume split into the two volumes, or a given
// volume of solution 1 with the volume of solution 2 to add. Every change of a
// page's input recalculates that page; its Copy button puts a report of the page
// on the clipboard.
#include "framework/core/numbers.h"
#include "framework/window.h"

class QLabel;
class QLineEdit;

class Window_CalculateMix : public fw::WindowClass<Window_CalculateMix> {
public:
    QString className() const override { return QStringLiteral("Window_CalculateMix"); }

    // Whether c lies between a and b, both included.
    static bool IntermediateValue(double a, double b, double c);

    // The recalculation of page 1 and page 2 from their fields.
    void CalculateMixWhenFinalVolumeGiven();
    void CalculateMixWhenOneVolumeGiven();

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    void CreatePage1(QWidget* page);
    void CreatePage2(QWidget* page);
    // The left half of a page's cross: the three concentrations with their captions.
    void AddConcentrations(QWidget* page, int tab);
    // One page's input field with the line that says why its text gives no number:
    // its TextChange shows that and recalculates the page; the concentration fields
    // also show the help line.
    QLineEdit* AddInputField(const QString& name, QRect rect, QWidget* page, int tab,
                             bool concentration);
    QLabel* AddLabel(const QString& name, const QString& text, QRect rect, QWidget* page,
                     bool caption10);
    void AddCrossLines(int firstNumber, QWidget* page);

    void InputField_TextChange(const QLineEdit* field, int tab);
    void ConcentrationField_MouseEnter();
    void ConcentrationField_MouseExit();
    void CalculateMixCopyButton_Action();
    void CalculateMixCopyButton1_Action();
    void CalculateMixCloseButton_Action();

    fw::TypedNumber FieldValue(const char* name) const;
    // The recalculation of page 1 or 2.
    void CalculatePage(int tab);
    QString Text(const char* name) const;
    // A report line of a two-line caption and its field: "concentration solution 1:  10".
    QString CaptionLine(const char* label, const char* field) const;
};
