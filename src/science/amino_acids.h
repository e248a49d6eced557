#pragma once
// Reference table of the twenty standard amino acids, built once at start-up.
#include <memory>
#include <string>

struct AminoAcid {
    std::string Name;           // English name, as listed and looked up
    std::string Abbreviation;   // three-letter code
    std::string OneLetterCode;
    double mass = 0;            // molecular weight of the free amino acid, g/mol
    double pI = 0;              // isoelectric point
    double pK1 = 0;             // alpha-carboxyl group
    double pK2 = 0;             // alpha-amino group
    double HydropathyIndex = 0; // Kyte-Doolittle
    double pKa = 0;             // side chain; 0 where it has none
    bool essential = false;
};

namespace Bio_Module {

// Each holds its record after InitialiseAminoAcids, nothing before.
extern std::shared_ptr<AminoAcid> Alanine;
extern std::shared_ptr<AminoAcid> Arginine;
extern std::shared_ptr<AminoAcid> Asparagine;
extern std::shared_ptr<AminoAcid> AsparticAcid;
extern std::shared_ptr<AminoAcid> Cysteine;
extern std::shared_ptr<AminoAcid> GlutamicAcid;
extern std::shared_ptr<AminoAcid> Glutamine;
extern std::shared_ptr<AminoAcid> Glycine;
extern std::shared_ptr<AminoAcid> Histidine;
extern std::shared_ptr<AminoAcid> Isoleucine;
extern std::shared_ptr<AminoAcid> Leucine;
extern std::shared_ptr<AminoAcid> Lysine;
extern std::shared_ptr<AminoAcid> Methionine;
extern std::shared_ptr<AminoAcid> Phenylalanine;
extern std::shared_ptr<AminoAcid> Proline;
extern std::shared_ptr<AminoAcid> Serine;
extern std::shared_ptr<AminoAcid> Threonine;
extern std::shared_ptr<AminoAcid> Tryptophan;
extern std::shared_ptr<AminoAcid> Tyrosine;
extern std::shared_ptr<AminoAcid> Valine;

// Puts a new record with the built-in values into each of the twenty globals.
void InitialiseAminoAcids();

}  // namespace Bio_Module
