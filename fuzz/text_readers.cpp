// Entry points for the readers of text files, fields and the update page.
#include <algorithm>
#include <cmath>
#include <vector>

#include "entry_points.h"
#include "formats/column_widths.h"
#include "formats/old_preferences_file.h"
#include "formats/oligo_database_file.h"
#include "formats/update_page.h"
#include "framework/core/numbers.h"
#include "framework/one_copy/lock_lines.h"
#include "framework/one_copy/socket_request.h"
#include "framework/text_file.h"
#include "plist/xml_text.h"
#include "science/oligo_columns.h"
#include "science/dna_text.h"
#include "science/template_edits.h"
#include "science/template_sequence.h"
#include "support.h"

namespace FuzzEntry {

namespace {

// The lines ParseLines makes of a text: a text of no bytes holds none, and a line
// end after the last line adds none.
std::size_t lineCount(std::string_view text)
{
    if (text.empty()) return 0;
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (i + 1 < text.size()) ++lines;
    }
    return lines;
}

// A list file as opening or importing reads it: decoded, then one row per line.
void readListFile(const std::uint8_t* data, std::size_t size, const std::vector<int>& fields,
                  const std::vector<int>& columns)
{
    const std::optional<std::string> text = fw::decodeText(asBytes(data, size));
    if (!text) return;  // not text: refused with a message
    Require(isUtf8(*text), "a decoded text is UTF-8");
    const auto parsed = OligoDatabaseFile::ParseLines(*text, fields, columns);
    Require(parsed.rows.size() == lineCount(*text), "one row per line");
}

}  // namespace

int OligoDatabase(const std::uint8_t* data, std::size_t size)
{
    // The database's own mapping: every field of a line, field k in column k-1.
    readListFile(data, size, {}, {});
    return 0;
}

int AmplifyFile(const std::uint8_t* data, std::size_t size)
{
    // Sequence and "#number name" (and in Amplify 3 the description), as imported.
    readListFile(
        data, size, {1, 2, 3},
        {col(OligoColumn::Sequence), col(OligoColumn::Name), col(OligoColumn::Description)});
    return 0;
}

namespace {

// For each byte of a template text, whether it starts a base of its sequence.
std::vector<bool> baseMarks(std::string_view text, Bio_Module::alphabet::LetterClass letters)
{
    std::vector<bool> marks(text.size());
    Bio_Module::TemplateReader reader(letters);
    std::vector<std::size_t> taken;
    const auto withdraw = [&](std::ptrdiff_t count) {
        for (; count > 0; --count, taken.pop_back()) marks[taken.back()] = false;
    };
    for (std::size_t i = 0; i < text.size();) {
        const Bio_Module::Utf8Character at = Bio_Module::CharacterAt(text, i);
        const std::ptrdiff_t result = reader.take(at.c);
        if (result > 0) {
            marks[i] = true;
            taken.push_back(i);
        }
        withdraw(-std::min<std::ptrdiff_t>(result, 0));
        i += at.length;
    }
    withdraw(-reader.atTextEnd());
    return marks;
}

}  // namespace

