#include "controls/speakable_edit_field.h"

#include <QAction>
#include <QTimer>

#include <cmath>

#include "framework/core/exceptions.h"
#include "framework/core/yield.h"
#include "framework/menus.h"
#include "framework/speech.h"
#include "settings/module_errors.h"

namespace {

QAction* item(const char* name)
{
    return fw::checked(fw::menuItem(QString::fromLatin1(name)), name);
}

}  // namespace

SpeakableEditField::SpeakableEditField(QWidget* parent)
    : SpeakableEditField(Kind::MultiLine, parent)
{
}

SpeakableEditField::SpeakableEditField(Kind kind, QWidget* parent) : MW_EditField(kind, parent)
{
    registerCommands();
}

void SpeakableEditField::registerCommands()
{
    fw::addControlMenuHandler(this, "Edit_ReadBack", [this] { return Edit_ReadBack_Action(); });
    fw::addControlMenuHandler(this, "Edit_SpeakOnEntry",
                              [this] { return Edit_SpeakOnEntry_Action(); });
}

bool SpeakableEditField::Event_KeyDown(const QString& key)
{
    return Module_Errors::Guard("SpeakableEditField.EventHandlers.KeyDown", [&] {
        if (item("Edit_SpeakOnEntry")->isChecked()) fw::speech().speak(key, false);
        return false;  // the key always reaches the field
    });
}

void SpeakableEditField::Event_GotFocus()
{
    Module_Errors::Guard("SpeakableEditField.EventHandlers.GotFocus", [] {
        item("Edit_SpeakOnEntry")->setEnabled(true);
        item("Edit_ReadBack")->setEnabled(true);
    });
}

void SpeakableEditField::Event_LostFocus()
{
    Module_Errors::Guard("SpeakableEditField.EventHandlers.LostFocus", [] {
        item("Edit_SpeakOnEntry")->setEnabled(false);
        item("Edit_ReadBack")->setEnabled(false);
    });
}

bool SpeakableEditField::Edit_SpeakOnEntry_Action()
{
    if (QAction* a = fw::menuItem(QStringLiteral("Edit_SpeakOnEntry"))) {
        a->setCheckable(true);
        a->setChecked(!a->isChecked());
    }
    return false;
}

bool SpeakableEditField::Edit_ReadBack_Action()
{
    speakText();
    return false;
}

void SpeakableEditField::speakText()
{
    // A read-back runs the event loop in its pauses; Read Back chosen meanwhile
    // would start a second one inside it, so it is ignored until this one ends.
    if (reading_) return;
    const int length = Length();
    if (length == 0) {
        fw::speech().speak(QStringLiteral("There is nothing to read back!"), false);
        return;
    }
    int first = SelStart(), last = first + SelLength() - 1;
    if (SelLength() == 0) {
        first = 0;
        last = length - 1;
    }
    QPointer<SpeakableEditField> self(this);
    reading_ = true;
    stopped_ = false;
    for (int pos = first; pos <= last;) {
        // One whole character: the two halves of a character outside the BMP are
        // selected and spoken as one, as the caret steps over them.
        const QString text = Text();
        const bool pair = pos + 1 < text.size() && text[pos].isHighSurrogate() &&
                          text[pos + 1].isLowSurrogate();
        const int units = pair ? 2 : 1;
        select(pos, units);
        pos += units;
        fw::speech().speak(SelText(), true);
        // A whole number of ticks of the program's 60-a-second counter (fw::Ticks),
        // with `delay` read afresh for every letter.
        const int ticks = static_cast<int>(std::lround(60 * delay));
        if (!pause(ticks * 1000 / 60)) {
            if (self) reading_ = false;
            return;  // the field may be gone: touch nothing of it
        }
        update();
        fw::Yield();
        if (!self) return;
    }
    reading_ = false;
}

bool SpeakableEditField::pause(int ms)
{
    // Ends when its time is up, or at once when the read-back must end: setCancel
    // and hideEvent quit the loop, and so does the field's destruction.
    QPointer<SpeakableEditField> self(this);
    const auto mayGoOn = [&] { return self && !cancel_ && !stopped_; };
    if (ms > 0 && mayGoOn()) {
        QEventLoop loop;
        pauseLoop_ = &loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return mayGoOn();
}

void SpeakableEditField::setCancel(bool cancel)
{
    cancel_ = cancel;
    if (cancel && pauseLoop_) pauseLoop_->quit();
}

void SpeakableEditField::hideEvent(QHideEvent* event)
{
    // Its window closed or hid it: a running read-back ends now.
    if (reading_) {
        stopped_ = true;
        if (pauseLoop_) pauseLoop_->quit();
    }
    MW_EditField::hideEvent(event);
}
