#pragma once
// What the preferences window sets, as one value: filled from the settings by one
// function, read back from the window's controls by another (Window_Preferences::
// ShownValues), and compared, so that "Ok" writes and applies only what the user
// changed and "Cancel" puts back only that. A value the user did not change reads
// back exactly as stored, so writing the whole value changes nothing else. The automatic-calculation flags are no
// part of it (their boxes write them at once), nor the last open tab (kept on
// closing), nor the primer-pair list's height, which the list-box size decides.
#include <array>
#include <string>

struct PreferencesValues {
    bool loadLastOligoList = false;
    bool loadLastTemplate = false;
    bool showTips = false;
    std::string alphabet;
    // By kind, in the order of PreferencesFontKinds().
    std::array<std::string, 6> fonts;
    std::array<int, 6> sizes{};
    std::string polymerase;
    std::string ladder;

    bool operator==(const PreferencesValues&) const = default;

    // The settings as they stand.
    static PreferencesValues FromSettings();
    // Writes every value into its setting; another alphabet is told to the windows
    // once every setting holds its new value.
    void ToSettings() const;

private:
    void setEverySetting() const;
};
