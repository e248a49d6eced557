// The XML text of a node's entries: the writer prints one element per line, TAB
// indented; the reader takes that layout back, and also what other property-list
// writers produce (several elements on a line, self-closing elements, entities).
#include "plist/xml_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "framework/core/text.h"
#include "plist/plist_dict.h"

bool PlistLineReader::nextLine()
{
    if (atEnd()) return false;
    const std::size_t end = text_.find_first_of("\r\n", next_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(next_, stop - next_);
    pos = 0;
    next_ = stop;
    if (next_ < text_.size()) {
        if (text_[next_] == '\r' && next_ + 1 < text_.size() && text_[next_ + 1] == '\n') ++next_;
        ++next_;
    }
    ending = text_.substr(stop, next_ - stop);
    return true;
}

bool PlistLineReader::skipPast(std::string_view end, std::string* taken)
{
    for (std::size_t from = std::min(pos, line.size());; from = 0) {
        const std::size_t at = line.find(end, from);
        if (at != std::string_view::npos) {
            if (taken) taken->append(line.substr(from, at - from));
            pos = at + end.size();
            return true;
        }
        if (taken) {
            taken->append(line.substr(from));
            taken->append(ending);
        }
        if (!nextLine()) return false;
    }
}

namespace {

void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character a numeric character reference ("#65", "#x41") stands for.
std::optional<std::uint32_t> characterReference(std::string_view name)
{
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    int base = 10;
    name.remove_prefix(1);
    if (name[0] == 'x' || name[0] == 'X') {
        base = 16;
        name.remove_prefix(1);
    }
    std::uint32_t c = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), c, base);
    if (name.empty() || ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return c;
}

constexpr std::size_t kLongestEntity = 10;  // "&#x10FFFF;"

}  // namespace

std::string plistDict::StripAll(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 32) ++i;
    return std::string(text.substr(i));
}

std::string plistDict::BracketsToCode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

std::string plistDict::CodeToBrackets(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> named[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t semicolon = text.find(';', i + 1);
        if (semicolon != std::string_view::npos && semicolon - i <= kLongestEntity) {
            const std::string_view name = text.substr(i + 1, semicolon - i - 1);
            const auto known = std::find_if(std::begin(named), std::end(named),
                                            [&](const auto& n) { return fw::textEquals(n.first, name); });
            if (known != std::end(named)) {
                out += known->second;
                i = semicolon;
                continue;
            }
            if (const auto c = characterReference(name)) {
                appendUtf8(out, *c);
                i = semicolon;
                continue;
            }
        }
        out += '&';  // a lone "&" is kept as text: hand-edited files hold it
    }
    return out;
}

namespace {

// The length of the character that the text ends in when XML 1.0 cannot hold it,
// else 0.
std::size_t unholdableEnd(std::string_view text)
{
    const std::size_t n = text.size();
    const auto last = static_cast<unsigned char>(text.back());
    if (last < 0x20) return last == '\t' || last == '\n' || last == '\r' ? 0 : 1;
    if (n < 3) return 0;
    const auto first = static_cast<unsigned char>(text[n - 3]);
    const auto second = static_cast<unsigned char>(text[n - 2]);
    // U+D800 to U+DFFF: ED A0..BF 80..BF.
    if (first == 0xED && second >= 0xA0 && second <= 0xBF && last >= 0x80 && last <= 0xBF)
        return 3;
    // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
    if (first == 0xEF && second == 0xBF && (last == 0xBE || last == 0xBF)) return 3;
    return 0;
}

// A key as its line holds it: a line end in it is written as a character
// reference, so the key's line stays one line.
std::string keyText(std::string_view key)
{
    std::string out = plistDict::BracketsToCode(key);
    for (std::size_t at = out.find_first_of("\r\n"); at != std::string::npos;
         at = out.find_first_of("\r\n", at)) {
        const std::string reference = out[at] == '\r' ? "&#13;" : "&#10;";
        out.replace(at, 1, reference);
        at += reference.size();
    }
    return out;
}

}  // namespace

std::string XmlStorable(std::string_view text)
{
    // Each byte goes on, and a character it completes that XML cannot hold comes off
    // at once: bytes on either side of one never join into another, so the text
    // written reads back as the same text.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        out.resize(out.size() - unholdableEnd(out));
    }
    return out;
}

bool XmlCanHold(char32_t c)
{
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}

void plistDict::Write(std::string& out, int indent) const { writeLines(out, indent, false); }

std::string plistDict::Dump(int indent) const
{
    std::string out;
    writeLines(out, indent, true);
    return out;
}

