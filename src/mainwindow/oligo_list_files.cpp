// Opening, importing, dropping, saving and exporting oligo lists, and the current
// database file that gives the window its title.
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>
#include <optional>

#include "controls/oligo_listbox.h"
#include "formats/oligo_database_file.h"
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

std::optional<QString> askOpenFile()
{
    const std::optional<std::string> file = fw::dialogs().openFile(fw::FileDialog{});
    if (!file) return std::nullopt;
    return fw::toQt(*file);
}

}  // namespace

bool Window_Strandwright::writeListFile(const Listbox& list, const QString& file)
{
    const std::string path = fw::fromQt(file);
    const std::string_view outcome = fw::saveOutcome(path);
    std::string error;
    const std::string text =
        OligoDatabaseFile::FormatRows(list.listModel().packedRows(), list.ColumnCount());
    if (fw::writeTextFile(path, text, &error)) return true;
    fw::showFileFailure("save", path, error, outcome);
    return false;
}

void Window_Strandwright::SaveOligoList(const QString& file)
{
    oligoListHasBeenSaved_ = false;
    const Listbox& list = oligoList();
    if (list.ListCount() < 1) {
        fw::MsgBox(fw::fromQt(Localization::k_NothingToSave()));
        return;
    }
    if (file.isEmpty()) return;
    // A failure is the user's to mend (a full disk, a locked folder): its message
    // names the file and the reason, and the list still counts as unsaved, so the
    // close prompt does not close the window over it.
    const bool written =
        Module_Errors::Guard(kSaveLocation, [&] { return writeListFile(list, file); });
    if (!written) return;
    OligoList().setChanged(false);
    oligoListHasBeenSaved_ = true;
    SetCurrentDatabaseAndWindowName(file);
    OligoList().setFile(OligoList().file(), OligoListDocument::Format::Database);
    GP::Last_used_oligo_database = fw::fromQt(QFileInfo(file).absoluteFilePath());
    // The pick lists go with the settings; saving the settings as a whole also
    // stores the new last-used path, which a bare document save would leave behind.
    if (!GP::prefs) return;
    Window_AdjustLists::instance().SetPrefsFromLists();
    GP::SavePreferences();
}

namespace {

// The file's rows, or nothing when it cannot be read (reported; nothing changes).
std::optional<OligoDatabaseFile::ParsedLines> readOligoFile(const QString& file,
                                                            const std::vector<int>& fields,
                                                            const std::vector<int>& columns)
{
    using Result = std::optional<OligoDatabaseFile::ParsedLines>;
    return Module_Errors::Guard("Window_Strandwright.Methods.OpenOrImportTabDelimitedFile",
                                [&]() -> Result {
        const fw::TextFileRead read = fw::readTextFile(fw::fromQt(file));
        if (read.status == fw::TextFileRead::Status::CannotRead) {
            fw::showFileFailure("open", fw::fromQt(file), read.error,
                                "The oligo list was not changed.");
            return std::nullopt;
        }
        if (const std::string refusal = read.refusal(); !refusal.empty()) {
            fw::MsgBox(fw::fromQt(QStringLiteral("\"%1\" %2; the oligo list was not changed.")
                                      .arg(QFileInfo(file).fileName(), fw::toQt(refusal))));
            return std::nullopt;
        }
        return OligoDatabaseFile::ParseLines(read.text, fields, columns);
    });
}

// An opened list is as wide as the columns its file fills, never narrower than the
// oligo row, so that a save writes back the file's lines whatever was opened
// before; rows imported into a list widen it to keep their fields. An Amplify
// list fills only its mapped columns: its other fields widen nothing.
void fitColumns(OligoListbox& list, const OligoDatabaseFile::ParsedLines& parsed, bool open)
{
    if (open) list.SetColumnCount(std::max(kOligoColumns, parsed.columns));
    else if (parsed.columns > list.ColumnCount()) list.SetColumnCount(parsed.columns);
}

}  // namespace

void Window_Strandwright::SetCurrentDatabaseAndWindowName(const QString& file)
{
    Module_Errors::Guard("Window_Strandwright.Methods.SetCurrentDatabaseAndWindowName", [&] {
        OligoList().setFile(QFileInfo(file).absoluteFilePath(), OligoList().format());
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
        std::optional<OligoDatabaseFile::ParsedLines> parsed =
            readOligoFile(file, fields, columns);
        return parsed && openOrImportRows(file, std::move(*parsed), mode, merge, fields, columns);
    });
}

