// A check's results speak of the oligo list as it stands: an oligo whose sequence
// changes in the oligo editor, or which is deleted, leaves the suitable list and
// takes a primer pair using it with its product; a new name, number or Tm only
// shows in its rows, its primer and every export.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "checks_fixture.h"
#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "formats/amplify_file.h"
#include "science/polymerase.h"

namespace checkstest {
namespace {

const char* const kResultFields[] = {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment",
                                     "EF_Info"};

struct ResultsOnAListTest : ChecksTest {
    std::shared_ptr<Polymerase> savedPolymerase = Bio_Module::Polymerase_used;
    std::string t = randomTemplate(400);
    // "up" binds "+" at 100, "down" "-" at 300 (its site starts at 301), "inner" "+"
    // at 200; up and down are picked as the pair.
    std::string upper = cut(t, 81, 100);
    std::string lower = Bio_Module::InvertDNASequence(cut(t, 301, 322));
    std::string inner = cut(t, 181, 200);

    void SetUp() override
    {
        ChecksTest::SetUp();
        Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
        window().showWindow();
        QApplication::setActiveWindow(&window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 10000));
        templateField().setText(QString::fromStdString(t));
        addOligo("7", "up", upper, "58");
        addOligo("8", "down", lower, "61");
        addOligo("9", "inner", inner, "60");
        check();
        ASSERT_EQ(suitableRows(), (std::vector{row("up"), row("down"), row("inner")}));
        doubleClick(suitable(), 0);
        doubleClick(suitable(), 1);
        ASSERT_FALSE(fieldText("EF_PCR_Product").empty());
    }
    void TearDown() override
    {
        Bio_Module::Polymerase_used = savedPolymerase;
        ChecksTest::TearDown();
    }

    // The suitable row of an oligo: as found, or "down renamed" after the editor
    // gave it another number, name and Tm.
    std::vector<std::string> row(const std::string& key) const
    {
        if (key == "up") return {"7", "Q7", upper, "up", "+", "100", "20", "58"};
        if (key == "down") return {"8", "Q8", lower, "down", "-", "300", "22", "61"};
        if (key == "down renamed") return {"80", "Q8", lower, "reverse", "-", "300", "22", "62"};
        return {"9", "Q9", inner, "inner", "+", "200", "20", "60"};
    }
    // The primer row made of a suitable row: its label, then every cell but the strand.
    static std::vector<std::string> primerOf(const char* label, std::vector<std::string> cells)
    {
        cells.erase(cells.begin() + col(SuitableColumn::Strand));
        cells.insert(cells.begin(), label);
        return cells;
    }
    static std::vector<std::string> primerRow(int r)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < kPrimerColumns; ++c) cells.push_back(primers().Cell(r, c));
        return cells;
    }
    static std::string fieldText(const char* name)
    {
        return window().control<MW_EditField>(QString::fromLatin1(name))->TextUtf8();
    }
    static QPoint cellAt(const Listbox& list, int r)
    {
        return list.visualRect(list.model()->index(r, 0)).center();
    }
    static void clickRow(Listbox& list, int r)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellAt(list, r));
    }
    static void doubleClick(Listbox& list, int r)
    {
        clickRow(list, r);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cellAt(list, r));
    }
    // Opens the oligo editor on row `r` of the oligo list as the user does, types
    // into its fields and saves.
    static void edit(int r, std::initializer_list<std::pair<const char*, std::string>> typed)
    {
        doubleClick(oligos(), r);
        Window_Oligo& editor = Window_Oligo::instance();
        ASSERT_TRUE(editor.isVisible());
        for (const auto& [name, text] : typed) {
            QWidget* field = editor.control(QString::fromLatin1(name));
            const QString shown = QString::fromStdString(text);
            if (auto* ef = qobject_cast<MW_EditField*>(field)) ef->setText(shown);
            else editor.control<QLineEdit>(QString::fromLatin1(name))->setText(shown);
        }
        QTest::mouseClick(editor.control<QPushButton>(QStringLiteral("PB_SaveOligo")),
                          Qt::LeftButton);
    }
    // Oligo > Delete Oligo on the row of `list` clicked first.
    static void deleteRow(Listbox& list, int r)
    {
        clickRow(list, r);
        ASSERT_EQ(window().Selected_Listbox(), &list);
        window().runMenuHandler("Oligo_Delete");
    }
    // What an export command writes now.
    std::string exported(const char* command)
    {
        const std::string file = path(command);
        dialogs.files.push_back(file);
        window().runMenuHandler(command);
        return read(file).toStdString();
    }
};

struct Change {
    const char* name;
    std::function<void(ResultsOnAListTest&)> act;
    std::vector<const char*> left;  // the suitable rows left, in order
    const char* count;              // the count line above them
    const char* lower;              // the lower primer's row when the pair stays; none: it went
    const char* highlighted;        // the highlighted suitable row; none: no row is
};

std::string lastBaseChanged(std::string s)
{
    s.back() = s.back() == 'A' ? 'C' : 'A';
    return s;
}

