// Each key the program writes into the preferences file is declared once in the
// source: a setting in the table of stored settings, a window's entry by its class
// name, a control's entry by the name the control is made with. A key typed again
// by hand beside its declaration, a second place to keep in step, fails here.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "calculators/window_calculate_mix.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "editor/window_oligo.h"
#include "plist/plist_document.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_preferences.h"
#include "preferences/window_sequences.h"
#include "reference/window_read_me.h"
#include "settings/global_preferences.h"
#include "settings/preferences_file.h"

namespace {

using StoredKeys = apptest::LaunchedApp;

// The lines of every source file of the program.
std::vector<std::pair<QString, QString>> sourceLines()
{
    std::vector<std::pair<QString, QString>> lines;
    QDirIterator files(QStringLiteral(SW_SOURCE_DIR), {"*.h", "*.cpp"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QStringList text = QString::fromUtf8(file.readAll()).split('\n');
        for (int i = 0; i < text.size(); ++i)
            lines.emplace_back(file.fileName() + ":" + QString::number(i + 1), text[i]);
    }
    return lines;
}

TEST_F(StoredKeys, EveryKeyTheProgramWritesIsDeclaredOnceInTheSource)
{
    // Every kind of window that stores something, opened and closed as a user does.
    const std::function<fw::Window&()> windows[] = {
        [] () -> fw::Window& { return Window_Oligo::instance(); },
        [] () -> fw::Window& { return Window_Preferences::instance(); },
        [] () -> fw::Window& { return Window_AdjustLists::instance(); },
        [] () -> fw::Window& { return Window_Sequences::instance(); },
        [] () -> fw::Window& { return Window_CalculateMix::instance(); },
        [] () -> fw::Window& { return Window_CalculateOligoConcentration::instance(); },
        [] () -> fw::Window& { return Window_ReadMe::instance(); },
    };
    for (const auto& open : windows) {
        fw::Window& w = open();
        w.showWindow();
        QApplication::processEvents();
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    GlobalPreferences::SavePreferences();
    plist saved{std::filesystem::path(GlobalPreferences::PreferenceFile)};
    ASSERT_FALSE(saved.error) << saved.errorMessage;
    plistDict& root = saved.root();
    std::vector<std::string> keys;
    for (root.MoveFirst(); !root.eof();) {
        const std::string key = root.CurrentKey();
        if (!root.eof()) keys.push_back(key);
        root.MoveNext();
    }
    ASSERT_GE(keys.size(), 40u);

    const auto lines = sourceLines();
    for (const std::string& key : keys) {
        // A list control's entry carries its control-set index after its name.
        const QString name = QString::fromStdString(key).remove(QRegularExpression("\\.-?\\d+$"));
        const QString quoted = '"' + name + '"';
        // Finding a control by its name is no declaration of a key.
        const QRegularExpression lookup("\\b(control|findControl)\\s*(<[^>]*>)?\\s*\\(\\s*"
                                        "(QStringLiteral\\()?" +
                                        QRegularExpression::escape(quoted));
        QStringList declared;
        for (const auto& [where, line] : lines) {
            const QString code = line.left(line.indexOf(QLatin1String("//")));  // no comment
            if (code.contains(quoted) && !lookup.match(code).hasMatch()) declared << where;
        }
        EXPECT_EQ(declared.size(), 1) << key << " at:\n"
                                      << declared.join('\n').toStdString();
    }
}

}  // namespace