bool Window_Strandwright::openOrImportRows(const QString& file,
                                           OligoDatabaseFile::ParsedLines read,
                                           OligoListDocument::OpenMode mode, bool merge,
                                           const std::vector<int>& fields,
                                           const std::vector<int>& columns)
{
    // Called inside the guards of OpenOrImportOligoList and ImportDroppedOligoList.
    using Mode = OligoListDocument::OpenMode;
    std::optional<OligoDatabaseFile::ParsedLines> parsed(std::move(read));
    if (mode == Mode::Ask) {
        const std::optional<Mode> chosen = AskOpenOrImport();
        if (!chosen) return false;  // cancelled
        mode = *chosen;
    }
    const bool open = mode == Mode::Open;
    const ReplaceAnswer answer = open ? askBeforeReplacingList(file) : ReplaceAnswer::Go;
    if (answer == ReplaceAnswer::Cancelled) return false;
    // The Save may have written the very file being opened: the list shows it
    // as it is now. Nothing unsaved is lost should it no longer read.
    if (answer == ReplaceAnswer::Saved && !(parsed = readOligoFile(file, fields, columns)))
        return false;
    OligoListbox& list = oligoList();
    fitColumns(list, *parsed, open);
    // An opened list is the file as it stands, with nothing to save; rows
    // imported into a list are a change to it.
    if (open) {
        const auto format = fields.empty() && OligoDatabaseFile::HoldsOligoRows(*parsed)
                                ? OligoListDocument::Format::Database
                                : OligoListDocument::Format::Other;
        OligoList().replaceRows(std::move(*parsed), QFileInfo(file).absoluteFilePath(), format);
        SetCurrentDatabaseAndWindowName(file);
        Reset_Data();
    } else {
        OligoList().addRows(std::move(*parsed));
    }
    list.NumberOfOligosInListbox = list.ListCount();
    writeCountLine(false);
    if (merge) UpdatePreferencesLists();
    return true;
}

Window_Strandwright::ReplaceAnswer Window_Strandwright::askBeforeReplacingList(
    const QString& file)
{
    if (!OligoList().changed()) return ReplaceAnswer::Go;
    // Cleared first, the saved flag then tells a Save that wrote the file from
    // "Don't save".
    oligoListHasBeenSaved_ = false;
    if (keepUnsavedList(Localization::k_SaveListBeforeOpening().arg(QFileInfo(file).fileName())))
        return ReplaceAnswer::Cancelled;
    return oligoListHasBeenSaved_ ? ReplaceAnswer::Saved : ReplaceAnswer::Go;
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
        std::vector<std::pair<QString, OligoDatabaseFile::ParsedLines>> readable;
        for (const std::string& file : files)
            if (auto parsed = readOligoFile(fw::toQt(file), {}, {}))
                readable.emplace_back(fw::toQt(file), std::move(*parsed));
        bool opened = false;
        for (auto& [file, parsed] : readable) {
            if (openOrImportRows(file, std::move(parsed), OligoListDocument::OpenMode::Open, true,
                                 {}, {}))
                opened = true;
            else if (OligoList().changed())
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

void Window_Strandwright::FileSave()
{
    Module_Errors::Guard("Window_Strandwright.Methods.FileSave", [&] {
        const QString current = OligoList().file();
        if (current.isEmpty()) {
            FileSaveOligoListAs();
        } else if (OligoList().format() != OligoListDocument::Format::Database) {
            // A file of another format is never rewritten in ours unasked: the
            // user names the file, its old name offered with the database's ending.
            const QFileInfo info(current);
            FileSaveOligoListAs(
                info.dir().filePath(info.completeBaseName() + QStringLiteral(".text")));
        } else {
            SaveOligoList(current);
        }
    });
}

void Window_Strandwright::FileSaveOligoListAs(const QString& suggested)
{
    Module_Errors::Guard("Window_Strandwright.Methods.FileSaveOligoListAs", [&] {
        const QFileInfo offered(suggested);
        const std::optional<QString> file =
            suggested.isEmpty()
                ? askSaveFile("Oligo database.text")
                : askSaveFile(fw::fromQt(offered.fileName()), fw::fromQt(offered.path()));
        SaveOligoList(file.value_or(QString()));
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
        if (file) writeListFile(suitable, *file);
        return false;
    });
}
