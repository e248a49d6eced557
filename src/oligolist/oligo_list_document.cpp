/*
 * Keeps the oligo list's rows in a ListboxModel, together with the file they belong to, that
 * file's remembered bytes and stamp, its format, the changed mark and the edit lock. Reading is
 * static and touches no list state, so a caller can inspect a FileRows before handing it to open
 * (replace) or import (append). Save formats the model's rows and writes them through a safe save
 * whose check compares the list's own file on disk with what was remembered. Only a written save
 * adopts the file. writeRow, appendRow and removeRow set the changed mark and emit rowsEdited;
 * setFile, setChanged and setEditLocked emit only when their value really changes.
 */
#include "oligolist/oligo_list_document.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <utility>

#include "controls/listbox.h"
#include "framework/convert.h"
#include "framework/core/numbers.h"
#include "framework/core/safe_save.h"
#include "framework/core/text.h"
#include "framework/text_file.h"

OligoListDocument::OligoListDocument(QObject* parent)
    : QObject(parent), model_(kOligoColumns, this)
{
}

// Answers empty both for an identity with no row (rowWithId gives -1, also for id 0) and for a
// column index the model lacks; the view is copied into a string the caller owns.
std::string OligoListDocument::cell(std::uint32_t id, OligoColumn column) const
{
    const int row = rowWithId(id);
    if (row < 0 || col(column) >= model_.columns()) return std::string();
    return std::string(model_.cellView(row, col(column)));
}

void OligoListDocument::showIn(Listbox& view)
{
    // The view is given the model plus a callback into sort, so a press on a heading reorders
    // through the document rather than in the view.
    view.ShowModel(model_, [this](int column, Qt::SortOrder order) { sort(column, order); });
}

// `after` is a strict "greater than", so rows that compare equal are false both ways and keep
// their order. Example: "9", "10", "100" in the Number column read as 9, 10, 100 and sort up in
// that order, where text comparison would give "10", "100", "9".
void OligoListDocument::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= model_.columns()) return;
    // `after(a, b)`: row a belongs after row b when sorting up.
    std::function<bool(int, int)> after;
    std::vector<double> numbers;
    if (column == col(OligoColumn::Number)) {
        // Each number read once, not once per comparison.
        numbers.reserve(model_.rows());
        // numbers[i] belongs to the row at position i before sorting; the comparator's arguments
        // index this vector, which lives until sortRows returns.
        for (int row = 0; row < model_.rows(); ++row)
            numbers.push_back(fw::Val(model_.cellView(row, column)));
        after = [&numbers](int a, int b) { return numbers[a] > numbers[b]; };
    } else {
        after = [this, column](int a, int b) {
            return fw::compareNoCase(model_.cellView(a, column), model_.cellView(b, column)) > 0;
        };
    }
    // Ascending asks "a before b" as after(b, a); descending uses after as it stands.
    if (order == Qt::AscendingOrder) model_.sortRows([&](int a, int b) { return after(b, a); });
    else model_.sortRows([&](int a, int b) { return after(a, b); });
}

OligoListDocument::FileRows OligoListDocument::read(const QString& file,
                                                    const std::vector<int>& fields,
                                                    const std::vector<int>& columns)
{
    // status starts as CannotRead, so the early return on a failed read needs to set only the
    // reason; the path is made absolute first, so even a failure reports it.
    FileRows rows;
    rows.file = QFileInfo(file).absoluteFilePath();
    rows.mapped = !fields.empty();
    std::string bytes;
    const fw::TextFileRead read = fw::readTextFile(fw::fromQt(file), &bytes);
    if (read.status == fw::TextFileRead::Status::CannotRead) {
        rows.reason = read.error;
        return rows;
    }
    if (std::string refusal = read.refusal(); !refusal.empty()) {
        rows.status = FileRows::Status::Refused;
        rows.reason = std::move(refusal);
        return rows;
    }
    rows.status = FileRows::Status::Read;
    // These bytes and this stamp are what a later save compares the file on disk against.
    rows.remembered = fw::RememberedFile(bytes, read.stamp);
    rows.lines = OligoDatabaseFile::ParseLines(read.text, fields, columns);
    return rows;
}

void OligoListDocument::open(FileRows&& rows)
{
    // A mapped read is always Other; a whole-line read is Database only when its lines look like
    // oligo rows.
    const Format format = !rows.mapped && OligoDatabaseFile::HoldsOligoRows(rows.lines)
                              ? Format::Database
                              : Format::Other;
    model_.removeAllRows();
    // A file whose widest line has more columns than kOligoColumns widens the list to that line; a
    // narrower file still gets kOligoColumns.
    model_.setColumns(std::max(kOligoColumns, rows.lines.columns));
    model_.appendRows(std::move(rows.lines.rows));  // one step, however long the file
    // Held on the file's path before setFile adopts it, so the identity that isOwnFile compares
    // belongs to this file.
    rows.remembered.hold(fw::fromQt(rows.file));
    setFile(rows.file, std::move(rows.remembered), format);
    setChanged(false);
}

