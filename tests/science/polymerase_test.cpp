/*
 * Checks that SetPolymeraseProperties fills a Polymerase record from its Name, that
 * GetPolymeraseInfoText renders such a record, and that PCR::CalculateFractionOfClonesWithMutation
 * computes the mutated-clone fraction. filled() makes a record with only Name set and runs the
 * filler, so each check sees the table's values for that name. A name not in the table takes Taq's
 * values and has Name rewritten to "Taq". A known name in any letter case keeps its own spelling.
 * Filling a record again resets every field it sets, so a refilled record renders the same text as
 * a freshly filled one.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/text.h"
#include "science/polymerase.h"

namespace {

// Starts from a default record so that no field left over from earlier use can show through the
// filler.
Polymerase filled(const std::string& name)
{
    Polymerase p;
    p.Name = name;
    Bio_Module::SetPolymeraseProperties(p);
    return p;
}

TEST(Polymerases, FillByName)
{
    const Polymerase pfu = filled("Pfu");
    EXPECT_EQ(pfu.Name, "Pfu");
    EXPECT_FALSE(pfu.AddsTerminalA);
    EXPECT_EQ(pfu.Speed, "unknown");
    EXPECT_EQ(pfu.FivePrimeToThreePrimeExonucleaseActivity, "NO");
    EXPECT_EQ(pfu.ThreePrimeToFivePrimeExonucleaseActivity, "YES");
    EXPECT_EQ(pfu.ReverseTranscriptaseActivity, "na");
    EXPECT_EQ(pfu.CreatedDNAends, "blunt");
    EXPECT_EQ(pfu.VectorTargetYield, "???");
    EXPECT_EQ(pfu.GenomicTargetYield, "???");
    EXPECT_EQ(pfu.ErrorRate, 1.3e-6);

    const Polymerase velocity = filled("Velocity");
    EXPECT_EQ(velocity.Speed,
              "15 sec/kb for templates up to 5 kb; 30 sec/kb for longer Amplicons");
    EXPECT_EQ(velocity.VectorTargetYield, "unknown");
    EXPECT_EQ(velocity.GenomicTargetYield, "unknown");
    EXPECT_EQ(velocity.ErrorRate, 4.56e-7);

    EXPECT_EQ(filled("Vent (exo-)").CreatedDNAends, "70% blunt, 30% single base overhang");
    EXPECT_EQ(filled("Tgo").ErrorRate, 2.2e-6);
    // EXPECT_EQ on doubles needs the stored rate to equal the literal exactly, which holds when
    // the table stores these same literals.
    EXPECT_EQ(filled("Vent / Tli").ErrorRate, 1.0);
    // Taq enzymes do not proofread.
    EXPECT_EQ(filled("AmpliTaq").ThreePrimeToFivePrimeExonucleaseActivity, "NO");
    EXPECT_EQ(filled("AmpliTaq").FivePrimeToThreePrimeExonucleaseActivity, "YES");
}

TEST(Polymerases, UnknownNamesBecomeTaq)
{
    // Whole-name matching: a prefix ("Pf"), an extension ("Pfuu"), a trailing blank ("Taq ") and
    // the empty name all miss and fall back to Taq.
    for (const char* name : {"", "Pf", "Pfuu", "Taq ", "Cy3"}) {
        const Polymerase p = filled(name);
        // The fallback also rewrites Name, even an empty one, so the record names the enzyme whose
        // values it holds.
        EXPECT_EQ(p.Name, "Taq") << name;
        EXPECT_TRUE(p.AddsTerminalA) << name;
        EXPECT_EQ(p.ErrorRate, 2.28e-5) << name;
        EXPECT_EQ(p.ThreePrimeToFivePrimeExonucleaseActivity, "NO") << name;
    }
    // Names are matched whatever their letter case and are kept as given.
    const Polymerase lower = filled("pfu turbo");
    EXPECT_EQ(lower.Name, "pfu turbo");
    // The lower-case name got the same rate as "Pfu" above, so the case-insensitive lookup found a
    // proofreading enzyme rather than falling back to Taq.
    EXPECT_EQ(lower.ErrorRate, 1.3e-6);
}

TEST(Polymerases, FillingOverwritesHandChanges)
{
    Polymerase p = filled("Phusion");
    p.AddsTerminalA = true;
    p.Speed = "fast";
    p.ErrorRate = 0.5;
    // The second fill overwrites all three hand-set fields, so the filler assigns each field
    // rather than only those still at their defaults.
    Bio_Module::SetPolymeraseProperties(p);
    EXPECT_FALSE(p.AddsTerminalA);
    EXPECT_EQ(p.Speed, "unknown");
    EXPECT_EQ(p.ErrorRate, 4.4e-7);
    const Polymerase again = filled("Phusion");
    EXPECT_EQ(Bio_Module::GetPolymeraseInfoText(p), Bio_Module::GetPolymeraseInfoText(again));
}

TEST(Polymerases, InfoText)
{
    // The expected texts are built from EndOfLine, so they match whichever line end the platform
    // uses; each entry ends with two of them.
    const std::string e = fw::EndOfLine();
    EXPECT_EQ(Bio_Module::GetPolymeraseInfoText(filled("Taq")),
              "Speed: unknown" + e + e + "5' -> 3' Exonuclease activity: YES" + e + e +
                  "3' -> 5' Exonuclease activity: NO" + e + e +
                  "Reverse transcriptase activity: WEAK" + e + e + "DNA ends: 3'A" + e + e +
                  "Vector Target Yield: ???" + e + e + "Genomic Target Yield: ???" + e + e);
    // A record never filled: its defaults, labels with nothing after them.
    const Polymerase fresh;
    // A record never filled starts with AddsTerminalA true and ErrorRate 0; Speed defaults to
    // "unknown" while the other texts are empty, as the expected text below shows.
    EXPECT_TRUE(fresh.AddsTerminalA);
    EXPECT_EQ(fresh.ErrorRate, 0);
    EXPECT_EQ(Bio_Module::GetPolymeraseInfoText(fresh),
              "Speed: unknown" + e + e + "5' -> 3' Exonuclease activity: " + e + e +
                  "3' -> 5' Exonuclease activity: " + e + e +
                  "Reverse transcriptase activity: " + e + e + "DNA ends: " + e + e +
                  "Vector Target Yield: " + e + e + "Genomic Target Yield: " + e + e);
}

TEST(Polymerases, FractionOfClonesWithMutation)
{
    // The expected values fit 1 - ((1 + (1 - r)^n) / 2)^c, where r is the first argument, n the
    // second and c the third. For 2.28e-5 and 1000, (1 - r)^1000 ≈ 0.97746; halving 1 plus that
    // gives ≈ 0.98873; its 30th power is ≈ 0.71174, which leaves 0.28826. A rate of 1 leaves 1 -
    // 2^-30.
    EXPECT_NEAR(PCR::CalculateFractionOfClonesWithMutation(2.28e-5, 1000, 30), 0.28826572, 5e-9);
    EXPECT_NEAR(PCR::CalculateFractionOfClonesWithMutation(1.0, 1000, 30), 0.99999999907, 5e-12);
    // A zero in any argument gives exactly 0: with no cycles the power is 1, and with no length or
    // no rate the base is (1 + 1) / 2 = 1.
    EXPECT_EQ(PCR::CalculateFractionOfClonesWithMutation(2.28e-5, 1000, 0), 0.0);
    EXPECT_EQ(PCR::CalculateFractionOfClonesWithMutation(2.28e-5, 0, 30), 0.0);
    EXPECT_EQ(PCR::CalculateFractionOfClonesWithMutation(0, 1000, 30), 0.0);
    // More cycles, more mutated clones.
    EXPECT_LT(PCR::CalculateFractionOfClonesWithMutation(1.3e-6, 2000, 20),
              PCR::CalculateFractionOfClonesWithMutation(1.3e-6, 2000, 30));
}

}  // namespace
