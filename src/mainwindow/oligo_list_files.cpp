// Opening, importing, dropping, saving and exporting oligo lists, and the current
// database file that gives the window its title.
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>
#include <optional>

#include "controls/listbox.h"
#include "editor/window_oligo.h"
#include "formats/oligo_database_file.h"
#include "framework/ask_in_front.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/file_failure.h"
#include "framework/text_file.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/window_adjust_lists.h"
#include "science/oligo_columns.h"
#include "settings/global_preferences.h"
#include "settings/module_errors.h"
#include "settings/preferences_file.h"

namespace GP = GlobalPreferences;

namespace {

const char* const kSaveLocation = "Window_Strandwright.Methods.SaveOligoList";

std::optional<QString> askSaveFile(const std::string& suggestedName,
                                   const std::string& directory = std::string())
{
    fw::FileDialog dialog;
    dialog.suggestedName = suggestedName;
    dialog.directory = directory;
    const std::optional<std::string> file = fw::dialogs().saveFile(dialog);
    if (!file) return std::nullopt;
    return fw::toQt(*file);
}

// The oligo editor is open on changes not saved.
bool editorHoldsChanges()
{
    const Window_Oligo* editor = Window_Oligo::existing();
    return editor && editor->isVisible() && editor->hasUnsavedChanges();
}

// The lists window is open on typing not taken yet.
bool listsHoldTyping()
{
    const Window_AdjustLists* lists = Window_AdjustLists::existing();
    return lists && lists->HoldsTypedLists();
}

std::optional<QString> askOpenFile()
{
    const std::optional<std::string> file = fw::dialogs().openFile(fw::FileDialog{});
    if (!file) return std::nullopt;
    return fw::toQt(*file);
}

}  // namespace

bool Window_Strandwright::SaveOligoList(const QString& file)
{
    // A list whose every row the user deleted is a change like any other: it is
    // saved, its file then holding no row. Only a list with nothing in it and
    // nothing changed has nothing to save.
    if (OligoList().rowCount() < 1 && !OligoList().changed()) {
        fw::MsgBox(fw::fromQt(Localization::k_NothingToSave()));
        return false;
    }
    if (file.isEmpty()) return false;
    // A failure is the user's to mend (a full disk, a locked folder): its message
    // names the file and the reason, and the list still counts as unsaved, so the
    // close prompt does not close the window over it.
    const std::string path = fw::fromQt(file);
    const std::string_view outcome = fw::saveOutcome(path);
    const auto ask = [this](OligoListDocument::OnDisk state, const fw::SafeSave& save) {
        return askBeforeSavingOver(state, save);
    };
    const OligoListDocument::Saved saved =
        Module_Errors::Guard(kSaveLocation, [&] { return OligoList().save(file, ask); });
    if (!saved) {
        if (saved.asked == OligoListDocument::SaveAnswer::SaveElsewhere)
            return FileSaveOligoListAs(file);
        if (!saved.reason.empty()) fw::showFileFailure("save", path, saved.reason, outcome);
        return false;
    }
    SetCurrentDatabaseAndWindowName(file);
    GP::Last_used_oligo_database = fw::fromQt(OligoList().file());
    // The pick lists go with the settings; saving the settings as a whole also
    // stores the new last-used path, which a bare document save would leave behind.
    if (GP::prefs) {
        Window_AdjustLists::instance().SetPrefsFromLists();
        GP::SavePreferences();
    }
    return true;
}

