#pragma once
// The dialog provider of the running application: Qt message boxes and file dialogs.
#include "framework/core/dialogs.h"

namespace fw {

class QtDialogs : public DialogProvider {
public:
    void messageBox(const std::string& text) override;
    DialogAnswer messageDialog(const MessageDialog& dialog) override;
    std::optional<std::string> openFile(const FileDialog& dialog) override;
    std::optional<std::string> saveFile(const FileDialog& dialog) override;
    std::optional<std::string> selectFolder(const FileDialog& dialog) override;
};

// Installs the Qt dialog provider and points the cooperative yield at the event loop.
void installQtServices();

}  // namespace fw
