#pragma once
// The file types the program knows by name. Dialogs name a type by its text:
// every open, import, export and save-as dialog of the main window asks for
// "special/any" (any file at all); "TEXT" is declared and used by no dialog.
// Linux has no Mac type and creator codes; they are kept only as declared.
#include <string>

namespace FileTypes {

struct FileType {
    std::string Name;
    std::string Extensions;  // none: the types do not go by file extension
    std::string MacType;
    std::string MacCreator;  // "????" matches every creator
};

// Empty until Declare has run at start-up.
extern FileType pSpecialAny;
extern FileType pTEXT;

// Declares the two types, "special/any" first.
void Declare();

}  // namespace FileTypes