int TemplateFile(const std::uint8_t* data, std::size_t size)
{
    const std::string file = writeScratchFile("template.txt", data, size);
    const fw::TextFileRead read = fw::readTextFile(file);
    Require(read.status != fw::TextFileRead::Status::CannotRead, "a written file reads");
    if (!read.ok()) return 0;
    Require(isUtf8(read.text), "a template's text is UTF-8");
    // What the checks read of it: only bases of the template, the same whether the
    // text is read whole or in two pieces (as the field keeps its counts).
    using Bio_Module::TemplateReader;
    using Start = TemplateReader::State;
    const std::string_view text = read.text;
    for (const auto alphabet : {Bio_Module::alphabet::kGATC, Bio_Module::alphabet::kIUPAC,
                                Bio_Module::alphabet::kExtendedIUPAC}) {
        const auto letters = Bio_Module::TemplateLetters(alphabet);
        const std::string sequence = Bio_Module::TemplateSequence(text, letters, Start::LineStart);
        for (const char c : sequence)
            Require(Bio_Module::alphabet::isIn(static_cast<unsigned char>(c), letters),
                    "a sequence holds bases of the template only");
        Require(Bio_Module::TemplateSequence(sequence, letters, Start::LineStart) == sequence,
                "a sequence read again is itself");
        std::size_t cut = text.size() / 2;  // not inside a character's bytes
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        std::string pieces;
        TemplateReader first(letters);
        const auto readInto = [&](TemplateReader& reader, std::string_view part) {
            for (std::size_t i = 0; i < part.size();) {
                const Bio_Module::Utf8Character at = Bio_Module::CharacterAt(part, i);
                reader.takeInto(pieces, at.c);
                i += at.length;
            }
        };
        readInto(first, text.substr(0, cut));
        TemplateReader second(letters, first.state(), first.held());
        readInto(second, text.substr(cut));
        second.endInto(pieces);
        Require(pieces == sequence, "a text read in two pieces gives the same sequence");
        // Keep only takes out only what the template reader leaves out of its
        // letters anyway: headers and labels stay, so the letters kept are the same.
        const std::string kept =
            Bio_Module::KeepOnlyTemplateLetters({}, text, {}, true, alphabet, Start::LineStart);
        Require(Bio_Module::TemplateSequence(kept, alphabet, Start::LineStart) ==
                    Bio_Module::TemplateSequence(text, alphabet, Start::LineStart),
                "Keep only keeps the sequence's letters of its alphabet and nothing else");
        // Keep only on a part: every character outside it reads as before (a base
        // stays a base, anything else stays no base), whatever the part's edges cut.
        {
            const auto edge = [&](std::size_t at) {
                while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
                return at;
            };
            const std::size_t from = edge(text.size() / 3), to = edge(2 * text.size() / 3);
            const std::string_view before = text.substr(0, from), after = text.substr(to);
            const std::string part = Bio_Module::KeepOnlyTemplateLetters(
                before, text.substr(from, to - from), after, true, alphabet, Start::LineStart);
            const std::string whole = std::string(before) + part + std::string(after);
            const std::vector<bool> was = baseMarks(text, letters), is = baseMarks(whole, letters);
            Require(std::equal(was.begin(), was.begin() + static_cast<std::ptrdiff_t>(from),
                               is.begin()) &&
                        std::equal(was.end() - static_cast<std::ptrdiff_t>(after.size()),
                                   was.end(), is.end() - static_cast<std::ptrdiff_t>(after.size())),
                    "Keep only on a part leaves the text outside it reading as before");
        }
        const Bio_Module::TextWithoutStrays cleaned = Bio_Module::WithoutStraysInWords(text, letters);
        Require(Bio_Module::TemplateSequence(cleaned.text, letters, Start::LineStart) == sequence,
                "leaving out the strays in sequence words keeps the sequence");
        // As the sequence editor stores it: what no stored text holds is left out or
        // stood in for, and the rest reads as typed.
        const Bio_Module::TextWithoutStrays stored =
            Bio_Module::WithoutStraysInWords(text, letters, &XmlCanHold);
        Require(Bio_Module::TemplateSequence(stored.text, letters, Start::LineStart) == sequence,
                "a stored sequence reads as typed");
        Require(XmlStorable(stored.text) == stored.text,
                "a stored sequence holds only what a stored text can hold");
        // The sequence commands change the sequence as they say, and nothing else:
        // a header line or a label never takes in or gives up a base. (A base that
        // moves or changes may spell ORIGIN or SQ at a line's start, a header, so
        // the rule is checked on texts without O or Q in either case.)
        if (text.find_first_of("OQoq") != std::string_view::npos) continue;
        // Each record keeps its bases: the sequence of records (with kRecordBoundary
        // between two) changes record by record.
        using Bio_Module::BaseChange;
        const auto records = [&](std::string_view of) {
            TemplateReader reader(letters);
            reader.markRecords();
            std::string out;
            for (std::size_t i = 0; i < of.size();) {
                const Bio_Module::Utf8Character at = Bio_Module::CharacterAt(of, i);
                reader.takeInto(out, at.c);
                i += at.length;
            }
            reader.endInto(out);
            return out;
        };
        const std::string sequenceOfRecords = records(text);
        const auto eachRecord = [&](std::string (*change)(std::string_view)) {
            std::string out;
            bool first = true;
            for (const std::string_view record : Bio_Module::RecordsOf(sequenceOfRecords)) {
                if (!first) out += Bio_Module::kRecordBoundary;
                out += change(record);
                first = false;
            }
            return out;
        };
        const auto changed = [&](BaseChange change) {
            const std::string out =
                Bio_Module::ChangeTemplateBases(text, change, letters, Start::LineStart);
            Require(out.size() == text.size(), "a sequence command keeps the text's length");
            return records(out);
        };
        Require(changed(BaseChange::ReverseComplement) ==
                    eachRecord(&Bio_Module::InvertDNASequence),
                "Invert gives each record's reverse complement in that record");
        Require(changed(BaseChange::Complement) == eachRecord(&Bio_Module::ComplementDNASequence),
                "Complement gives the complement of the sequence");
        // (Reversed, a methylated base may stand where a position label would and be
        // read as one, so the rule is checked where no digit is a base.)
        if (alphabet != Bio_Module::alphabet::kExtendedIUPAC)
            Require(changed(BaseChange::Reverse) == eachRecord(&Bio_Module::ReverseSequence),
                    "Revert gives each record's bases reversed in that record");
    }
    return 0;
}

