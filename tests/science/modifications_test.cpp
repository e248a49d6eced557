/*
 * Checks the modification catalogue and the explanation paragraphs against fixed expectations.
 * entries() splits the catalogue text into one name per line. The first test pins the count and a
 * few positions. The second sorts names into three outcomes: the no-message-box marker, an empty
 * text, or a given paragraph. The third walks the whole catalogue to count the names that have a
 * paragraph and the distinct paragraphs among them. Names are matched exactly, so near misses such
 * as "Cy3" without its mark or "Biotin  dT" with two blanks give an empty text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/core/text.h"
#include "science/modifications.h"

namespace {

std::vector<std::string> entries()
{
    return fw::splitLines(Bio_Module::ModificationCatalogue());
}

TEST(Modifications, CatalogueEntriesAndPositions)
{
    const auto list = entries();
    // ASSERT rather than EXPECT stops the test on a wrong count, so the indexing up to list[51]
    // below never reads past the end.
    ASSERT_EQ(list.size(), 57u);
    EXPECT_EQ(list.front(), "none");
    EXPECT_EQ(list.back(), "Uni-Link™ Amino Modifier");
    EXPECT_EQ(list[18], "Biotin");
    EXPECT_EQ(list[24], "Cy3™");
    EXPECT_EQ(list[51], "Spacer 9");
    EXPECT_EQ(list[8], "Alexa Fluor® 488 NHS Ester");
    EXPECT_EQ(list[42], "Oyster 556® NHS Ester");
    // Each line of the catalogue must hold a name; an empty element from the split fails here.
    for (const auto& name : list) EXPECT_FALSE(name.empty());
}

TEST(Modifications, ExplanationOutcomes)
{
    const std::string noBox(Bio_Module::kNoMessageBox);
    EXPECT_EQ(noBox, "No MessageBox");
    for (const char* name : {"none", "Dual Biotin", "PC Biotin", "PC Spacer"})
        EXPECT_EQ(Bio_Module::Explanation_Modification(name), noBox) << name;
    // The empty name and names that only resemble catalogue entries give an empty text, not the
    // marker text.
    for (const char* name : {"Spacer 18", "Spacer 9", "", "Cy3", "Biotin  dT", "Texas Red"})
        EXPECT_EQ(Bio_Module::Explanation_Modification(name), "") << name;

    EXPECT_EQ(Bio_Module::Explanation_Modification("Texas Red®-X NHS Ester"),
              "Texas Red®-X is a commonly used red wavelength fluorescent dye. It is available "
              "only as an NHS ester and must be attached to an amino-modified oligonucleotide.");
    EXPECT_EQ(Bio_Module::Explanation_Modification("dSpacer"),
              "The 1’,2’-Dideoxyribose modification is used to introduce a stable abasic site "
              "within an oligonucleotide. It is a ribose phosphoramidite without an attached "
              "base.");
    EXPECT_EQ(Bio_Module::Explanation_Modification("Phosphorylation"),
              "5’ Phosphorylation is needed if an oligo is used as a substrate for DNA ligase. "
              "3’ Phosphorylation will inhibit degradation by some 3’-exonucleases and can be "
              "used to block extension by DNA polymerases.");
}

TEST(Modifications, SharedAndDistinctParagraphs)
{
    // The function is held as a plain function value, which needs Explanation_Modification to be a
    // single, non-overloaded function taking one name.
    const auto explain = Bio_Module::Explanation_Modification;
    EXPECT_EQ(explain("Alexa Fluor® 488 NHS Ester"), explain("Alexa Fluor® 750 NHS Ester"));
    EXPECT_EQ(explain("Cy3™"), explain("Cy5.5™"));
    EXPECT_EQ(explain("isodC"), explain("isodG"));
    EXPECT_NE(explain("Iowa Black FQ™"), explain("Iowa Black RQ™"));

    // Every entry but the six without a paragraph has one; 34 distinct in all.
    std::set<std::string> paragraphs;
    int described = 0;
    for (const auto& name : entries()) {
        const std::string text = explain(name);
        // Both outcomes without a paragraph are skipped, so of the 57 entries, 51 counted leaves
        // the six that give the marker or an empty text.
        if (text.empty() || text == Bio_Module::kNoMessageBox) continue;
        ++described;
        paragraphs.insert(text);
    }
    EXPECT_EQ(described, 51);
    // The set folds paragraphs that several names share, such as the Alexa Fluor and Cy pairs
    // above, so 51 names come down to 34 texts.
    EXPECT_EQ(paragraphs.size(), 34u);
}

}  // namespace
