#pragma once
// Helpers the entry points share: the input as text or as a file.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace FuzzEntry {

inline std::string_view asText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

inline QByteArray asBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The path of a file in a scratch folder of this process that holds the bytes.
// Whatever else the folder held (files a save kept aside) goes first, so runs of
// millions of inputs leave nothing behind.
std::string writeScratchFile(const char* name, const std::uint8_t* data, std::size_t size);

// Whether the text is valid UTF-8 (what every decoded text must be).
bool isUtf8(std::string_view text);

}  // namespace FuzzEntry