int OldPreferences(const std::uint8_t* data, std::size_t size)
{
    // The file as the preferences read it: refused unless it is text, then split
    // into the eight pick lists.
    const std::string file = writeScratchFile("StrandwrightPrefs.plist", data, size);
    const fw::TextFileRead read = fw::readTextFile(file);
    Require(read.status != fw::TextFileRead::Status::CannotRead, "a written file reads");
    if (!read.ok()) return 0;
    std::size_t taken = 0;
    for (const std::string& list : OldPreferencesFile::Read(read.text, "\n")) {
        Require(isUtf8(list), "pick lists hold UTF-8");
        taken += list.size();
    }
    // Mac Roman takes up to three bytes per character, the end-of-line one per line.
    Require(taken <= 4 * size, "the lists hold no more than the file brought");
    return 0;
}

int ColumnWidths(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    // The first two bytes choose the list: how many columns and how wide.
    const int columns = data[0] % 40;
    const int total = data[1] * 8;
    const auto entries = ColumnWidths::Parse(asText(data + 2, size - 2));
    const std::vector<int> widths = ColumnWidths::Resolve(entries, columns, total);
    Require(widths.size() == static_cast<std::size_t>(columns), "one width per column");
    for (const ColumnWidths::Entry& e : entries)
        Require(std::isfinite(e.value) && e.value >= 0, "entries are finite and not negative");
    for (const int w : widths) Require(w >= 0, "no column is narrower than nothing");
    return 0;
}

int UpdatePage(const std::uint8_t* data, std::size_t size)
{
    const std::string_view page = asText(data, size);
    for (const char* key : {"version", "name", "description", "description_english",
                            "description_german", "url_MacOSX"}) {
        const std::string value = UpdatePage::ParseKey(key, page);
        Require(value.size() <= page.size(), "a value is part of the page");
        Require(value.empty() || page.find(value) != std::string_view::npos,
                "a value is text of the page");
    }
    const std::string version = UpdatePage::ParseKey("version", page);
    Require(!UpdatePage::IsNewerVersion(version, version), "no version is newer than itself");
    (void)UpdatePage::ClassifyDownloadAddress(UpdatePage::ParseKey("url_MacOSX", page));
    return 0;
}

