#pragma once
// The preferences of a benchmark that drives the real windows: a folder of its
// own, read and written there alone, the DNA alphabet GATC, and no modal loops.
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "framework/window.h"
#include "plist/plist_document.h"
#include "science/dna_text.h"
#include "settings/global_preferences.h"

struct BenchPreferences {
    QTemporaryDir folder;

    BenchPreferences()
    {
        setenv("STRANDWRIGHT_PREFS_DIR", folder.path().toUtf8().constData(), 1);
        fw::Window::setModalLoopsDisabled(true);
        GlobalPreferences::PreferenceFile =
            (folder.path() + QStringLiteral("/Strandwright3Prefs.plist")).toStdString();
        GlobalPreferences::prefs = std::make_unique<plist>(
            std::filesystem::path(GlobalPreferences::PreferenceFile));
        Bio_Module::AllowedDNAcharacters = "GATC";
    }
    ~BenchPreferences()
    {
        GlobalPreferences::prefs.reset();
        Bio_Module::AllowedDNAcharacters = "GATC";
    }
};
