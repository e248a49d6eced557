#pragma once
// The alphabet in use (Bio_Module::AllowedDNAcharacters) is set by more than one
// road: the preferences window's Ok and the preferences file read again. Each road
// sets it through ChangeAlphabet, so a window showing what was read under the old
// alphabet (the main window's template and a running check) hears of it at once,
// whichever road it came by.
#include <QObject>

#include <functional>

namespace GlobalPreferences {

class AlphabetChanges : public QObject {
    Q_OBJECT
public:
    static AlphabetChanges& instance();

signals:
    // The alphabet in use is another than before.
    void changed();
};

// Runs `set`, which may set the alphabet, and signals AlphabetChanges::changed
// when the alphabet in use differs afterwards (letter case and a value read as
// another of the same letters change nothing).
void ChangeAlphabet(const std::function<void()>& set);

}  // namespace GlobalPreferences
