/*
 * Gives the current local time as a plistDate and reads month/day/year text. Any field that isn't
 * plain digits is rejected, as is any day that month lacks in that year.
 */
#include "plist/plist_date.h"

#include <charconv>
#include <ctime>
#include <string>

plistDate plistDate::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

namespace {

// A field of decimal digits only (blanks around it allowed); -1 for anything else.
int digitsField(std::string_view field)
{
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    // At most 9 digits keeps the value within int. from_chars must consume the whole field, so
    // "3a" gives -1.
    if (field.empty() || field.size() > 9) return -1;
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size()) return -1;
    return value;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must already be 1 to 12, since it indexes the table.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

bool ParseShortDate(std::string_view text, plistDate& date)
{
    const auto first = text.find('/');
    if (first == std::string_view::npos) return false;
    const auto second = text.find('/', first + 1);
    if (second == std::string_view::npos) return false;
    const int month = digitsField(text.substr(0, first));
    const int day = digitsField(text.substr(first + 1, second - first - 1));
    const int year = digitsField(text.substr(second + 1));
    // A -1 from digitsField fails these range tests, and month is checked here before daysInMonth
    // uses it.
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    // Example: "2/29/2023" finds 28 days in February and answers false, leaving the date
    // unchanged.
    if (day > daysInMonth(year, month)) return false;
    date = {year, month, day, 0, 0, 0};
    return true;
}