void plistDict::writeLines(std::string& out, int indent, bool searchMarks) const
{
    const std::string tabs(static_cast<std::size_t>(std::max(indent, 0)), '\t');
    const std::string& eol = fw::EndOfLine();
    for (const auto& entry : entries()) {
        if (!isArray_) {
            out += tabs + "<key>" + keyText(entry->key) + "</key>" + eol;
            if (searchMarks) out += tabs + (entry->searched ? "<search/>" : "<nosearch/>") + eol;
        }
        if (entry->node) {
            const std::string tag = entry->node->isArray_ ? "array" : "dict";
            if (entry->node->count() == 0) {
                out += tabs + "<" + tag + "/>" + eol;
            } else {
                out += tabs + "<" + tag + ">" + eol;
                entry->node->writeLines(out, indent + 1, searchMarks);
                out += tabs + "</" + tag + ">" + eol;
            }
            continue;
        }
        const std::string text = BracketsToCode(XmlStorable(entry->value));
        if (fw::textEquals(entry->type, "data")) {
            out += tabs + "<data>" + eol + tabs + text + eol + tabs + "</data>" + eol;
        } else if (fw::textEquals(entry->type, "boolean")) {
            out += tabs + (fw::textEquals(text, "true") ? "<true/>" : "<false/>") + eol;
        } else {
            out += tabs + "<" + entry->type + ">" + text + "</" + entry->type + ">" + eol;
        }
    }
}

void plistDict::Load(PlistLineReader* in, std::string_view name, bool isArray, plistDict* parent,
                     plist* document, bool readContent)
{
    setUp(name, isArray, parent, document);
    if (readContent && in) readEntries(*in);
}

plistDict::Entry& plistDict::startEntry(const std::string& key, std::string_view type)
{
    // A key that a file names twice keeps its last entry, so the node written back
    // is a valid property list again; keys that differ in letter case are distinct.
    if (Entry* earlier = findExact(key)) erase(*earlier);
    return insert(key, type);
}

namespace {

// The length of the element's end tag ("</string>", blanks allowed before its
// ">") at the start of the text; 0 when the text does not start with it.
std::size_t endTagLength(std::string_view text, std::string_view element)
{
    if (!text.starts_with("</") || text.size() < element.size() + 3 ||
        !fw::textEquals(text.substr(2, element.size()), element))
        return 0;
    std::size_t end = element.size() + 2;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    return end < text.size() && text[end] == '>' ? end + 1 : 0;
}

// Reads an element's text (a key's or a value's) up to its end tag, which may
// stand lines further on: the lines of a text are joined with the line ends they
// have in the text (a CR inside a value stays a CR), those of a data value
// (indented base64) without its control characters. Entities are decoded; a CDATA
// section is taken as it stands, and a comment is passed over. A text holds no
// tag of its own (a writer puts "&lt;" for "<"), so another tag before the end tag
// (the next key, the node's end) or the end of the text means the element was
// left open: rather than take what follows into it, the reading stops and the
// text is refused (false).
bool readValue(PlistLineReader& in, std::string_view element, std::string& value)
{
    const bool data = fw::textEquals(element, "data");
    value.clear();
    std::string coded;  // the text since the last CDATA section, entities not yet decoded
    in.pos = std::min(in.pos, in.line.size());
    for (;;) {
        const std::string_view rest = in.line.substr(in.pos);
        const std::size_t open = rest.find('<');
        if (open == std::string_view::npos) {
            coded += rest;
            const std::string_view ending = in.ending;
            if (!in.nextLine()) break;
            if (!data) coded += ending;
            continue;
        }
        coded += rest.substr(0, open);
        in.pos += open;
        const std::string_view markup = rest.substr(open);
        if (const std::size_t tag = endTagLength(markup, element)) {
            in.pos += tag;
            value += plistDict::CodeToBrackets(coded);
            // Base64 takes no control characters: those in a data value are layout
            // (the indentation of its lines, a line end written as a reference).
            if (data)
                std::erase_if(value, [](char c) { return static_cast<unsigned char>(c) < 32; });
            return true;
        }
        if (markup.starts_with("<![CDATA[")) {
            value += plistDict::CodeToBrackets(coded);
            coded.clear();
            in.pos += 9;
            if (!in.skipPast("]]>", &value)) break;
        } else if (markup.starts_with("<!--")) {
            in.pos += 4;
            if (!in.skipPast("-->")) break;
        } else if (const std::size_t close = markup.find('>');
                   close == std::string_view::npos || markup.find('<', 1) < close) {
            // A "<" that opens no tag (the line ends, or another "<" comes, before
            // a ">") is text: some writers leave it unescaped in keys.
            coded += '<';
            ++in.pos;
        } else {
            break;
        }
    }
    in.malformed = true;
    return false;
}

}  // namespace

