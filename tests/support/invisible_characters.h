#pragma once
// Characters a question may have to name that show nothing on the screen, each with
// the name it must be given, and a letter, which shows itself.
#include <vector>

namespace testsupport {

struct NamedCharacter {
    const char* character;  // UTF-8
    const char* named;      // in the question
};

inline const std::vector<NamedCharacter>& charactersThatShowNothing()
{
    static const std::vector<NamedCharacter> characters = {
        {"\u200B", "U+200B"},  // zero-width space, a format character
        {"\u00AD", "U+00AD"},  // soft hyphen
        {"\u2060", "U+2060"},  // word joiner
        {"\u2003", "U+2003"},  // em space, a blank other than the space
        {"\u202F", "U+202F"},  // narrow no-break space
        {"\u00E9", "\u00E9"},  // a letter shows itself
    };
    return characters;
}

}  // namespace testsupport
