// The start a user makes, tested as made: the built program itself, started with
// the preferences a user leaves (a reload of the last list, of the last template,
// of both, a file gone since), keeps running once its start has finished, with its
// main window shown and what it reloaded in it. Only the user ends the program.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>

#include "program_process.h"

namespace {

struct Start {
    const char* name;
    bool reloadList;
    bool reloadTemplate;
    bool listGone;
    bool templateGone;
    const char* started;  // what the main window shows once the start has finished
};

const Start kStarts[] = {
    {"ListOfRows", true, false, false, false,
     "main window \"one.txt\" shown; Oligos in list: 2; template Length"},
    {"Template", false, true, false, false,
     "main window \"Strandwright\" shown; Oligos in list: ; template 40 bp"},
    {"ListAndTemplate", true, true, false, false,
     "main window \"one.txt\" shown; Oligos in list: 2; template 40 bp"},
    {"ListGone", true, false, true, false,
     "main window \"Strandwright\" shown; Oligos in list: ; template Length"},
    {"BothGone", true, true, true, true,
     "main window \"Strandwright\" shown; Oligos in list: ; template Length"},
};

void PrintTo(const Start& start, std::ostream* os) { *os << start.name; }

class ProgramStart : public ::testing::TestWithParam<Start> {};

TEST_P(ProgramStart, KeepsRunningWithItsMainWindowShown)
{
    const Start& start = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir folder(home.path());
    const QString list = folder.filePath(QStringLiteral("one.txt"));
    const QString templ = folder.filePath(QStringLiteral("template.txt"));
    // Values in the pick lists' columns: the reload merges them into the lists.
    programtest::writeFile(list, "1\t\talpha\tACGTACGTACGTAC\tme\n"
                                 "2\t\tbeta\tGGGGCCCCAAAATT\tyou\n");
    programtest::writeFile(templ, ">t\nACGTACGTACGTACGTACGTACGTACGTACGTACGTACGT\n");
    if (start.listGone) QFile::remove(list);
    if (start.templateGone) QFile::remove(templ);
    programtest::writePreferences(
        home.path(), {programtest::key("Last_used_oligo_database", list),
                      programtest::key("Load_last_used_oligo_database_on_start", start.reloadList),
                      programtest::key("Last_used_template_sequence", templ),
                      programtest::key("Load_last_used_template_sequence_on_start",
                                       start.reloadTemplate)});

    programtest::Program program(home.path());
    program.start();
    ASSERT_TRUE(program.waitStarted()) << program.said();
    EXPECT_EQ(program.startedReport(), start.started) << program.said();
    // The report comes a turn of the event loop after the start: whatever the
    // start left waiting there has run. The program is still there to be ended.
    EXPECT_TRUE(program.endsOnlyWhenEnded()) << program.said();
}

INSTANTIATE_TEST_SUITE_P(Reloads, ProgramStart, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
