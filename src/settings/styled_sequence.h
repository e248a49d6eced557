#pragma once
// The other strand of a styled DNA sequence, every base keeping its style: the
// inverted PCR product shows its primers in the colours of the product.
#include "framework/core/styled_text.h"

namespace Global_Methods {

// A new styled text of the source's runs from last to first, each run's text
// replaced by the strand that pairs with it (Bio_Module::PairedStrand: a U's
// partner is A) and its style kept; the source is left alone. An empty styled
// text after a reported error.
fw::StyledText InvertStyledText(const fw::StyledText& source);

}  // namespace Global_Methods
