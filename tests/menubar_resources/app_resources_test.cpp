/*
 * Checks that each picture accessor asks the resource store for its own number, keeps a picture
 * once found but asks again while it is missing, and fetches the read-me text only once even when
 * it comes back empty. The fixture installs a CountingStore before each test and clears it after,
 * calling Resources::ReleaseAll on both sides so nothing cached by one test skips the look-ups
 * another counts. The last two tests set the store to nullptr and expect every picture and a
 * read-me to be there.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "menubar_resources/app_resources.h"
#include "support/gui_fixtures.h"

namespace {

// A store that holds the resources it is told to and counts every look-up. Each
// picture is as wide as its number, so a picture shows where it came from.
class CountingStore : public Resources::ResourceStore {
public:
    // Numbers the store answers with a picture; any other number gets a null QPixmap.
    std::set<int> pictures;
    QByteArray readMe;
    bool hasReadMe = false;
    // Look-ups per number, counted whether or not the picture is there, so a cached answer (no new
    // count) can be told from a fetch.
    std::map<int, int> pictureLookups;
    int textLookups = 0;

    QPixmap picture(int number) override
    {
        ++pictureLookups[number];
        if (!pictures.count(number)) return QPixmap();
        // A fresh pixmap as wide as its number and 2 high, so width() shows which number was asked
        // for: picture 170 comes back 170 wide.
        QPixmap p(number, 2);
        p.fill(Qt::black);
        return p;
    }
    QByteArray resource(const QString& type, int number) override
    {
        ++textLookups;
        // Only TEXT resource 168 is answered, and only once hasReadMe is set; every call is
        // counted, including those that return an empty array.
        return hasReadMe && type == "TEXT" && number == 168 ? readMe : QByteArray();
    }
};

using Accessor = QPixmap (*)();

// Each accessor with the number it must ask the store for; its picture's width must equal that
// number.
const std::pair<Accessor, int> kPictures[] = {
    {Morvane, 169},         {SplashMac, 170},     {alanine3D, 176},     {arginine3D, 177},
    {asparagine3D, 178},    {aspartate3D, 179},   {cysteine3D, 180},    {glutamate3D, 181},
    {glutamine3D, 182},     {glycine3D, 183},     {histidine3D, 184},   {isoleucine3D, 185},
    {leucine3D, 186},       {lysine3D, 187},      {methionine3D, 188},  {phenylalanine3D, 189},
    {proline3D, 190},       {serine3D, 191},      {threonine3D, 192},   {tryptophan3D, 193},
    {tyrosine3D, 194},      {valine3D, 195},      {Adenine, 196},       {Cytosine, 197},
    {Guanine, 198},         {Thymine, 200},       {Uracil, 201},        {Oligo256pict, 203},
};

struct AppResources : ::testing::Test {
    CountingStore store;
    void SetUp() override
    {
        Resources::ReleaseAll();
        Resources::setResourceStore(&store);
    }
    void TearDown() override
    {
        testsupport::destroyAllWindows();
        // The store is unset before the fixture, and the CountingStore inside it, goes away.
        Resources::setResourceStore(nullptr);
        Resources::ReleaseAll();
    }
};

TEST_F(AppResources, EachAccessorFetchesItsOwnNumber)
{
    for (const auto& [accessor, number] : kPictures) store.pictures.insert(number);
    for (const auto& [accessor, number] : kPictures) EXPECT_EQ(accessor().width(), number);
}

TEST_F(AppResources, APictureIsFetchedOnceAndShared)
{
    store.pictures = {170};
    const QPixmap first = SplashMac();
    const QPixmap second = SplashMac();
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    // Two calls, one look-up; the equal cacheKey shows both results share one pixmap.
    EXPECT_EQ(store.pictureLookups[170], 1);
}

TEST_F(AppResources, AMissingPictureIsLookedUpAgainUntilItIsThere)
{
    EXPECT_TRUE(histidine3D().isNull());
    EXPECT_TRUE(histidine3D().isNull());
    // A null answer is not kept: each call looks it up again.
    EXPECT_EQ(store.pictureLookups[184], 2);

    store.pictures.insert(184);
    EXPECT_EQ(histidine3D().width(), 184);
    EXPECT_EQ(histidine3D().width(), 184);
    // Once found it is kept: two misses and one hit give 3 look-ups for the four calls.
    EXPECT_EQ(store.pictureLookups[184], 3);
}

TEST_F(AppResources, TheReadMeTextIsFetchedOnceEvenWhenMissing)
{
    EXPECT_EQ(StrandwrightReadMe(), "");
    store.hasReadMe = true;
    store.readMe = "Read me\r\xA5 bytes as stored";
    // The first, empty answer is kept, so filling the store afterwards changes nothing and brings
    // no second look-up.
    EXPECT_EQ(StrandwrightReadMe(), "");
    EXPECT_EQ(store.textLookups, 1);

    // Only ReleaseAll drops the kept text, so the next call fetches again and gets the bytes as
    // stored.
    Resources::ReleaseAll();
    EXPECT_EQ(StrandwrightReadMe(), "Read me\r\xA5 bytes as stored");
    EXPECT_EQ(store.textLookups, 2);
}

TEST_F(AppResources, TheProgramShipsEveryPictureAndTheReadMe)
{
    Resources::setResourceStore(nullptr);
    for (const auto& [accessor, number] : kPictures)
        EXPECT_FALSE(accessor().isNull()) << "picture " << number;
    EXPECT_NE(StrandwrightReadMe().find("Strandwright"), std::string::npos);
}

TEST_F(AppResources, TheReadMeKeepsEachParagraphOnOneLineForTheFieldToWrap)
{
    Resources::setResourceStore(nullptr);
    const QStringList lines = QString::fromStdString(StrandwrightReadMe()).split('\n');
    // More than 10 lines, so an empty or one-line read-me cannot pass the loop below unchecked.
    ASSERT_GT(lines.size(), 10);
    // A line followed by another line of text is a heading, never the first part
    // of a paragraph broken by hand.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // Only two non-empty lines in a row are checked; a blank line ends a paragraph.
        if (lines[i].isEmpty() || lines[i + 1].isEmpty()) continue;
        EXPECT_LT(lines[i].size(), 40) << lines[i].toStdString();
        EXPECT_FALSE(lines[i].endsWith('.') || lines[i].endsWith(',')) << lines[i].toStdString();
        // A heading is short, ends without a period or comma, and the line after it does not start
        // in lowercase.
        EXPECT_FALSE(lines[i + 1].front().isLower()) << lines[i + 1].toStdString();
    }
}

}  // namespace
