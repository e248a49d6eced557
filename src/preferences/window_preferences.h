#pragma once
// The preferences dialog: start-up options, alphabet, fonts and sizes, automatic
// calculations, polymerase and size marker.
//
// Each control shows its setting from the moment the window is built (hidden, at
// start-up). "Ok" reads the settings back from the controls as one value
// (PreferencesValues) and, where it differs from the settings, writes the setting,
// applies it to every window it reaches, and saves the preferences file; what the
// user did not change stays as stored. The font and size pop-ups also apply a choice at once to the four
// windows that follow the font settings; "Cancel" puts back the sizes the user
// changed and every control's font as it was before the first choice, and nothing
// else. Closing the window ends it; the next use builds a new one from the settings
// as they then stand.
#include <QFont>
#include <QPointer>
#include <QRadioButton>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/window.h"
#include "preferences/preferences_values.h"

class QComboBox;
class QLabel;
struct PreferencesFontKind;

class Window_Preferences : public fw::WindowClass<Window_Preferences> {
public:
    // A member of the alphabet buttons "RB_Allowed_DNA_Characters": 0 "GATC",
    // 1 "IUPAC", 2 "extendedIUPAC". The three share their name.
    class RB_Allowed_DNA_Characters : public QRadioButton {
    public:
        explicit RB_Allowed_DNA_Characters(int index) : Index(index) {}
        const int Index;
    };

    // Builds the polymerase working copy from the current polymerase first.
    Window_Preferences();
    ~Window_Preferences() override;
    QString className() const override { return QStringLiteral("Window_Preferences"); }

    // The alphabet button with this index, or nullptr.
    RB_Allowed_DNA_Characters* AllowedCharactersMember(int index) const;

    // The error-rate line for a rate in errors per base; exactly 1.0 means unknown.
    static std::string SetErrorRateText(double rate);

    // A stored font that stands for the system's: "System" or none.
    static bool IsSystemFont(std::string_view font);

    // The help line's text on entering the control (empty for most of them).
    static QString HelpText(const QString& controlName);

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    void TabPanel1_Open();
    void TabPanel1_Close();
    void PB_Preferences_Ok_Action();
    void PB_Preferences_Cancel_Action();
    // What the controls show, as the settings would hold it: a value shown as
    // stored (in another letter case, or one the controls cannot show, such as an
    // alphabet no button stands for) reads back as stored.
    PreferencesValues ShownValues(const PreferencesValues& stored) const;
    // Gives every window the fonts that differ between the two values, as `to`
    // holds them (one not installed is applied to nothing).
    static void ApplyChangedFonts(const PreferencesValues& from, const PreferencesValues& to);
    // Gives every window the text sizes that differ between the two values, as
    // `to` holds them; answers whether there were any.
    static bool ApplyChangedSizes(const PreferencesValues& from, const PreferencesValues& to);

    // General, Oligo and Markers tabs.
    void RB_Allowed_DNA_Characters_Open(RB_Allowed_DNA_Characters* member);

    // PCR tab.
    void CB_Polymerase_adds_terminal_A_Open();
    void Popup_Polymerase_Used_Open();
    void Popup_Polymerase_Used_Change();
    void ShowChosenPolymerase();

    // Fonts tab: one handler of each event for the twelve pop-ups, told the kind.
    void Popup_Font_Open(const PreferencesFontKind& kind);
    void Popup_Font_Change(const PreferencesFontKind& kind);
    void Popup_FontSize_Open(const PreferencesFontKind& kind);
    void Popup_FontSize_Change(const PreferencesFontKind& kind);
    void PB_RevertToDefault_Action();
    // The kind label, "Font:" and "Font size:" labels and the two pop-ups of a kind.
    void CreateFontBlock(const PreferencesFontKind& kind, QWidget* page);

    // Help line: entering `control` shows its help text, leaving it empties the line.
    void BindHelpLine(QWidget* control);
    QComboBox* popup(const char* name) const;
    // Gives the main window's primer-pair list, which the list-box size sizes,
    // `height`, or what its heading and both rows need when more.
    static void SetSelectedPrimersHeight(int height);

    RB_Allowed_DNA_Characters* members_[3] = {};

    // The fonts of the controls the fonts tab reaches, as they were before the
    // user's first choice: Cancel puts every one back, whatever its layout gave it.
    void KeepFontsBeforeFirstChoice();
    void RestoreFontsBeforeFirstChoice();
    std::vector<std::pair<QPointer<QWidget>, QFont>> fontsBefore_;
    bool fontsKept_ = false;
};
