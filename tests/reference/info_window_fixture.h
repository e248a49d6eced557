#pragma once
// What the information-window tests share: pictures that tell their resource
// number by their width, a clipboard that records, the amino-acid records, an
// in-memory preferences document, and no window left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "framework/clipboard.h"
#include "framework/core/dialogs.h"
#include "framework/core/text.h"
#include "framework/window.h"
#include "menubar_resources/app_resources.h"
#include "science/amino_acids.h"
#include "settings/global_preferences.h"
#include "support/gui_fixtures.h"

namespace infotest {

// Picture n is (kPictureBase + n) pixels wide, so a shown picture names its number.
inline constexpr int kPictureBase = 1000;

class NumberedPictures : public Resources::ResourceStore {
public:
    QPixmap picture(int number) override
    {
        QPixmap p(kPictureBase + number, 40);
        p.fill(Qt::blue);
        return p;
    }
    QByteArray resource(const QString&, int) override { return {}; }
};

using testsupport::RecordingClipboard;

// The resource number of a shown picture, 0 for none.
inline int pictureNumber(const QPixmap& p) { return p.isNull() ? 0 : p.width() - kPictureBase; }

// The lines of a clipboard text, split at the end-of-line; a text ending with one
// gives an empty last element.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::string& cr = GlobalPreferences::CR();
    for (std::size_t at; (at = text.find(cr, start)) != std::string::npos; start = at + cr.size())
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

inline void sendMouse(QWidget* control, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(control, &event);
}

inline std::string label(const fw::Window& window, const char* name)
{
    return window.control<QLabel>(QString::fromUtf8(name))->text().toStdString();
}

struct InfoWindowTest : ::testing::Test {
    NumberedPictures pictures;
    RecordingClipboard clipboard;
    fw::ScriptedDialogs dialogs;

    void SetUp() override
    {
        Resources::ReleaseAll();
        Resources::setResourceStore(&pictures);
        Bio_Module::InitialiseAminoAcids();
        GlobalPreferences::prefs = std::make_unique<plist>();
    }

    void TearDown() override
    {
        testsupport::destroyAllWindows();
        GlobalPreferences::prefs.reset();
        Resources::setResourceStore(nullptr);
        Resources::ReleaseAll();
        EXPECT_TRUE(dialogs.messages().empty());
    }

    // Closes the window as its Close button does and lets it go.
    static void closeWindow(fw::Window& window)
    {
        window.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The test's window W, opened as the menu command opens it.
template <class W>
struct OpenWindowTest : InfoWindowTest {
    W* window = nullptr;

    void SetUp() override
    {
        InfoWindowTest::SetUp();
        window = &W::instance();
    }
};

}  // namespace infotest
