#include "mainwindow/window_strandwright.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>

#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "checks/template_checks.h"
#include "controls/dna_sequence_field.h"
#include "controls/edit_field.h"
#include "controls/oligo_listbox.h"
#include "controls/sequence_view.h"
#include "editor/window_oligo.h"
#include "framework/ask_in_front.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/text_file.h"
#include "framework/window_placement.h"
#include "guistate/stored_geometry.h"
#include "menubar_resources/menubar1.h"
#include "preferences/main_window_port.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_sequences.h"
#include "science/oligo_columns.h"
#include "settings/alphabet_changes.h"
#include "settings/global_preferences.h"
#include "settings/module_errors.h"
#include "settings/preferences_file.h"

namespace GP = GlobalPreferences;

void Window_Strandwright::Layout()
{
    setWindowTitle(Localization::kWin_Strandwright());
    fw::setMainWindow(this);  // other windows open beside it
    MenuBar1()->installOn(this);
    // The controls are laid out on 785 x 540, the smallest the window may be; the
    // menu bar sits above them.
    setDesignSize(QSize(785, 540));
    const int menuHeight = menuBar()->sizeHint().height();
    resize(785, 540 + menuHeight);
    setMinimumSize(785, 540 + menuHeight);
    setMaximumSize(32000, 32000);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));
    setPalette(background);
    setAutoFillBackground(true);
}

void Window_Strandwright::CreateControls()
{
    CreateControls0();
    CreateControls1();
    observeOligoList();
    // Another alphabet, by whatever road, reads the template anew and ends a
    // running check at once. The preferences loaded at the start, before this
    // window opens, find nothing read yet.
    connect(&GlobalPreferences::AlphabetChanges::instance(),
            &GlobalPreferences::AlphabetChanges::changed, this, [this] {
        Module_Errors::Guard("Window_Strandwright.Methods.AlphabetChanged", [&] {
            if (templateLetters_ || check_.running()) readTemplateUnderNewAlphabet();
        });
    });
    // The mutation calculator's Use buttons take the template or the PCR product,
    // sharing the text with its field here.
    const auto plainText = [window = QPointer<Window_Strandwright>(this)](const char* name) {
        return [window, name]() -> std::optional<SequenceDocument::Body> {
            if (!window) return std::nullopt;
            return window->control<MW_EditField>(QString::fromLatin1(name))
                ->sequenceView()
                ->document()
                .body();
        };
    };
    Window_CalculateEffectOfSingleBaseMutations::FromMainWindow() = {
        plainText("EF_Sequence"), plainText("EF_PCR_Product")};
    // What the preferences windows need of this window.
    const QPointer<Window_Strandwright> window(this);
    MainWindowPort::port() = {
        .primerListHeight = [window]() -> std::optional<int> {
            if (!window) return std::nullopt;
            return window->primerListHeight();
        },
        .setPrimerListHeight = [window](int height) {
            if (window) window->setPrimerListHeight(height);
        },
        .showHelpTags = [window](bool shown) {
            if (!window) return;
            if (shown) window->ActivateHelpTags();
            else window->DeactivateHelpTags();
        },
        .templateField = [window]() -> QWidget* {
            return window ? &window->templateField() : nullptr;
        }};
}

