// An alphabet change with a genome in the template field (200 Mb, one line):
// Preferences' Ok gives the window back at once, having read no more of the
// genome on the window's thread than is in sight, a running check ends at once,
// and the template's length and cursor line under the new alphabet follow as
// soon as they are counted, off the window's thread. bench_genome_hand_over
// times the Ok and the keys.
#include "checks_fixture.h"
#include "controls/sequence_view.h"
#include "framework/convert.h"
#include "preferences/window_preferences.h"
#include "support/text_work_of.h"

namespace checkstest {
namespace {

// Bases before the methylated ones, which only the extended alphabet counts.
constexpr qsizetype kBefore = 2;
constexpr qsizetype kMethylated = 4;
constexpr qsizetype kGenome = 200'000'000;

// "AC5555" and random bases, kGenome characters in all, made straight into the
// field's text (no second copy beside it).
QString genome()
{
    QString t(kGenome, Qt::Uninitialized);
    QChar* at = t.data();
    for (const char c : {'A', 'C', '5', '5', '5', '5'}) *at++ = QLatin1Char(c);
    testsupport::RandomBases next(20261216);
    for (qsizetype i = kBefore + kMethylated; i < kGenome; ++i) *at++ = QLatin1Char(next());
    return t;
}

TEST_F(ChecksTest, AnAlphabetChangeOnAGenomeGivesTheWindowBackAtOnce)
{
    templateField().setText(genome());
    // Oligos of the template's start, so a check has rows to read.
    const SequenceDocument& shown = templateField().sequenceView()->document();
    for (int i = 0; i < 6; ++i)
        addOligo(std::to_string(i), "o", fw::fromQt(shown.mid(10 + 30 * i, 20)));
    // The cursor after the methylated bases.
    templateField().sequenceView()->setSelection(kBefore + kMethylated, 0);
    window().showWindow();

    const struct {
        int member;  // of the alphabet's choice in Preferences
        qsizetype methylated;  // counted as bases
    } rows[] = {
        {2, kMethylated},  // extended IUPAC
        {1, 0},            // IUPAC
        {0, 0},            // GATC
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.member);
        window().control<QPushButton>("PB_Check_GATC")->click();
        ASSERT_TRUE(window().templateCheck().running());
        Window_Preferences& preferences = Window_Preferences::instance();
        preferences.showWindow();
        preferences.AllowedCharactersMember(row.member)->click();

        const qsizetype read = testsupport::textWorkOf(
            [&] { preferences.control<QPushButton>("PB_Preferences_Ok")->click(); });
        EXPECT_LT(read, testsupport::kWorkInSight) << "Ok handled " << read << " characters";
        EXPECT_FALSE(window().templateCheck().running());

        const QString length =
            QString::number(kGenome - kMethylated + row.methylated) + QStringLiteral(" bp");
        ASSERT_TRUE(fw::RunEventsUntil(
            [&] { return text("ST_Length_of_Sequence_to_check") == length; }, 120000))
            << text("ST_Length_of_Sequence_to_check").toStdString();
        EXPECT_EQ(text("ST_Selected_Range"),
                  "Cursor at: " + QString::number(kBefore + row.methylated));
        EXPECT_EQ(suitable().ListCount(), 0);
        EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"), "Oligos suitable for PCR:");
        waitForTheCheck();
    }
}

// Five letters typed at once after an alphabet change, while the genome's
// letters are counted anew on a worker that reads a snapshot of the text: each
// key costs the window's thread what it touches (no copy of the genome because
// the count reads it), and the length shown once the count ends takes in every
// letter typed.
TEST_F(ChecksTest, KeysTypedWhileAGenomeIsCountedAnswerAtOnce)
{
    templateField().setText(genome());
    templateField().sequenceView()->setSelection(kBefore + kMethylated, 0);
    window().showWindow();
    const QString counted = QString::number(kGenome - kMethylated) + QStringLiteral(" bp");
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return text("ST_Length_of_Sequence_to_check") == counted; }, 120000));

    Window_Preferences& preferences = Window_Preferences::instance();
    preferences.showWindow();
    preferences.AllowedCharactersMember(2)->click();  // extended IUPAC: counted anew
    preferences.control<QPushButton>("PB_Preferences_Ok")->click();
    ASSERT_FALSE(templateField().LettersCounted()) << "counted before a key was typed";

    QWidget* view = templateField().sequenceView();
    for (int key = 0; key < 5; ++key) {
        const qsizetype touched =
            testsupport::textWorkOf([&] { QTest::keyClick(view, Qt::Key_A); });
        EXPECT_LT(touched, testsupport::kWorkInSight)
            << "key " << key << " handled " << touched << " characters";
    }
    EXPECT_EQ(templateField().sequenceView()->document().mid(kBefore, kMethylated + 5),
              QStringLiteral("5555aaaaa"));

    const QString length = QString::number(kGenome + 5) + QStringLiteral(" bp");
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return text("ST_Length_of_Sequence_to_check") == length; }, 120000))
        << text("ST_Length_of_Sequence_to_check").toStdString();
    EXPECT_EQ(text("ST_Selected_Range"),
              "Cursor at: " + QString::number(kBefore + kMethylated + 5));
}

}  // namespace
}  // namespace checkstest
