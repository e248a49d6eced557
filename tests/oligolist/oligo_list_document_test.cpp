// The oligo list's document: rows held by identity, the changed mark, the edit
// lock, and the signals its views observe.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "oligolist/oligo_list_document.h"

namespace {

OligoDatabaseFile::ParsedLines lines(std::string_view text)
{
    return OligoDatabaseFile::ParseLines(text, {}, {});
}

TEST(OligoListDocument, RowsKeepTheirIdentityThroughSortingAndRemovals)
{
    OligoListDocument list;
    list.replaceRows(lines("1\tQ\ta\tAAAA\n2\tQ\tb\tCCCC\n3\tQ\tc\tGGGG\n"), "/tmp/x.text",
                     OligoListDocument::Format::Database);
    const std::uint32_t b = list.rowId(1);
    list.model().sortRows([&](int x, int y) {  // reversed, as a heading press would
        return list.model().cellView(x, 0) > list.model().cellView(y, 0);
    });
    EXPECT_EQ(list.rowWithId(b), 1);
    EXPECT_TRUE(list.removeRow(list.rowId(0)));  // "3" goes
    EXPECT_EQ(list.rowWithId(b), 0);
    EXPECT_EQ(list.cell(b, OligoColumn::Name), "b");

    EXPECT_TRUE(list.writeRow(b, {{OligoColumn::Name, "b2"}, {OligoColumn::Sequence, "TT"}}));
    EXPECT_EQ(list.cell(b, OligoColumn::Name), "b2");
    EXPECT_EQ(list.cell(b, OligoColumn::Number), "2");  // cells not written stay

    EXPECT_TRUE(list.removeRow(b));
    // A row that is gone is neither written nor read, nor removed again.
    EXPECT_FALSE(list.writeRow(b, {{OligoColumn::Name, "x"}}));
    EXPECT_EQ(list.cell(b, OligoColumn::Name), "");
    EXPECT_FALSE(list.removeRow(b));
    EXPECT_EQ(list.rowWithId(0), -1);  // 0 is no row's identity
    EXPECT_EQ(list.rowCount(), 1);

    const std::uint32_t added = list.appendRow({{OligoColumn::Name, "new"}});
    EXPECT_NE(added, 0u);
    EXPECT_EQ(list.rowWithId(added), 1);
    EXPECT_EQ(list.cell(added, OligoColumn::Sequence), "");
}

// Which operations mark the list changed, and which tell the views of an edit.
TEST(OligoListDocument, ChangedMarkAndSignalsFollowEachOperation)
{
    OligoListDocument list;
    QSignalSpy marks(&list, &OligoListDocument::changedMarkChanged);
    QSignalSpy edits(&list, &OligoListDocument::rowsEdited);
    QSignalSpy files(&list, &OligoListDocument::fileChanged);

    list.addRows(lines("1\tQ\ta\tAAAA\n"));  // an import is a change
    EXPECT_TRUE(list.changed());
    EXPECT_EQ(edits.count(), 0);  // a file's rows reach the views through the model

    list.replaceRows(lines("2\tQ\tb\tCC\n"), "/tmp/b.text", OligoListDocument::Format::Other);
    EXPECT_FALSE(list.changed());  // an opened list is its file
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.file(), "/tmp/b.text");
    EXPECT_EQ(list.format(), OligoListDocument::Format::Other);
    EXPECT_EQ(files.count(), 1);

    const std::uint32_t id = list.appendRow({{OligoColumn::Name, "c"}});
    EXPECT_TRUE(list.changed());
    EXPECT_EQ(edits.count(), 1);
    list.setChanged(false);
    list.writeRow(id, {{OligoColumn::Name, "d"}});
    list.removeRow(id);
    EXPECT_TRUE(list.changed());
    EXPECT_EQ(edits.count(), 3);
    // Each change of the mark is told once: true, false, true, false, true, false...
    EXPECT_EQ(marks.count(), 5);

    // The clean-up's replacement leaves the mark as it was.
    list.setChanged(false);
    list.replaceInColumn(col(OligoColumn::Name), "B", "beta");
    list.replaceInColumn(99, "b", "x");  // no such column: nothing
    EXPECT_EQ(list.cell(list.rowId(0), OligoColumn::Name), "beta");
    EXPECT_FALSE(list.changed());

    list.setFile("/tmp/b.text", OligoListDocument::Format::Database);  // same file
    EXPECT_EQ(files.count(), 1);
    EXPECT_EQ(list.format(), OligoListDocument::Format::Database);
}

TEST(OligoListDocument, EditLockAndShownRowsReachTheViews)
{
    OligoListDocument list;
    QSignalSpy locks(&list, &OligoListDocument::editLockChanged);
    QSignalSpy shown(&list, &OligoListDocument::rowShown);
    list.setEditLocked(true);
    list.setEditLocked(true);
    EXPECT_TRUE(list.editLocked());
    list.setEditLocked(false);
    ASSERT_EQ(locks.count(), 2);
    EXPECT_EQ(locks[0][0].toBool(), true);
    EXPECT_EQ(locks[1][0].toBool(), false);

    const std::uint32_t id = list.appendRow({{OligoColumn::Name, "a"}});
    list.showRow(id, true);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0][0].value<std::uint32_t>(), id);
    EXPECT_EQ(shown[0][1].toBool(), true);
}

}  // namespace