const Change kChanges[] = {
    {"APrimersSequenceChanged",
     [](ResultsOnAListTest& test) {
         ResultsOnAListTest::edit(1, {{"EF_OligoSequence", lastBaseChanged(test.lower)}});
     },
     {"up", "inner"}, "Oligos suitable for PCR:  2 oligos found.", nullptr, nullptr},
    {"APrimerDeleted",
     [](ResultsOnAListTest&) { ResultsOnAListTest::deleteRow(ResultsOnAListTest::oligos(), 0); },
     {"down", "inner"}, "Oligos suitable for PCR:  2 oligos found.", nullptr, "down"},
    {"AnotherOligosSequenceChanged",
     [](ResultsOnAListTest& test) {
         ResultsOnAListTest::edit(2, {{"EF_OligoSequence", lastBaseChanged(test.inner)}});
     },
     {"up", "down"}, "Oligos suitable for PCR:  2 oligos found.", "down", "down"},
    {"AnotherOligoDeleted",
     [](ResultsOnAListTest&) { ResultsOnAListTest::deleteRow(ResultsOnAListTest::oligos(), 2); },
     {"up", "down"}, "Oligos suitable for PCR:  2 oligos found.", "down", "down"},
    {"APrimerRenumberedRenamedAndItsTmRetyped",
     [](ResultsOnAListTest&) {
         ResultsOnAListTest::edit(
             1, {{"EF_OligoNumber", "80"}, {"EF_OligoName", "reverse"}, {"EF_TM_50mM", "62"}});
     },
     {"up", "down renamed", "inner"}, "Oligos suitable for PCR:  3 oligos found.",
     "down renamed", "down renamed"},
    {"ASuitableRowDeleted",
     [](ResultsOnAListTest&) {
         ResultsOnAListTest::deleteRow(ResultsOnAListTest::suitable(), 2);
     },
     {"up", "down"}, "Oligos suitable for PCR:  2 oligos found.", "down", nullptr},
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

struct ResultsFollowTheList : ResultsOnAListTest, ::testing::WithParamInterface<Change> {};

TEST_P(ResultsFollowTheList, RowsPairAndExportsSpeakOfTheListAsItStands)
{
    const Change& change = GetParam();
    std::vector<std::string> products;
    for (const char* name : kResultFields) products.push_back(fieldText(name));
    change.act(*this);

    std::vector<std::vector<std::string>> left;
    std::string tabbed, amplify;
    for (const char* key : change.left) {
        left.push_back(row(key));
        for (const std::string& cell : left.back()) tabbed += cell + "\t";
        tabbed += "\n";  // the empty "Hits" cell ends each line
        amplify += AmplifyFile::Line(1, left.back()[col(SuitableColumn::Sequence)],
                                     left.back()[col(SuitableColumn::Number)],
                                     left.back()[col(SuitableColumn::Name)], "") + "\n";
    }
    EXPECT_EQ(suitableRows(), left);
    EXPECT_EQ(text("ST_Oligos_suitable_for_PCR").toStdString(), change.count);
    const int highlighted = suitable().ListIndex();
    EXPECT_EQ(highlighted < 0 ? std::vector<std::string>{} : suitableRows()[highlighted],
              change.highlighted ? row(change.highlighted) : std::vector<std::string>{});

    if (change.lower) {
        EXPECT_EQ(primerRow(0), primerOf("upper:", row("up")));
        EXPECT_EQ(primerRow(1), primerOf("lower:", row(change.lower)));
        for (std::size_t f = 0; f < products.size(); ++f)
            EXPECT_EQ(fieldText(kResultFields[f]), products[f]) << kResultFields[f];
    } else {
        EXPECT_EQ(primerRow(0), primerOf("upper:", std::vector<std::string>(8)));
        EXPECT_EQ(primerRow(1), primerOf("lower:", std::vector<std::string>(8)));
        for (const char* name : kResultFields) EXPECT_EQ(fieldText(name), "") << name;
    }

    EXPECT_EQ(exported("File_ExportSuitableOligos"), tabbed);
    EXPECT_EQ(exported("Export_SuitablePrimersForAmplify"), amplify);
    EXPECT_TRUE(dialogs.messages().empty());
}

// A renamed oligo's row takes its place in the order the suitable list is sorted
// by, under the heading's arrow.
TEST_F(ResultsOnAListTest, ARenamedRowKeepsTheSuitableListInItsOrder)
{
    QHeaderView* header = suitable().horizontalHeader();
    const int name = col(SuitableColumn::Name);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(name) + header->sectionSize(name) / 2,
                             header->height() / 2));
    ASSERT_EQ(suitableRows(), (std::vector{row("down"), row("inner"), row("up")}));
    edit(0, {{"EF_OligoName", "alpha"}});
    std::vector<std::string> alpha = row("up");
    alpha[col(SuitableColumn::Name)] = "alpha";
    EXPECT_EQ(suitableRows(), (std::vector{alpha, row("down"), row("inner")}));
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), name);
}

INSTANTIATE_TEST_SUITE_P(Changes, ResultsFollowTheList, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace checkstest
