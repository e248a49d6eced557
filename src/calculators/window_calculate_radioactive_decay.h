#pragma once
// The calculator of the radioactive decay of a chosen isotope: the activity left
// of a label since the date on which its activity was known. Results follow every
// change of the inputs; Copy puts a report of inputs and results on the clipboard.
#include <QDate>
#include <QDateTime>

#include <string>

#include "framework/window.h"

class QLabel;
class QLineEdit;

class Window_CalculateRadioactiveDecay : public fw::WindowClass<Window_CalculateRadioactiveDecay> {
public:
    QString className() const override
    {
        return QStringLiteral("Window_CalculateRadioactiveDecay");
    }

    QDate ReferenceDate;          // last parsed from EF_ReferenceDate
    QDateTime TodaysDate;         // when the window opened (its date editable)
    int DaysPassed = 0;           // whole days from ReferenceDate to TodaysDate
    double ReferenceActivity = 0; // µCi at the reference date
    double Volume = 0;            // µl that held the reference activity; 0: none given
    double half_life = 14.3;      // days
    double k = 0;                 // decay constant per day
    double ResidualActivityFactor = 0;
    bool DatesReadable = false;   // both date fields hold dates
    // Why the activity or volume field gives no number to compute with, or nullptr.
    const char* ActivityMissing = "needs an activity";
    const char* VolumeMissing = "needs a volume";

    // Writes the four results from the properties.
    void DoCalculations();
    // Takes half-life and decay constant of the named isotope and recalculates.
    void SetIsotope(const QString& name);

    // The date fields' format: two digits each for day and month, in the order the
    // system's short date has them, and four for the year. Typed dates may also be
    // ISO ("2026-11-28").
    static QString DateFormat();
    // That order as the user reads it: "DD/MM/YYYY" or "MM/DD/YYYY".
    static QString DateHint();

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    QLineEdit* AddInputField(const QString& name, QRect rect);
    // The red line under an input field that says why its text gives no result.
    QLabel* AddHint(const QString& name, int top);
    void ShowHint(const char* name, const std::string& problem);
    QLabel* AddLabel(const QString& name, const QString& text, QRect rect, bool caption,
                     bool bold = true);
    QString Text(const char* name) const;
    // Days from the reference date to today's date as the two fields now hold them.
    void UpdateDaysPassed();

    void EF_ReferenceDate_TextChange();
    void EF_TodaysDate_TextChange();
    void EF_ReferenceActivity_TextChange();
    void EF_Volume_TextChange();
    void Pop_Isotope_Change();
    void Pop_Isotope_Open();
    void CalculateMixCloseButton_Action();
    void CalculateMixCopyButton1_Action();
    // The help line, shared by the seven inputs and buttons.
    void HelpLine_MouseEnter();
    void HelpLine_MouseExit();
};
