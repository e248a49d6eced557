// Templates as biologists copy them, pasted into the template field: a gap of N,
// single IUPAC codes and U, GenBank's sequence part (ORIGIN, numbered lines, //),
// EMBL's (the SQ line, lines that end in their count, //), a FASTA text with a
// byte-order mark before its header, and the line forms copying adds (blanks
// before a header's ">", U+2028, U+2029 and NEL as line ends, ORIGIN and SQ in
// lower case, a form feed or a no-break space as a blank). Under every alphabet the length, the cursor
// line, every oligo's site and the PCR product equal the truth written beside the
// fixtures (data/copied_forms/truth.txt: found by plain string search in the
// sequence each form stands for, built from the lambda genome).
#include <QApplication>
#include <QClipboard>
#include <QFile>

#include <map>
#include <sstream>

#include "checks_fixture.h"
#include "controls/edit_field.h"
#include "controls/sequence_view.h"
#include "framework/core/text.h"
#include "science/polymerase.h"

namespace checkstest {
namespace {

struct Site {
    std::string strand;  // "+", "-" or "none"
    std::string position;
};

struct Form {
    std::string length;
    std::map<std::string, std::string> oligos;  // name: sequence
    std::map<std::string, Site> sites;          // name: the site the check finds
    std::string upper, lower, productLength, product;
};

QString fixture(const std::string& name)
{
    QFile file(QStringLiteral(SW_TEST_DATA_DIR "/copied_forms/") + QString::fromStdString(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    // A pasted text keeps its byte-order mark (QString::fromUtf8 would drop it).
    QByteArray bytes = file.readAll();
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    if (mark) bytes.remove(0, 3);
    return (mark ? QString(QChar(0xFEFF)) : QString()) + QString::fromUtf8(bytes);
}

std::map<std::string, Form> readTruth()
{
    std::map<std::string, Form> forms;
    std::istringstream lines(fixture("truth.txt").toStdString());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, form;
        words >> kind >> form;
        Form& f = forms[form];
        if (kind == "length") {
            words >> f.length;
        } else if (kind == "oligo") {
            std::string name, sequence;
            Site site;
            words >> name >> sequence >> site.strand >> site.position;
            f.oligos[name] = sequence;
            f.sites[name] = site;
        } else if (kind == "product") {
            words >> f.upper >> f.lower >> f.productLength >> f.product;
        } else {
            forms.erase(form);  // a comment
        }
    }
    return forms;
}

struct TemplateCopiedFormsTest : ChecksTest {
    std::shared_ptr<Polymerase> savedPolymerase = Bio_Module::Polymerase_used;

    void SetUp() override
    {
        ChecksTest::SetUp();
        Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
        Bio_Module::Polymerase_used->AddsTerminalA = false;
    }
    void TearDown() override
    {
        Bio_Module::Polymerase_used = savedPolymerase;
        ChecksTest::TearDown();
    }

    static void paste(const QString& text)
    {
        templateField().setText(QString());
        QGuiApplication::clipboard()->setText(text);
        templateField().sequenceView()->paste();
    }
    // The suitable rows of the last check: name: site.
    static std::map<std::string, Site> sites()
    {
        std::map<std::string, Site> found;
        for (const auto& row : suitableRows()) found[row[3]] = {row[4], row[5]};
        return found;
    }
    static void pick(const std::string& name)
    {
        for (int r = 0; r < suitable().ListCount(); ++r)
            if (suitable().Cell(r, 3) == name) window().SetStrandwright_ResultBox_Selected_Row(r);
        window().LB_Suitable_Oligos_DoubleClick();
    }
};

TEST_F(TemplateCopiedFormsTest, EveryFormGivesTheTruePositionsLengthAndProduct)
{
    const std::map<std::string, Form> forms = readTruth();
    ASSERT_EQ(forms.size(), 11u);
    for (const char* alphabet : {"GATC", "IUPAC", "extendedIUPAC"}) {
        Bio_Module::AllowedDNAcharacters = alphabet;
        for (const auto& [name, form] : forms) {
            SCOPED_TRACE(name + " under " + alphabet);
            removeAllRows();
            int number = 0;
            for (const auto& [oligo, sequence] : form.oligos)
                addOligo(std::to_string(++number), oligo, sequence);
            const QString pasted = fixture(name);
            paste(pasted);
            ASSERT_EQ(templateField().Text(), pasted);  // as it is, a mark included
            ASSERT_EQ(pasted.startsWith(QChar(0xFEFF)), name == "bom_fasta.txt");
            const int end = static_cast<int>(pasted.size());

            const QString length = QString::fromStdString(form.length);
            EXPECT_EQ(text("ST_Length_of_Sequence_to_check"), length + " bp");
            templateField().select(0, end);
            EXPECT_EQ(text("ST_Selected_Range"), "selected: 1 - " + length);
            templateField().select(end, 0);
            EXPECT_EQ(text("ST_Selected_Range"), "Cursor at: " + length);

            check();
            std::map<std::string, Site> expected;
            for (const auto& [oligo, site] : form.sites)
                if (site.strand != "none") expected[oligo] = site;
            const std::map<std::string, Site> found = sites();
            EXPECT_EQ(found.size(), expected.size());
            for (const auto& [oligo, site] : expected) {
                SCOPED_TRACE(oligo);
                ASSERT_EQ(found.count(oligo), 1u);
                EXPECT_EQ(found.at(oligo).strand, site.strand);
                EXPECT_EQ(found.at(oligo).position, site.position);
            }

            pick(form.upper);
            pick(form.lower);
            EXPECT_EQ(window().control<MW_EditField>("EF_Info")->TextUtf8(),
                      "Length of PCR product: " + form.productLength + " bp\n\n");
            const std::string product =
                window().control<MW_EditField>("EF_PCR_Product")->TextUtf8();
            EXPECT_TRUE(fw::textEquals(product, form.product)) << product;
        }
    }
}

}  // namespace
}  // namespace checkstest
