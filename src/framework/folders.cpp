/*
 * Answers the user's preferences and desktop folders as cleaned paths, and creates the preferences
 * folder when it is missing.
 */
#include "framework/folders.h"

#include <QDir>
#include <QStandardPaths>

#include "framework/convert.h"

namespace fw {

std::string preferencesFolder()
{
    // An empty variable counts as unset.
    QString path = qEnvironmentVariable(kPreferencesFolderVariable);
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/Strandwright");
    path = QDir::cleanPath(path);
    QDir().mkpath(path);  // a failure shows later, when a file there cannot be written
    return fromQt(path);
}

std::string desktopFolder()
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // When there is no desktop location, or it does not exist, the home folder is used instead.
    if (path.isEmpty() || !QDir(path).exists()) path = QDir::homePath();
    return fromQt(QDir::cleanPath(path));
}

}  // namespace fw
