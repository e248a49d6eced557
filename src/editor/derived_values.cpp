#include "editor/derived_values.h"

#include <cmath>

#include "calculators/field_number.h"
#include "framework/core/numbers.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"

namespace OligoValues {

namespace {

// Characters (not bytes) of a UTF-8 text other than the oligo's blanks.
int charactersWithoutBlanks(std::string_view text)
{
    int count = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!Bio_Module::IsOligoBlank(c) && (byte & 0xC0) != 0x80) ++count;
    }
    return count;
}

// A coupling efficiency is a share of the chains each step extends.
constexpr double kMostCoupling = 100.0;

// The unmasked figures: two decimals at most, which is all the chemistry gives.
std::string figure(double value) { return fw::Str(std::round(value * 100.0) / 100.0); }

}  // namespace

Derived FromSequence(std::string_view fieldText)
{
    Derived d;
    d.cleaned = Bio_Module::KeepOnlyDNA(fieldText);
    d.length = static_cast<int>(d.cleaned.size());
    d.charsLeftOut = charactersWithoutBlanks(fieldText) != d.length;
    if (d.charsLeftOut) d.leftOut = Bio_Module::LeftOutCharacters(fieldText);
    if (d.length > 0)
        d.percentGC = fw::Format(100.0 * Bio_Module::CalculateFractionGC(d.cleaned), "###.00");
    d.molecularWeight = figure(Bio_Module::MolecularWeightOfssDNA(d.cleaned));
    d.extinctionCoefficient = figure(Bio_Module::MolarExtinctionCoefficientOf_ssDNA(d.cleaned));
    return d;
}

std::string CouplingProblem(std::string_view coupling)
{
    const fw::TypedNumber typed = Calculators::ReadField(coupling);
    std::string problem = Calculators::FieldProblem(typed);
    if (problem.empty() && typed.isNumber() && typed.value > kMostCoupling)
        problem = "above " + fw::Str(kMostCoupling);
    return problem;
}

std::optional<std::string> PercentFullLength(int length, std::string_view coupling)
{
    const fw::TypedNumber typed = fw::ReadTypedNumberStrict(coupling);
    const double c = typed.value;  // 0 unless the text is one number
    if (length <= 0 || !(c > 0) || c > kMostCoupling) return std::nullopt;
    const double share = std::pow(c / 100.0, length);
    return fw::Format(share, "##.00\\ %");
}

}  // namespace OligoValues
