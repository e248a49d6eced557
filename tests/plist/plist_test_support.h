#pragma once
// Helpers shared by the property-list tests: a scratch folder, whole-file reads
// and writes, and filling a root from entry lines.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "plist/plist_document.h"
#include "plist/xml_text.h"

namespace plisttest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in
// it when the test ends.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "sw_plist_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path& file, std::string_view text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Reads the entry lines of a root dict (what follows its "<dict>" line) into the
// document's root; false when the reader refused the text as a whole.
inline bool readRoot(plist& doc, std::string_view entries)
{
    PlistLineReader in(entries);
    doc.root().Load(&in, "root", false, nullptr, &doc, true);
    return !in.malformed;
}

// The lines of the root's entries as the writer prints them at level 1.
inline std::string rootLines(const plist& doc)
{
    std::string out;
    doc.root().Write(out, 1);
    return out;
}

}  // namespace plisttest
