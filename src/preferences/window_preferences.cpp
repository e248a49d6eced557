#include "preferences/window_preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/convert.h"
#include "framework/core/numbers.h"
#include "framework/core/text.h"
#include "framework/fonts.h"
#include "guistate/stored_geometry.h"
#include "menubar_resources/menu_item_accessors.h"
#include "preferences/main_window_port.h"
#include "preferences/preferences_fonts.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"
#include "science/polymerase.h"
#include "settings/fonts.h"
#include "settings/global_preferences.h"
#include "settings/pick_lists.h"
#include "settings/preferences_file.h"

namespace GP = GlobalPreferences;

namespace {

// The alphabet texts by member index.
constexpr const char* kAlphabets[] = {"GATC", "IUPAC", "extendedIUPAC"};

bool checked(const fw::Window& window, const char* name)
{
    return window.control<QCheckBox>(QString::fromLatin1(name))->isChecked();
}

}  // namespace

Window_Preferences::~Window_Preferences()
{
    // A pop-up being destroyed loses its rows and selection: that is no choice, and
    // must not apply the empty font and size to the other windows.
    for (QComboBox* popup : findChildren<QComboBox*>()) popup->blockSignals(true);
}

Window_Preferences::RB_Allowed_DNA_Characters*
Window_Preferences::AllowedCharactersMember(int index) const
{
    return index >= 0 && index < 3 ? members_[index] : nullptr;
}

QComboBox* Window_Preferences::popup(const char* name) const
{
    return control<QComboBox>(QString::fromLatin1(name));
}

QString Window_Preferences::HelpText(const QString& controlName)
{
    if (controlName == QLatin1String("PB_Preferences_Ok"))
        return QStringLiteral("Press OK to accept any changes you made.");
    if (controlName == QLatin1String("PB_Preferences_Cancel"))
        return QStringLiteral(
            "Press cancel to discard any changes you made and reset to the previous settings.");
    if (controlName == QLatin1String("PB_RevertToDefault"))
        return QStringLiteral("Revert to the default settings. No font selection means that "
                              "the system font will be used.");
    for (const PreferencesFontKind& kind : PreferencesFontKinds())
        if (controlName == QLatin1String(kind.fontPopup))
            return QStringLiteral("If no font is selected then the system font is being used.");
    return {};
}

void Window_Preferences::BindHelpLine(QWidget* control)
{
    const auto show = [this](const QString& text) {
        QWidget* line = findControl(QStringLiteral("ST_PreferencesHelpText"));
        if (auto* help = qobject_cast<QLabel*>(line)) help->setText(text);
    };
    fw::onMouseEnter(control, [control, show] { show(HelpText(control->objectName())); });
    fw::onMouseExit(control, [show] { show(QString()); });
}

void Window_Preferences::Event_Open()
{
    StoredGeometry::Restore(*this);
}

void Window_Preferences::Event_Close()
{
    TabPanel1_Close();
    StoredGeometry::Store(*this);
}

void Window_Preferences::TabPanel1_Open()
{
    auto* tabs = control<QTabWidget>(QStringLiteral("TabPanel1"));
    tabs->setCurrentIndex(GP::Window_Preferences_LastOpenTab);
    // The window opens with the focus in the chosen tab's first field (fw::Window).
}

void Window_Preferences::TabPanel1_Close()
{
    GP::Window_Preferences_LastOpenTab =
        control<QTabWidget>(QStringLiteral("TabPanel1"))->currentIndex();
}

void Window_Preferences::RB_Allowed_DNA_Characters_Open(RB_Allowed_DNA_Characters* member)
{
    // Each member sets only itself; a stored text that is none of the three leaves
    // every member as built (none selected), and "Ok" then keeps the setting.
    for (int i = 0; i < 3; ++i)
        if (fw::textEquals(Bio_Module::AllowedDNAcharacters, kAlphabets[i])) {
            member->setChecked(member->Index == i);
            return;
        }
}

