#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "framework/speech.h"

namespace {

struct RecordingSpeech : fw::SpeechService {
    std::vector<std::pair<QString, bool>> said;
    void speak(const QString& text, bool interrupt) override
    {
        said.emplace_back(text, interrupt);
    }
    bool isSpeaking() const override { return false; }
    bool available() const override { return true; }
};

TEST(Speech, AnInstalledServiceReplacesTheEngineUntilRemoved)
{
    fw::SpeechService& engine = fw::speech();
    RecordingSpeech recorder;
    fw::setSpeechService(&recorder);
    fw::speech().speak("G", false);
    fw::speech().speak("A", true);
    EXPECT_EQ(recorder.said, (std::vector<std::pair<QString, bool>>{{"G", false}, {"A", true}}));
    fw::setSpeechService(nullptr);
    EXPECT_EQ(&fw::speech(), &engine);
}

// Whatever the machine offers (flite with or without a sound device, or no engine),
// speaking returns at once, and the queue of speech drains to silence, also on a
// second round, when an engine without a device is already in its error state.
TEST(Speech, TheEngineServiceNeverBlocksAndFallsSilent)
{
    fw::SpeechService& engine = fw::speech();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        QElapsedTimer clock;
        clock.start();
        engine.speak("There is nothing to read back!", false);
        engine.speak("G", false);
        engine.speak("A", false);
        engine.speak("C", true);
        engine.speak("  ", false);  // blank: nothing to say, must not wedge the queue
        EXPECT_LT(clock.elapsed(), 1000);
        if (!engine.available()) {
            EXPECT_FALSE(engine.isSpeaking());
        }
        while (engine.isSpeaking() && clock.elapsed() < 20000) QTest::qWait(20);
        EXPECT_FALSE(engine.isSpeaking());
    }
}

}  // namespace
