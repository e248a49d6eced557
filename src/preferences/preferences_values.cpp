/*
 * Moves the preferences between the global settings and one comparable value. FromSettings copies
 * every setting into a PreferencesValues, and ToSettings writes all of them back through
 * setEverySetting. Fonts and sizes pair by index with PreferencesFontKinds(), whose entries point
 * at the font and size settings themselves. ToSettings runs the writes inside GP::ChangeAlphabet,
 * so any alphabet notice follows the complete write.
 */
#include "preferences/preferences_values.h"

#include <memory>

#include "preferences/preferences_fonts.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"
#include "science/polymerase.h"
#include "settings/alphabet_changes.h"
#include "settings/global_preferences.h"

namespace GP = GlobalPreferences;
namespace B = Bio_Module;

PreferencesValues PreferencesValues::FromSettings()
{
    PreferencesValues v;
    v.loadLastOligoList = GP::Load_last_used_oligo_database_on_start;
    v.loadLastTemplate = GP::Load_last_used_template_sequence_on_start;
    v.showTips = GP::Show_tips;
    v.alphabet = B::AllowedDNAcharacters;
    const auto& kinds = PreferencesFontKinds();
    // Slot i of fonts and sizes belongs to kind i; each value is copied out of the setting that
    // kind points at.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        v.fonts[i] = *kinds[i].font;
        v.sizes[i] = *kinds[i].size;
    }
    // Before the preferences are loaded there is no current polymerase: Taq then.
    v.polymerase = B::Polymerase_used ? B::Polymerase_used->Name : "Taq";
    v.ladder = B::DNA_ladder_used;
    return v;
}

void PreferencesValues::ToSettings() const
{
    GP::ChangeAlphabet([this] { setEverySetting(); });
}

void PreferencesValues::setEverySetting() const
{
    GP::Load_last_used_oligo_database_on_start = loadLastOligoList;
    GP::Load_last_used_template_sequence_on_start = loadLastTemplate;
    GP::Show_tips = showTips;
    B::AllowedDNAcharacters = alphabet;
    const auto& kinds = PreferencesFontKinds();
    // The reverse copy: the settings kind i points at take slot i's font and size.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        *kinds[i].font = fonts[i];
        *kinds[i].size = sizes[i];
    }
    // The record is refilled from the table only for another enzyme: the start
    // filled it from its stored name.
    if (!B::Polymerase_used) B::Polymerase_used = std::make_shared<Polymerase>();
    if (B::Polymerase_used->Name != polymerase) B::FillPolymerase(*B::Polymerase_used, polymerase);
    B::DNA_ladder_used = ladder;
}
