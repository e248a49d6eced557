#pragma once
// The program's version, from the build: what the splash, About and the update
// check report.
#include <QString>

namespace ProgramVersion {

int Major();
int Minor();
int Bug();
// Major, minor and bug version joined by ".": "3.0.0".
QString LongVersion();

}  // namespace ProgramVersion
