// Every window open at quit keeps its place: its Close stores it before the
// preferences file is written, whichever way the program ends. A quit cancelled at
// a question about unsaved work stores nothing and leaves every window as it was.
#include <QFile>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "calculators/mutation_window_fixture.h"
#include "framework/menus.h"
#include "plist/plist_document.h"
#include "settings/global_preferences.h"
#include "x11_windows.h"

namespace {

namespace GP = GlobalPreferences;

struct WindowsAtQuit : apptest::LaunchedApp {
    struct Placed {
        std::string key;  // the window's entry in the preferences
        QPointer<fw::Window> window;
        QRect place;
    };

    // Opens the window of every menu item and moves each that keeps its place to
    // a place of its own.
    std::vector<Placed> openAndMoveEveryWindow()
    {
        std::vector<Placed> placed;
        for (const char* item : apptest::kWindowMenuItems) {
            fw::runMenuCommand(item);
            fw::Window* w = fw::frontWindow();
            EXPECT_TRUE(w && w != main) << item << " opened no window";
            if (!w || w == main) continue;
            const std::string key = w->className().toStdString();
            const bool again = std::any_of(placed.begin(), placed.end(),
                                           [&key](const Placed& p) { return p.key == key; });
            if (again || !GP::prefs->root().Exists(key)) continue;
            const int step = static_cast<int>(placed.size()) + 1;
            w->setBounds(QRect(QPoint(30 + 11 * step, 50 + 7 * step), w->bounds().size()));
            placed.push_back({key, w, {}});
        }
        // Where each stands as the program ends.
        for (Placed& p : placed) p.place = p.window->bounds();
        return placed;
    }

    // The place stored in the preferences file under `key`, none without one.
    static std::optional<QRect> storedPlace(plist& stored, const std::string& key)
    {
        plistDict& root = stored.root();
        if (!root.Exists(key) || !root.child(key)->Exists("WindowPos")) return std::nullopt;
        plistDict& pos = *root.child(key)->child("WindowPos");
        const auto number = [&pos](const char* name) {
            return QString::fromStdString(pos.GetValue(name)).toInt();
        };
        return QRect(number("left"), number("top"), number("width"), number("height"));
    }

    static QByteArray preferencesFile()
    {
        QFile file(QString::fromStdString(GP::PreferenceFile));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    struct Way {
        const char* what;
        std::function<void(Window_Strandwright&)> end;
    };
    static std::vector<Way> endingWays()
    {
        return {{"Quit", [](Window_Strandwright&) { fw::runMenuCommand("File_Quit"); }},
                {"close box", [](Window_Strandwright& w) { w.windowHandle()->close(); }}};
    }
};

TEST_F(WindowsAtQuit, EveryOpenWindowStoresItsPlaceBeforeThePreferencesAreWritten)
{
    bool first = true;
    for (const Way& way : endingWays()) {
        SCOPED_TRACE(way.what);
        if (!first) {
            startAgain();
        }
        first = false;
        const std::vector<Placed> placed = openAndMoveEveryWindow();
        // The calculators, the reference tables, Preferences and Read Me among them.
        for (const char* key : {"Window_CalculateMix", "Window_CalculateRadioactiveDecay",
                                "Window_Info_GeneticCode", "Window_Preferences",
                                "Window_ReadMe"}) {
            EXPECT_TRUE(std::any_of(placed.begin(), placed.end(),
                                    [key](const Placed& p) { return p.key == key; }))
                << key << " keeps no place";
        }
        way.end(*main);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(fw::openWindows().empty());
        plist stored(GP::PreferenceFile);
        ASSERT_FALSE(stored.error) << stored.errorMessage;
        for (const Placed& p : placed) {
            const std::optional<QRect> place = storedPlace(stored, p.key);
            ASSERT_TRUE(place) << p.key << " stored no place";
            EXPECT_EQ(*place, p.place) << p.key;
        }
    }
}

TEST_F(WindowsAtQuit, AQuitCancelledAtAQuestionStoresNothingAndLeavesEveryWindowOpen)
{
    for (const Way& way : endingWays()) {
        SCOPED_TRACE(way.what);
        const std::vector<Placed> placed = openAndMoveEveryWindow();
        main->OligoList().setChanged(true);  // unsaved work: the list is asked about
        const QByteArray before = preferencesFile();
        ASSERT_FALSE(before.isEmpty());
        dialogs.shown.clear();
        dialogs.answers = {fw::DialogAnswer::Cancel};
        way.end(*main);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(testsupport::saveQuestions(
                      dialogs, "Do you want to save changes to your oligo list before closing?"),
                  1);
        EXPECT_EQ(preferencesFile(), before);
        ASSERT_NE(Window_Strandwright::existing(), nullptr);
        EXPECT_TRUE(main->isVisible());
        EXPECT_FALSE(fw::Window::appQuitting());
        for (const Placed& p : placed) {
            ASSERT_FALSE(p.window.isNull()) << p.key << " closed";
            EXPECT_TRUE(p.window->isVisible()) << p.key;
            EXPECT_EQ(p.window->bounds(), p.place) << p.key;
        }
        main->OligoList().setChanged(false);
        for (const Placed& p : placed) p.window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Quitting in the middle of a mutation count stops the count before its next
// codon and waits for it; the calculator stores its place like every window.
TEST_F(WindowsAtQuit, QuitStopsARunningMutationCountAndWaitsForIt)
{
    static calculatortest::CodonGate gate;  // outlives the windows, whatever happens
    gate.reset(2);
    fw::runMenuCommand("Calculations_EffectOfSingleBaseMutations");
    auto* calculator = Window_CalculateEffectOfSingleBaseMutations::existing();
    ASSERT_NE(calculator, nullptr);
    calculator->setBeforeCodon(gate.step());
    calculator->control<EF_DNA_Sequence>("EF_Sequence")->setText(QString("TGG").repeated(100000));
    calculator->control<QPushButton>("PB_Calculate")->click();
    ASSERT_TRUE(apptest::waitFor([] { return gate.held(); }));
    fw::runMenuCommand("File_Quit");
    EXPECT_EQ(gate.counts(), std::make_pair(2, 2));  // let go by the stop, and no further
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fw::openWindows().empty());
    plist stored(GP::PreferenceFile);
    ASSERT_FALSE(stored.error) << stored.errorMessage;
    EXPECT_TRUE(storedPlace(stored, "Window_CalculateEffectOfSingleBaseMutations").has_value());
}

}  // namespace
