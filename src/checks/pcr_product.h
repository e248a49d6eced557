#pragma once
// The PCR product of a primer pair on the template: the product with its primers
// in blue (and the red A of a polymerase that adds one), the inverted product, the
// alignment of both primers and the product's length.
#include <memory>
#include <string>
#include <vector>

#include "controls/sequence_document.h"

namespace checks {

inline constexpr const char* kPcrNotWorking =
    "PCR not working. Upper primer is downstream of or overlaps lower primer!";
inline constexpr const char* kPcrPrimersInTwoRecords =
    "PCR not working. Upper and lower primer lie in different records of the template!";

// A primer as the primer list holds it: its sequence as typed (its blanks are no
// bases and are left out of every text built from it) and its position
// (upper: the template position its 3' end pairs with; lower: one before the
// first template base of its site).
struct PrimerSite {
    std::string sequence;
    int position = 0;
};

// The four texts as runs that the result fields keep and read where they are
// shown. The product and the inverted product read the template between the
// primers in place, as long as it is: they share the `sequence` they were built
// from, so they show what it held whatever becomes of the template.
struct PcrProduct {
    bool works = false;
    // Why it does not work: one of the texts above.
    const char* failure = kPcrNotWorking;
    std::vector<SequenceDocument::Run> product;
    std::vector<SequenceDocument::Run> inverted;
    std::vector<SequenceDocument::Run> alignment;
    std::vector<SequenceDocument::Run> info;
};

// `sequence` is the template's sequence as the checks read it. Positions count its
// bases from 1 (a record boundary takes none); parts of the template a position
// names beyond either end are left out rather than read. No product spans two
// records: sites in two records do not work, with their own failure text, and the
// alignment shows the sites' record alone. A circular template of one record lets
// the product run across its end when the upper primer lies downstream.
PcrProduct BuildPcrProduct(std::shared_ptr<const std::string> sequence, const PrimerSite& upper,
                           const PrimerSite& lower, bool circular, bool addsTerminalA);

}  // namespace checks
