// Opening, importing, dropping, saving and exporting oligo lists, and the current
// database file that gives the window its title.
#include <QFileInfo>
#include <QLabel>

#include <numeric>
#include <optional>

#include "controls/oligo_listbox.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/text_file.h"
#include "mainwindow/oligo_database_file.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/window_adjust_lists.h"
#include "settings/global_preferences.h"
#include "settings/module_errors.h"
#include "settings/preferences_file.h"

namespace GP = GlobalPreferences;

namespace {

const char* const kSaveLocation = "Window_Strandwright.Methods.SaveOligoList";

std::optional<QString> askSaveFile(const std::string& suggestedName)
{
    fw::FileDialog dialog;
    dialog.suggestedName = suggestedName;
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

std::vector<int> Window_Strandwright::DatabaseFields()
{
    std::vector<int> fields(30);
    std::iota(fields.begin(), fields.end(), 1);
    return fields;
}

std::vector<int> Window_Strandwright::DatabaseColumns()
{
    std::vector<int> columns(30);
    std::iota(columns.begin(), columns.end(), 0);
    return columns;
}

// Writes the rows, or reports why not; a failure throws so that no caller takes
// it for a save.
void Window_Strandwright::writeListFile(const Listbox& list, const QString& file)
{
    std::string error;
    if (!fw::writeTextFile(fw::fromQt(file), OligoDatabaseFile::FormatRows(list), &error))
        throw fw::NilObjectException(fw::fromQt(
            QStringLiteral("\"%1\" could not be written: %2").arg(file, fw::toQt(error))));
}

void Window_Strandwright::SaveOligoList(Listbox& list, const QString& file)
{
    OligoListHasBeenSaved = false;
    if (list.ListCount() < 1) {
        fw::MsgBox(fw::fromQt(Localization::k_NothingToSave()));
        return;
    }
    if (file.isEmpty()) return;
    const bool written = Module_Errors::Guard(kSaveLocation, [&] {
        writeListFile(list, file);
        return true;
    });
    if (!written) return;
    OligoListChanged = false;
    OligoListHasBeenSaved = true;
    SetCurrentDatabaseAndWindowName(file);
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
        if (read.status == fw::TextFileRead::Status::CannotRead)
            throw fw::NilObjectException(
                fw::fromQt(QStringLiteral("\"%1\" could not be read").arg(file)));
        if (const std::string refusal = read.refusal(); !refusal.empty()) {
            fw::MsgBox(fw::fromQt(QStringLiteral("\"%1\" %2; the oligo list was not changed.")
                                      .arg(QFileInfo(file).fileName(), fw::toQt(refusal))));
            return std::nullopt;
        }
        return OligoDatabaseFile::ParseLines(read.text, fields, columns);
    });
}

void addParsedRows(OligoListbox& list, OligoDatabaseFile::ParsedLines&& parsed)
{
    // A wider file widens the list for good; it never narrows.
    if (parsed.widestLine > list.ColumnCount()) list.SetColumnCount(parsed.widestLine);
    list.AddRows(std::move(parsed.rows));  // one step, however long the file
}

}  // namespace

bool Window_Strandwright::OpenOrImportTabDelimitedFile(const QString& file, OligoListbox& list,
                                                       const std::vector<int>& fields,
                                                       const std::vector<int>& columns)
{
    std::optional<OligoDatabaseFile::ParsedLines> parsed = readOligoFile(file, fields, columns);
    if (!parsed) return false;
    addParsedRows(list, std::move(*parsed));
    return true;
}

void Window_Strandwright::SetCurrentDatabaseAndWindowName(const QString& file)
{
    Module_Errors::Guard("Window_Strandwright.Methods.SetCurrentDatabaseAndWindowName", [&] {
        CurrentOligoDataBase = QFileInfo(file).absoluteFilePath();
        setWindowTitle(QFileInfo(file).fileName());
        GP::Title_of_frontmost_Window = fw::fromQt(windowTitle());
    });
}

