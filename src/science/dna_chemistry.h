#pragma once
// Derived values of a single-stranded DNA sequence: extinction coefficient at
// 260 nm (nearest-neighbour method), molecular weight, GC fraction, and the
// concentration from an absorbance. Plain functions on built-in tables.
#include <string>
#include <string_view>

namespace Bio_Module {

// Settings of the oligo editor's automatic calculations and the chosen DNA size
// marker, loaded from and saved to the preferences. Nothing here reads them.
extern bool AutoCalculate_Length;
extern bool AutoCalculate_MW;
extern bool AutoCalculate_PercentGC;
extern bool AutoCalculate_Extinction_Coefficient;
extern bool AutoCalculate_TM_1M_NaCl;
extern bool AutoCalculate_TM_50mM_NaCl;
extern std::string DNA_ladder_used;

// Nearest-neighbour value (M^-1 cm^-1) of a one- or two-letter key of A, C, G, T, N;
// 0 for any other key.
double MolarExtinctionCoefficient(std::string_view key);
// Extinction coefficient of the single strand at 260 nm; any text (it keeps only
// the IUPAC letters, so dropped characters do not separate a pair).
double MolarExtinctionCoefficientOf_ssDNA(std::string_view sequence);
// Molecular weight in g/mol; 0 when none of the fifteen IUPAC letters occurs.
double MolecularWeightOfssDNA(std::string_view sequence);
// G+C fraction (0..1) under the alphabet in use (AlphabetInUse); -1 for an empty
// text or a text the alphabet's filter empties.
double CalculateFractionGC(std::string_view sequence);
// Molar concentration for a 1 cm light path (Beer-Lambert); the coefficient is not
// checked, so 0 gives infinity or NaN.
double CalculateConcentration(double extinctionCoefficient, double absorbance);

}  // namespace Bio_Module
