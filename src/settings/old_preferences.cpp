/*
 * Reads the earlier versions' text file once, inside Guard, and appends each section's values to
 * the global pick list at the same index. When the file cannot be read, it picks a status and a
 * localized message from how the read failed. In that case it takes nothing over. Index i of
 * OldPreferencesFile::Read's result is paired with entry i of lists(), so both must follow the
 * file's section order.
 */
#include "settings/old_preferences.h"

#include <array>
#include <string>

#include "formats/old_preferences_file.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/file_bytes.h"
#include "framework/text_file.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

namespace GlobalPreferences {

namespace {

// The pick lists in the file's section order.
const std::array<std::string*, OldPreferencesFile::kSections>& lists()
{
    // Built once, as pointers to the global lists. Reordering this table would send each section's
    // values into a different list.
    static const std::array<std::string*, OldPreferencesFile::kSections> table{
        &OrderedByList, &PurityList,   &ModificationsList, &ScaleList,
        &SupplierList,  &QualityList,  &InstituteList,     &Made_Up_In_List,
    };
    return table;
}

}  // namespace

OldPreferencesRead LoadOldPreferences()
{
    using Status = OldPreferencesRead::Status;
    return Module_Errors::Guard("GlobalPreferences.Methods.LoadOldPreferences", [] {
        const fw::TextFileRead file = fw::readTextFile(PreferenceFile);
        if (!file.ok()) {
            // A file that is not text says why after its name ("is not a text file").
            OldPreferencesRead read;
            // Example: a NotText refusal gives a reason such as "it is not a text file", so the
            // message reads naturally after the file name. Other failures carry the system's error
            // text.
            read.reason = file.status == fw::TextFileRead::Status::NotText
                              ? "it " + file.refusal()
                              : file.error;
            // Only a CannotRead failure whose error number fw::failureMayPass accepts counts as
            // NotReadYet. NotText and every other status are Unreadable.
            const bool mayPass = file.status == fw::TextFileRead::Status::CannotRead &&
                                 fw::failureMayPass(file.errorNumber);
            read.status = mayPass ? Status::NotReadYet : Status::Unreadable;
            const QString text =
                mayPass ? Localization::Text(
                              "GlobalPreferences.k_OldPreferencesNotReadYet",
                              "Could not read the old preferences file %1: %2. Its lists were "
                              "not taken over, and the preferences are not saved in this run, "
                              "so that the next start tries again.")
                        : Localization::Text(
                              "GlobalPreferences.k_OldPreferencesUnreadable",
                              "Could not read the old preferences file %1: %2. Its lists were "
                              "not taken over; the file is left as it is, and the settings are "
                              "saved in a new preferences file.");
            fw::MsgBox(fw::fromQt(text.arg(fw::toQt(PreferenceFile), fw::toQt(read.reason))));
            return read;
        }
        const auto values = OldPreferencesFile::Read(file.text, CR());
        // Values are appended to whatever each list already holds, not put in its place.
        for (std::size_t i = 0; i < values.size(); ++i) *lists()[i] += values[i];
        // Guard also answers a default-built OldPreferencesRead (TakenOver, empty reason) after a
        // reported error. That is why lists filled before the error keep their values.
        return OldPreferencesRead{};
    });
}

}  // namespace GlobalPreferences
