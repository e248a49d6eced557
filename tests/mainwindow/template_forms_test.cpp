// The same genome given every way a biologist gives it (one plain line, a FASTA
// file opened, dropped or pasted, a GenBank-style numbered block, two FASTA
// records) gives the same suitable oligos, positions, PCR product and length.
#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include <cstdio>

#include "checks_fixture.h"
#include "controls/edit_field.h"
#include "controls/sequence_view.h"
#include "framework/core/text.h"
#include "science/polymerase.h"
#include "science/template_sequence.h"

namespace checkstest {
namespace {

constexpr const char* kHeader =
    ">gi|9626243|ref|NC_001416.1| Enterobacteria phage lambda, complete genome";

// Lines of `width` letters, each ended by a line end.
std::string inLines(const std::string& t, std::size_t width)
{
    std::string out;
    for (std::size_t i = 0; i < t.size(); i += width) out.append(t, i, width).append("\n");
    return out;
}

// GenBank's form: lower case, blocks of 10 letters, the position before each line.
std::string numberedBlocks(const std::string& t)
{
    std::string out;
    for (std::size_t i = 0; i < t.size(); i += 60) {
        char number[24];
        std::snprintf(number, sizeof number, "%9zu", i + 1);
        out += number;
        for (std::size_t k = i; k < std::min(t.size(), i + 60); k += 10)
            out.append(" ").append(fw::lowerAscii(t.substr(k, 10)));
        out += "\n";
    }
    return out + "//\n";
}

struct Outcome {
    std::vector<std::vector<std::string>> fast, degenerate;
    std::string length, product, info;
    bool operator==(const Outcome&) const = default;
};

struct TemplateFormsTest : ChecksTest {
    std::shared_ptr<Polymerase> savedPolymerase = Bio_Module::Polymerase_used;
    // A genome of 3000 bases; FASTA lines of 70 put line ends after 1190 and 1400.
    std::string genome = randomTemplate(3000, 4711);

    void SetUp() override
    {
        ChecksTest::SetUp();
        Bio_Module::AllowedDNAcharacters = "GATC";
        Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
        Bio_Module::Polymerase_used->AddsTerminalA = false;
        // Upper primer ending on 1200, its site across the line end after 1190;
        // lower primer on 1401..1422, so the product holds 242 bases.
        addOligo("1", "lam1200F", cut(genome, 1181, 1200));
        addOligo("2", "lam1400R", Bio_Module::InvertDNASequence(cut(genome, 1401, 1422)));
        addOligo("3", "lam2500F", fw::lowerAscii(cut(genome, 2481, 2502)));
    }
    void TearDown() override
    {
        Bio_Module::Polymerase_used = savedPolymerase;
        ChecksTest::TearDown();
    }

    static Outcome outcome()
    {
        Outcome o;
        degenerateCheck();
        o.degenerate = suitableRows();
        check();
        o.fast = suitableRows();
        for (const char* name : {"lam1200F", "lam1400R"}) {
            for (int r = 0; r < suitable().ListCount(); ++r)
                if (suitable().Cell(r, 3) == name) window().SetStrandwright_ResultBox_Selected_Row(r);
            window().LB_Suitable_Oligos_DoubleClick();
        }
        o.length = text("ST_Length_of_Sequence_to_check").toStdString();
        o.product = window().control<MW_EditField>("EF_PCR_Product")->TextUtf8();
        o.info = window().control<MW_EditField>("EF_Info")->TextUtf8();
        return o;
    }
};

TEST_F(TemplateFormsTest, EveryWayOfGivingTheTemplateGivesTheSameResults)
{
    templateField().setText(QString::fromStdString(genome));
    const Outcome plain = outcome();
    using Rows = std::vector<std::vector<std::string>>;
    ASSERT_EQ(plain.fast,
              (Rows{
                  {"1", "Q1", cut(genome, 1181, 1200), "lam1200F", "+", "1200", "20", ""},
                  {"2", "Q2", Bio_Module::InvertDNASequence(cut(genome, 1401, 1422)), "lam1400R",
                   "-", "1400", "22", ""},
                  {"3", "Q3", fw::lowerAscii(cut(genome, 2481, 2502)), "lam2500F", "+", "2502",
                   "22", ""},
              }));
    EXPECT_EQ(plain.length, "3000 bp");
    EXPECT_EQ(plain.product.size(), 242u);
    EXPECT_EQ(plain.info, "Length of PCR product: 242 bp\n\n");
    EXPECT_EQ(plain.degenerate.size(), 3u);

    const std::string fasta = std::string(kHeader) + "\n" + inLines(genome, 70);
    const struct {
        const char* name;
        std::function<void()> give;
    } forms[] = {
        {"FASTA opened",
         [&] {
             dialogs.files.push_back(write("lambda.fa", QByteArray::fromStdString(fasta)));
             window().runMenuHandler("File_OpenTemplateSequence");
         }},
        {"FASTA dropped (CRLF)",
         [&] {
             std::string crlf;
             for (char c : fasta) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             emit templateField().DropObject(
                 {QString::fromStdString(write("lambda.fa", QByteArray::fromStdString(crlf)))});
         }},
        {"FASTA pasted",
         [&] {
             templateField().setText(QString());
             QGuiApplication::clipboard()->setText(QString::fromStdString(fasta));
             templateField().sequenceView()->paste();
         }},
        {"numbered blocks",
         [&] { templateField().setText(QString::fromStdString(numberedBlocks(genome))); }},
        {"two FASTA records, read one after the other",
         [&] {
             templateField().setText(QString::fromStdString(
                 ">part one\n" + inLines(genome.substr(0, 1500), 60) + ">part two\n" +
                 inLines(genome.substr(1500), 60)));
         }},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        templateField().setText("X");  // a change in between, so every form is a new text
        form.give();
        // Two records are read one after the other, a boundary between them.
        const bool twoRecords = std::string_view(form.name).starts_with("two FASTA records");
        EXPECT_TRUE(fw::textEquals(
            templateField().Sequence(),
            twoRecords ? genome.substr(0, 1500) + Bio_Module::kRecordBoundary + genome.substr(1500)
                       : genome));
        const Outcome o = outcome();
        EXPECT_EQ(o.fast, plain.fast);
        EXPECT_EQ(o.degenerate, plain.degenerate);
        EXPECT_EQ(o.length, plain.length);
        EXPECT_TRUE(fw::textEquals(o.product, plain.product))  // the template's case kept
            << o.product;
        EXPECT_EQ(o.info, plain.info);
    }
}

}  // namespace
}  // namespace checkstest
