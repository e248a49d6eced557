/*
 * Defines the twenty shared amino-acid records and fills them from one table of built-in values.
 * InitialiseAminoAcids must run before any record is read, because every pointer starts empty.
 */
#include "science/amino_acids.h"

namespace Bio_Module {

// A default shared_ptr is null, so reading a record before initialisation dereferences nothing.
std::shared_ptr<AminoAcid> Alanine;
std::shared_ptr<AminoAcid> Arginine;
std::shared_ptr<AminoAcid> Asparagine;
std::shared_ptr<AminoAcid> AsparticAcid;
std::shared_ptr<AminoAcid> Cysteine;
std::shared_ptr<AminoAcid> GlutamicAcid;
std::shared_ptr<AminoAcid> Glutamine;
std::shared_ptr<AminoAcid> Glycine;
std::shared_ptr<AminoAcid> Histidine;
std::shared_ptr<AminoAcid> Isoleucine;
std::shared_ptr<AminoAcid> Leucine;
std::shared_ptr<AminoAcid> Lysine;
std::shared_ptr<AminoAcid> Methionine;
std::shared_ptr<AminoAcid> Phenylalanine;
std::shared_ptr<AminoAcid> Proline;
std::shared_ptr<AminoAcid> Serine;
std::shared_ptr<AminoAcid> Threonine;
std::shared_ptr<AminoAcid> Tryptophan;
std::shared_ptr<AminoAcid> Tyrosine;
std::shared_ptr<AminoAcid> Valine;

void InitialiseAminoAcids()
{
    // Pairs each global's address with its values, so that one loop can fill every global instead
    // of twenty separate assignments.
    struct Row {
        std::shared_ptr<AminoAcid>* global;
        AminoAcid values;
    };
    // Name, code, letter, mass, pI, pK1, pK2, hydropathy, side-chain pK, essential
    const Row rows[] = {
        {&Alanine, {"Alanine", "Ala", "A", 89.09404, 6.01, 2.35, 9.87, 1.8, 0, false}},
        {&Arginine, {"Arginine", "Arg", "R", 174.20274, 10.76, 1.82, 8.99, -4.5, 12.48, true}},
        {&Asparagine, {"Asparagine", "Asn", "N", 132.11904, 5.41, 2.14, 8.72, -3.5, 0, false}},
        {&AsparticAcid,
         {"Aspartic acid", "Asp", "D", 133.10384, 2.85, 1.99, 9.9, -3.5, 3.9, false}},
        {&Cysteine, {"Cysteine", "Cys", "C", 121.15404, 5.05, 1.92, 10.7, 2.5, 8.18, false}},
        {&GlutamicAcid,
         {"Glutamic acid", "Glu", "E", 147.13074, 3.15, 2.1, 9.47, -3.5, 4.07, false}},
        {&Glutamine, {"Glutamine", "Gln", "Q", 146.14594, 5.65, 2.17, 9.13, -3.5, 0, false}},
        {&Glycine, {"Glycine", "Gly", "G", 75.06714, 6.06, 2.35, 9.78, -0.4, 0, false}},
        {&Histidine, {"Histidine", "His", "H", 155.15634, 7.6, 1.8, 9.33, -3.2, 6.04, true}},
        {&Isoleucine, {"Isoleucine", "Ile", "I", 131.17464, 6.05, 2.32, 9.76, 4.5, 0, true}},
        {&Leucine, {"Leucine", "Leu", "L", 131.17464, 6.01, 2.33, 9.74, 3.8, 0, true}},
        {&Lysine, {"Lysine", "Lys", "K", 146.18934, 9.6, 2.16, 9.06, -3.9, 10.54, true}},
        {&Methionine, {"Methionine", "Met", "M", 149.20784, 5.74, 2.13, 9.28, 1.9, 0, true}},
        {&Phenylalanine,
         {"Phenylalanine", "Phe", "F", 165.19184, 5.49, 2.2, 9.31, 2.8, 0, true}},
        {&Proline, {"Proline", "Pro", "P", 115.13194, 6.3, 1.95, 10.64, -1.6, 0, false}},
        {&Serine, {"Serine", "Ser", "S", 105.09344, 5.68, 2.19, 9.21, -0.8, 0, false}},
        {&Threonine, {"Threonine", "Thr", "T", 119.12034, 5.6, 2.09, 9.1, -0.7, 0, true}},
        {&Tryptophan, {"Tryptophan", "Trp", "W", 204.22844, 5.89, 2.46, 9.41, -0.9, 0, true}},
        {&Tyrosine, {"Tyrosine", "Tyr", "Y", 181.19124, 5.64, 2.2, 9.21, -1.3, 10.46, false}},
        {&Valine, {"Valine", "Val", "V", 117.14784, 6, 2.39, 9.74, 4.2, 0, true}},
    };
    // Each row's values are copied into a new record, in the field order of AminoAcid; for
    // example, Arginine gets mass 174.20274, pI 10.76, side-chain pK 12.48 and essential true.
    // Calling the function again gives every global a fresh record, while anyone still holding an
    // old pointer keeps the old one.
    for (const Row& row : rows) *row.global = std::make_shared<AminoAcid>(row.values);
}

}  // namespace Bio_Module
