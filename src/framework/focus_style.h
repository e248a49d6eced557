#pragma once
// The program's look: the platform's style, with the keyboard focus always shown.
// The style alone would show it only after a Tab press, and on a default button
// only as the default's own highlight; here a focused button, pop-up, check box or
// field shows its focus frame from the moment it has the focus (also when its
// window opened with the focus there), and a focused list or table shows an
// outline even while it has no current row, as does a read-only text pane, which
// shows no caret. Nothing holds the keyboard unseen: the menu bar holds it only
// while one of its menus shows, and a closed menu gives it back to the field.
class QApplication;

namespace fw {

// Sets the style on the application; done once at start-up.
void applyFocusStyle(QApplication& app);

}  // namespace fw