OligoListDocument::SaveAnswer Window_Strandwright::askBeforeSavingOver(
    OligoListDocument::OnDisk state, const fw::SafeSave& save)
{
    // Another copy of the program (another user of a shared folder), a sync client
    // or an editor may have written the list's file since the list read it: what
    // they saved is not replaced unasked. Nothing is reloaded or merged. Nor is a
    // shared file taken from the others unasked.
    using OnDisk = OligoListDocument::OnDisk;
    using Answer = OligoListDocument::SaveAnswer;
    fw::MessageDialog question = fw::accessQuestion(save);
    if (state != OnDisk::AsRemembered) {
        const QString name = QFileInfo(fw::toQt(save.target())).fileName();
        const bool removed = state == OnDisk::Removed;
        const std::string unkept = question.message;
        question.message = fw::fromQt(removed ? k_ListFileRemoved().arg(name)
                                              : k_ListFileChanged().arg(name));
        question.explanation = fw::fromQt(removed ? k_ListFileRemovedExplanation()
                                                  : k_ListFileChangedExplanation());
        if (!save.unkept().empty()) question.explanation += " " + unkept;
        question.actionCaption =
            fw::fromQt(removed ? Localization::kPB_Save_Caption() : kPB_Replace_Caption());
    } else {
        question.actionCaption = fw::fromQt(kPB_Replace_Caption());
    }
    question.alternateCaption = fw::fromQt(kPB_SaveAs_Caption());
    question.cancelCaption = fw::fromQt(Localization::kPB_Cancel_Caption());
    question.cancelIsDefault = true;  // Return keeps what is on disk
    switch (fw::AskInFront(*this, question)) {
    case fw::DialogAnswer::Action:
        return Answer::Save;
    case fw::DialogAnswer::Alternate:
        return Answer::SaveElsewhere;
    case fw::DialogAnswer::Cancel:
        break;
    }
    return Answer::Cancel;
}

namespace {

// The file's rows, or nothing when it cannot be read (reported; nothing changes).
std::optional<OligoListDocument::FileRows> readOligoFile(const QString& file,
                                                         const std::vector<int>& fields,
                                                         const std::vector<int>& columns)
{
    using Result = std::optional<OligoListDocument::FileRows>;
    return Module_Errors::Guard("Window_Strandwright.Methods.OpenOrImportTabDelimitedFile",
                                [&]() -> Result {
        OligoListDocument::FileRows rows = OligoListDocument::read(file, fields, columns);
        using Status = OligoListDocument::FileRows::Status;
        if (rows.status == Status::CannotRead) {
            fw::showFileFailure("open", fw::fromQt(file), rows.reason,
                                "The oligo list was not changed.");
            return std::nullopt;
        }
        if (rows.status == Status::Refused) {
            fw::MsgBox(fw::fromQt(QStringLiteral("\"%1\" %2; the oligo list was not changed.")
                                      .arg(QFileInfo(file).fileName(), fw::toQt(rows.reason))));
            return std::nullopt;
        }
        return rows;
    });
}

}  // namespace

void Window_Strandwright::SetCurrentDatabaseAndWindowName(const QString& file)
{
    Module_Errors::Guard("Window_Strandwright.Methods.SetCurrentDatabaseAndWindowName", [&] {
        setWindowTitle(QFileInfo(file).fileName());
        GP::Title_of_frontmost_Window = fw::fromQt(windowTitle());
    });
}

bool Window_Strandwright::OpenOrImportOligoList(const QString& file,
                                                OligoListDocument::OpenMode mode, bool merge,
                                                const std::vector<int>& fields,
                                                const std::vector<int>& columns)
{
    return Module_Errors::Guard("Window_Strandwright.Methods.OpenOrImportOligoList", [&] {
        // The file is read before any question and before anything changes: one
        // that cannot be read is refused at once with its name, and the list, the
        // current database and the flags stay as they were.
        std::optional<OligoListDocument::FileRows> rows = readOligoFile(file, fields, columns);
        return rows && openOrImportRows(std::move(*rows), mode, merge, fields, columns);
    });
}

