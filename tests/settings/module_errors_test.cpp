/*
 * Checks Module_Errors::HandleException and Guard against fw::ScriptedDialogs, which records the
 * texts of messages instead of showing them. HandleException picks the prefix of the first
 * exception kind that matches and then appends the location. A subclass without a prefix of its
 * own reports under its parent: RegExSearchPatternException as RegExException,
 * StackOverflowException and TypeMismatchException as RuntimeException. Guard runs a callable,
 * reports anything it throws, and returns the default value of the callable's result type.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/dialogs.h"
#include "settings/module_errors.h"

namespace {

TEST(ErrorReporter, ShowsThePrefixOfTheFirstMatchingKindThenTheLocation)
{
    const std::string loc = "App.EventHandlers.Open";
    const struct {
        std::shared_ptr<fw::RuntimeException> error;
        std::string expected;
    } cases[] = {
        {std::make_shared<fw::IllegalCastException>(), "IllegalCastException in " + loc},
        {std::make_shared<fw::InvalidParentException>(),
         "Unhandled InvalidParentException error in '" + loc},
        {std::make_shared<fw::KeyChainException>(), "KeyChainException in " + loc},
        {std::make_shared<fw::KeyNotFoundException>(), "KeyNotFoundException in " + loc},
        {std::make_shared<fw::NilObjectException>(), "NilObjectException in " + loc},
        {std::make_shared<fw::NoOpenTransportException>(),
         "Unhandled NoOpenTransportException error in'" + loc},
        {std::make_shared<fw::OLEException>(), "Unhandled OLEException error in '" + loc},
        {std::make_shared<fw::OutOfBoundsException>(), "OutOfBoundsException in " + loc},
        {std::make_shared<fw::OutOfMemoryException>(), "OutOfMemoryException in " + loc},
        {std::make_shared<fw::RegExException>(), "RegExException in " + loc},
        {std::make_shared<fw::RegExSearchPatternException>(), "RegExException in " + loc},
        {std::make_shared<fw::StackOverflowException>(),
         "Unhandled RuntimeException error in '" + loc},
        {std::make_shared<fw::TypeMismatchException>(),
         "Unhandled RuntimeException error in '" + loc},
        {std::make_shared<fw::RuntimeException>(), "Unhandled RuntimeException error in '" + loc},
    };
    for (const auto& c : cases) {
        // A fresh script for each case, so each case's messages are compared on their own.
        fw::ScriptedDialogs script;
        // True means the error was reported.
        EXPECT_TRUE(Module_Errors::HandleException(c.error.get(), loc));
        EXPECT_EQ(script.messages(), std::vector<std::string>{c.expected});
    }
}

TEST(ErrorReporter, EmptyLocationAndNullError)
{
    fw::ScriptedDialogs script;
    fw::NilObjectException nil;
    // An empty location still reports, leaving the prefix alone followed by " in ".
    EXPECT_TRUE(Module_Errors::HandleException(&nil, ""));
    // A null error shows nothing and answers false, so the script holds one message only.
    EXPECT_FALSE(Module_Errors::HandleException(nullptr, "X.Methods.Y"));
    EXPECT_EQ(script.messages(), std::vector<std::string>{"NilObjectException in "});
}

TEST(ErrorReporter, GuardReportsAndAnswersTheDefaultOfItsResult)
{
    fw::ScriptedDialogs script;
    int ranAfter = 0;
    // The thrown exception stops the callable at once, and Guard answers false, the default of
    // bool.
    const bool handled = Module_Errors::Guard("Window_X.Controls.PB_Go.Action", [&]() -> bool {
        throw fw::OutOfBoundsException();
        ++ranAfter;
        return true;
    });
    EXPECT_FALSE(handled);
    EXPECT_EQ(ranAfter, 0);
    // A standard std::out_of_range is reported under the same prefix as fw::OutOfBoundsException,
    // and the string result defaults to "".
    EXPECT_EQ(Module_Errors::Guard("M.Methods.F", []() -> std::string {
                  throw std::out_of_range("index");
              }),
              "");
    // Without a throw, the callable's own result passes through and nothing is shown.
    EXPECT_EQ(Module_Errors::Guard("M.Methods.G", []() -> int { return 7; }), 7);
    EXPECT_EQ(script.messages(),
              (std::vector<std::string>{"OutOfBoundsException in Window_X.Controls.PB_Go.Action",
                                        "OutOfBoundsException in M.Methods.F"}));
}

}  // namespace
