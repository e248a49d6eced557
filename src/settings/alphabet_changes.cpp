/*
 * Runs a setter that may change the alphabet in use and signals through one shared object only if
 * the alphabet differs afterwards.
 */
#include "settings/alphabet_changes.h"

#include "science/dna_text.h"

namespace GlobalPreferences {

AlphabetChanges& AlphabetChanges::instance()
{
    // Built on the first call; every later call returns the same object, so all listeners connect
    // to one signal.
    static AlphabetChanges shared;
    return shared;
}

void ChangeAlphabet(const std::function<void()>& set)
{
    const auto before = Bio_Module::AlphabetInUse();
    set();
    // The value from before the setter ran is compared with the one after, so a setter that leaves
    // the alphabet unchanged emits nothing.
    if (Bio_Module::AlphabetInUse() != before) emit AlphabetChanges::instance().changed();
}

}  // namespace GlobalPreferences
