/*
 * Turns a text into base masks through HexLookUpTable, one mask per byte; bytes that are not bases
 * give 0.
 */
#include "science/base_masks.h"

namespace PCR {

std::vector<std::uint8_t> DNAintoHex(std::string_view text)
{
    std::vector<std::uint8_t> block(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        block[i] = HexLookUpTable[static_cast<unsigned char>(text[i])];
    return block;
}

}  // namespace PCR
