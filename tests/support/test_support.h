#pragma once
// Helpers shared by the test programs.
#include <QTemporaryDir>
#include <string>

namespace testsupport {

// The folder of the test program's own fixture files (tests/<folder>/data).
inline std::string dataPath(const std::string& name)
{
    return std::string(SW_TEST_DATA_DIR) + "/" + name;
}

}  // namespace testsupport
