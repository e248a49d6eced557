#include "preferences/window_preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <string>

#include "framework/convert.h"
#include "framework/core/numbers.h"
#include "framework/core/text.h"
#include "framework/fonts.h"
#include "guistate/window_entries.h"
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
    if (GP::prefs) guistate::GetWindow(GP::prefs->root(), "Window_Preferences", *this);
}

void Window_Preferences::Event_Close()
{
    TabPanel1_Close();
    if (GP::prefs) guistate::SetWindow(GP::prefs->root(), "Window_Preferences", *this);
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

void Window_Preferences::PB_Preferences_Ok_Action()
{
    GP::Load_last_used_oligo_database_on_start =
        checked(*this, "CB_load_last_oligo_database_on_start");
    GP::Load_last_used_template_sequence_on_start =
        checked(*this, "CB_load_last_template_sequence_on_start");
    GP::Show_tips = checked(*this, "CB_Show_Tips");
    if (QAction* showTips = Adjust_ShowTips()) showTips->setChecked(GP::Show_tips);
    MainWindowPort::showHelpTags(GP::Show_tips);

    for (int i = 0; i < 3; ++i)
        if (members_[i] && members_[i]->isChecked()) {
            Bio_Module::AllowedDNAcharacters = kAlphabets[i];
            break;
        }

    for (const PreferencesFontKind& kind : PreferencesFontKinds()) {
        const QComboBox* font = popup(kind.fontPopup);
        const QComboBox* size = popup(kind.sizePopup);
        // What the pop-ups still show as stored is kept as stored, letter case and
        // all; no selection is the system's font or size.
        if (font->currentIndex() >= 0)
            *kind.font = Global_Methods::StoredOrChosen(font, *kind.font);
        else if (!IsSystemFont(*kind.font))
            *kind.font = fw::kSystemFontName;
        *kind.size = size->currentIndex() < 0
                         ? 0
                         : static_cast<int>(fw::Val(fw::fromQt(size->currentText())));
        // The size pop-up has already sized the primer-pair list: keep that height.
        if (IsListboxKind(kind) && size->currentIndex() >= 0)
            if (const std::optional<int> height = MainWindowPort::primerListHeight())
                GP::Height_LB_selected_primers = *height;
    }

    Bio_Module::AutoCalculate_MW = checked(*this, "CB_AutoCalculate_MW");
    Bio_Module::AutoCalculate_Extinction_Coefficient =
        checked(*this, "CB_AutoCalculate_Extinction_Coefficient");
    Bio_Module::AutoCalculate_TM_1M_NaCl = checked(*this, "CB_AutoCalculate_TM_1M_NaCl");
    Bio_Module::AutoCalculate_TM_50mM_NaCl = checked(*this, "CB_AutoCalculate_TM_50mM_NaCl");
    Bio_Module::AutoCalculate_PercentGC = checked(*this, "CB_AutoCalculate_PercentGC");
    Bio_Module::AutoCalculate_Length = checked(*this, "CB_AutoCalculate_Length");

    // The current polymerase is refilled only when another enzyme was chosen (the
    // start filled it from its stored name).
    const std::string& chosen = Bio_Module::PolymerasePreferences->Name;
    if (!Bio_Module::Polymerase_used) Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
    if (!fw::textEquals(Bio_Module::Polymerase_used->Name, chosen)) {
        Bio_Module::FillPolymerase(*Bio_Module::Polymerase_used, chosen);
        if (GP::prefs) GP::prefs->root().SetString("Polymerase_used", chosen);
    }

    // The prompt row stands for a marker not chosen yet, which stays unchosen.
    const QComboBox* ladder = popup("Popup_DNA_ladder_used");
    if (!Bio_Module::DNA_ladder_used.empty() || ladder->currentIndex() != 0)
        Bio_Module::DNA_ladder_used =
            Global_Methods::StoredOrChosen(ladder, Bio_Module::DNA_ladder_used);

    GP::SavePreferences();
    close();
}

void Window_Preferences::PB_Preferences_Cancel_Action()
{
    // Every font and size goes back to its stored setting, also one the pop-ups
    // have no row for ("System", size 0): the pop-ups show the stored values
    // quietly, and the settings themselves are applied to the windows again.
    for (const PreferencesFontKind& kind : PreferencesFontKinds()) {
        ShowStoredFont(kind);
        Global_Methods::SetAllTextFont(kind.kind, *kind.font);
        Global_Methods::SetAllTextFontSize(kind.kind, std::to_string(*kind.size));
    }
    // The settings alone do not give back a font a control had from its layout
    // (the template field's fixed-width font under the system font setting):
    // every control the choices reached shows again what it showed before them.
    RestoreFontsBeforeFirstChoice();
    // After the sizes, so the stored height wins over the list-box size's.
    SetSelectedPrimersHeight(GP::Height_LB_selected_primers);
    close();
}
