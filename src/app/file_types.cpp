/*
 * Defines the two file-type records, empty until Declare fills them at start-up.
 */
#include "app/file_types.h"

namespace FileTypes {

FileType pSpecialAny;
FileType pTEXT;

void Declare()
{
    pSpecialAny = {"special/any", "", "????", "????"};
    pTEXT = {"TEXT", "", "TEXT", "R*ch"};
}

}  // namespace FileTypes
