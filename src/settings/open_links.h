#pragma once
// Web pages, mail links and folders opened with the desktop's programs. Where no
// program can be started for one, the user is told so, with the address to go
// to by hand, instead of a click that does nothing.
#include <string_view>

namespace Global_Methods {

// Opens a web page or a "mailto:" link (fw::openUrl); answers whether it opened.
bool OpenLink(std::string_view url);
// Shows a folder in the file browser (fw::openFolder); answers whether it did.
bool ShowFolder(std::string_view path);

}  // namespace Global_Methods
