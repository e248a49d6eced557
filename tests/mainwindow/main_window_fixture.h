#pragma once
// A fresh main window per test, with scripted dialogs, a folder for files and the
// settings the window reads put back to their starting values.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/gui_fixtures.h"
#include "controls/oligo_listbox.h"
#include "framework/core/dialogs.h"
#include "framework/window.h"
#include "mainwindow/window_strandwright.h"
#include "oligolist/document_rows.h"
#include "plist/plist_document.h"
#include "science/oligo_columns.h"
#include "settings/global_preferences.h"

namespace mainwindowtest {

namespace GP = GlobalPreferences;

struct MainWindowTest : ::testing::Test {
    fw::ScriptedDialogs dialogs;
    QTemporaryDir dir;

    void SetUp() override
    {
        fw::Window::setModalLoopsDisabled(true);
        for (std::string* list : {&GP::OrderedByList, &GP::PurityList, &GP::ModificationsList,
                                  &GP::ScaleList, &GP::SupplierList, &GP::QualityList,
                                  &GP::InstituteList, &GP::Made_Up_In_List})
            list->clear();
        GP::Last_used_oligo_database.clear();
        GP::Last_used_template_sequence.clear();
        GP::Load_last_used_oligo_database_on_start = false;
        GP::Load_last_used_template_sequence_on_start = false;
        GP::Show_tips = true;
        GP::HelptextMouseExit = "idle";
        GP::HelpTextColorMouseEnter = 0x008000;
        GP::HelpTextColorMouseExit = 0xE00000;
        // A preferences document of the test's own, saved into its folder.
        GP::PreferenceFile = path("Strandwright3Prefs.plist");
        GP::prefs = std::make_unique<plist>(std::filesystem::path(GP::PreferenceFile));
    }

    void TearDown() override
    {
        testsupport::destroyAllWindows();
        GP::prefs.reset();
    }

    static Window_Strandwright& window() { return Window_Strandwright::instance(); }
    static OligoListbox& oligos() { return *window().control<OligoListbox>("LB_Oligos"); }
    static OligoListDocument& document() { return window().OligoList(); }
    // A cell of the oligo list's row, read through its list box.
    static std::string cell(int row, OligoColumn column) { return oligos().Cell(row, col(column)); }
    // Rows and cells put in as the list's file holds them (no change to save).
    static void addRow(std::initializer_list<std::string> cells)
    {
        oligolisttest::addRow(document(), cells);
    }
    static void addRow(const std::vector<std::string>& cells)
    {
        oligolisttest::addRow(document(), cells);
    }
    static void setCell(int row, OligoColumn column, const std::string& text)
    {
        oligolisttest::setCell(document(), row, column, text);
    }
    static void removeAllRows() { oligolisttest::removeAllRows(document()); }
    // The arrow the oligo list's headings show: its column and order; nothing when
    // none shows.
    static std::optional<std::pair<int, Qt::SortOrder>> sortArrow()
    {
        const QHeaderView* header = oligos().horizontalHeader();
        if (!header->isSortIndicatorShown()) return std::nullopt;
        return std::pair{header->sortIndicatorSection(), header->sortIndicatorOrder()};
    }
    static QString text(const char* label)
    {
        return window().control<QLabel>(QString::fromLatin1(label))->text();
    }

    std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    std::string write(const char* name, const QByteArray& bytes) const
    {
        QFile f(QString::fromStdString(path(name)));
        if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << name;
        f.write(bytes);
        return path(name);
    }
    // A named pipe in the test's folder.
    std::string fifo(const char* name) const
    {
        if (mkfifo(path(name).c_str(), 0600) != 0) ADD_FAILURE() << "cannot make " << name;
        return path(name);
    }
    // A symbolic link in the test's folder that names itself.
    std::string loop(const char* name) const
    {
        if (symlink(name, path(name).c_str()) != 0) ADD_FAILURE() << "cannot make " << name;
        return path(name);
    }
    static QByteArray read(const std::string& file)
    {
        QFile f(QString::fromStdString(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // One database line with number, quality, name and sequence, the rest empty.
    static QByteArray line(const char* number, const char* name, const char* sequence,
                           const char* quality = "")
    {
        QByteArray l = QByteArray(number) + "\t" + quality + "\t" + name + "\t" + sequence;
        for (int field = 5; field <= 31; ++field) l += "\t";
        return l + "\n";
    }

    // The list row's cells 0 to 3.
    static std::vector<std::string> head(int row)
    {
        std::vector<std::string> cells;
        for (OligoColumn c : {OligoColumn::Number, OligoColumn::Quality, OligoColumn::Name,
                              OligoColumn::Sequence})
            cells.push_back(cell(row, c));
        return cells;
    }

    // Opens a database file through File > Open.
    void open(const std::string& file)
    {
        dialogs.files.push_back(file);
        window().runMenuHandler("File_OpenOligoList");
    }
};

}  // namespace mainwindowtest
