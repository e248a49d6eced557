// An error report names where it happened: "Window_X.Controls.<control>.<event>"
// or "Window_X.<section>.<name>". Every such location written in the program's
// sources names a window the program has; a control named is one of that window's
// (found by its name, as the user would find it); any other location is written
// in a file that implements the window it names. A misspelled or borrowed
// location would send whoever reads the report to a control or window that is
// not there.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <string>
#include <vector>

#include "app/window_splash.h"
#include "app_fixture.h"
#include "framework/menus.h"
#include "preferences/window_sequences.h"
#include "x11_windows.h"

namespace {

struct Location {
    std::string where;  // file:line
    QString fileText;
    QString window, section, rest;
};

std::vector<Location> locationsInSources()
{
    static const QRegularExpression literal(
        QStringLiteral(R"re("(Window_\w+)\.(Controls|EventHandlers|MenuHandlers|Methods)\.)re"
                       R"re(([^"]*)")re"));
    const QString src = QStringLiteral(SW_TEST_DATA_DIR "/../../../src");
    std::vector<Location> found;
    QDirIterator files(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            auto matches = literal.globalMatch(lines[i]);
            while (matches.hasNext()) {
                const QRegularExpressionMatch m = matches.next();
                found.push_back({QDir(src).relativeFilePath(file.fileName()).toStdString() + ":" +
                                     std::to_string(i + 1),
                                 text, m.captured(1), m.captured(2), m.captured(3)});
            }
        }
    }
    return found;
}

struct ErrorLocations : apptest::LaunchedApp {};

TEST_F(ErrorLocations, NameTheirOwnWindowAndAControlItHas)
{
    // Every window there is: those the menus open, and those opened otherwise.
    for (const char* item : apptest::kWindowMenuItems) fw::runMenuCommand(item);
    Window_Sequences::instance();
    Window_Splash::instance();
    std::map<QString, fw::Window*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<fw::Window*>(w)) windows[window->className()] = window;

    const std::vector<Location> locations = locationsInSources();
    bool sawKnownLocation = false;  // the sources were read at all
    for (const Location& l : locations) {
        const std::string name =
            (l.window + "." + l.section + "." + l.rest).toStdString() + " at " + l.where;
        sawKnownLocation |= l.window == "Window_Strandwright" && l.rest == "LB_Oligos.Open";
        if (!windows.count(l.window)) {
            ADD_FAILURE() << name << ": the program has no window " << l.window.toStdString();
            continue;
        }
        const QStringList parts = l.rest.split(QLatin1Char('.'));
        if (l.section == "Controls") {
            if (parts.size() != 2) continue;  // a prefix, the control's name added at run time
            EXPECT_NE(windows[l.window]->findChild<QObject*>(parts[0]), nullptr)
                << name << ": " << l.window.toStdString() << " has no control "
                << parts[0].toStdString();
        } else {
            EXPECT_TRUE(l.fileText.contains(l.window + "::"))
                << name << ": written in a file that does not implement " << l.window.toStdString();
        }
    }
    EXPECT_TRUE(sawKnownLocation) << locations.size() << " locations read";
}

}  // namespace
