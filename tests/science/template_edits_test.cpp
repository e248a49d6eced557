// Keep only on a part of a template: what follows the part decides what may go.
#include <gtest/gtest.h>

#include <string>

#include "science/template_edits.h"

namespace {

// A character at a line's start goes only where what stays after it shows that
// the rest of the line reads as before: a letter that opens a sequence word, or
// the text's end. Where nothing is known of what follows, it stays.
TEST(KeepOnlyTemplateLetters, ACharacterBeforeWhatIsNotKnownStays)
{
    using State = Bio_Module::TemplateReader::State;
    const auto gatc = Bio_Module::alphabet::kGATC;
    const struct {
        const char* name;
        const char* text;
        const char* after;
        bool afterEndsText;
        const char* kept;
    } cases[] = {
        {"nothing known after it", "N", "", false, "N"},
        {"the text's end after it", "N", "", true, ""},
        {"a letter that opens a word after it", "N", "AC", false, ""},
        {"a header's > after it", "N", ">AC", true, "N"},
        {"a label after it", "N", "45 AC", true, "N"},
        {"a first word S after it", "N", "SQ AC", true, "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bio_Module::KeepOnlyTemplateLetters("", c.text, c.after, c.afterEndsText, gatc,
                                                      State::LineStart),
                  c.kept);
    }
}

}  // namespace
