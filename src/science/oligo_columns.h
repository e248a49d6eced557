#pragma once
// The columns of the oligo lists by name, counted from 0: the oligo row (a line of
// the oligo database file and a row of the main window's oligo list), a row that a
// template check finds (the suitable oligos) and a row of the selected primer
// pair. Column numbers of these lists are written here and nowhere else.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The oligo row: field k of a database line (counted from 1) is column k - 1;
// a line may hold fields beyond these, which a save writes back.
enum class OligoColumn : int {
    Number,
    Quality,
    Name,
    Sequence,
    OrderedBy,
    Institute,
    Date,
    InternalPONumber,
    Supplier,
    Scale,
    Purity,
    Modifications,
    OrderNumber,
    PrimerOrderNumber,
    Description,
    Comments,
    OD,
    Micrograms,
    MolecularWeight,
    Nanomoles,
    ExtinctionCoefficient,
    CouplingEfficiency,
    Tm1M,
    Tm50mM,  // Tm at 50 mM Na+
    PercentGC,
    MadeUpIn,
    MicromolarConcentration,
    Modification5,
    Modification3,
    ResuspensionVolume,
    // What the oligo was delivered as: the first field after the 30 that readers
    // of oligo rows know, so that they never look at it.
    DeliveredAs,
};
inline constexpr int kOligoColumns = 31;
// Some cells of an oligo row, each with its column.
using OligoCells = std::vector<std::pair<OligoColumn, std::string>>;

// A suitable oligo, as the checks list it (one more column than it fills).
enum class SuitableColumn : int {
    Number,
    Quality,
    Sequence,
    Name,
    Strand,    // "+" or "-"
    Position,
    Strength,  // "Strength [%]"
    Tm,
};
inline constexpr int kSuitableColumns = 9;

// A row of the selected primer pair: its label ("upper:", "lower:"), then the
// suitable oligo's cells but its strand.
enum class PrimerColumn : int {
    Label,
    Number,
    Quality,
    Sequence,
    Name,
    Position,
    Strength,
    Tm,
};
inline constexpr int kPrimerColumns = 8;
// The cell of a primer row that takes each cell of the suitable row picked.
inline constexpr std::pair<PrimerColumn, SuitableColumn> kPrimerTakes[] = {
    {PrimerColumn::Number, SuitableColumn::Number},
    {PrimerColumn::Quality, SuitableColumn::Quality},
    {PrimerColumn::Sequence, SuitableColumn::Sequence},
    {PrimerColumn::Name, SuitableColumn::Name},
    {PrimerColumn::Position, SuitableColumn::Position},
    {PrimerColumn::Strength, SuitableColumn::Strength},
    {PrimerColumn::Tm, SuitableColumn::Tm},
};

// The column's number, for the lists' cell accessors.
template <class Column>
    requires std::is_enum_v<Column>
constexpr int col(Column c)
{
    return static_cast<int>(c);
}
