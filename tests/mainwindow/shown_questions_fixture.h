#pragma once
// The main window's fixture with the questions shown as the user sees them (real
// message boxes, answered through the window system), for the X-server tests.
#include "checks_fixture.h"
#include "framework/qt_dialogs.h"

namespace checkstest {

struct ShownQuestionsTest : ChecksTest {
    fw::QtDialogs boxes;

    void SetUp() override
    {
        ChecksTest::SetUp();
        fw::setDialogProvider(&boxes);
    }
    void TearDown() override
    {
        fw::setDialogProvider(&dialogs);
        ChecksTest::TearDown();
    }
};

}  // namespace checkstest
