#pragma once
// The main window, shown, with a genome in its template, for the benchmarks that
// drive the real windows; huge pages as asked for the whole run (without them
// through prctl(PR_SET_THP_DISABLE), as on a desktop whose memory is broken up),
// given back to the process at its end.
#include <QCoreApplication>
#include <QString>

#include <sys/prctl.h>

#include "bench_preferences.h"
#include "controls/dna_sequence_field.h"
#include "mainwindow/window_strandwright.h"

struct GenomeWindow {
    BenchPreferences preferences;
    Window_Strandwright* window = nullptr;
    EF_DNA_Sequence* field = nullptr;
    bool hugePages;

    GenomeWindow(const QString& text, bool huge) : hugePages(huge)
    {
        if (!hugePages) prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
        window = &Window_Strandwright::instance();
        window->show();
        field = window->control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"));
        field->setText(text);
        waitForTheLength();
    }
    ~GenomeWindow()
    {
        delete window;
        if (!hugePages) prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
    }
    GenomeWindow(const GenomeWindow&) = delete;
    GenomeWindow& operator=(const GenomeWindow&) = delete;
    void waitForTheLength()
    {
        while (!field->LettersCounted())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

inline const char* hugePagesLabel(bool huge) { return huge ? "huge pages" : "no huge pages"; }
