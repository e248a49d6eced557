#pragma once
// Styled text: runs of text, each with its own style. The sequence view draws a
// run's colour, weight, slant and underline in its own fixed-width font (the PCR
// product's primers in blue).
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

struct TextStyle {
    std::uint32_t color = 0x000000;  // &hRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TextStyle&) const = default;
};

struct StyleRun {
    std::string text;
    TextStyle style;
    bool operator==(const StyleRun&) const = default;
};

struct StyledText {
    std::vector<StyleRun> runs;

    // The runs' texts joined in order.
    std::string text() const
    {
        std::string all;
        for (const auto& r : runs) all += r.text;
        return all;
    }
    void append(std::string text, TextStyle style = {}) { runs.push_back({std::move(text), style}); }
    bool operator==(const StyledText&) const = default;
};

}  // namespace fw
