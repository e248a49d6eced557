#pragma once
// What the tests of the About, Read Me and notice windows share: pictures and a
// read-me text of the test's own, and a preferences document in a temporary folder.
#include <QColor>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include "framework/core/dialogs.h"
#include "menubar_resources/app_resources.h"
#include "menubar_resources/menubar1.h"
#include "settings/global_preferences.h"
#include "support/gui_fixtures.h"

namespace noticetest {

// Each picture is one colour, so a control shows where its picture came from.
class ColourStore : public Resources::ResourceStore {
public:
    std::map<int, QColor> colours;
    QByteArray readMe;

    QPixmap picture(int number) override
    {
        const auto it = colours.find(number);
        if (it == colours.end()) return QPixmap();
        QPixmap p(256, 256);
        p.fill(it->second);
        return p;
    }
    QByteArray resource(const QString& type, int number) override
    {
        return type == "TEXT" && number == 168 ? readMe : QByteArray();
    }
};

struct WindowFixture : ::testing::Test {
    testsupport::RecordingOpener opener;
    fw::ScriptedDialogs dialogs;
    ColourStore store;
    QTemporaryDir folder;

    void SetUp() override
    {
        MenuBar1();  // the application's menu bar, which the windows' menus join
        Resources::ReleaseAll();
        Resources::setResourceStore(&store);
    }
    void TearDown() override
    {
        testsupport::destroyAllWindows();
        Resources::setResourceStore(nullptr);
        Resources::ReleaseAll();
        GlobalPreferences::prefs.reset();
    }

    // A preferences document whose file does not exist yet.
    plist& loadPreferences()
    {
        QFile::remove(folder.filePath("prefs.plist"));
        GlobalPreferences::PreferenceFile = folder.filePath("prefs.plist").toStdString();
        GlobalPreferences::prefs = std::make_unique<plist>(GlobalPreferences::PreferenceFile);
        return *GlobalPreferences::prefs;
    }
};

}  // namespace noticetest