void plistDict::readEntries(PlistLineReader& in)
{
    const bool roomForChildren = depth() < kMaxDepth;
    const std::string endName = isArray_ ? "array" : "dict";
    // In a dict, the key read last, until its value comes: every key has exactly
    // one value and every value a key, or an entry would be dropped or stored
    // under a key the file never named.
    std::optional<std::string> key;
    for (;;) {
        const std::string_view rest = in.line.substr(std::min(in.pos, in.line.size()));
        const std::size_t open = rest.find('<');
        // A comment or a CDATA section may run over lines and hold "<" and ">".
        if (open != std::string_view::npos) {
            const std::string_view markup = rest.substr(open);
            const bool comment = markup.starts_with("<!--");
            if (comment || markup.starts_with("<![CDATA[")) {
                in.pos += open + (comment ? 4 : 9);
                if (!in.skipPast(comment ? "-->" : "]]>")) break;
                continue;
            }
        }
        const std::size_t close = rest.find('>', open == std::string_view::npos ? 0 : open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            // Text between elements and pieces without ">" are passed over; the
            // text ending before the node's closing tag is a file cut short.
            if (!in.nextLine()) break;
            continue;
        }
        std::string_view tag = rest.substr(open + 1, close - open - 1);
        in.pos += close + 1;
        if (tag.starts_with('!') || tag.starts_with('?')) continue;
        while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.remove_suffix(1);
        const bool selfClosing = tag.ends_with('/');  // "<true/>", "<true />"
        if (selfClosing) tag.remove_suffix(1);
        // A closing tag other than the node's own closes nothing that is open.
        if (tag.starts_with('/')) {
            if (!key && fw::textEquals(tag.substr(1, tag.find_first_of(" \t") - 1), endName))
                return;
            break;
        }
        // The element's name ends at a blank or a "/" ("<string attr>", "<true/ x>").
        const std::string_view element = tag.substr(0, tag.find_first_of(" \t/"));
        if (fw::textEquals(element, "key")) {
            if (isArray_ || key) break;
            std::string text;  // "<key/>": the empty key
            if (!selfClosing && !readValue(in, "key", text)) return;
            key = std::move(text);
            continue;
        }
        // An element starts: in an array it takes the next number.
        std::string entryKey;
        if (isArray_) {
            entryKey = std::to_string(++indexOf_);
        } else if (key) {
            entryKey = std::move(*key);
            key.reset();
        } else {
            break;
        }
        if (fw::textEquals(element, "true") || fw::textEquals(element, "false")) {
            // "<true/>" or "<true></true>": the element's name is the value, and the
            // element holds nothing ("<true>false</true>" says two things).
            startEntry(entryKey, "boolean").value = fw::lowerAscii(element);
            std::string text;
            if (!selfClosing && !readValue(in, element, text)) return;
            if (text.find_first_not_of(" \t\r\n") != std::string::npos) break;
        } else if (isChildType(element)) {
            if (!roomForChildren) break;
            Entry& entry = startEntry(entryKey, element);
            entry.node = std::make_unique<plistDict>();
            entry.node->Load(&in, entryKey, fw::textEquals(element, "array"), this, rootClass_,
                             !selfClosing);
            if (in.malformed) return;
        } else {
            Entry& entry = startEntry(entryKey, element);
            if (!selfClosing && !readValue(in, element, entry.value)) return;
        }
    }
    in.malformed = true;
}

bool readDocumentEnd(PlistLineReader& in)
{
    for (;;) {
        const std::string_view rest = in.line.substr(std::min(in.pos, in.line.size()));
        const std::size_t open = rest.find('<');
        if (open == std::string_view::npos) {
            if (!in.nextLine()) return true;
            continue;
        }
        in.pos += open;
        const std::string_view markup = rest.substr(open);
        if (markup.starts_with("<!--")) {
            in.pos += 4;
            if (!in.skipPast("-->")) return true;
        } else if (markup.starts_with("<![CDATA[")) {
            in.pos += 9;
            if (!in.skipPast("]]>")) return true;
        } else if (markup.starts_with("<?") || markup.starts_with("<!")) {
            if (!in.skipPast(">")) return true;
        } else {
            return endTagLength(markup, "plist") != 0;
        }
    }
}

namespace {

// The next UTF-16 unit, in the byte order given.
std::uint32_t unitAt(std::string_view bytes, std::size_t at, bool bigEndian)
{
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? (first << 8) | second : (second << 8) | first;
}

}  // namespace

bool IsUtf16Xml(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
           bytes.starts_with(std::string_view("<\0", 2)) ||
           bytes.starts_with(std::string_view("\0<", 2));
}

std::optional<std::string> Utf16ToUtf8(std::string_view bytes)
{
    const bool bigEndian = bytes.starts_with("\xFE\xFF") || bytes.starts_with('\0');
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) bytes.remove_prefix(2);
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        std::uint32_t c = unitAt(bytes, at, bigEndian);
        if (c == 0 || (c >= 0xDC00 && c <= 0xDFFF)) return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            at += 2;
            if (at >= bytes.size()) return std::nullopt;
            const std::uint32_t low = unitAt(bytes, at, bigEndian);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, c);
    }
    return out;
}
