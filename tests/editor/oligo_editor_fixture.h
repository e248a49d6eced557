#pragma once
// The oligo editor driven through its real widgets, opened on an oligo list of the
// fixture's own, which a list box shows as the main window's does.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "controls/edit_field.h"
#include "controls/oligo_listbox.h"
#include "editor/window_oligo.h"
#include "framework/core/dialogs.h"
#include "oligolist/document_rows.h"
#include "oligolist/oligo_list_document.h"
#include "plist/plist_document.h"
#include "science/dna_text.h"
#include "science/oligo_columns.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "support/gui_fixtures.h"

namespace editortest {

namespace GP = GlobalPreferences;

inline std::vector<std::string*> pickLists()
{
    return {&GP::OrderedByList, &GP::PurityList,    &GP::ModificationsList, &GP::ScaleList,
            &GP::SupplierList,  &GP::QualityList,   &GP::InstituteList,     &GP::Made_Up_In_List};
}

class OligoEditorTest : public ::testing::Test {
protected:
    fw::ScriptedDialogs dialogs;

    void SetUp() override
    {
        testsupport::destroyAllWindows();
        fw::Window::setModalLoopsDisabled(true);
        for (std::string* list : pickLists()) list->clear();
        GP::PurityList = "\nHPLC\ndesalted";
        GP::SupplierList = "\nMWG\nSigma";
        GP::prefs = std::make_unique<plist>();
        Bio_Module::AllowedDNAcharacters = "GATC";
        document_.showIn(listbox_);
    }
    void TearDown() override
    {
        testsupport::destroyAllWindows();
        for (std::string* list : pickLists()) list->clear();
        GP::prefs.reset();
        Bio_Module::AllowedDNAcharacters = "GATC";
    }

    // The list the editor is opened on, and the list box that shows its rows.
    virtual OligoListDocument& list() { return document_; }
    virtual OligoListbox& oligos() { return listbox_; }
    static Window_Oligo& editor() { return Window_Oligo::instance(); }

    // A full 31-cell row: number, quality, name, sequence, the rest "<column>".
    void addOligo(const char* number, const char* quality, const char* name,
                  const char* sequence)
    {
        std::vector<std::string> cells{number, quality, name, sequence};
        for (int column = 4; column < 31; ++column) {
            std::string cell = "c";
            cell += std::to_string(column);
            cells.push_back(cell);
        }
        cells[8] = "MWG";
        cells[10] = "HPLC";
        oligolisttest::addRow(list(), cells);
    }
    // A cell of the list's row `r`, read through the list box.
    std::string cell(int r, OligoColumn column) { return oligos().Cell(r, col(column)); }
    // Writes a cell of row `r` as the list's file holds it (no change to save).
    void setCell(int r, OligoColumn column, const std::string& text)
    {
        oligolisttest::setCell(list(), r, column, text);
    }
    std::vector<std::string> row(int r)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < 31; ++c) cells.push_back(oligos().Cell(r, c));
        return cells;
    }
    // No window left and an empty list, as between two runs of the program.
    void startAfresh()
    {
        testsupport::destroyAllWindows();
        oligolisttest::removeAllRows(list());
        list().setEditLocked(false);
    }
    // Opens the editor on row `r`, in edit mode.
    virtual void openRow(int r) { editor().OpenOn(list(), list().rowId(r)); }
    // Opens the editor in new mode.
    virtual void newOligo() { editor().OpenOn(list(), 0); }

    static void setText(const char* name, const QString& text)
    {
        QWidget* c = editor().control(QString::fromUtf8(name));
        if (auto* field = qobject_cast<MW_EditField*>(c)) field->setText(text);
        else editor().control<QLineEdit>(QString::fromUtf8(name))->setText(text);
    }
    static QString label(const char* name)
    {
        return editor().control<QLabel>(QString::fromUtf8(name))->text();
    }
    static QPushButton* button(const char* name)
    {
        return editor().control<QPushButton>(QString::fromUtf8(name));
    }
    static QComboBox* popup(const char* name)
    {
        return editor().control<QComboBox>(QString::fromUtf8(name));
    }
    static void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    static bool unchangedMark()
    {
        return button("PB_Close")->text() == Localization::kPB_Close_Caption() &&
               !button("PB_SaveOligo")->isEnabled();
    }

private:
    OligoListDocument document_;
    OligoListbox listbox_{kOligoColumns};
};

}  // namespace editortest