#define SW_DEFINE_MENU_ACCESSOR(Name) \
    QAction* Window_Strandwright::Name() const { return MenuBar1()->item(QStringLiteral(#Name)); }
SW_MAIN_WINDOW_MENU_ITEMS(SW_DEFINE_MENU_ACCESSOR)
#undef SW_DEFINE_MENU_ACCESSOR

void Window_Strandwright::AddMenuHandlers()
{
    using Handler = bool (Window_Strandwright::*)();
    struct Binding {
        const char* item;
        Handler handler;
    };
    static const Binding bindings[] = {
        {"File_SaveOligoList", &Window_Strandwright::File_SaveOligoList_Action},
        {"File_OpenOligoList", &Window_Strandwright::File_OpenOligoList_Action},
        {"Import_AmplifyOligoList", &Window_Strandwright::Import_AmplifyOligoList_Action},
        {"Export_OligoListForAmplify", &Window_Strandwright::Export_OligoListForAmplify_Action},
        {"Oligo_NewOligo", &Window_Strandwright::Oligo_NewOligo_Action},
        {"Export_SuitablePrimersForAmplify",
         &Window_Strandwright::Export_SuitablePrimersForAmplify_Action},
        {"Oligo_Delete", &Window_Strandwright::Oligo_Delete_Action},
        {"File_ImportOligoList", &Window_Strandwright::File_ImportOligoList_Action},
        {"File_SaveOligoListAs", &Window_Strandwright::File_SaveOligoListAs_Action},
        {"Import_Amplify3OligoList", &Window_Strandwright::Import_Amplify3OligoList_Action},
        {"File_ExportSuitableOligos", &Window_Strandwright::File_ExportSuitableOligos_Action},
        {"Export_SuitablePrimersForAmplify3",
         &Window_Strandwright::Export_SuitablePrimersForAmplify3_Action},
        {"Export_OligoListForAmplify3",
         &Window_Strandwright::Export_OligoListForAmplify3_Action},
        {"Adjust_ShowTips", &Window_Strandwright::Adjust_ShowTips_Action},
        {"Adjust_CleanUp", &Window_Strandwright::Adjust_CleanUp_Action},
        {"File_OpenTemplateSequence", &Window_Strandwright::File_OpenTemplateSequence_Action},
    };
    for (const Binding& b : bindings)
        addMenuHandler(QString::fromLatin1(b.item),
                       [this, h = b.handler] { return (this->*h)(); });
}

OligoListbox& Window_Strandwright::oligoListView() const
{
    return *control<OligoListbox>(QStringLiteral("LB_Oligos"));
}

void Window_Strandwright::Reset_Data()
{
    // What a running check read is no longer what the window shows.
    check_.drop();
    Module_Errors::Guard("Window_Strandwright.Methods.ResetData", [&] {
        // Every key typed in the template resets: lists already blank are left
        // alone rather than rebuilt and repainted.
        showNoCheckResults();
        clearPrimerPair();
        GP::Title_of_frontmost_Window = fw::fromQt(windowTitle());
    });
}

// ---- Life cycle ----

void Window_Strandwright::Event_Open()
{
    Module_Errors::Guard("Window_Strandwright.EventHandlers.Open", [&] {
        StoredGeometry::Restore(*this);
        if (QAction* tips = Adjust_ShowTips()) tips->setChecked(GP::Show_tips);
        if (GP::Show_tips) ActivateHelpTags();
        else DeactivateHelpTags();

        if (!GP::Load_last_used_oligo_database_on_start) {
            setWindowTitle(QStringLiteral("Strandwright"));
        } else if (!GP::Last_used_oligo_database.empty()) {
            const QString file = fw::toQt(GP::Last_used_oligo_database);
            if (QFileInfo::exists(file))
                OpenOrImportOligoList(file, OligoListDocument::OpenMode::Open, true);
        }
        reloadTemplateSequence();
    });
}

void Window_Strandwright::Event_Activate()
{
    Module_Errors::Guard("Window_Strandwright.EventHandlers.Activate", [&] {
        // The focus stays where the user left it (at the start: in the oligo list),
        // so a keyboard user coming back finds it, and sees it.
        GP::Title_of_frontmost_Window = fw::fromQt(windowTitle());
        templateAlphabetCheck();
    });
}

void Window_Strandwright::Event_EnableMenuItems()
{
    Module_Errors::Guard("Window_Strandwright.EventHandlers.EnableMenuItems", [&] {
        if (QAction* copy = EditCopy()) copy->setEnabled(true);
        // However the menu was opened, and whichever list the highlight moved in.
        if (QAction* item = Oligo_Delete()) item->setEnabled(Selected_Row() >= 0);
    });
}

bool Window_Strandwright::Event_CancelClose(bool)
{
    // A running check ends first (its results are dropped); the questions come
    // as without one.
    check_.drop();
    return Module_Errors::Guard("Window_Strandwright.EventHandlers.CancelClose", [&] {
        // The program ends with this window, so every window holding unsaved work
        // asks about it, once, in this order: the oligo editor, whose Save changes
        // the oligo list asked about next; then the sequence editor, whose Save
        // goes into the lists window asked about last. A Cancel keeps everything;
        // a window with nothing to ask about stays as it is until the end.
        Window_Oligo* editor = Window_Oligo::existing();
        if (closeKeeps(editor, editor && editor->hasUnsavedChanges())) return true;
        if (keepUnsavedList(Localization::k_SaveListBeforeClosing())) return true;
        Window_Sequences* sequence = Window_Sequences::existing();
        if (closeKeeps(sequence, sequence && sequence->holdsUnsavedInput())) return true;
        Window_AdjustLists* lists = Window_AdjustLists::existing();
        return closeKeeps(lists, lists && lists->holdsUnsavedChanges());
    });
}

bool Window_Strandwright::closeKeeps(fw::Window* window, bool holdsUnsavedWork)
{
    // Closing asks what the window itself asks (its Escape and close box).
    return window && holdsUnsavedWork && window->isVisible() && !window->close();
}

bool Window_Strandwright::keepUnsavedList(const QString& question)
{
    return askToSaveList(question) == ListAnswer::Kept;
}

Window_Strandwright::ListAnswer Window_Strandwright::askToSaveList(const QString& question)
{
    return Module_Errors::Guard("Window_Strandwright.Methods.KeepUnsavedList", [&] {
        if (!OligoList().changed()) return ListAnswer::NotSaved;
        bool saved = false;
        const bool kept = fw::KeepUnsavedWorkInFront(  // the list asked about is seen
            *this,
            Localization::SaveChangesQuestion(fw::fromQt(question),
                                              fw::fromQt(Localization::k_UnsavedChangesLost())),
            [this, &saved] {
                saved = FileSave();
                return saved;
            },
            [this] { OligoList().setChanged(false); });
        if (kept) return ListAnswer::Kept;
        return saved ? ListAnswer::Saved : ListAnswer::NotSaved;
    });
}

void Window_Strandwright::closeOtherWindows()
{
    // Held weakly: a window's Close may close another.
    std::vector<QPointer<fw::Window>> others;
    for (fw::Window* w : fw::openWindows())
        if (w != this) others.emplace_back(w);
    // A window's Close that would write the settings itself leaves that to the end.
    const bool quitting = fw::Window::appQuitting();
    fw::Window::setAppQuitting(true);
    for (const QPointer<fw::Window>& w : others)
        if (w && w->isVisible()) w->close();
    fw::Window::setAppQuitting(quitting);
}

void Window_Strandwright::Event_Close()
{
    // A check started meanwhile ends too, before anything is stored, and its
    // threads with it: the program may end next.
    check_.drop();
    check_.wait();
    Module_Errors::Guard("Window_Strandwright.EventHandlers.Close", [&] {
        // Every question was answered (Event_CancelClose). Every other open window
        // closes now, so its Close stores its place and what else it keeps before
        // the settings are written, once, here.
        closeOtherWindows();
        if (GP::prefs) {
            StoredGeometry::Store(*this);
            GP::SavePreferences();  // every setting, the last-used list and template too
        }
    });
    // Closing the main window is the only way the program ends.
    QApplication::quit();
}
