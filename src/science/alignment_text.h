#pragma once
// The plain-text block that shows one primer laid on its site in the template, for
// the product window's fixed-width alignment field.
#include <string>
#include <string_view>

namespace Bio_Module {

// Five lines joined by the end-of-line, none after the last: a heading with the
// number of pairing positions, an empty line, then for strand "+" the primer, a
// bar under each base that pairs and the template segment with six bases after
// it; for any other strand the segment with seven bases before it, the bars and
// the strand that pairs with the primer (Bio_Module::PairedStrand), which reads
// along the template's written strand. `primer` is the oligo as typed; a bar
// stands where its base pairs with the template's as the binding search pairs
// them (science/base_pairing.h): on the template's strand for "+", on the other
// strand otherwise. `position` is the 1-based template position of the last byte
// under the primer. Template positions before the first byte give blanks in the
// segment, those after the last give nothing.
std::string Alignment(std::string_view primer, std::string_view templateText, int position,
                      std::string_view strand);

}  // namespace Bio_Module
