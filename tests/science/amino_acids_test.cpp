/*
 * Checks the 20 amino-acid records that InitialiseAminoAcids puts in Bio_Module's global shared
 * pointers. One test compares names, codes and one-letter codes row by row and checks that all
 * three are distinct across the 20 records. Another checks the stored values and the essential and
 * side-chain pKa classes. A third checks that a second initialisation makes new records with equal
 * contents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "science/amino_acids.h"

namespace {

// Returns pointers to the shared pointers themselves, not to their records, so a later
// initialisation that replaces a record is still seen through them.
std::vector<std::shared_ptr<AminoAcid>*> allGlobals()
{
    using namespace Bio_Module;
    return {&Alanine,    &Arginine,   &Asparagine, &AsparticAcid,  &Cysteine,
            &GlutamicAcid, &Glutamine, &Glycine,   &Histidine,     &Isoleucine,
            &Leucine,    &Lysine,     &Methionine, &Phenylalanine, &Proline,
            &Serine,     &Threonine,  &Tryptophan, &Tyrosine,      &Valine};
}

TEST(AminoAcids, EachGlobalHoldsItsOwnRecord)
{
    // Each test initialises first, so the globals hold records whatever order the tests run in.
    Bio_Module::InitialiseAminoAcids();
    struct Row {
        std::shared_ptr<AminoAcid>* global;
        const char* name;
        const char* code;
        const char* letter;
    };
    const Row rows[] = {
        {&Bio_Module::Alanine, "Alanine", "Ala", "A"},
        {&Bio_Module::AsparticAcid, "Aspartic acid", "Asp", "D"},
        {&Bio_Module::GlutamicAcid, "Glutamic acid", "Glu", "E"},
        {&Bio_Module::Glutamine, "Glutamine", "Gln", "Q"},
        {&Bio_Module::Phenylalanine, "Phenylalanine", "Phe", "F"},
        {&Bio_Module::Tryptophan, "Tryptophan", "Trp", "W"},
        {&Bio_Module::Valine, "Valine", "Val", "V"},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(*r.global) << r.name;
        EXPECT_EQ((*r.global)->Name, r.name);
        EXPECT_EQ((*r.global)->Abbreviation, r.code);
        EXPECT_EQ((*r.global)->OneLetterCode, r.letter);
    }
    std::set<std::string> names, letters, codes;
    for (auto* global : allGlobals()) {
        ASSERT_TRUE(*global);
        names.insert((*global)->Name);
        letters.insert((*global)->OneLetterCode);
        codes.insert((*global)->Abbreviation);
    }
    // Twenty distinct entries in each set mean no two globals share a record's name, letter or
    // code.
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(letters.size(), 20u);
    EXPECT_EQ(codes.size(), 20u);
}

TEST(AminoAcids, ValuesAndClasses)
{
    Bio_Module::InitialiseAminoAcids();
    // The values are compared exactly, so they must be stored as these very literals.
    EXPECT_EQ(Bio_Module::Alanine->mass, 89.09404);
    EXPECT_EQ(Bio_Module::Alanine->HydropathyIndex, 1.8);
    EXPECT_EQ(Bio_Module::Glycine->mass, 75.06714);
    EXPECT_EQ(Bio_Module::Arginine->HydropathyIndex, -4.5);
    EXPECT_EQ(Bio_Module::Arginine->pKa, 12.48);
    EXPECT_EQ(Bio_Module::Cysteine->pK2, 10.7);
    EXPECT_EQ(Bio_Module::Histidine->pI, 7.6);
    EXPECT_EQ(Bio_Module::Isoleucine->mass, Bio_Module::Leucine->mass);

    std::set<std::string> essential, noSideChainPk;
    double lowestPk = 100, highestPk = 0;
    for (auto* global : allGlobals()) {
        const AminoAcid& a = **global;
        if (a.essential) essential.insert(a.Name);
        // A pKa of 0 marks an amino acid without a side-chain pKa; 13 of the 20 are like this, and
        // the other seven range from 3.9 to 12.48.
        if (a.pKa == 0) {
            noSideChainPk.insert(a.Name);
        } else {
            lowestPk = std::min(lowestPk, a.pKa);
            highestPk = std::max(highestPk, a.pKa);
        }
    }
    EXPECT_EQ(essential, (std::set<std::string>{"Arginine", "Histidine", "Isoleucine",
                                                "Leucine", "Lysine", "Methionine",
                                                "Phenylalanine", "Threonine", "Tryptophan",
                                                "Valine"}));
    EXPECT_EQ(noSideChainPk.size(), 13u);
    EXPECT_EQ(lowestPk, 3.9);
    EXPECT_EQ(highestPk, 12.48);
}

TEST(AminoAcids, InitialisingAgainGivesNewRecordsWithTheSameValues)
{
    Bio_Module::InitialiseAminoAcids();
    // The copy keeps the old record alive, so its address cannot be reused by the new one and the
    // comparison below is meaningful.
    const auto oldRecord = Bio_Module::Tyrosine;
    Bio_Module::InitialiseAminoAcids();
    ASSERT_TRUE(Bio_Module::Tyrosine);
    EXPECT_NE(Bio_Module::Tyrosine.get(), oldRecord.get());
    EXPECT_EQ(Bio_Module::Tyrosine->Name, oldRecord->Name);
    EXPECT_EQ(Bio_Module::Tyrosine->pKa, oldRecord->pKa);
    EXPECT_FALSE(Bio_Module::Tyrosine->essential);
}

}  // namespace
