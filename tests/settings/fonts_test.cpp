/*
 * Checks that Global_Methods' SetTextFontSize and SetTextFont change only controls whose kind
 * matches the kind text passed in. Window_FontsTest builds one control of each kind the settings
 * follow, a pop-up that no setting reaches, and a label placed on a tab page. Each check first
 * sets every size to 7 pixels with setAllSizes, then applies a setting and reads the result
 * through shownFont, which for a tab panel is its tab bar's font. Both tests get the window from
 * instance(), so they may share state, and each resets what it reads before checking.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <map>
#include <set>

#include "framework/fonts.h"
#include "framework/window.h"
#include "settings/fonts.h"
#include "settings/global_preferences.h"

namespace {

namespace GM = Global_Methods;
using fw::ControlKind;

// A line edit of the program's own, as the number and sequence fields are.
class NumberLikeField : public QLineEdit {};

// One control of every kind that follows the settings, one that does not, and a
// static text on a tab panel's page.
class Window_FontsTest : public fw::WindowClass<Window_FontsTest> {
public:
    QString className() const override { return QStringLiteral("Window_FontsTest"); }

    // Looks a control up by the name it was added under in CreateControls.
    QWidget* widget(const char* name) const { return control(QString::fromLatin1(name)); }
    // Where a control's text size shows: a tab panel's in its tab captions.
    QFont shownFont(const char* name) const
    {
        if (auto* tabs = qobject_cast<QTabWidget*>(widget(name))) return tabs->tabBar()->font();
        return widget(name)->font();
    }
    // Sets the pixel size on each control and, for a tab panel, also on its tab bar, so that both
    // places read 7 before a setting is applied.
    void setAllSizes(int points)
    {
        for (QWidget* c : controls()) {
            QWidget* shown = c;
            if (auto* tabs = qobject_cast<QTabWidget*>(c)) shown = tabs->tabBar();
            for (QWidget* w : {c, shown}) {
                QFont f = w->font();
                f.setPixelSize(points);
                w->setFont(f);
            }
        }
    }

protected:
    void CreateControls() override
    {
        // Every control gets the same 60 by 20 rectangle and LockNone, since only kind and name
        // matter here; page places a control on a tab page instead of directly in the window.
        const auto add = [this](QWidget* w, const char* name, ControlKind kind,
                                QWidget* page = nullptr) {
            addControl(w, QString::fromLatin1(name), QRect(0, 0, 60, 20), fw::LockNone, kind, page);
        };
        add(new QLabel, "ST_Label", ControlKind::StaticText);
        add(new QLineEdit, "EF_Line", ControlKind::EditField);
        // A subclass of QLineEdit added as an EditField; the first test expects it to change along
        // with the plain line edit.
        add(new NumberLikeField, "EF_Number", ControlKind::EditField);
        add(new QListWidget, "LB_List", ControlKind::Listbox);
        add(new QPushButton, "PB_Ok", ControlKind::PushButton);
        add(new QCheckBox, "CB_Box", ControlKind::CheckBox);
        add(new QComboBox, "Popup_Choice", ControlKind::PopupMenu);
        auto* tabs = new QTabWidget;
        add(tabs, "TabPanel1", ControlKind::TabPanel);
        auto* page = new QWidget;
        // The page becomes a tab before the label is put on it, so ST_OnPage sits inside TabPanel1
        // rather than directly in the window.
        tabs->addTab(page, QStringLiteral("First"));
        add(new QLabel, "ST_OnPage", ControlKind::StaticText, page);
    }
};

const char* const kControls[] = {"ST_Label", "EF_Line",      "EF_Number", "LB_List",  "PB_Ok",
                                 "CB_Box",   "Popup_Choice", "TabPanel1", "ST_OnPage"};

TEST(Fonts, ASizeReachesTheControlsOfItsKindOnly)
{
    auto& window = Window_FontsTest::instance();
    // Kind text to the controls expected at 14. "editfield" matches like "EditField", so kinds are
    // compared without regard to letter case; "Canvas", the empty kind and "PopupMenu" change
    // nothing.
    const std::map<std::string, std::set<std::string>> changed = {
        {"StaticText", {"ST_Label", "ST_OnPage"}},
        {"EditField", {"EF_Line", "EF_Number"}},
        {"editfield", {"EF_Line", "EF_Number"}},
        {"Listbox", {"LB_List"}},
        {"TabPanel", {"TabPanel1"}},  // its tab captions; the label on its page stays
        {"PushButton", {"PB_Ok"}},
        {"CheckBox", {"CB_Box"}},
        {"PopupMenu", {}},  // no setting for pop-ups
        {"Canvas", {}},
        {"", {}},
    };
    for (const auto& [kind, names] : changed) {
        SCOPED_TRACE(kind);
        // Resets all sizes before each kind, so a size left by the previous kind cannot count as a
        // change.
        window.setAllSizes(7);
        // Every control receives the call, so the filtering by kind happens inside
        // SetTextFontSize.
        for (QWidget* c : window.controls()) GM::SetTextFontSize(c, "14", kind);
        std::set<std::string> sized;
        for (const char* name : kControls)
            if (window.shownFont(name).pixelSize() == 14) sized.insert(name);
        EXPECT_EQ(sized, names);
        // Even for "TabPanel" the panel's own font stays at 7: the size goes to its tab bar only,
        // which also keeps the label on its page unchanged.
        EXPECT_EQ(window.widget("TabPanel1")->font().pixelSize(), 7);
    }
}

TEST(Fonts, SizeAndFontTextsAsTheSettingsHoldThem)
{
    auto& window = Window_FontsTest::instance();
    QWidget* field = window.widget("EF_Line");
    const qreal systemSize = fw::kSystemTextSize;
    const struct {
        const char* size;
        qreal points;
    } sizes[] = {{"12", 12}, {"12.6", 13}, {"0", systemSize}, {"abc", systemSize},
                 {"-4", systemSize}};
    for (const auto& s : sizes) {
        window.setAllSizes(7);
        GM::SetTextFontSize(field, s.size, "EditField");
        EXPECT_EQ(field->font().pixelSize(), s.points) << s.size;
    }

    GM::SetTextFont(field, "Courier", "EditField");
    // A label passed with the kind "EditField" keeps its font, as a size would.
    GM::SetTextFont(window.widget("ST_Label"), "Courier", "EditField");
    EXPECT_EQ(field->font().family(), "Courier");
    EXPECT_NE(window.widget("ST_Label")->font().family(), "Courier");
    // "System" and the empty name both select the application's default family rather than a
    // family of that name.
    for (const char* system : {"System", ""}) {
        GM::SetTextFont(field, system, "EditField");
        EXPECT_EQ(field->font().family(), QApplication::font().family()) << system;
    }
    // The family, like the size, reaches the tab captions but not the label on the panel's page.
    GM::SetTextFont(window.widget("TabPanel1"), "Courier", "TabPanel");
    EXPECT_EQ(window.shownFont("TabPanel1").family(), "Courier");
    EXPECT_NE(window.widget("ST_OnPage")->font().family(), "Courier");
}

}  // namespace
