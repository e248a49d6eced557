#pragma once
// The rows of the placement's table tests: each step is an event as the window
// told it, the state the machine must be in after it and the answer it must give.
#include <gtest/gtest.h>

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/placement_machine.h"
#include "support/qt_print.h"

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace fw {

inline void PrintTo(const PlacementMachine::Answer& a, std::ostream* os)
{
    if (a.client) ::PrintTo(*a.client, os);
    else *os << "no place";
    if (a.move) *os << " moved";
    if (a.unminimize) *os << ", unminimized";
    if (a.limits)
        *os << ", limits " << a.limits->minimum.width() << 'x' << a.limits->minimum.height() << " to "
            << a.limits->maximum.width() << 'x' << a.limits->maximum.height();
}

}  // namespace fw

namespace {

using Machine = fw::PlacementMachine;
using Kind = Machine::Kind;
using State = Machine::State;
using Limits = Machine::Limits;
using Beside = Machine::Beside;

constexpr int kNone = (1 << 24) - 1;  // QWIDGETSIZE_MAX: no maximum
const Limits kFreeLimits{{0, 0}, {kNone, kNone}};

// What else an event tells.
struct Told {
    QRect to = {};                             // PlacedAt, StoredPlace, LayoutResized
    Limits limits = {};                        // LayoutResized
    std::optional<Beside> beside = std::nullopt;  // Shown
    QMargins frame = {};                       // FrameKnown
};

struct Step {
    Kind kind;
    QRect client;
    QMargins frame;
    // M maximized, m minimized, w from the window manager, p placed by the program,
    // s shown before, A the main window, f of a fixed size (its maximum its minimum)
    const char* flags;
    QSize minimum;
    State state;  // after the step
    Machine::Answer answer = {};
    Told told = {};
    QSize maximum = {};  // its largest size where it has one other than its minimum
};

struct Row {
    const char* name;
    QRect area;                        // the work area
    std::optional<QMargins> otherFrame;  // the normal frame of the program's framed windows
    std::vector<Step> steps;
    bool boundsWindows = true;         // false: no window manager (offscreen)
    std::vector<QRect> moreScreens = {};  // the work areas of further screens
};

bool has(const char* flags, char flag) { return std::string(flags).find(flag) != std::string::npos; }

Machine::Window windowOf(const Row& row, const Step& s)
{
    Machine::Window w;
    w.client = s.client;
    w.frame = s.frame;
    w.otherFrame = row.otherFrame;
    w.minimum = s.minimum;
    w.maximum = has(s.flags, 'f') ? s.minimum : s.maximum.isValid() ? s.maximum : QSize(kNone, kNone);
    w.maximized = has(s.flags, 'M');
    w.minimized = has(s.flags, 'm');
    w.placedByProgram = has(s.flags, 'p');
    w.shownBefore = has(s.flags, 's');
    w.mainWindow = has(s.flags, 'A');
    return w;
}

// Feeds the row's steps, checking the state and the answer after each.
Machine run(const Row& row)
{
    SCOPED_TRACE(row.name);
    // The area of the screen that holds most of the frame, as the program finds it.
    const auto areaFor = [&row](const QRect& frame) {
        QRect best = row.area;
        const auto shown = [&frame](const QRect& area) {
            const QRect r = frame.intersected(area);
            return r.isEmpty() ? 0 : r.width() * r.height();
        };
        for (const QRect& area : row.moreScreens)
            if (shown(area) > shown(best)) best = area;
        return best;
    };
    Machine machine(areaFor, row.boundsWindows);
    int index = 0;
    for (const Step& s : row.steps) {
        Machine::Event e;
        e.kind = s.kind;
        e.window = windowOf(row, s);
        e.fromWindowManager = has(s.flags, 'w');
        e.to = s.told.to;
        e.limits = s.told.limits;
        e.beside = s.told.beside;
        e.frame = s.told.frame;
        const Machine::Answer answer = machine.handle(e);
        const std::string step = "step " + std::to_string(index) + " (" + Machine::name(s.kind) + ")";
        EXPECT_EQ(answer, s.answer) << step;
        EXPECT_EQ(Machine::name(machine.state()), Machine::name(s.state)) << step;
        ++index;
    }
    return machine;
}

void runAll(const std::vector<Row>& rows)
{
    for (const Row& row : rows) run(row);
}

const QRect kArea(0, 0, 1000, 800);
const QMargins kFrame(2, 20, 2, 2);  // the window manager's frame in the made-up rows

}  // namespace
