#pragma once
// The oligo list as a document, owned below the windows that show and edit it:
// its rows (packed, each with an identity that sorting and removals keep) and
// their width, the file they came from and its format, the changed mark and the
// edit lock. It reads its rows from a file and writes them to one through the
// formats library; the main window asks it and shows the questions and messages.
// The main window's list control shows the rows (showIn) and asks the document
// to sort them; the oligo editor is opened on the document and a row's identity
// and writes back through it. Every change of the rows goes through the operations below, which
// keep the changed mark and the signals; windows observe the signals.
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/listbox_model.h"
#include "framework/remembered_file.h"

class Listbox;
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

    // A file's rows as read, not yet in the list, or why the file was not read.
    struct FileRows {
        enum class Status {
            Read,
            CannotRead,  // `reason` holds the system's reason
            Refused,     // not a text file or not a regular one; `reason` says which
        };
        Status status = Status::CannotRead;
        QString file;  // absolute
        fw::RememberedFile remembered;  // the bytes as they were read
        std::string reason;
        OligoDatabaseFile::ParsedLines lines;
        // Read through a field layout (an Amplify list), not the database's own.
        bool mapped = false;
        explicit operator bool() const { return status == Status::Read; }
    };
    using OnDisk = fw::RememberedFile::OnDisk;
    // What the user answers when a save would replace the list's file changed or
    // removed on disk since, or would not keep who may read and write the file.
    enum class SaveAnswer { Save, SaveElsewhere, Cancel };
    // Asked with the state of the list's file (AsRemembered: only who may read and
    // write it would change, see SafeSave::unkept) and the save under way.
    using AskBeforeSaving = std::function<SaveAnswer(OnDisk, const fw::SafeSave&)>;
    // A save's outcome: written, or the system's reason it was not (none when the
    // user's answer held it back).
    struct Saved {
        bool written = false;
        std::string reason;
        std::optional<SaveAnswer> asked;  // the answer, when the save asked
        explicit operator bool() const { return written; }
    };

    explicit OligoListDocument(QObject* parent = nullptr);

    // The rows, read-only: views read them here.
    const ListboxModel& model() const { return model_; }
    // `view` shows the rows from now on and sets how they look (headings,
    // alignments); a press on its heading asks `sort`. Their cells, count and
    // order change only through the document.
    void showIn(Listbox& view);

    int rowCount() const { return model_.rows(); }
    // The list's width: never fewer than an oligo row's columns.
    int columnCount() const { return model_.columns(); }
    std::uint32_t rowId(int row) const { return model_.rowId(row); }
    int rowWithId(std::uint32_t id) const { return id != 0 ? model_.rowWithId(id) : -1; }
    // A cell of the row with this identity; empty when the row is gone.
    std::string cell(std::uint32_t id, OligoColumn column) const;

    // Reads `file` without changing the list. `fields` and `columns` map a line's
    // fields to columns (field k counted from 1; empty: the database's whole-line
    // layout, however wide).
    static FileRows read(const QString& file, const std::vector<int>& fields = {},
                         const std::vector<int>& columns = {});
    // The file's rows replace the list, which then is that file with nothing to
    // save: as wide as the columns the file fills (its widest line when read
    // whole, so a save writes its lines back whole; a mapped file such as an
    // Amplify list only its mapped columns), never narrower than an oligo row.
    // Its format is the database's when it was read whole and holds oligo rows.
    // `rows` must have been read.
    void open(FileRows&& rows);
    // The file's rows are added to the list, which counts as a change; the list
    // widens to keep their fields, never narrows. A file of no rows changes nothing.
    void import(FileRows&& rows);
    // Writes every row, every column, to `file` (the old file stays whole on a
    // failure); once written, the list is that file in the database format with
    // nothing to save. Just before the new file takes the old one's place, `ask`
    // (none: Cancel) decides when that place holds the list's own file no longer as
    // the list last read or wrote it (changed or removed on disk), or when the new
    // file would not keep who may read and write the old one; only Save goes on.
    Saved save(const QString& file, const AskBeforeSaving& ask = {});
    // An empty list of no file, with nothing to save.
    void clear();
    // Writes `cells` into the row of this identity; false (nothing written) when
    // the row is gone.
    bool writeRow(std::uint32_t id, const OligoCells& cells);
    // Appends a row of `cells`, its other cells empty; answers its identity.
    std::uint32_t appendRow(const OligoCells& cells);
    // False when no row has this identity.
    bool removeRow(std::uint32_t id);
    // Puts the rows in order by `column`, stably (rows that compare equal keep
    // their order): numbers by value (9 before 10 before 100), every other column
    // as text ignoring letter case. The order is what a save writes; it is no
    // change of the rows, so the changed mark stays as it was. A column the list
    // lacks changes nothing.
    void sort(int column, Qt::SortOrder order);
    // In `column`, every cell equal to `find` (ignoring letter case) becomes
    // `replacement`; a column the list lacks changes nothing. (The clean-up's
    // replacement: it leaves the changed mark as it was.)
    void replaceInColumn(int column, std::string_view find, std::string_view replacement);

    // The file the rows came from or were last saved to (absolute); empty for none.
    const QString& file() const { return file_; }
    // `file` is the list's own file, however its path is spelt or reaches it (a
    // renamed folder, a bind mount: the file the rows were read from or last saved
    // to is known by its identity too): an export there would put other text in
    // place of the rows the list counts as saved.
    bool isOwnFile(const QString& file) const;
    Format format() const { return format_; }

    // The list holds changes that are not saved. Set false, the changes are
    // given up (the user chose not to save them).
    bool changed() const { return changed_; }
    void setChanged(bool changed);

    // A row is open in the oligo editor: the list is not sorted meanwhile.
    bool editLocked() const { return editLocked_; }
    void setEditLocked(bool locked);

    // Asks the views to make this row the current one: highlighted, scrolled into
    // view, and the row every command on the selected oligo takes.
    void showRow(std::uint32_t id) { emit rowShown(id); }

signals:
    // One row was written, appended or removed (a file's rows are not: the
    // model tells the views of those in one step).
    void rowsEdited();
    void changedMarkChanged(bool changed);
    void editLockChanged(bool locked);
    void fileChanged(const QString& file);
    void rowShown(std::uint32_t id);

private:
    void edited();
    void setFile(const QString& file, fw::RememberedFile remembered, Format format);
    // Widens the list to `columns`; it never narrows here.
    void widen(int columns);

    ListboxModel model_;
    QString file_;
    // The list's own file as last read or written (held open: see RememberedFile).
    fw::RememberedFile remembered_;
    Format format_ = Format::Database;
    bool changed_ = false;
    bool editLocked_ = false;
};
