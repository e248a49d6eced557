#pragma once
// A start of the program with a preferences file of its own and known settings,
// and ways to drive the preferences window's controls by name.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

#include "controls/listbox.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/window_preferences.h"
#include "settings/global_preferences.h"
#include "settings/preferences_file.h"
#include "settings/preferences_fixture.h"
#include "settings_windows_fixture.h"
#include "support/gui_fixtures.h"

namespace prefstest {

namespace GP = GlobalPreferences;

class PreferencesWindowTest : public settingstest::PreferencesTest {
protected:
    void SetUp() override
    {
        settingswindowstest::registerSettingsWindows();  // the windows a load reaches
        GP::LoadAppPreferences();  // a first run: the file exists from here on
        script.shown.clear();
        GP::HelptextMouseExit = "Point at a control to see what it does.";
        GP::HelpTextColorMouseExit = 0xE00000;
        GP::HelpTextColorMouseEnter = 0x008000;
        Bio_Module::Polymerase_used->Name = "Pfu";
        Bio_Module::SetPolymeraseProperties(*Bio_Module::Polymerase_used);
        // The main window's primer-pair list, which the list-box size sizes.
        Window_Strandwright& main = Window_Strandwright::instance();
        if (!main.findControl(QStringLiteral("LB_Selected_Primers")))
            main.addControl(new Listbox(8), QStringLiteral("LB_Selected_Primers"),
                            QRect(5, 400, 380, GP::Height_LB_selected_primers),
                            fw::LockLeft | fw::LockBottom, fw::ControlKind::Listbox);
    }
    void TearDown() override
    {
        testsupport::destroyAllWindows();
        settingswindowstest::unregisterSettingsWindows();
    }

    static Window_Preferences& prefs() { return Window_Preferences::instance(); }
    template <class T = QWidget>
    static T* find(const char* name)
    {
        return prefs().control<T>(QString::fromLatin1(name));
    }
    static QComboBox* popup(const char* name) { return find<QComboBox>(name); }
    static QCheckBox* box(const char* name) { return find<QCheckBox>(name); }
    static QString text(const char* name) { return find<QLabel>(name)->text(); }
    static void choose(const char* popupName, const QString& row)
    {
        QComboBox* p = popup(popupName);
        const int index = p->findText(row);
        ASSERT_GE(index, 0) << popupName << " has no row " << row.toStdString();
        p->setCurrentIndex(index);
    }
    // Presses the button and lets the closed window go.
    static void press(const char* name)
    {
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QWidget* mainControl(const char* name)
    {
        return Window_Strandwright::instance().control(QString::fromLatin1(name));
    }
    static Listbox* mainList(const char* name)
    {
        return Window_Strandwright::instance().control<Listbox>(QString::fromLatin1(name));
    }
    // What the primer-pair list's heading and both rows need in its text size.
    static int primerRowsHeight() { return mainList("LB_Selected_Primers")->HeightShowingRows(2); }
    static int selectedPrimersHeight()
    {
        Window_Strandwright& main = Window_Strandwright::instance();
        return main.controlRect(mainControl("LB_Selected_Primers")).height();
    }
    // What the file holds: the settings as a new start reads them.
    void reloadSettingsFromFile()
    {
        const std::string file = GP::PreferenceFile;
        settingstest::startingValues();
        Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
        GP::PreferenceFile = file;
        GP::LoadPreferences();
    }
};

}  // namespace prefstest
