#pragma once
// The six kinds of control whose font and text size the preferences set, with the
// pop-ups and labels that show each kind on the fonts tab, in the order "Ok" and
// "Cancel" go through them.
#include <array>
#include <string>

struct PreferencesFontKind {
    const char* kind;       // the kind name the font functions are given
    const char* label;      // the kind label's name and text
    const char* labelText;
    const char* fontLabel;  // "Font:" label
    const char* sizeLabel;  // "Font size:" label
    const char* fontPopup;
    const char* sizePopup;
    int left, top;  // the kind label's place; the "Font:" row is level with it
    int sizeTop;    // the "Font size:" row
    std::string* font;
    int* size;
};

const std::array<PreferencesFontKind, 6>& PreferencesFontKinds();

// The list-box kind, whose size also sets the primer-pair list's height.
inline const PreferencesFontKind& ListboxKind() { return PreferencesFontKinds()[2]; }
inline bool IsListboxKind(const PreferencesFontKind& kind) { return &kind == &ListboxKind(); }
