#include "oligolist/oligo_list_document.h"

#include <utility>

#include "framework/core/text.h"

OligoListDocument::OligoListDocument(QObject* parent)
    : QObject(parent), model_(kOligoColumns, this)
{
}

std::string OligoListDocument::cell(std::uint32_t id, OligoColumn column) const
{
    const int row = rowWithId(id);
    if (row < 0 || col(column) >= model_.columns()) return std::string();
    return std::string(model_.cellView(row, col(column)));
}

void OligoListDocument::replaceRows(OligoDatabaseFile::ParsedLines&& parsed, const QString& file,
                                    Format format)
{
    model_.removeAllRows();
    model_.appendRows(std::move(parsed.rows));  // one step, however long the file
    setFile(file, format);
    setChanged(false);
}

void OligoListDocument::addRows(OligoDatabaseFile::ParsedLines&& parsed)
{
    model_.appendRows(std::move(parsed.rows));
    setChanged(true);
}

bool OligoListDocument::writeRow(std::uint32_t id, const OligoCells& cells)
{
    const int row = rowWithId(id);
    if (row < 0) return false;
    for (const auto& [column, text] : cells) model_.setCell(row, col(column), text);
    edited();
    return true;
}

std::uint32_t OligoListDocument::appendRow(const OligoCells& cells)
{
    const std::string_view empty;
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
    if (column < 0 || column >= model_.columns()) return;
    for (int row = 0; row < model_.rows(); ++row)
        if (fw::textEquals(model_.cellView(row, column), find))
            model_.setCell(row, column, replacement);
}

void OligoListDocument::setFile(const QString& file, Format format)
{
    const bool same = file == file_;
    file_ = file;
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
