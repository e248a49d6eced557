/*
 * Reports the version parts from the SW_VERSION_ build macros and joins them: 3, 1 and 4 give
 * "3.1.4".
 */
#include "menubar_resources/program_version.h"

namespace ProgramVersion {

int Major() { return SW_VERSION_MAJOR; }
int Minor() { return SW_VERSION_MINOR; }
int Bug() { return SW_VERSION_PATCH; }

QString LongVersion() { return QStringLiteral("%1.%2.%3").arg(Major()).arg(Minor()).arg(Bug()); }

}  // namespace ProgramVersion
