// The divider on a maximized main window, under a real window manager: dragging
// it squeezes nothing that still has room, the PCR page and the results keep
// their controls and texts, a pair picked afterwards shows its product, and
// un-maximizing leaves every result where it can be seen.
#include <QTabWidget>
#include <QTest>

#include "checks_fixture.h"
#include "controls/edit_field.h"
#include "controls/smart_splitter.h"
#include "science/dna_text.h"
#include "settings/global_preferences.h"
#include "support/x11_windows.h"

namespace checkstest {
namespace {

struct MaximizedDividerTest : ChecksTest {
    std::string t = randomTemplate(1200);
    SmartSplitter* splitter = nullptr;

    void SetUp() override
    {
        ChecksTest::SetUp();
        window().show();
        ASSERT_TRUE(
            x11test::waitPlaced(&window(), [] { return window().windowHandle()->isExposed(); }));
        templateField().setText(QString::fromStdString(t));
        addOligo("1", "up", cut(t, 101, 120));
        addOligo("2", "down", Bio_Module::InvertDNASequence(cut(t, 881, 900)));
        check();
        splitter = window().control<SmartSplitter>("SmartSplitter1");
        pickPair();
    }

    int rowNamed(const std::string& name)
    {
        for (int r = 0; r < suitable().ListCount(); ++r)
            if (suitable().Cell(r, 3) == name) return r;
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    void pickPair()
    {
        for (const char* name : {"up", "down"}) {
            Listbox& list = suitable();
            const QPoint at = list.visualRect(list.model()->index(rowNamed(name), 3)).center();
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        }
        QApplication::processEvents();
    }
    // Drags the bar as a pointer does, in steps of 20 pixels; the bar moves under
    // the pointer, so every step is mapped from where the drag began.
    void drag(int by)
    {
        const QPoint grab(7, 100);
        const QPoint start = splitter->mapToGlobal(grab);
        QTest::mousePress(splitter, Qt::LeftButton, {}, grab);
        const int steps = std::abs(by) / 20;
        for (int step = 1; step <= steps; ++step)
            QTest::mouseMove(splitter,
                             splitter->mapFromGlobal(start + QPoint(by * step / steps, 0)));
        QTest::mouseRelease(splitter, Qt::LeftButton, {},
                            splitter->mapFromGlobal(start + QPoint(by, 0)));
        QApplication::processEvents();
    }
    static MW_EditField& field(const char* name) { return *window().control<MW_EditField>(name); }

    // What the user sees of the right column: the product on its page, the PCR
    // page's texts and ruler, each shown inside the window with its content.
    static void expectRightColumnShown(const char* when)
    {
        auto* results = window().control<QTabWidget>("TabPanel_results");
        for (const char* name :
             {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment", "EF_Info"}) {
            results->setCurrentWidget(field(name).parentWidget());
            QApplication::processEvents();
            MW_EditField& f = field(name);
            EXPECT_TRUE(f.isVisible()) << when << ": " << name;
            EXPECT_FALSE(f.Text().isEmpty()) << when << ": " << name;
            const QRect inPage(f.mapTo(f.parentWidget(), QPoint(0, 0)), f.size());
            EXPECT_TRUE(f.parentWidget()->rect().contains(inPage))
                << when << ": " << name << " lies outside its page";
        }
        results->setCurrentIndex(0);
        for (const char* name : {"ST_PCR_Temperature", "EF_PCR_Temperature", "ST_degree_celcius",
                                 "ST_Polymerase_used", "Canvas_PCR"}) {
            QWidget* c = window().control(name);
            EXPECT_TRUE(c->isVisible()) << when << ": " << name;
            const QRect inWindow(c->mapTo(&window(), QPoint(0, 0)), c->size());
            EXPECT_TRUE(window().rect().contains(inWindow)) << when << ": " << name;
        }
    }
};

TEST_F(MaximizedDividerTest, DraggingKeepsTheResultsThatHaveRoom)
{
    const QSize normal = window().size();
    ASSERT_TRUE(x11test::showMaximized(&window(), true));
    ASSERT_GT(window().width(), normal.width());
    expectRightColumnShown("maximized");

    // Halfway into the room right of the bar: the right column keeps about 800 pixels.
    drag((window().width() - splitter->position()) / 2);
    QApplication::processEvents();
    expectRightColumnShown("after the drag");
    const QString product = field("EF_PCR_Product").Text();

    pickPair();
    expectRightColumnShown("pair picked again");
    EXPECT_EQ(field("EF_PCR_Product").Text(), product);

    ASSERT_TRUE(x11test::showMaximized(&window(), false));
    // The bar stays within the smaller window, and what has room shows again.
    EXPECT_LT(splitter->position() + splitter->width(), window().width());
    drag(-((splitter->position() - 200) / 2));
    expectRightColumnShown("restored, bar dragged back");
}

}  // namespace
}  // namespace checkstest
