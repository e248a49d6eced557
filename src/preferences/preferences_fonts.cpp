// The fonts tab of the preferences window: a font and a size pop-up for each kind
// of control, applied to the four windows whenever their selection changes.
#include "preferences/main_window_port.h"
#include "preferences/preferences_fonts.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include <string>

#include "framework/convert.h"
#include "framework/core/text.h"
#include "framework/fonts.h"
#include "preferences/layout_fonts.h"
#include "preferences/window_preferences.h"
#include "preferences/window_support.h"
#include "settings/fonts.h"
#include "settings/global_preferences.h"
#include "settings/pick_lists.h"
#include "settings/settings_windows.h"

namespace GP = GlobalPreferences;

const std::array<PreferencesFontKind, 6>& PreferencesFontKinds()
{
    static const std::array<PreferencesFontKind, 6> kinds = {{
        {"StaticText", "ST_Default_StaticText", "Display text:", "ST_Default_Font",
         "ST_Default_Fontsize", "Popup_Font_StaticTexts", "Popup_FontSize_StaticTexts", 50, 50,
         75, &GP::Font_StaticTexts, &GP::FontSize_StaticTexts},
        {"EditField", "ST_Default_Editfield", "Editfields:", "ST_Default_Font1",
         "ST_Default_Fontsize1", "Popup_Font_EditFields", "Popup_FontSize_Editfields", 50, 115,
         140, &GP::Font_EditFields, &GP::FontSize_EditFields},
        {"ListBox", "ST_Default_Listboxes", "Listboxes", "ST_Default_Font2",
         "ST_Default_Fontsize2", "Popup_Font_Listboxes", "Popup_FontSize_Listboxes", 50, 180,
         205, &GP::Font_Listboxes, &GP::FontSize_Listboxes},
        {"TabPanel", "ST_Default_Tabpanels", "Tabpanels", "ST_Default_Font3",
         "ST_Default_Fontsize3", "Popup_Font_Tabpanels", "Popup_FontSize_Tabpanels", 50, 245, 271,
         &GP::Font_TabPanels, &GP::FontSize_TabPanels},
        {"PushButton", "ST_Default_PushButton", "Buttons", "ST_Default_Font4",
         "ST_Default_Fontsize4", "Popup_Font_PushButton", "Popup_FontSize_PushButton", 50, 310,
         335, &GP::Font_PushButtons, &GP::FontSize_PushButtons},
        {"CheckBox", "ST_Default_CheckBoxes", "Check boxes", "ST_Default_Font41",
         "ST_Default_Fontsize41", "Popup_Font_CheckBoxes", "Popup_FontSize_CheckBoxes", 49, 375,
         400, &GP::Font_CheckBoxes, &GP::FontSize_CheckBoxes},
    }};
    return kinds;
}

namespace {

QLabel* label(const char* text)
{
    return preferences_layout::withTextSize(new QLabel(QString::fromUtf8(text)), 10);
}

}  // namespace

void Window_Preferences::CreateFontBlock(const PreferencesFontKind& kind, QWidget* page)
{
    const auto name = [](const char* n) { return QString::fromLatin1(n); };
    const fw::Locks leftRight = fw::LockLeft | fw::LockTop | fw::LockRight;
    const int x = kind.left, y = kind.top;
    addControl(label("Font:"), name(kind.fontLabel), QRect(x + 99, y, 80, 20), fw::LockLeft |
               fw::LockTop, fw::ControlKind::StaticText, page);
    addControl(label("Font size:"), name(kind.sizeLabel), QRect(x + 99, kind.sizeTop, 80, 20),
               fw::LockLeft | fw::LockTop, fw::ControlKind::StaticText, page);

    // Font pop-up: filled with the installed fonts when it opens.
    auto* font = addControl(new QComboBox, name(kind.fontPopup), QRect(x + 180, y, 230, 20),
                            leftRight, fw::ControlKind::PopupMenu, page);
    // Size pop-up: the six sizes, "7" selected before anything listens.
    auto* size = addControl(new QComboBox, name(kind.sizePopup),
                            QRect(x + 180, kind.sizeTop, 230, 20), leftRight,
                            fw::ControlKind::PopupMenu, page);
    size->addItems({"7", "8", "9", "10", "12", "14"});
    size->setCurrentIndex(0);
    // No selection stands for the system's font or size: the pop-up says so.
    font->setPlaceholderText(QStringLiteral("System"));
    size->setPlaceholderText(QStringLiteral("System"));
    for (QComboBox* popup : {font, size}) {
        preferences_layout::withTextSize(popup, 10);
        BindHelpLine(popup);
    }
    onOpen(font, [this, &kind] { Popup_Font_Open(kind); });
    onOpen(size, [this, &kind] { Popup_FontSize_Open(kind); });
    connect(font, &QComboBox::currentIndexChanged, this,
            WindowSupport::Handler(kind.fontPopup, [this, &kind] { Popup_Font_Change(kind); }));
    connect(size, &QComboBox::currentIndexChanged, this,
            WindowSupport::Handler(kind.sizePopup,
                                   [this, &kind] { Popup_FontSize_Change(kind); }));

    addControl(label(kind.labelText), name(kind.label), QRect(x, y, 100, 20),
               fw::LockLeft | fw::LockTop, fw::ControlKind::StaticText, page);
}

