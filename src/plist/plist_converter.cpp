/*
 * Runs plistutil with input, output and format flags, and judges success by the output itself
 * rather than the exit code. XML output must contain a "<plist" tag; binary output must pass
 * IsBinaryPlist's header and trailer checks. The output is removed first, so a file left by an
 * earlier run cannot pass as this run's result.
 */
#include "plist/plist_converter.h"

#include <cstdint>
#include <string>

#include "framework/core/command.h"
#include "framework/core/file_bytes.h"
#include "framework/core/text.h"

namespace PlistConverter {

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;  // the fixed trailer of the binary format

bool run(const std::filesystem::path& input, const std::filesystem::path& output,
         const char* format)
{
    std::error_code ec;
    std::filesystem::remove(output, ec);
    const auto result =
        fw::RunCommand("plistutil", {"-i", input.string(), "-o", output.string(), "-f", format});
    // A successful run needs the command to have started, exited with 0 and left a regular file.
    return result.started && result.exitCode == 0 && std::filesystem::is_regular_file(output, ec);
}

std::string readBytes(const std::filesystem::path& file)
{
    return fw::readFileBytes(file.string()).bytes;
}

std::uint64_t bigEndian(std::string_view bytes)
{
    std::uint64_t value = 0;
    for (const char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

}  // namespace

bool IsBinaryPlist(std::string_view bytes)
{
    // Too short means the file cannot hold the magic, at least one object byte and the trailer.
    if (bytes.size() < kBinaryMagic.size() + 1 + kTrailerSize || !bytes.starts_with(kBinaryMagic))
        return false;
    const std::string_view trailer = bytes.substr(bytes.size() - kTrailerSize);
    // In the binary trailer, bytes 6 and 7 give the offset and reference widths, followed by three
    // 8-byte big-endian counts: the number of objects, the top object and the offset table's
    // start.
    const auto offsetSize = static_cast<unsigned char>(trailer[6]);
    const auto referenceSize = static_cast<unsigned char>(trailer[7]);
    const std::uint64_t objects = bigEndian(trailer.substr(8, 8));
    const std::uint64_t top = bigEndian(trailer.substr(16, 8));
    const std::uint64_t offsetTable = bigEndian(trailer.substr(24, 8));
    const std::uint64_t tableEnd = bytes.size() - kTrailerSize;
    // The offset table must lie between the header and the trailer and have room for every object.
    // Example: a table from 100 to 120 with 2-byte offsets fits 10 objects. Dividing avoids
    // overflowing objects times offsetSize.
    return offsetSize >= 1 && offsetSize <= 8 && referenceSize >= 1 && referenceSize <= 8 &&
           objects >= 1 && top < objects && offsetTable >= kBinaryMagic.size() &&
           offsetTable <= tableEnd && objects <= (tableEnd - offsetTable) / offsetSize;
}

bool ToXml(const std::filesystem::path& input, const std::filesystem::path& output)
{
    if (!run(input, output, "xml")) return false;
    const std::string text = readBytes(output);
    return fw::findNoCase(text, "<plist") != std::string::npos;
}

bool ToBinary(const std::filesystem::path& input, const std::filesystem::path& output)
{
    return run(input, output, "bin") && IsBinaryPlist(readBytes(output));
}

}  // namespace PlistConverter