bool Window_Strandwright::openOrImportRows(OligoListDocument::FileRows read,
                                           OligoListDocument::OpenMode mode, bool merge,
                                           const std::vector<int>& fields,
                                           const std::vector<int>& columns)
{
    // Called inside the guards of OpenOrImportOligoList and ImportDroppedOligoList.
    using Mode = OligoListDocument::OpenMode;
    std::optional<OligoListDocument::FileRows> rows(std::move(read));
    const QString file = rows->file;
    if (mode == Mode::Ask) {
        const std::optional<Mode> chosen = AskOpenOrImport();
        if (!chosen) return false;  // cancelled
        mode = *chosen;
    }
    // The grown pick lists replace what the lists window's fields hold: typing
    // there is asked about first (Cancel keeps it, and nothing is opened).
    if (merge)
        if (Window_AdjustLists* lists = Window_AdjustLists::existing();
            lists && lists->KeepTypingBeforeListsGrow())
            return false;
    const bool open = mode == Mode::Open;
    const ReplaceAnswer answer = open ? askBeforeReplacingList(file) : ReplaceAnswer::Go;
    if (answer == ReplaceAnswer::Cancelled) return false;
    // The Save may have written the very file being opened: the list shows it
    // as it is now. Nothing unsaved is lost should it no longer read.
    if (answer == ReplaceAnswer::Saved && !(rows = readOligoFile(file, fields, columns)))
        return false;
    // An opened list is the file as it stands, with nothing to save; rows
    // imported into a list are a change to it.
    if (open) {
        OligoList().open(std::move(*rows));
        if (Window_Oligo* editor = Window_Oligo::existing()) editor->ListReplaced();
        SetCurrentDatabaseAndWindowName(file);
        Reset_Data();
    } else {
        OligoList().import(std::move(*rows));
    }
    keepOligoListOrder(open);
    writeCountLine(false);
    if (merge) UpdatePreferencesLists();
    return true;
}

Window_Strandwright::ReplaceAnswer Window_Strandwright::askBeforeReplacingList(
    const QString& file)
{
    // The oligo editor's changes are asked about first: its Save goes into the
    // list, whose own question comes next.
    if (Window_Oligo* editor = Window_Oligo::existing();
        editor && editor->KeepChangesBeforeListIsReplaced())
        return ReplaceAnswer::Cancelled;
    if (!OligoList().changed()) return ReplaceAnswer::Go;
    switch (askToSaveList(Localization::k_SaveListBeforeOpening().arg(QFileInfo(file).fileName()))) {
    case ListAnswer::Saved:
        return ReplaceAnswer::Saved;
    case ListAnswer::NotSaved:
        return ReplaceAnswer::Go;
    case ListAnswer::Kept:
        break;
    }
    return ReplaceAnswer::Cancelled;
}

std::optional<OligoListDocument::OpenMode> Window_Strandwright::AskOpenOrImport()
{
    using Mode = OligoListDocument::OpenMode;
    return Module_Errors::Guard("Window_Strandwright.Methods.AskOpenOrImport",
                                [&]() -> std::optional<Mode> {
        fw::MessageDialog dialog;
        dialog.icon = fw::MessageDialog::Icon::Question;
        dialog.title = "open or import?";
        dialog.message = "Do you want to Open the file (unsaved changes to the old list are "
                         "lost) or import the file into the current list?";
        dialog.actionCaption = fw::fromQt(Localization::kPB_Open_Caption());
        dialog.cancelCaption = fw::fromQt(Localization::kPB_Cancel_Caption());
        dialog.alternateCaption = fw::fromQt(Localization::kPB_Import_Caption());
        switch (fw::dialogs().messageDialog(dialog)) {
        case fw::DialogAnswer::Action:
            return Mode::Open;
        case fw::DialogAnswer::Alternate:
            return Mode::Import;
        case fw::DialogAnswer::Cancel:
            break;
        }
        return std::nullopt;
    });
}

bool Window_Strandwright::File_OpenOligoList_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.FileOpenOligoList", [&] {
        const std::optional<QString> file = askOpenFile();
        if (!file) return false;
        // Only a file that was opened becomes the last-used one: a failed open (the
        // current database's file deleted meanwhile, say) changes no setting.
        if (OpenOrImportOligoList(*file, OligoListDocument::OpenMode::Open, true))
            GP::Last_used_oligo_database = fw::fromQt(OligoList().file());
        return false;
    });
}

bool Window_Strandwright::File_ImportOligoList_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.FileImportOligoList", [&] {
        if (const std::optional<QString> file = askOpenFile())
            OpenOrImportOligoList(*file, OligoListDocument::OpenMode::Import, true);
        return false;
    });
}

