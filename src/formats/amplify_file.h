#pragma once
// The list files of the outside PCR program Amplify: per oligo one line of
// sequence, TAB, "#", number, one blank and name; the Amplify 3 variant adds TAB
// and the description.
#include <string>
#include <string_view>

namespace AmplifyFile {

// One line, without its line end. `description` is written only for Amplify 3
// (format 3); pass it empty to end the line with the TAB.
std::string Line(int format, std::string_view sequence, std::string_view number,
                 std::string_view name, std::string_view description);

}  // namespace AmplifyFile
