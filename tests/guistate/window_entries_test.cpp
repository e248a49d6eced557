/*
 * Checks that guistate::SetWindow, GetWindow and AppendWindow keep a window's title and geometry
 * in a property-list entry: a windowName plus a WindowPos dict of left, top, width and height.
 * Each test starts from one shown window placed at 110, 90 with size 320 x 240. It then stores,
 * reads or damages an entry and compares the geometry read back after events are processed.
 * Reading is tolerant: a missing entry is filled from the window, and a value that is out of
 * range, not a whole number or of the wrong shape leaves that part of the window as it stands.
 * Storing updates an entry in place, keeps unknown keys and replaces a malformed entry with a
 * sound one.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/window.h"
#include "guistate/window_entries.h"
#include "support/plist_document_fixture.h"

namespace {

// A window class with a fixed design size, used only as the window whose place is stored and read;
// its className is the key the first test stores under.
class Window_GuiStateTest : public fw::WindowClass<Window_GuiStateTest> {
public:
    QString className() const override { return QStringLiteral("Window_GuiStateTest"); }

protected:
    void Layout() override { setDesignSize({300, 200}); }
};

// Turns a geometry into a QRect so a whole place compares in one EXPECT_EQ and prints readably on
// failure.
QRect boundsOf(const fw::WindowGeometry& g) { return QRect(g.left, g.top, g.width, g.height); }

// The primary screen's area less panels and docks; a window stored off every screen is expected to
// be pulled into it.
QRect availableArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

class WindowEntryTest : public testsupport::DocumentTest {
protected:
    void SetUp() override
    {
        // Shown before it is placed, so every test reads the geometry of a visible window from the
        // same known start.
        w.showWindow();
        place({"Oligo editor", 110, 90, 320, 240});
    }
    void place(const fw::WindowGeometry& g)
    {
        w.setWindowGeometry(g);
        // Geometry changes go through the event loop; without processing events, now() could still
        // report the previous place.
        QApplication::processEvents();
    }
    fw::WindowGeometry now() const { return w.windowGeometry(); }

    // The window from Window_GuiStateTest::instance(); SetUp and each table row place it anew, so
    // no check relies on where an earlier one left it.
    Window_GuiStateTest& w = Window_GuiStateTest::instance();
};

TEST_F(WindowEntryTest, GeometrySurvivesASaveAndLoadOfTheDocument)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath("prefs.plist").toStdString();
    {
        plist prefs(file);
        // Stores under the class name, the same key GetWindow reads below through className().
        guistate::SetWindow(prefs.root(), "Window_GuiStateTest", w);
        prefs.Save();
        ASSERT_FALSE(prefs.error) << prefs.errorMessage;
        // A new entry gets its keys in this order.
        const std::string text = prefs.Text();
        // Each search starts at the previous key's position, so a key written before its
        // predecessor counts as missing and fails.
        std::size_t at = 0;
        for (const char* key : {"windowName", "WindowPos", "left", "top", "width", "height"}) {
            const std::size_t found = text.find(std::string("<key>") + key + "</key>", at);
            ASSERT_NE(found, std::string::npos) << key;
            at = found;
        }
    }
    // Moves and retitles the window, so only a working load can bring back the stored title and
    // place.
    place({"Something else", 10, 20, 200, 150});

    plist loaded(file);
    ASSERT_FALSE(loaded.error) << loaded.errorMessage;
    guistate::GetWindow(loaded.root(), w.className().toStdString(), w);
    QApplication::processEvents();
    EXPECT_EQ(now().title, "Oligo editor");
    EXPECT_EQ(boundsOf(now()), QRect(110, 90, 320, 240));
    // The left edge must be written as an integer, not as a real or a text.
    EXPECT_EQ(loaded.root().child("Window_GuiStateTest")->child("WindowPos")->GetType("left"),
              "integer");
}

TEST_F(WindowEntryTest, AMissingEntryStoresTheWindowAndLeavesItAsItIs)
{
    // No entry W exists yet, so reading creates it from the window's current title and geometry
    // and moves nothing.
    guistate::GetWindow(root, "W", w);
    plistDict& pos = *root.child("W")->child("WindowPos");
    EXPECT_EQ(root.child("W")->GetString("windowName"), "Oligo editor");
    EXPECT_EQ(QRect(pos.GetInteger("left"), pos.GetInteger("top"), pos.GetInteger("width"),
                    pos.GetInteger("height")),
              QRect(110, 90, 320, 240));
    EXPECT_EQ(now().title, "Oligo editor");
    EXPECT_EQ(boundsOf(now()), QRect(110, 90, 320, 240));
}

TEST_F(WindowEntryTest, StoringAgainUpdatesTheEntryInPlaceAndKeepsOtherKeys)
{
    guistate::SetWindow(root, "W", w);
    root.child("W")->SetString("note", "kept");
    root.child("W")->child("WindowPos")->SetInteger("zoom", 2);
    place({"Second", 30, 40, 250, 180});
    guistate::SetWindow(root, "W", w);

    // Still one entry: the second store reuses W rather than adding another beside it.
    EXPECT_EQ(root.count(), 1);
    plistDict& entry = *root.child("W");
    EXPECT_EQ(entry.GetString("windowName"), "Second");
    EXPECT_EQ(entry.GetString("note"), "kept");
    EXPECT_EQ(entry.child("WindowPos")->GetInteger("zoom"), 2);
    EXPECT_EQ(entry.child("WindowPos")->GetInteger("width"), 250);
}

TEST_F(WindowEntryTest, AnEntryWithoutPositionStoresZerosAndKeepsAUsableSize)
{
    // Only a title is stored, so W has no WindowPos when GetWindow reads it.
    root.child("W")->SetString("windowName", "Stored title");
    guistate::GetWindow(root, "W", w);
    QApplication::processEvents();

    plistDict& pos = *root.child("W")->child("WindowPos");
    for (const char* key : {"left", "top", "width", "height"}) {
        EXPECT_EQ(pos.GetType(key), "integer") << key;
        EXPECT_EQ(pos.GetInteger(key), 0) << key;
    }
    // The position 0, 0 is applied (the platform may nudge a frame onto the
    // screen); a size of 0 is not.
    EXPECT_EQ(now().title, "Stored title");
    const QRect restored = boundsOf(now());
    // Placing at 0, 0 with the old size shows where the platform puts such a request, so the
    // restored place must match it exactly, size included.
    place({"", 0, 0, 320, 240});
    EXPECT_EQ(restored, boundsOf(now()));
}

TEST_F(WindowEntryTest, AWindowStoredOffEveryScreenComesBackOntoOne)
{
    const QRect area = availableArea();
    plistDict& pos = *root.child("W")->child("WindowPos");
    // The place is 5000 past the right edge and 3000 above the top, so no screen holds it.
    pos.SetInteger("left", area.right() + 5000);
    pos.SetInteger("top", area.top() - 3000);
    pos.SetInteger("width", 200);
    pos.SetInteger("height", 100);
    guistate::GetWindow(root, "W", w);
    QApplication::processEvents();
    // The frame goes onto the screen with the content.
    const QRect frame = w.frameGeometry();
    // The frame is pulled to the nearest edges: its top meets the area's top and its right meets
    // the area's right.
    EXPECT_EQ(frame.top(), area.top());
    EXPECT_EQ(frame.right(), area.right());
    EXPECT_EQ(boundsOf(now()).size(), QSize(200, 100));
}

TEST_F(WindowEntryTest, NumbersBeyondAnyScreenKeepTheWindowsOwnPlaceOrSize)
{
    // The window stands at 110, 90 with the size 320 x 240.
    const int huge = 2147483647;
    // One past the largest length the store accepts, so it must be rejected just like the int
    // maximum.
    const int far = fw::kLargestStoredLength + 1;
    const struct {
        const char* name;
        int left, top, width, height;  // as stored: no rectangle holds them all
        QRect expected;
    } rows[] = {
        {"in range", 120, 100, 300, 200, QRect(120, 100, 300, 200)},
        {"width", 120, 100, huge, 200, QRect(120, 100, 320, 200)},
        {"height", 120, 100, 300, far, QRect(120, 100, 300, 240)},
        {"left", huge, 100, 300, 200, QRect(110, 100, 300, 200)},
        {"top", 120, -huge - 1, 300, 200, QRect(120, 90, 300, 200)},
    };
    // Each row puts one field out of range and the others still apply; for example, a huge width
    // gives 120, 100 with the window's own 320 and the stored 200.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        place({"Oligo editor", 110, 90, 320, 240});
        // A fresh document for each row, so no earlier row's keys remain in the entry.
        plist fresh;
        plistDict& pos = *fresh.root().child("W")->child("WindowPos");
        pos.SetInteger("left", row.left);
        pos.SetInteger("top", row.top);
        pos.SetInteger("width", row.width);
        pos.SetInteger("height", row.height);
        guistate::GetWindow(fresh.root(), "W", w);
        QApplication::processEvents();
        EXPECT_EQ(boundsOf(now()), row.expected);
    }
}

// The stored place is read as the settings are: a value of a type that holds no
// whole number keeps the window's own left edge (and title), never reads as 0.
TEST_F(WindowEntryTest, AStoredValueThatIsNoWholeNumberKeepsTheWindowsOwnPlace)
{
    const struct {
        const char* name;
        void (*store)(plistDict& pos);
        int left;  // the window stands at 110
    } rows[] = {
        {"an integer", [](plistDict& p) { p.SetInteger("left", 120); }, 120},
        {"a whole real", [](plistDict& p) { p.SetReal("left", 120.0); }, 120},
        {"a text of a number", [](plistDict& p) { p.SetString("left", "120"); }, 120},
        {"a text of letters", [](plistDict& p) { p.SetString("left", "abc"); }, 110},
        {"a text with two signs", [](plistDict& p) { p.SetString("left", "+-5"); }, 110},
        {"an empty text", [](plistDict& p) { p.SetString("left", ""); }, 110},
        {"a fraction", [](plistDict& p) { p.SetReal("left", 12.5); }, 110},
        {"a flag", [](plistDict& p) { p.SetBoolean("left", true); }, 110},
        {"a dict", [](plistDict& p) { p.AddChild("left"); }, 110},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        place({"Oligo editor", 110, 90, 320, 240});
        plist fresh;
        plistDict& entry = *fresh.root().child("W");
        // An integer title is no text, so every row also checks that the window keeps its own
        // title.
        entry.SetInteger("windowName", 5);  // no title: the window keeps its own
        plistDict& pos = *entry.child("WindowPos");
        row.store(pos);
        pos.SetInteger("top", 100);
        pos.SetInteger("width", 300);
        pos.SetInteger("height", 200);
        guistate::GetWindow(fresh.root(), "W", w);
        QApplication::processEvents();
        EXPECT_EQ(boundsOf(now()), QRect(row.left, 100, 300, 200));
        EXPECT_EQ(now().title, "Oligo editor");
    }
}

// An entry of a shape or type the window cannot use (a hand-edited or damaged
// file) gives the window nothing and is replaced by a sound one when the window
// stores its place: nothing grows from one save to the next, and the place is
// remembered again.
TEST_F(WindowEntryTest, AnEntryOfTheWrongShapeIsReadAsNothingAndReplacedByTheNextStore)
{
    // Builds an entry from raw XML, so shapes the API never writes, such as arrays or nan, can be
    // fed to GetWindow.
    const auto dictWith = [](const std::string& title, const std::string& pos) {
        return "<dict><key>windowName</key>" + title + "<key>WindowPos</key>" + pos + "</dict>";
    };
    const auto posWith = [](const std::string& left) {
        return "<dict><key>left</key>" + left +
               "<key>top</key><integer>100</integer><key>width</key><integer>300</integer>"
               "<key>height</key><integer>200</integer></dict>";
    };
    const std::string title = "<string>T</string>";
    const struct {
        const char* name;
        std::string entry;
        QRect read;  // where the window stands after reading (it stands at 110, 90)
    } rows[] = {
        {"the entry a text", "<string>x</string>", QRect(110, 90, 320, 240)},
        {"the entry an array", "<array><integer>1</integer></array>", QRect(110, 90, 320, 240)},
        {"the entry an empty array", "<array/>", QRect(110, 90, 320, 240)},
        {"the place an array", dictWith(title, "<array/>"), QRect(110, 90, 320, 240)},
        {"the place an integer", dictWith(title, "<integer>4</integer>"),
         QRect(110, 90, 320, 240)},
        {"the title a number", dictWith("<integer>5</integer>", posWith("<integer>7</integer>")),
         QRect(7, 100, 300, 200)},
        {"the left edge a text", dictWith(title, posWith("<string>abc</string>")),
         QRect(110, 100, 300, 200)},
        {"the left edge nan", dictWith(title, posWith("<real>nan</real>")),
         QRect(110, 100, 300, 200)},
        {"the left edge a dict", dictWith(title, posWith("<dict/>")), QRect(110, 100, 300, 200)},
    };
    QTemporaryDir folder;
    const std::string file = folder.filePath("prefs.plist").toStdString();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        place({"Oligo editor", 110, 90, 320, 240});
        {
            // The file is truncated and rewritten for each row, so each row reads only its own
            // damaged entry.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                   "<dict>\n<key>W</key>"
                << row.entry << "\n</dict>\n</plist>\n";
        }
        std::string saved[2];
        // Two rounds of read, store and save; the second must save the same text as the first, so
        // the repair is stable and nothing is appended.
        for (int start = 0; start < 2; ++start) {  // each reads and stores
            plist prefs{std::filesystem::path(file)};
            ASSERT_FALSE(prefs.error) << prefs.errorMessage;
            guistate::GetWindow(prefs.root(), "W", w);
            QApplication::processEvents();
            if (start == 0) {
                // Only the first read meets the damaged entry; the second reads the one the first
                // store wrote.
                EXPECT_EQ(boundsOf(now()), row.read);
            }
            guistate::SetWindow(prefs.root(), "W", w);
            prefs.Save();
            ASSERT_FALSE(prefs.error) << prefs.errorMessage;
            saved[start] = prefs.Text();
        }
        EXPECT_EQ(saved[1], saved[0]);  // nothing grows

        plist reread{std::filesystem::path(file)};
        plistDict& root = reread.root();
        ASSERT_EQ(root.GetType("W"), "dict");
        plistDict& entry = *root.child("W");
        EXPECT_EQ(entry.StringIfHeld("windowName"), now().title);
        ASSERT_EQ(entry.GetType("WindowPos"), "dict");
        plistDict& pos = *entry.child("WindowPos");
        // Exactly the four place keys remain: nothing of the damaged value survives beside them.
        EXPECT_EQ(pos.count(), 4);
        const QRect at = boundsOf(now());
        EXPECT_EQ(pos.GetType("left"), "integer");
        EXPECT_EQ(QRect(pos.GetInteger("left"), pos.GetInteger("top"), pos.GetInteger("width"),
                        pos.GetInteger("height")),
                  at);
    }
}

TEST_F(WindowEntryTest, AppendWindowAddsAGeometryElement)
{
    plistDict& list = array();
    list.AppendString("first");
    // The window is appended after the string, so its element is at index 1.
    guistate::AppendWindow(list, w);
    plistDict* element = list.index(1);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetString("windowName"), "Oligo editor");
    EXPECT_EQ(element->child("WindowPos")->GetInteger("height"), 240);

    // On a dictionary the append is refused with an error, and root keeps its one member.
    guistate::AppendWindow(root, w);
    expectError("root is not an array");
    EXPECT_EQ(root.count(), 1);
}

}  // namespace
