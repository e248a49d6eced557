#include <gtest/gtest.h>

#include <QTimer>

#include "framework/speech.h"
#include "support/run_events.h"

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
// speaking hands the text over and returns without running the event loop (an
// event posted before is still waiting), so it never waits for the speech; and
// the queue of speech drains to silence, also on a second round, when an engine
// without a device is already in its error state.
TEST(Speech, TheEngineServiceNeverBlocksAndFallsSilent)
{
    fw::SpeechService& engine = fw::speech();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        bool eventRan = false;
        QTimer::singleShot(0, [&] { eventRan = true; });
        engine.speak("There is nothing to read back!", false);
        engine.speak("G", false);
        engine.speak("A", false);
        engine.speak("C", true);
        engine.speak("  ", false);  // blank: nothing to say, must not wedge the queue
        EXPECT_FALSE(eventRan);
        if (!engine.available()) {
            EXPECT_FALSE(engine.isSpeaking());
        }
        EXPECT_TRUE(fw::RunEventsUntil([&] { return eventRan && !engine.isSpeaking(); }, 20000));
    }
}

}  // namespace