void OligoListDocument::import(FileRows&& rows)
{
    // Returning here skips both widen and setChanged, so importing an empty file leaves the mark
    // as it was.
    if (rows.lines.rows.size() == 0) return;  // a file of no rows changes nothing
    widen(rows.lines.columns);  // a mapped file: only the columns it fills
    model_.appendRows(std::move(rows.lines.rows));
    setChanged(true);
}

OligoListDocument::Saved OligoListDocument::save(const QString& file, const AskBeforeSaving& ask)
{
    Saved saved;
    // Formatted before writing, so the bytes remembered after the save are exactly the text that
    // was written.
    std::string text = OligoDatabaseFile::FormatRows(model_.packedRows(), model_.columns());
    // Asked with the new file written, just before it takes the old one's place:
    // nothing written meanwhile by someone else is missed, and an unchanged file is
    // told by its stamp, not read.
    const auto check = [&](const fw::SafeSave& written) {
        // A file that isn't the list's own counts as AsRemembered, so only unkept permissions can
        // raise a question. Example: saving to a new path with nothing unkept writes without
        // asking. With no ask, the answer is Cancel.
        const OnDisk state = isOwnFile(file) ? remembered_.compare(written.target())
                                             : OnDisk::AsRemembered;
        if (state == OnDisk::AsRemembered && written.unkept().empty()) return true;
        saved.asked = ask ? ask(state, written) : SaveAnswer::Cancel;
        return saved.asked == SaveAnswer::Save;
    };
    fw::FileStamp stamp;
    saved.written = fw::writeTextFile(fw::fromQt(file), text, &saved.reason, check, &stamp);
    // When the user's answer stopped the write, written is false and asked holds that answer.
    if (!saved.written) return saved;
    // Remembered as the file holds it, its mark (if any) too.
    fw::RememberedFile remembered(fw::textFileBytes(std::move(text)), stamp);
    remembered.hold(fw::fromQt(file));
    // Any successful save makes the format Database, even when the list came from a mapped file.
    setFile(QFileInfo(file).absoluteFilePath(), std::move(remembered), Format::Database);
    setChanged(false);
    return saved;
}

void OligoListDocument::clear()
{
    model_.removeAllRows();
    setFile(QString(), {}, Format::Database);
    setChanged(false);
}

void OligoListDocument::widen(int columns)
{
    if (columns > model_.columns()) model_.setColumns(columns);
}

bool OligoListDocument::writeRow(std::uint32_t id, const OligoCells& cells)
{
    const int row = rowWithId(id);
    if (row < 0) return false;
    // edited runs even when cells is empty, so a call always marks the list changed.
    for (const auto& [column, text] : cells) model_.setCell(row, col(column), text);
    edited();
    return true;
}

std::uint32_t OligoListDocument::appendRow(const OligoCells& cells)
{
    const std::string_view empty;
    // The row starts as one empty cell; writeRow then fills the given columns and raises the
    // changed mark and the signal once.
    const int row = model_.appendRow(std::span<const std::string_view>(&empty, 1));
    const std::uint32_t id = model_.rowId(row);
    writeRow(id, cells);
    return id;
}

bool OligoListDocument::removeRow(std::uint32_t id)
{
    const int row = rowWithId(id);
    if (row < 0) return false;
    model_.removeRow(row);
    edited();
    return true;
}

void OligoListDocument::replaceInColumn(int column, std::string_view find,
                                        std::string_view replacement)
{
    // Unlike the row operations, this neither sets the changed mark nor emits rowsEdited.
    if (column < 0 || column >= model_.columns()) return;
    for (int row = 0; row < model_.rows(); ++row)
        if (fw::textEquals(model_.cellView(row, column), find))
            model_.setCell(row, column, replacement);
}

bool OligoListDocument::isOwnFile(const QString& file) const
{
    const std::string path = fw::fromQt(file);
    // Matches either by path text or by the remembered file's identity; with no file, file_ is
    // empty.
    return fw::savesOver(path, fw::fromQt(file_)) ||
           fw::savesOver(path, remembered_.identity());
}

void OligoListDocument::setFile(const QString& file, fw::RememberedFile remembered,
                                Format format)
{
    // fileChanged fires only for a new path, but the remembered bytes and the format are replaced
    // on every call.
    const bool same = file == file_;
    file_ = file;
    remembered_ = std::move(remembered);
    format_ = format;
    if (!same) emit fileChanged(file_);
}

void OligoListDocument::setChanged(bool changed)
{
    if (changed == changed_) return;
    changed_ = changed;
    emit changedMarkChanged(changed_);
}

void OligoListDocument::setEditLocked(bool locked)
{
    if (locked == editLocked_) return;
    editLocked_ = locked;
    emit editLockChanged(editLocked_);
}

void OligoListDocument::edited()
{
    setChanged(true);
    emit rowsEdited();
}
