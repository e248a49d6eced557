#pragma once
// Every dialog the program runs modally (a message, a question, a file dialog) is
// made on the heap with no parent, and only stands over the window the user works in
// (transient for it, centred on it): that window may end while the dialog stands
// (the splash closing itself, a progress window ending with its work, a window
// deleted on close), and a window deletes its children as it ends. The dialog stands
// on, so the user still reads and answers it.
#include <QDialog>
#include <QPointer>

namespace fw {

// Runs `dialog`, which has no parent, modally over the window it belongs to until it
// is answered: the window whose question is being asked (see ask_in_front.h), else
// the active one. Answers whether the dialog is still there to read the answer from;
// false when something destroyed it meanwhile, which counts as Cancel.
bool runModal(QDialog& dialog);

// A dialog made on the heap with no parent, deleted when this ends (unless something
// else deleted it first).
template <class D>
class ModalDialog {
public:
    explicit ModalDialog(D* dialog) : dialog_(dialog) {}
    ~ModalDialog() { delete dialog_.data(); }
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    D* operator->() const { return dialog_.data(); }
    D& operator*() const { return *dialog_; }
    // See runModal().
    bool run() { return dialog_ && runModal(*dialog_); }

private:
    QPointer<D> dialog_;
};

}  // namespace fw
