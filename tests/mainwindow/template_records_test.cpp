// A template of several records, in every form that holds more than one: no
// oligo binds across the boundary of two records (it binds with the bases on its
// 3' side only, as across an N), no PCR product spans two records, and positions
// count on from one record to the next.
#include <QCheckBox>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "checks/pcr_product.h"
#include "checks_fixture.h"
#include "controls/edit_field.h"
#include "framework/core/text.h"
#include "science/polymerase.h"

namespace checkstest {
namespace {

constexpr int kRecordLength = 60;

// Blocks of ten bases, lower case, as GenBank and EMBL show them.
std::string blocksOfTen(const std::string& bases)
{
    std::string out;
    for (std::size_t k = 0; k < bases.size(); k += 10)
        out.append(" ").append(fw::lowerAscii(bases.substr(k, 10)));
    return out;
}

using Form = std::function<std::string(const std::vector<std::string>& records)>;
const struct {
    const char* name;
    Form text;
} kForms[] = {
    {"FASTA",
     [](const std::vector<std::string>& records) {
         std::string t;
         for (std::size_t i = 0; i < records.size(); ++i)
             t += ">plasmid" + std::to_string(i + 1) + "\n" + records[i] + "\n";
         return t;
     }},
    {"comment lines",
     [](const std::vector<std::string>& records) {
         std::string t;
         for (const std::string& r : records) t += ";a plasmid\n" + r.substr(0, 30) + "\n" +
                                                   r.substr(30) + "\n";
         return t;
     }},
    {"GenBank ORIGIN ... //",
     [](const std::vector<std::string>& records) {
         std::string t;
         for (const std::string& r : records) t += "ORIGIN\n        1" + blocksOfTen(r) + "\n//\n";
         return t;
     }},
    {"EMBL SQ ... //",
     [](const std::vector<std::string>& records) {
         std::string t;
         for (const std::string& r : records)
             t += "SQ   Sequence 60 BP;\n    " + blocksOfTen(r) + "        60\n//\n";
         return t;
     }},
};

struct TemplateRecordsTest : ChecksTest {
    std::shared_ptr<Polymerase> savedPolymerase = Bio_Module::Polymerase_used;

    void SetUp() override
    {
        ChecksTest::SetUp();
        Bio_Module::AllowedDNAcharacters = "GATC";
        Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
        Bio_Module::Polymerase_used->AddsTerminalA = false;
        window().show();
    }
    void TearDown() override
    {
        Bio_Module::Polymerase_used = savedPolymerase;
        ChecksTest::TearDown();
    }

    // Places the suitable row of `name` as a primer, as its double-click does.
    static void pick(const std::string& name)
    {
        for (int r = 0; r < suitable().ListCount(); ++r)
            if (suitable().Cell(r, 3) == name) window().SetStrandwright_ResultBox_Selected_Row(r);
        window().LB_Suitable_Oligos_DoubleClick();
    }
    static std::string product()
    {
        return window().control<MW_EditField>("EF_PCR_Product")->TextUtf8();
    }
    // The texts of the four result panes.
    static std::vector<std::string> results()
    {
        std::vector<std::string> texts;
        for (const char* name :
             {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment", "EF_Info"})
            texts.push_back(window().control<MW_EditField>(name)->TextUtf8());
        return texts;
    }
};

TEST_F(TemplateRecordsTest, NoOligoBindsAcrossRecordsAndNoProductSpansTwo)
{
    const std::string bases = randomTemplate(3 * kRecordLength, 8086);
    using Rows = std::vector<std::vector<std::string>>;
    for (const int count : {2, 3}) {
        std::vector<std::string> records;
        for (int i = 0; i < count; ++i)
            records.push_back(bases.substr(static_cast<std::size_t>(i * kRecordLength),
                                           kRecordLength));
        const std::string joined = bases.substr(0, static_cast<std::size_t>(count * kRecordLength));
        const int last = (count - 1) * kRecordLength;  // the bases before the last record
        removeAllRows();
        // Across each boundary, from either strand: 10 bases on one side, 14 on the
        // other, the 3' end on the far side.
        Rows expected;
        for (int b = kRecordLength; b < count * kRecordLength; b += kRecordLength) {
            const std::string n = std::to_string(b);
            const std::string forward = cut(joined, b - 9, b + 14);
            const std::string reverse = Bio_Module::InvertDNASequence(cut(joined, b - 13, b + 10));
            addOligo("F" + n, "across " + n + " F", forward);
            addOligo("R" + n, "across " + n + " R", reverse);
            expected.push_back({"F" + n, "QF" + n, forward, "across " + n + " F", "+",
                                std::to_string(b + 14), "14", ""});
            expected.push_back({"R" + n, "QR" + n, reverse, "across " + n + " R", "-",
                                std::to_string(b - 14), "14", ""});
        }
        // A pair inside the last record, and primers inside the first.
        const struct {
            const char* name;
            std::string sequence;
            const char* strand;
            int position;
        } inside[] = {
            {"last F", cut(joined, last + 1, last + 20), "+", last + 20},
            {"last R", Bio_Module::InvertDNASequence(cut(joined, last + 41, last + 60)), "-",
             last + 40},
            {"first F", cut(joined, 1, 20), "+", 20},
            {"first R", Bio_Module::InvertDNASequence(cut(joined, 41, 60)), "-", 40},
        };
        for (const auto& o : inside) {
            addOligo(o.name, o.name, o.sequence);
            expected.push_back({o.name, std::string("Q") + o.name, o.sequence, o.name, o.strand,
                                std::to_string(o.position), "20", ""});
        }
        std::sort(expected.begin(), expected.end());

        for (const auto& form : kForms) {
            SCOPED_TRACE(std::string(form.name) + ", " + std::to_string(count) + " records");
            templateField().setText(QString::fromStdString(form.text(records)));
            degenerateCheck();
            std::vector<std::string> degenerate;
            for (const auto& row : suitableRows()) degenerate.push_back(row[3]);
            std::sort(degenerate.begin(), degenerate.end());
            EXPECT_EQ(degenerate, (std::vector<std::string>{"first F", "first R", "last F",
                                                            "last R"}));
            check();
            Rows fast = suitableRows();
            std::sort(fast.begin(), fast.end());
            EXPECT_EQ(fast, expected);
            EXPECT_EQ(text("ST_Length_of_Sequence_to_check").toStdString(),
                      std::to_string(count * kRecordLength) + " bp");

            // A pair in one record gives its product; a pair in two gives none, and
            // every pane says why, also across the end of a circular template.
            const std::vector<std::string> inTwoRecords(4, checks::kPcrPrimersInTwoRecords);
            window().control<QCheckBox>("CB_Circular")->setChecked(false);
            pick("last F");
            pick("last R");
            EXPECT_TRUE(fw::textEquals(product(), cut(joined, last + 1, last + 60)));
            pick("first F");
            EXPECT_EQ(results(), inTwoRecords);
            window().control<QCheckBox>("CB_Circular")->setChecked(true);
            pick("last F");
            pick("first R");
            EXPECT_EQ(results(), inTwoRecords);
            window().control<QCheckBox>("CB_Circular")->setChecked(false);
        }
    }
}

}  // namespace
}  // namespace checkstest