namespace {

// A stored font shows in its pop-up: an installed one on its row, applied as it
// shows; one not installed on a row of its own, applied to nothing (the windows
// keep the fonts the start left them); the system's font as no selection.
void showStoredFont(QComboBox* font, const std::string& stored)
{
    {
        const QSignalBlocker quiet(font);
        font->setCurrentIndex(-1);
    }
    if (Window_Preferences::IsSystemFont(stored)) return;
    Global_Methods::SetPopupToText(font, stored);
    const QSignalBlocker quiet(font);
    if (font->currentIndex() < 0) Global_Methods::ShowValueInPopup(font, stored);
}

// A stored size shows in its pop-up, also one the six rows do not offer (as a row
// of its own); 0, the system's size, shows as no selection.
void showStoredSize(QComboBox* size, int stored)
{
    if (stored == 0) size->setCurrentIndex(-1);
    else Global_Methods::ShowValueInPopup(size, std::to_string(stored));
}

}  // namespace

bool Window_Preferences::IsSystemFont(std::string_view font)
{
    return font.empty() || fw::textEquals(font, fw::kSystemFontName);
}

void Window_Preferences::Popup_Font_Open(const PreferencesFontKind& kind)
{
    QComboBox* font = popup(kind.fontPopup);
    {
        // Filling would select (and apply) the first font: the pop-up starts without
        // a choice.
        const QSignalBlocker quiet(font);
        for (const std::string& family : fw::installedFonts()) font->addItem(fw::toQt(family));
        font->setCurrentIndex(-1);
    }
    showStoredFont(font, *kind.font);
}

void Window_Preferences::Popup_FontSize_Open(const PreferencesFontKind& kind)
{
    showStoredSize(popup(kind.sizePopup), *kind.size);
}

void Window_Preferences::KeepFontsBeforeFirstChoice()
{
    // Choices made while the window is built (the stored settings shown) are none
    // of the user's: only a shown window's first change keeps the fonts.
    if (fontsKept_ || !isVisible()) return;
    fontsKept_ = true;
    for (const SettingsWindows::FontWindow& each : SettingsWindows::registry().fontWindows) {
        const fw::Window& window = each.instance();
        if (&window == this) continue;  // this window ends with Cancel
        for (QWidget* control : window.controls()) {
            fontsBefore_.emplace_back(control, control->font());
            // A tab panel shows its font on its tab bar.
            if (auto* tabs = qobject_cast<QTabWidget*>(control))
                fontsBefore_.emplace_back(tabs->tabBar(), tabs->tabBar()->font());
        }
    }
}

void Window_Preferences::RestoreFontsBeforeFirstChoice()
{
    for (const auto& [control, font] : fontsBefore_)
        if (control) control->setFont(font);
}

void Window_Preferences::Popup_Font_Change(const PreferencesFontKind& kind)
{
    KeepFontsBeforeFirstChoice();
    Global_Methods::SetAllTextFont(kind.kind, fw::fromQt(popup(kind.fontPopup)->currentText()));
}

void Window_Preferences::Popup_FontSize_Change(const PreferencesFontKind& kind)
{
    KeepFontsBeforeFirstChoice();
    Global_Methods::SetAllTextFontSize(kind.kind,
                                       fw::fromQt(popup(kind.sizePopup)->currentText()));
    // The primer-pair list fits its heading and both rows in their new size. A size
    // of another kind may change the main window's layout scale, which scales the
    // list's height with it: the list still shows both rows (a height fitted while
    // larger texts held the layout up would otherwise fall short once it shrinks).
    if (IsListboxKind(kind)) SetSelectedPrimersHeight(0);
    else if (const std::optional<int> height = MainWindowPort::primerListHeight())
        SetSelectedPrimersHeight(*height);
}

void Window_Preferences::PB_RevertToDefault_Action()
{
    // The revert values, in order; nullptr clears the pop-up's selection. Edit
    // fields get Courier (when installed) and buttons 12, unlike a first run.
    static const std::pair<const char*, const char*> steps[] = {
        {"Popup_Font_StaticTexts", nullptr}, {"Popup_FontSize_StaticTexts", "10"},
        {"Popup_Font_EditFields", "Courier"}, {"Popup_FontSize_Editfields", "10"},
        {"Popup_Font_Listboxes", nullptr},   {"Popup_FontSize_Listboxes", "10"},
        {nullptr, nullptr},  // the primer-pair list's height
        {"Popup_Font_Tabpanels", nullptr},   {"Popup_FontSize_Tabpanels", "10"},
        {"Popup_Font_PushButton", nullptr},  {"Popup_FontSize_PushButton", "12"},
        {"Popup_Font_CheckBoxes", nullptr},  {"Popup_FontSize_CheckBoxes", "10"},
    };
    for (const auto& [name, text] : steps) {
        if (!name) SetSelectedPrimersHeight(0);
        else if (!text) popup(name)->setCurrentIndex(-1);
        else Global_Methods::SetPopupToText(popup(name), text);
    }
}

void Window_Preferences::SetSelectedPrimersHeight(int height)
{
    MainWindowPort::setPrimerListHeight(height);
}
