/*
 * Holds the process-wide provider pointer that dialogs() consults, falling back to a provider that
 * writes texts to standard error. ScriptedDialogs installs itself when constructed and restores
 * whatever was in force when destroyed, so scripted instances must end in the reverse order they
 * began. It logs each request to shown and answers from its queues.
 */
#include "framework/core/dialogs.h"

#include <iostream>

namespace fw {

namespace {

class StderrDialogs : public DialogProvider {
public:
    void messageBox(const std::string& text) override { std::cerr << text << '\n'; }
    DialogAnswer messageDialog(const MessageDialog& d) override
    {
        std::cerr << d.message << '\n';
        return DialogAnswer::Cancel;
    }
    std::optional<std::string> openFile(const FileDialog&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialog&) override { return std::nullopt; }
    std::optional<std::string> selectFolder(const FileDialog&) override { return std::nullopt; }
};

StderrDialogs fallback;
DialogProvider* current = nullptr;

}  // namespace

DialogProvider& dialogs() { return current ? *current : fallback; }

void setDialogProvider(DialogProvider* provider) { current = provider; }

void MsgBox(const std::string& text) { dialogs().messageBox(text); }

bool KeepUnsavedWork(const MessageDialog& question, const std::function<bool()>& save,
                     const std::function<void()>& discard)
{
    switch (dialogs().messageDialog(question)) {
    case DialogAnswer::Action:
        // save returning true means the work is kept elsewhere, so the caller need not keep it and
        // gets false.
        return !save();
    case DialogAnswer::Alternate:
        if (discard) discard();
        return false;
    case DialogAnswer::Cancel:
        break;
    }
    return true;
}

DialogAnswer AnswerToKey(const MessageDialog& dialog, DialogKey key)
{
    // With no Cancel button, both keys press the action. Otherwise Escape always cancels, and
    // Return cancels only when cancelIsDefault is set; for example, Return on such a question
    // gives Cancel. No key gives Alternate.
    if (dialog.cancelCaption.empty()) return DialogAnswer::Action;
    if (key == DialogKey::Escape || dialog.cancelIsDefault) return DialogAnswer::Cancel;
    return DialogAnswer::Action;
}

ScriptedDialogs::ScriptedDialogs() : previous_(current) { current = this; }

ScriptedDialogs::~ScriptedDialogs() { current = previous_; }

std::vector<std::string> ScriptedDialogs::messages() const
{
    std::vector<std::string> texts;
    for (const auto& s : shown)
        if (s.kind == "message" || s.kind == "dialog") texts.push_back(s.text);
    return texts;
}

void ScriptedDialogs::messageBox(const std::string& text)
{
    shown.push_back({"message", text, {}, {}});
}

DialogAnswer ScriptedDialogs::messageDialog(const MessageDialog& dialog)
{
    // The question is recorded before whenAsked runs, so the hook sees it as shown.back(). A
    // queued key is answered by AnswerToKey against this dialog's buttons.
    shown.push_back({"dialog", dialog.message, dialog, {}});
    if (whenAsked) whenAsked(shown.back());
    if (answers.empty()) return DialogAnswer::Action;
    const std::variant<DialogAnswer, DialogKey> next = answers.front();
    answers.pop_front();
    if (const auto* key = std::get_if<DialogKey>(&next)) return AnswerToKey(dialog, *key);
    return std::get<DialogAnswer>(next);
}

std::optional<std::string> ScriptedDialogs::nextFile(const char* kind, const FileDialog& dialog)
{
    shown.push_back({kind, dialog.title, {}, dialog});
    // An empty queue and a queued nullopt both read as a cancelled dialog.
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<std::string> ScriptedDialogs::openFile(const FileDialog& d) { return nextFile("open", d); }
std::optional<std::string> ScriptedDialogs::saveFile(const FileDialog& d) { return nextFile("save", d); }
std::optional<std::string> ScriptedDialogs::selectFolder(const FileDialog& d)
{
    return nextFile("folder", d);
}

}  // namespace fw