int Numbers(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = asText(data, size);
    const double lenient = fw::Val(text);
    (void)fw::ReadNumberStrict(text);
    // A number typed into a field is a finite number or none.
    const fw::TypedNumber typed = fw::ReadTypedNumberStrict(text);
    Require(!typed.isNumber() || std::isfinite(typed.value), "a typed number is finite");
    Require(typed.isNumber() || typed.value == 0, "no number has no value");
    Require(typed.kind != fw::TypedNumber::Kind::Ambiguous ||
                typed.asDecimal != typed.asThousands,
            "a text refused as two numbers reads as two different numbers");
    // The number read, shown the ways the program shows numbers.
    for (const char* mask : {"-#", "##0", "-###,###,##0.00", "###.00", "##.00\\ %", "-#.#"})
        Require(isUtf8(fw::Format(lenient, mask)), "a number shows as text");
    Require(!fw::Str(lenient).empty(), "every number has a text");
    return 0;
}

int LockLines(const std::uint8_t* data, std::size_t size)
{
    using Form = fw::HolderLines::Form;
    const QByteArray text = asBytes(data, size);
    const fw::HolderLines read = fw::lock_file::linesOfText(text);
    fw::HolderLines nothing;
    nothing.form = read.form;
    if (read.form == Form::Cut || read.form == Form::None)
        Require(read == nothing, "lines cut short, or none, tell nothing");
    if (read.form == Form::Older)
        Require(read.who.started == 0 && read.who.boot.isEmpty() && read.who.pidNamespace == 0,
                "an older version's lines carry no start, boot nor namespace");
    // This version's lines, made of the input, read back as written, and cut anywhere
    // read as nothing but cut short.
    const auto word = [&](qsizetype from) {
        QByteArray kept;
        for (const char c : text.mid(from, 24))
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-') kept += c;
        return QString::fromLatin1(kept);
    };
    const fw::ThisCopy self{static_cast<qint64>(size) + 1, word(0), static_cast<qint64>(size) * 7 + 1,
                            word(24) + QStringLiteral("b"), static_cast<quint64>(size), {}};
    const QByteArray whole =
        fw::lock_file::textOf(fw::lock_file::linesOfThisCopy(self, "socket=/tmp/s\n"));
    const fw::HolderLines back = fw::lock_file::linesOfText(whole);
    Require(back.form == Form::Whole && back.who.number == self.number && back.who.host == self.host &&
                back.who.started == self.started && back.who.boot == self.boot &&
                back.who.pidNamespace == self.pidNamespace && back.socket == QStringLiteral("/tmp/s"),
            "this version's lines read back as written");
    const qsizetype cut = 1 + static_cast<qsizetype>(size) % (whole.size() - 1);
    Require(fw::lock_file::linesOfText(whole.left(cut)).form == Form::Cut,
            "this version's lines cut short never read as whole or as an older version's");
    return 0;
}

int SocketRequest(const std::uint8_t* data, std::size_t size)
{
    namespace request = fw::instance_request;
    // The id line a start sends, as the running copy reads it: a file, where it names
    // one, reads back from its own text, and the startup id is never longer than the
    // line; any id line made of a file and a sendable id reads back as made.
    const QByteArray line = asBytes(data, size);
    QByteArray id;
    fw::LockPlace file;
    request::readIdLine(line, id, file);
    Require(id.size() <= line.size(), "the startup id is part of the line");
    if (file.inode != 0) {
        fw::LockPlace again;
        Require(request::readFileText(request::fileText(file), again) && again == file,
                "a file read from an id line reads back from its own text");
    }
    fw::LockPlace place;
    place.fileDevice = static_cast<quint64>(size) * 31 + 1;
    place.inode = static_cast<quint64>(size) + 1;
    place.locksListedHere = place.ownFilesOnly = size % 2 == 0;
    const QByteArray made = request::idLine(line, place);
    QByteArray backId;
    fw::LockPlace back;
    request::readIdLine(made, backId, back);
    Require(back == place && request::sendable(made), "a start's id line names its file");
    Require(backId == (request::sendable(line) && made.size() > request::fileText(place).size()
                           ? line
                           : QByteArray()),
            "a start's id line carries its startup id where it fits");
    return 0;
}

}  // namespace FuzzEntry
