// The speaking field: typed keys spoken while "Speak on Entry" is checked, the
// letter-by-letter read-back, and a read-back that ends when it must.
#include <functional>

#include <QTimer>

#include "controls/speakable_edit_field.h"
#include "field_fixture.h"

namespace {

struct SpeakFixture : FieldFixture {
    SpeakableEditField* field = nullptr;
    void SetUp() override
    {
        FieldFixture::SetUp();
        field = place(new SpeakableEditField, "EF_OligoSequence", {10, 10, 300, 60});
        field->delay = 0.02;  // the pace of the test, not of the user
        focus(field);
    }
};

TEST_F(SpeakFixture, ReadBackSpeaksEachLetterSelectingItInTurn)
{
    struct Case {
        const char* text;
        int start, length;
        std::vector<QString> said;
        int lastSelected;
        int lastLength = 1;
    } const cases[] = {
        {"GATC", 0, 0, {"G", "A", "T", "C"}, 3},
        {"GATC", 1, 2, {"A", "T"}, 2},
        // A character outside the BMP (two UTF-16 units) is one letter, selected whole.
        {"A\U0001F600C", 0, 0, {"A", "\U0001F600", "C"}, 3},
        {"A\U0001F600C", 1, 2, {"\U0001F600"}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        speech.said.clear();
        field->setText(QString::fromUtf8(c.text));
        field->select(c.start, c.length);
        std::vector<int> selectedWhileSpeaking;
        QObject::connect(field, &MW_EditField::SelChange, field,
                         [&] { selectedWhileSpeaking.push_back(field->SelLength()); });
        EXPECT_FALSE(fw::runMenuCommand("Edit_ReadBack"));
        EXPECT_EQ(speech.texts(), c.said);
        for (const auto& s : speech.said) EXPECT_TRUE(s.second);  // each interrupts the last
        EXPECT_EQ(field->SelStart(), c.lastSelected);
        EXPECT_EQ(field->SelLength(), c.lastLength);
        field->disconnect(field, &MW_EditField::SelChange, nullptr, nullptr);
    }

    speech.said.clear();
    field->setText("");
    fw::runMenuCommand("Edit_ReadBack");
    ASSERT_EQ(speech.said.size(), 1u);
    EXPECT_EQ(speech.said[0].first, "There is nothing to read back!");
    EXPECT_FALSE(speech.said[0].second);
}

TEST_F(SpeakFixture, SpeakOnEntryTogglesForEverySpeakingField)
{
    auto* second = place(new SpeakableEditField, "EF_Sequence", {10, 80, 300, 60});
    QTest::keyClicks(field->editor(), "ga");
    EXPECT_TRUE(speech.said.empty());

    fw::runMenuCommand("Edit_SpeakOnEntry");
    EXPECT_TRUE(fw::menuItem("Edit_SpeakOnEntry")->isChecked());
    QTest::keyClicks(field->editor(), "t");
    focus(second);
    QTest::keyClicks(second->editor(), "c");
    EXPECT_EQ(speech.texts(), (std::vector<QString>{"t", "c"}));
    for (const auto& s : speech.said) EXPECT_FALSE(s.second);  // queued, not interrupting

    fw::runMenuCommand("Edit_SpeakOnEntry");
    QTest::keyClicks(second->editor(), "g");
    EXPECT_EQ(speech.said.size(), 2u);
    EXPECT_EQ(field->Text(), "gat");  // every key reaches the field, spoken or not
    EXPECT_EQ(second->Text(), "cg");
}

TEST_F(SpeakFixture, FocusEnablesAndDisablesTheSpeechItems)
{
    auto* plain = place(new MW_EditField, "EF_Plain", {10, 80, 300, 24});
    focus(plain);
    EXPECT_FALSE(fw::menuItem("Edit_ReadBack")->isEnabled());
    EXPECT_FALSE(fw::menuItem("Edit_SpeakOnEntry")->isEnabled());
    focus(field);
    EXPECT_TRUE(fw::menuItem("Edit_ReadBack")->isEnabled());
    EXPECT_TRUE(fw::menuItem("Edit_SpeakOnEntry")->isEnabled());
}

// Runs `act` once from the event loop, in the pause after `reading` speaks its
// second letter: tied to the read-back's own steps, not to a time a busy machine
// can stretch.
static void atSecondLetter(SpeakableEditField* reading, QObject* context, std::function<void()> act)
{
    QObject::connect(reading, &MW_EditField::SelChange, context,
                     [reading, context, act, posted = false]() mutable {
                         if (posted || reading->SelStart() != 1) return;
                         posted = true;
                         QTimer::singleShot(0, context, act);
                     });
}

TEST_F(SpeakFixture, ReadBackEndsOnCancelAndWhenTheWindowGoesAway)
{
    field->setText("GATTACA");
    field->delay = 0.05;
    bool laterRanInThePause = true;
    atSecondLetter(field, field, [this, &laterRanInThePause] {
        field->setCancel(true);
        // The pause ends at once: what is asked after the cancel runs only once
        // the read-back has returned.
        QTimer::singleShot(0, field, [this, &laterRanInThePause] {
            laterRanInThePause = field->isReadingBack();
        });
    });
    field->speakText();
    EXPECT_EQ(speech.texts(), (std::vector<QString>{"G", "A"}));
    EXPECT_FALSE(field->isReadingBack());
    QCoreApplication::processEvents();
    EXPECT_FALSE(laterRanInThePause);

    speech.said.clear();  // still cancelled: a new read-back stops at its first pause
    field->speakText();
    EXPECT_EQ(speech.said.size(), 1u);

    field->setCancel(false);
    speech.said.clear();
    auto* doomed = place(new SpeakableEditField, "EF_Doomed", {10, 80, 300, 60});
    doomed->setText("GATTACA");
    doomed->delay = 0.05;
    atSecondLetter(doomed, window, [doomed] { delete doomed; });
    doomed->speakText();  // returns at once, touching nothing of the deleted field
    EXPECT_EQ(speech.said.size(), 2u);

    speech.said.clear();
    field->select(0, 0);  // the whole text, not the letter the last read-back left selected
    atSecondLetter(field, window, [this] { window->close(); });
    field->speakText();  // returns although the window and the field are gone
    EXPECT_EQ(speech.said.size(), 2u);
}

TEST_F(SpeakFixture, ReadBackChosenDuringAReadBackIsIgnored)
{
    field->setText("GATC");
    bool chosenWhileReading = false;
    atSecondLetter(field, field, [this, &chosenWhileReading] {
        chosenWhileReading = field->isReadingBack();
        fw::runMenuCommand("Edit_ReadBack");
    });
    field->speakText();
    EXPECT_TRUE(chosenWhileReading);
    EXPECT_EQ(speech.texts(), (std::vector<QString>{"G", "A", "T", "C"}));
}

}  // namespace
