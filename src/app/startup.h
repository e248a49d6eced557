#pragma once
// The program from its entry to the end of the event loop. The order is strict:
// the splash builds the amino-acid table, then the current polymerase exists, then
// the preferences load, then the text sizes are applied, and only then does the
// main window open (it reads the preferences).
#include <QString>

#include <functional>

#include "framework/one_copy/single_instance.h"

namespace Startup {

// The work that start-up hands to other parts of the program, one hook per step.
// Each starts out doing the real work; a test may wrap one to record the order or
// replace one to make it fail. An empty hook does nothing.
struct Hooks {
    std::function<void()> DeclareFileTypes;      // before the application object
    std::function<void()> InitialiseAminoAcids;  // in the splash's timer
    std::function<void()> CreatePolymerase;      // after the splash has closed
    std::function<void()> LoadAppPreferences;
    std::function<void()> InitiateValues;        // help line and text sizes
    int SplashPeriodMs = 2000;                   // how long the splash shows
};

Hooks& hooks();
// Puts every hook back to the real work.
void resetHooks();
// Runs a hook; an empty one does nothing.
void run(const std::function<void()>& hook);

// Start-up before the event loop: declares the file types, creates the
// application object with its menu bar, binds its commands and makes the main
// window, whose Open is held back. Queues the application's Open as the first
// event; the main window opens when that has returned.
void Launch();

// What a start that ends without running says (the claim is neither Runs, Unguarded
// nor Answered): which copy or process holds the folder, whose it is, and only what
// this user can do about it.
QString RunningCopyNotReachedText(const fw::SingleInstance& instance);

// The program's entry: the whole start-up, the event loop, then the release of
// what the run kept. Answers the exit code.
int Run(int argc, char** argv);

}  // namespace Startup