bool Window_Strandwright::OpenOrImportOligoList(const QString& file, OligoListbox& list,
                                                const std::vector<int>& fields,
                                                const std::vector<int>& columns, QString mode,
                                                bool merge)
{
    return Module_Errors::Guard("Window_Strandwright.Methods.OpenOrImportOligoList", [&] {
        if (mode == QLatin1String("unknown")) mode = AskOpenOrImport();
        const bool open = mode == QLatin1String("open");
        if (!open && mode != QLatin1String("import")) return false;  // cancelled
        // The file is read before anything changes, so that a file that cannot be
        // read leaves the list, the current database and the flags as they were.
        std::optional<OligoDatabaseFile::ParsedLines> parsed =
            readOligoFile(file, fields, columns);
        if (!parsed) return false;
        if (open) {
            list.DeleteAllRows();
            SetCurrentDatabaseAndWindowName(file);
            Reset_Data();
        }
        addParsedRows(list, std::move(*parsed));
        list.NumberOfOligosInListbox = list.ListCount();
        writeCountLine(false);
        // An opened list is the file as it stands, with nothing to save; rows
        // imported into a list are a change to it.
        OligoListChanged = !open;
        if (merge) UpdatePreferencesLists();
        return true;
    });
}

QString Window_Strandwright::AskOpenOrImport()
{
    return Module_Errors::Guard("Window_Strandwright.Methods.AskOpenOrImport", [&] {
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
            return QStringLiteral("open");
        case fw::DialogAnswer::Alternate:
            return QStringLiteral("import");
        case fw::DialogAnswer::Cancel:
            break;
        }
        return Localization::kPB_Cancel_Caption();
    });
}

bool Window_Strandwright::_File_OpenOligoList_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.FileOpenOligoList", [&] {
        const std::optional<QString> file = askOpenFile();
        if (!file) return false;
        // Only a file that was opened becomes the last-used one: a failed open (the
        // current database's file deleted meanwhile, say) changes no setting.
        if (OpenOrImportOligoList(*file, oligoList(), DatabaseFields(), DatabaseColumns(),
                                  QStringLiteral("open"), true))
            GP::Last_used_oligo_database = fw::fromQt(CurrentOligoDataBase);
        return false;
    });
}

bool Window_Strandwright::_File_ImportOligoList_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.FileImportOligoList", [&] {
        if (const std::optional<QString> file = askOpenFile())
            OpenOrImportOligoList(*file, oligoList(), DatabaseFields(), DatabaseColumns(),
                                  QStringLiteral("import"), true);
        return false;
    });
}

bool Window_Strandwright::ImportDroppedOligoList(const std::vector<std::string>& files)
{
    return Module_Errors::Guard("Window_Strandwright.Methods.ImportDroppedOligoList", [&] {
        bool opened = false;
        for (const std::string& file : files)
            opened |= OpenOrImportOligoList(fw::toQt(file), oligoList(), DatabaseFields(),
                                            DatabaseColumns(), QStringLiteral("open"), true);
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
        if (!CurrentOligoDataBase.isEmpty()) SaveOligoList(oligoList(), CurrentOligoDataBase);
        else FileSaveOligoListAs();
    });
}

void Window_Strandwright::FileSaveOligoListAs()
{
    Module_Errors::Guard("Window_Strandwright.Methods.FileSaveOligoListAs", [&] {
        const std::optional<QString> file = askSaveFile("Oligo database.text");
        SaveOligoList(oligoList(), file.value_or(QString()));
    });
}

bool Window_Strandwright::_File_SaveOligoList_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.FileSave", [&] {
        FileSave();
        return false;
    });
}

bool Window_Strandwright::_File_SaveOligoListAs_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.FileSaveOligoListAs", [&] {
        FileSaveOligoListAs();
        return false;
    });
}

bool Window_Strandwright::_File_ExportSuitableOligos_Action()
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
