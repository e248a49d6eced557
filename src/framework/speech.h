#pragma once
// Speech output. The application uses the system's speech engine (flite through
// Qt TextToSpeech); without an engine, speaking does nothing. Tests install their
// own service to record what was said.
#include <QString>

namespace fw {

class SpeechService {
public:
    virtual ~SpeechService() = default;
    // Speaks `text`; with `interrupt`, what is being spoken stops first.
    virtual void speak(const QString& text, bool interrupt) = 0;
    virtual bool isSpeaking() const = 0;
    virtual bool available() const = 0;
};

// The service in force (the engine-backed one unless a test installed another).
SpeechService& speech();
// nullptr puts the engine-backed service back.
void setSpeechService(SpeechService* service);

}  // namespace fw