PreferencesValues Window_Preferences::ShownValues(const PreferencesValues& stored) const
{
    PreferencesValues v = stored;
    // A choice that names the stored value in another letter case is no change.
    const auto asStored = [](const std::string& shown, const std::string& kept) {
        return fw::textEquals(shown, kept) ? kept : shown;
    };
    v.loadLastOligoList = checked(*this, "CB_load_last_oligo_database_on_start");
    v.loadLastTemplate = checked(*this, "CB_load_last_template_sequence_on_start");
    v.showTips = checked(*this, "CB_Show_Tips");
    // No button checked: the stored alphabet is none of the three, and stays.
    for (int i = 0; i < 3; ++i)
        if (members_[i] && members_[i]->isChecked())
            v.alphabet = asStored(kAlphabets[i], stored.alphabet);

    const auto& kinds = PreferencesFontKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const QComboBox* font = popup(kinds[i].fontPopup);
        const QComboBox* size = popup(kinds[i].sizePopup);
        // No selection is the system's font or size.
        if (font->currentIndex() >= 0)
            v.fonts[i] = Global_Methods::StoredOrChosen(font, stored.fonts[i]);
        else if (!IsSystemFont(stored.fonts[i]))
            v.fonts[i] = fw::kSystemFontName;
        v.sizes[i] = size->currentIndex() < 0
                         ? 0
                         : static_cast<int>(fw::Val(fw::fromQt(size->currentText())));
    }
    v.polymerase = asStored(Bio_Module::PolymerasePreferences->Name, stored.polymerase);
    // The prompt row stands for a marker not chosen yet, which stays unchosen.
    const QComboBox* ladder = popup("Popup_DNA_ladder_used");
    if (!stored.ladder.empty() || ladder->currentIndex() != 0)
        v.ladder = Global_Methods::StoredOrChosen(ladder, stored.ladder);
    return v;
}

void Window_Preferences::ApplyChangedFonts(const PreferencesValues& from,
                                           const PreferencesValues& to)
{
    const std::vector<std::string> installed = fw::installedFonts();
    const auto& kinds = PreferencesFontKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string& font = to.fonts[i];
        // A font that is not installed is applied to nothing, as at the start.
        if (from.fonts[i] != font &&
            (IsSystemFont(font) || std::find(installed.begin(), installed.end(), font) !=
                                       installed.end()))
            Global_Methods::SetAllTextFont(kinds[i].kind, font);
    }
}

bool Window_Preferences::ApplyChangedSizes(const PreferencesValues& from,
                                           const PreferencesValues& to)
{
    bool changed = false;
    const auto& kinds = PreferencesFontKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (from.sizes[i] == to.sizes[i]) continue;
        Global_Methods::SetAllTextFontSize(kinds[i].kind, std::to_string(to.sizes[i]));
        changed = true;
    }
    return changed;
}

void Window_Preferences::PB_Preferences_Ok_Action()
{
    const PreferencesValues stored = PreferencesValues::FromSettings();
    const PreferencesValues shown = ShownValues(stored);
    shown.ToSettings();  // what the user did not change is written back as stored

    if (shown.showTips != stored.showTips) {
        if (QAction* showTips = Adjust_ShowTips()) showTips->setChecked(GP::Show_tips);
        MainWindowPort::showHelpTags(GP::Show_tips);
    }
    // Every window shows what is stored, also one made since the choice (it was
    // given the stored fonts as it was made).
    ApplyChangedFonts(stored, shown);
    if (ApplyChangedSizes(stored, shown)) {
        // The list-box size decides the primer-pair list's height: fitted to its
        // heading and both rows when that size changed, otherwise kept at what it
        // shows (still showing both rows where another kind scaled the layout).
        const std::size_t listbox = &ListboxKind() - PreferencesFontKinds().data();
        if (shown.sizes[listbox] != stored.sizes[listbox]) {
            SetSelectedPrimersHeight(0);
            if (const std::optional<int> height = MainWindowPort::primerListHeight())
                GP::Height_LB_selected_primers = *height;
        } else if (const std::optional<int> height = MainWindowPort::primerListHeight()) {
            SetSelectedPrimersHeight(*height);
        }
    }

    GP::SavePreferences();
    close();
}

void Window_Preferences::PB_Preferences_Cancel_Action()
{
    // Only what the user changed goes back: its fonts and sizes to their settings
    // (the windows' layouts fit them again), then every control the choices
    // reached to the font it showed before them, which the settings alone would not
    // give back (the template field's fixed-width font under the system font).
    const PreferencesValues stored = PreferencesValues::FromSettings();
    const PreferencesValues shown = ShownValues(stored);
    ApplyChangedFonts(shown, stored);
    const bool sizesChanged = ApplyChangedSizes(shown, stored);
    RestoreFontsBeforeFirstChoice();
    // After the sizes, so the stored height wins over the list-box size's.
    if (sizesChanged) SetSelectedPrimersHeight(GP::Height_LB_selected_primers);
    close();
}
