// The main window's Amplify commands: export of the oligo list or the suitable
// oligos, import of an Amplify list.
#include <QLabel>

#include <optional>
#include <vector>

#include "controls/listbox.h"
#include "formats/amplify_file.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "mainwindow/window_strandwright.h"
#include "science/oligo_columns.h"
#include "settings/module_errors.h"

namespace {

// Each export's save dialog offers this name for the file.
const char* const kSuggestedName = "Strandwright output.text";

// Column positions of sequence, number, name and description in a list's rows; -1:
// no such column (the description of a suitable oligo).
struct Columns {
    int sequence, number, name, description;
};

// Returns the path the save dialog gives, or nothing when it gives none. The callers then stop
// without writing.
std::optional<std::string> askTarget()
{
    fw::FileDialog dialog;
    dialog.suggestedName = kSuggestedName;
    return fw::dialogs().saveFile(dialog);
}

// Builds one line per model row through AmplifyFile::Line in the given format, each ended by a
// newline, so an empty model gives an empty text. A description column below 0 passes an empty
// view instead of reading a cell.
std::string amplifyText(const ListboxModel& model, int format, Columns c)
{
    std::string text;
    for (int row = 0; row < model.rows(); ++row) {
        text += AmplifyFile::Line(format, model.cellView(row, c.sequence),
                                  model.cellView(row, c.number), model.cellView(row, c.name),
                                  c.description < 0 ? std::string_view()
                                                    : model.cellView(row, c.description));
        text += '\n';
    }
    return text;
}

}  // namespace

// Shared by the two oligo-list export commands. It asks for a target, then writes every row of the
// oligo list with its sequence, number, name and description columns. When the dialog gives no
// path, nothing is written. Errors raised inside are handled by Module_Errors::Guard under the
// given location name.
void Window_Strandwright::exportWholeListToAmplify(int format, const char* location)
{
    Module_Errors::Guard(location, [&] {
        const std::optional<std::string> file = askTarget();
        if (!file) return;
        using C = OligoColumn;
        writeExport(fw::toQt(*file),
                    amplifyText(OligoList().model(), format, {col(C::Sequence), col(C::Number),
                                                             col(C::Name), col(C::Description)}));
    });
}

bool Window_Strandwright::Export_OligoListForAmplify_Action()
{
    exportWholeListToAmplify(1, "Window_Strandwright.MenuHandlers.ExportOligoListForAmplify");
    return false;
}

bool Window_Strandwright::Export_OligoListForAmplify3_Action()
{
    exportWholeListToAmplify(3, "Window_Strandwright.MenuHandlers.ExportOligoListForAmplifyX");
    return false;
}

void Window_Strandwright::ExportSuitableOligosToAmplify(int format)
{
    Module_Errors::Guard("Window_Strandwright.MenuHandlers.ExportResultForAmplifyX", [&] {
        const auto& suitable = *control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
        // The result list is checked before the dialog opens, so an empty result gives a message
        // and no file prompt.
        if (suitable.ListCount() < 1) {
            fw::MsgBox(fw::fromQt(Localization::k_NothingToSave()));
            return;
        }
        const std::optional<std::string> file = askTarget();
        if (!file) return;
        using S = SuitableColumn;
        // Any format other than 3 is written as format 1. The suitable list has no description
        // column, so -1 gives each line an empty description.
        writeExport(fw::toQt(*file), amplifyText(suitable.listModel(), format == 3 ? 3 : 1,
                                                 {col(S::Sequence), col(S::Number),
                                                  col(S::Name), -1}));
    });
}

bool Window_Strandwright::Export_SuitablePrimersForAmplify_Action()
{
    ExportSuitableOligosToAmplify(1);
    return false;
}

bool Window_Strandwright::Export_SuitablePrimersForAmplify3_Action()
{
    ExportSuitableOligosToAmplify(3);
    return false;
}

void Window_Strandwright::importAmplifyList(int format, const char* location)
{
    Module_Errors::Guard(location, [&] {
        const std::optional<std::string> file = fw::dialogs().openFile(fw::FileDialog{});
        if (!file) return;
        // The fields and columns are paired by position. Field 1 goes to the sequence column and
        // field 2 to the name column, and format 3 adds field 3 as the description. Any other
        // format reads only the first two.
        std::vector<int> fields{1, 2};
        std::vector<int> columns{col(OligoColumn::Sequence), col(OligoColumn::Name)};
        if (format == 3) {
            fields.push_back(3);
            columns.push_back(col(OligoColumn::Description));
        }
        OpenOrImportOligoList(fw::toQt(*file), OligoListDocument::OpenMode::Ask, false, fields,
                              columns);
    });
}

bool Window_Strandwright::Import_AmplifyOligoList_Action()
{
    importAmplifyList(1, "Window_Strandwright.MenuHandlers.Import_AmplifyOligoList");
    return false;
}

bool Window_Strandwright::Import_Amplify3OligoList_Action()
{
    importAmplifyList(3, "Window_Strandwright.MenuHandlers.Import_Amplify3XOligoList");
    return false;
}
