/*
 * Shared fuzz helpers: Require aborts on a broken rule, writeScratchFile keeps one temporary
 * folder per process, made on first use, emptied before each input's file is written and removed
 * at exit, and isUtf8 reports whether a UTF-8 decode met an error.
 */
#include "support.h"

#include <QStringDecoder>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "entry_points.h"

namespace FuzzEntry {

void Require(bool holds, const char* rule)
{
    if (holds) return;
    std::fprintf(stderr, "fuzz rule broken: %s\n", rule);
    std::abort();
}

std::string writeScratchFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path folder = [] {
        // mkdtemp replaces the XXXXXX in place, so the same string then holds the folder's path.
        std::string pattern = (fs::temp_directory_path() / "sw_fuzz_XXXXXX").string();
        Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder, ec);
        });
        return fs::path(pattern);
    }();
    std::error_code ec;
    // Errors are ignored here; the write below is what Require checks.
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    const fs::path file = folder / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // Checked after close so that a failed flush also counts.
    Require(out.good(), "the scratch file can be written");
    return file.string();
}

bool isUtf8(std::string_view text)
{
    // Stateless, so a sequence cut short at the text's end counts as an error.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(QByteArrayView(text.data(), text.size()));
    return !decoder.hasError();
}

}  // namespace FuzzEntry
