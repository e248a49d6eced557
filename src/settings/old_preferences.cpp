#include "settings/old_preferences.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/exceptions.h"
#include "framework/core/text.h"
#include "framework/text_file.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

namespace GlobalPreferences {

namespace {

struct Section {
    const char* header;
    std::string* list;
};

const std::array<Section, 8>& sections()
{
    static const std::array<Section, 8> table{{
        {"ordered by list:", &OrderedByList},
        {"purity list:", &PurityList},
        {"modifications list:", &ModificationsList},
        {"scale list:", &ScaleList},
        {"supplier list:", &SupplierList},
        {"quality list:", &QualityList},
        {"institute list:", &InstituteList},
        {"made up in:", &Made_Up_In_List},
    }};
    return table;
}

void migrate(std::string_view text)
{
    std::string* current = nullptr;
    for (const std::string& line : fw::splitLines(text)) {
        const auto isHeader = [&](const Section& s) { return fw::textEquals(line, s.header); };
        const auto header = std::find_if(sections().begin(), sections().end(), isHeader);
        if (header != sections().end()) current = header->list;  // a header is no value
        else if (current && !line.empty()) *current += CR() + line;
    }
}

}  // namespace

void LoadOldPreferences()
{
    Module_Errors::Guard("GlobalPreferences.Methods.LoadOldPreferences", [] {
        const fw::TextFileRead file = fw::readTextFile(PreferenceFile);
        if (file.status == fw::TextFileRead::Status::CannotRead)
            throw fw::NilObjectException(PreferenceFile);
        if (file.status == fw::TextFileRead::Status::NotText) {
            fw::MsgBox(fw::fromQt(Localization::Text(
                "GlobalPreferences.k_OldPreferencesNotText",
                "The old preferences file is not a text file; its lists were not taken over."
                )));
            return;
        }
        if (file.status == fw::TextFileRead::Status::NotRegularFile) {
            fw::MsgBox(fw::fromQt(Localization::Text(
                "GlobalPreferences.k_OldPreferencesNotRegularFile",
                "The old preferences file %1 is not a regular file; its lists were not "
                "taken over.").arg(fw::toQt(PreferenceFile))));
            return;
        }
        migrate(file.text);
    });
}

}  // namespace GlobalPreferences
