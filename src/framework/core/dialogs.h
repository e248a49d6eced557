#pragma once
// Every message box, question and file dialog goes through one replaceable
// provider. The application installs the Qt one; a test installs ScriptedDialogs,
// which records every text shown and answers from a queue, so nothing blocks.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fw {

struct MessageDialog {
    enum class Icon { Note, Caution, Stop, Question };
    Icon icon = Icon::Note;
    std::string title;
    std::string message;
    std::string explanation;
    std::string actionCaption = "OK";
    std::string cancelCaption;     // empty: no cancel button
    std::string alternateCaption;  // empty: no alternate button
    // Return presses Cancel rather than the action: for a question whose action
    // removes data, which then takes a click (or the button's own key).
    bool cancelIsDefault = false;
};

enum class DialogAnswer { Action, Cancel, Alternate };

// A key typed in a question: Return presses the default button; Escape presses
// Cancel, or the action where the question has no Cancel.
enum class DialogKey { Return, Escape };
DialogAnswer AnswerToKey(const MessageDialog& dialog, DialogKey key);

struct FileDialog {
    std::string title;
    std::string prompt;
    std::string directory;
    std::string suggestedName;
    std::string filter = "special/any";  // the one file type every dialog offers
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    virtual void messageBox(const std::string& text) = 0;
    virtual DialogAnswer messageDialog(const MessageDialog& dialog) = 0;
    virtual std::optional<std::string> openFile(const FileDialog& dialog) = 0;
    virtual std::optional<std::string> saveFile(const FileDialog& dialog) = 0;
    virtual std::optional<std::string> selectFolder(const FileDialog& dialog) = 0;
};

// The provider in force; without one installed, texts go to standard error and
// every question is answered with Cancel.
DialogProvider& dialogs();
// nullptr puts the fallback back.
void setDialogProvider(DialogProvider* provider);

// The plain message box.
void MsgBox(const std::string& text);

// Asks `question` (Save / Don't save / Cancel) before typed work would be dropped.
// Save runs `save`, which answers whether the work is now kept elsewhere; Don't
// save runs `discard`. True: the work must stay where it is (Cancel, or a Save
// that was refused or cancelled).
bool KeepUnsavedWork(const MessageDialog& question, const std::function<bool()>& save,
                     const std::function<void()>& discard = {});

class ScriptedDialogs : public DialogProvider {
public:
    struct Shown {
        std::string kind;  // "message", "dialog", "open", "save", "folder"
        std::string text;  // the message, or the file dialog's title
        MessageDialog dialog;
        FileDialog file;
    };

    ScriptedDialogs();  // installs itself
    ~ScriptedDialogs() override;  // puts the previous provider back
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    std::vector<Shown> shown;
    // The answers in turn, each a button or a key typed (answered as the real
    // dialog would); empty: Action.
    std::deque<std::variant<DialogAnswer, DialogKey>> answers;
    std::deque<std::optional<std::string>> files; // empty: cancelled (nullopt)
    // Runs as each question is shown, before it is answered: a test looks there at
    // what stands while the program waits on the answer.
    std::function<void(const Shown&)> whenAsked;

    // The message texts of every message box and dialog shown, in order.
    std::vector<std::string> messages() const;

    void messageBox(const std::string& text) override;
    DialogAnswer messageDialog(const MessageDialog& dialog) override;
    std::optional<std::string> openFile(const FileDialog& dialog) override;
    std::optional<std::string> saveFile(const FileDialog& dialog) override;
    std::optional<std::string> selectFolder(const FileDialog& dialog) override;

private:
    std::optional<std::string> nextFile(const char* kind, const FileDialog& dialog);
    DialogProvider* previous_;
};

}  // namespace fw