bool Window_Strandwright::ImportDroppedOligoList(const std::vector<std::string>& files)
{
    return Module_Errors::Guard("Window_Strandwright.Methods.ImportDroppedOligoList", [&] {
        // Each file that cannot be read is refused with its name before the question
        // about unsaved changes, which the first file that can be opened asks.
        std::vector<OligoListDocument::FileRows> readable;
        for (const std::string& file : files)
            if (auto rows = readOligoFile(fw::toQt(file), {}, {}))
                readable.push_back(std::move(*rows));
        bool opened = false;
        for (OligoListDocument::FileRows& rows : readable) {
            if (openOrImportRows(std::move(rows), OligoListDocument::OpenMode::Open, true, {}, {}))
                opened = true;
            else if (OligoList().changed() || editorHoldsChanges() || listsHoldTyping())
                break;  // Cancel, or a Save that failed: the rest of the drop waits too
        }
        return opened;
    });
}

void Window_Strandwright::LB_Oligos_DropObject(const std::vector<std::string>& files)
{
    Module_Errors::Guard("Window_Strandwright.Controls.LB_Oligos.DropObject", [&] {
        // The files are read first: a drop of which no file could be opened (none
        // is text, say) leaves the list, the count line and the results alone.
        if (!ImportDroppedOligoList(files)) return;
        writeCountLine(true);
        Reset_Data();
        showWindow();
    });
}

bool Window_Strandwright::FileSave()
{
    return Module_Errors::Guard("Window_Strandwright.Methods.FileSave", [&] {
        const QString current = OligoList().file();
        if (current.isEmpty()) return FileSaveOligoListAs();
        if (OligoList().format() != OligoListDocument::Format::Database) {
            // A file of another format is never rewritten in ours unasked: the
            // user names the file, its old name offered with the database's ending.
            const QFileInfo info(current);
            return FileSaveOligoListAs(
                info.dir().filePath(info.completeBaseName() + QStringLiteral(".text")));
        }
        return SaveOligoList(current);
    });
}

bool Window_Strandwright::FileSaveOligoListAs(const QString& suggested)
{
    return Module_Errors::Guard("Window_Strandwright.Methods.FileSaveOligoListAs", [&] {
        const QFileInfo offered(suggested);
        const std::optional<QString> file =
            suggested.isEmpty()
                ? askSaveFile("Oligo database.text")
                : askSaveFile(fw::fromQt(offered.fileName()), fw::fromQt(offered.path()));
        return SaveOligoList(file.value_or(QString()));
    });
}

bool Window_Strandwright::File_SaveOligoList_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.FileSave", [&] {
        FileSave();
        return false;
    });
}

bool Window_Strandwright::File_SaveOligoListAs_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.FileSaveOligoListAs", [&] {
        FileSaveOligoListAs();
        return false;
    });
}

bool Window_Strandwright::File_ExportSuitableOligos_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.FileExportSuitableOligos", [&] {
        const std::optional<QString> file =
            askSaveFile(fw::fromQt(Localization::k_FileExportSuitableOligos_DefaultNameOfFile()));
        const auto& suitable = *control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
        if (suitable.ListCount() < 1) {
            fw::MsgBox(fw::fromQt(Localization::k_NothingToSave()));
            return false;
        }
        if (file) {
            writeExport(*file, OligoDatabaseFile::FormatRows(suitable.listModel().packedRows(),
                                                             suitable.ColumnCount()));
        }
        return false;
    });
}

void Window_Strandwright::writeExport(const QString& file, const std::string& text)
{
    const std::string path = fw::fromQt(file);
    const std::string_view outcome = fw::saveOutcome(path);
    if (OligoList().isOwnFile(file)) {
        const QString chosen = QFileInfo(file).fileName();
        const QString own = QFileInfo(OligoList().file()).fileName();
        const QString refusal = chosen == own ? k_ExportOverOpenList().arg(own)
                                              : k_ExportOverOpenListAs().arg(chosen, own);
        fw::MsgBox(fw::fromQt(refusal) + " " + std::string(outcome));
        return;
    }
    std::string error;
    if (!fw::writeTextFile(path, text, &error, fw::askBeforeChangingAccess()) && !error.empty())
        fw::showFileFailure("save", path, error, outcome);
}
