#pragma once
// The fuzzed readers: one entry point per reader of outside input. Each takes the
// bytes exactly as a file (or a page, or a field) would bring them, runs the
// program's own reader on them and checks what must hold for any input; a broken
// rule aborts, which the fuzzer and the regression test both report. The libFuzzer
// programs (fuzz_main.cpp) call one each; tests/fuzz feeds them every kept input.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace FuzzEntry {

using Function = int (*)(const std::uint8_t* data, std::size_t size);

int OligoDatabase(const std::uint8_t* data, std::size_t size);
int AmplifyFile(const std::uint8_t* data, std::size_t size);
int TemplateFile(const std::uint8_t* data, std::size_t size);
int PlistReader(const std::uint8_t* data, std::size_t size);
int PlistDocument(const std::uint8_t* data, std::size_t size);
int OldPreferences(const std::uint8_t* data, std::size_t size);
int ColumnWidths(const std::uint8_t* data, std::size_t size);
int UpdatePage(const std::uint8_t* data, std::size_t size);
int Numbers(const std::uint8_t* data, std::size_t size);
int LockLines(const std::uint8_t* data, std::size_t size);
int SocketRequest(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;  // also the folder of its seeds and regression cases
    Function run;
};

inline constexpr Target kTargets[] = {
    {"oligo_database", OligoDatabase}, {"amplify_file", AmplifyFile},
    {"template_file", TemplateFile},   {"plist_reader", PlistReader},
    {"plist_document", PlistDocument}, {"old_preferences", OldPreferences},
    {"column_widths", ColumnWidths},   {"update_page", UpdatePage},
    {"numbers", Numbers},              {"lock_lines", LockLines},
    {"socket_request", SocketRequest},
};

// Aborts with the rule's text when a rule that must hold for any input is broken.
void Require(bool holds, const char* rule);

}  // namespace FuzzEntry
