#pragma once
// The program's menu bar: twelve menus whose item names are the command
// vocabulary. The application, the windows and the control classes bind their
// handlers to these names; enabling code and check marks find items by name.
#include "framework/menus.h"

class MenuBar1 : public fw::MenuBar {
public:
    // Builds all twelve menus, File to Extras, each with its items.
    explicit MenuBar1(QObject* parent = nullptr);

private:
    // One builder per menu, run in this order by the constructor.
    void Untitled1();   // File
    void Untitled2();   // Edit
    void Untitled3();   // Lists
    void Untitled4();   // Oligo
    void Untitled5();   // Sequences (filled at run time from the often-used sequences)
    void Untitled6();   // Import
    void Untitled7();   // Export
    void Untitled8();   // Calculations
    void Untitled9();   // Info
    void Untitled10();  // Software
    void Untitled11();  // Companies
    void Untitled12();  // Extras

    void separator(const QString& menuName, const QString& name);
};

// The one menu bar of the run: built on the first call, which also makes it the
// application's menu bar; later calls answer the same object. (The function hides
// the class name; write `class MenuBar1` where the type itself is needed.)
class MenuBar1* MenuBar1();
