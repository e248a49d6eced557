/*
 * Joins an oligo's sequence, number, name and, for format 3 only, its description into one Amplify
 * line without a line end.
 */
#include "formats/amplify_file.h"

namespace AmplifyFile {

std::string Line(int format, std::string_view sequence, std::string_view number,
                 std::string_view name, std::string_view description)
{
    std::string line;
    // The extra 4 covers the separators: TAB and "#", the blank, and format 3's TAB before the
    // description.
    line.reserve(sequence.size() + number.size() + name.size() + description.size() + 4);
    line.append(sequence).append("\t#").append(number).append(" ").append(name);
    if (format == 3) line.append("\t").append(description);
    return line;
}

}  // namespace AmplifyFile
