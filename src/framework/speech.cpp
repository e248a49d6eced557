#include "framework/speech.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQueue>
#include <QTextToSpeech>

#include "framework/service_slot.h"

namespace fw {

namespace {

// The engine-backed service: flite when installed, else the platform's default
// engine, else nothing (every call is then silently skipped). Speech not
// interrupting what is being said is queued and said when the engine is ready.
// The engine reports its state changes later (flite synthesizes on a thread of
// its own), so "busy" is noted here when a text is handed over.
class EngineSpeech : public SpeechService {
public:
    void speak(const QString& text, bool interrupt) override
    {
        QTextToSpeech* engine = this->engine();
        // A blank text may start no speech at all, and so never report its end.
        if (!engine || text.trimmed().isEmpty()) return;
        if (interrupt) {
            queue_.clear();
            say(text);  // say() stops the speech in progress first
        } else if (busy_) {
            queue_.enqueue(text);
        } else {
            say(text);
        }
    }

    bool isSpeaking() const override { return busy_; }

    bool available() const override { return const_cast<EngineSpeech*>(this)->engine(); }

private:
    // Made on first use, owned by the application object so it goes away with it.
    QTextToSpeech* engine()
    {
        if (engine_ || tried_ || !QCoreApplication::instance()) return engine_.data();
        tried_ = true;
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty()) return nullptr;
        const QString name =
            engines.contains(QStringLiteral("flite")) ? QStringLiteral("flite") : QString();
        auto* engine = new QTextToSpeech(name, QCoreApplication::instance());
        if (engine->state() == QTextToSpeech::Error) {
            delete engine;
            return nullptr;
        }
        QObject::connect(engine, &QTextToSpeech::stateChanged, engine,
                         [this](QTextToSpeech::State state) { sayNext(state); });
        // An engine already in its error state reports a new failure only here.
        QObject::connect(engine, &QTextToSpeech::errorOccurred, engine,
                         [this] { sayNext(QTextToSpeech::Error); });
        engine_ = engine;
        return engine;
    }

    void say(const QString& text)
    {
        busy_ = true;
        engine_->say(text);
    }

    void sayNext(QTextToSpeech::State state)
    {
        if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused) return;
        busy_ = false;
        if (state == QTextToSpeech::Error) {
            queue_.clear();  // without a sound device the queue would only grow
            return;
        }
        if (!queue_.isEmpty()) say(queue_.dequeue());
    }

    QPointer<QTextToSpeech> engine_;
    QQueue<QString> queue_;
    bool busy_ = false;
    bool tried_ = false;
};

ServiceSlot<SpeechService, EngineSpeech> installed;

}  // namespace

SpeechService& speech() { return installed.get(); }

void setSpeechService(SpeechService* service) { installed.install(service); }

}  // namespace fw
