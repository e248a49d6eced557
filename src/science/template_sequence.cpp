#include "science/template_sequence.h"

#include "science/dna_text.h"

namespace Bio_Module {

std::string TemplateSequence(std::string_view text)
{
    return TemplateSequence(text, AlphabetInUse(), TemplateReader::State::LineStart);
}

std::string TemplateSequence(std::string_view text, alphabet::LetterClass letters,
                             TemplateReader::State start)
{
    TemplateReader reader(letters, start);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) reader.takeInto(out, static_cast<unsigned char>(c));
    return out;
}

}  // namespace Bio_Module
