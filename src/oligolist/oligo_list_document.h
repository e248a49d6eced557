#pragma once
// The oligo list as a document, owned below the windows that show and edit it:
// its rows (packed, each with an identity that sorting and removals keep), the
// file they came from and its format, the changed mark and the edit lock. The
// main window's list control shows the rows through model(); the oligo editor
// is opened on the document and a row's identity and writes back through it.
// Windows ask the document to change and observe its signals; none sets
// another window's state.
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

#include "controls/listbox_model.h"
#include "formats/oligo_database_file.h"
#include "science/oligo_columns.h"

class OligoListDocument : public QObject {
    Q_OBJECT

public:
    // The current file's format: the database's own, or another one (an Amplify
    // list, a FASTA file), which a save never rewrites unasked.
    enum class Format { Database, Other };
    // How a file's rows reach the list: replacing it, added to it, or as the
    // user chooses when asked.
    enum class OpenMode { Open, Import, Ask };

    explicit OligoListDocument(QObject* parent = nullptr);

    // The rows as the list control shows them; sorting reorders them here.
    ListboxModel& model() { return model_; }
    const ListboxModel& model() const { return model_; }

    int rowCount() const { return model_.rows(); }
    std::uint32_t rowId(int row) const { return model_.rowId(row); }
    int rowWithId(std::uint32_t id) const { return id != 0 ? model_.rowWithId(id) : -1; }
    // A cell of the row with this identity; empty when the row is gone.
    std::string cell(std::uint32_t id, OligoColumn column) const;

    // A file's rows replace the list: it then is that file, with nothing to save.
    void replaceRows(OligoDatabaseFile::ParsedLines&& parsed, const QString& file, Format format);
    // A file's rows are added to the list, which counts as a change.
    void addRows(OligoDatabaseFile::ParsedLines&& parsed);
    // Writes `cells` into the row of this identity; false (nothing written) when
    // the row is gone.
    bool writeRow(std::uint32_t id, const OligoCells& cells);
    // Appends a row of `cells`, its other cells empty; answers its identity.
    std::uint32_t appendRow(const OligoCells& cells);
    // False when no row has this identity.
    bool removeRow(std::uint32_t id);
    // In `column`, every cell equal to `find` (ignoring letter case) becomes
    // `replacement`; a column the list lacks changes nothing. (The clean-up's
    // replacement: it leaves the changed mark as it was.)
    void replaceInColumn(int column, std::string_view find, std::string_view replacement);

    // The file the rows came from or were last saved to (absolute); empty for none.
    const QString& file() const { return file_; }
    Format format() const { return format_; }
    void setFile(const QString& file, Format format);

    // The list holds changes that are not saved.
    bool changed() const { return changed_; }
    void setChanged(bool changed);

    // A row is open in the oligo editor: the list is not sorted meanwhile.
    bool editLocked() const { return editLocked_; }
    void setEditLocked(bool locked);

    // Asks the views to make this row the current one; `highlight` also selects
    // it, scrolled into view.
    void showRow(std::uint32_t id, bool highlight) { emit rowShown(id, highlight); }

signals:
    // One row was written, appended or removed (a file's rows are not: the
    // model tells the views of those in one step).
    void rowsEdited();
    void changedMarkChanged(bool changed);
    void editLockChanged(bool locked);
    void fileChanged(const QString& file);
    void rowShown(std::uint32_t id, bool highlight);

private:
    void edited();

    ListboxModel model_;
    QString file_;
    Format format_ = Format::Database;
    bool changed_ = false;
    bool editLocked_ = false;
};
