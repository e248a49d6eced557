#pragma once
// The date and time a property list stores: calendar fields as they stand (local
// time), with no time-zone conversion, although the stored text ends in "Z".
#include <string_view>

struct plistDate {
    int year = 2001;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The current local date and time.
    static plistDate Now();

    friend bool operator==(const plistDate&, const plistDate&) = default;
};

// Reads "month/day/year" (decimal fields, the year in full: "3/5/800" is the year
// 800) into the date's year, month and day and sets its time to midnight. A text
// that names no real calendar day leaves the date as it was and answers false.
bool ParseShortDate(std::string_view text, plistDate& date);
