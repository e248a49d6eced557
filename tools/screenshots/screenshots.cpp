// Renders the program's main window and oligo editor into PNG files, for the
// README and for looking at layouts: a real start-up on the offscreen platform
// with a preferences folder of its own, a sample oligo list and template, a fast
// check, and the first upper and lower hits picked as the primer pair.
//
//   strandwright_screenshots [--all] [folder]
//
// writes main-window.png, oligo-editor.png and oligo-editor-14.png (every text
// at size 14, as the preferences can set it) into the folder (default: the
// current one); --all also writes the main window with each analysis and result
// tab in front.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "checks/template_checks.h"
#include "controls/dna_sequence_field.h"
#include "controls/oligo_listbox.h"
#include "editor/window_oligo.h"
#include "framework/core/dialogs.h"
#include "framework/fonts.h"
#include "framework/folders.h"
#include "mainwindow/window_strandwright.h"
#include "settings/fonts.h"

namespace {

bool save(QWidget& window, const QDir& folder, const QString& name)
{
    QApplication::processEvents();
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    if (window.grab().save(file)) {
        std::printf("%s\n", qPrintable(file));
        return true;
    }
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
}

// The first row of the suitable oligos on `strand` ("+" or "-"), or -1.
int firstOn(const Listbox& suitable, const char* strand)
{
    for (int r = 0; r < suitable.ListCount(); ++r)
        if (suitable.Cell(r, 4) == strand) return r;
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir prefs;  // never the user's own preferences
    setenv(fw::kPreferencesFolderVariable, prefs.path().toUtf8().constData(), 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strandwright"));
    fw::installProgramFont();
    // The first run's notice about missing preferences is answered unseen.
    const fw::ScriptedDialogs dialogs;

    bool all = false;
    QDir folder(QDir::currentPath());
    for (const QString& arg : QApplication::arguments().mid(1)) {
        if (arg == QLatin1String("--all")) all = true;
        else folder = QDir(arg);
    }
    if (!folder.exists() && !folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }

    Startup::hooks().SplashPeriodMs = 20;
    Startup::Launch();
    Window_Strandwright* main = Window_Strandwright::existing();
    // Waits for the main window's Open, 10 s at most.
    QEventLoop untilOpened;
    QObject::connect(main, &fw::Window::opened, &untilOpened, &QEventLoop::quit);
    QTimer::singleShot(10000, &untilOpened, [&] { untilOpened.exit(1); });
    if (untilOpened.exec() != 0) return 1;

    const QString samples = QStringLiteral(SW_SAMPLE_DIR);
    main->OpenOrImportOligoList(samples + QStringLiteral("/oligos.txt"),
                                OligoListDocument::OpenMode::Open, false);
    QFile fasta(samples + QStringLiteral("/lambda_2400.fa"));
    if (main->OligoList().rowCount() == 0 || !fasta.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "sample data missing in %s\n", qPrintable(samples));
        return 1;
    }
    // Pasted as a user pastes a sequence: its letters on one line, no header.
    QString sequence;
    for (const QByteArray& line : fasta.readAll().split('\n'))
        if (!line.startsWith('>')) sequence += QString::fromLatin1(line.trimmed());
    main->control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"))->setText(sequence);

    // The check runs on worker threads; the window's events run until it ends.
    main->control<QPushButton>(QStringLiteral("PB_Check_GATC"))->click();
    while (main->templateCheck().running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    auto& suitable = *main->control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
    for (const char* strand : {"+", "-"}) {
        main->SetStrandwright_ResultBox_Selected_Row(firstOn(suitable, strand));
        main->LB_Suitable_Oligos_DoubleClick();
    }
    main->SetStrandwright_ResultBox_Selected_Row(-1);  // the picture shows no highlight

    bool ok = save(*main, folder, QStringLiteral("main-window"));
    if (all) {
        for (const char* panel : {"TabPanel_PCR", "TabPanel_results"}) {
            auto* tabs = main->control<QTabWidget>(QString::fromLatin1(panel));
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                ok &= save(*main, folder,
                           QStringLiteral("main-window-") +
                               tabs->tabText(i).toLower().replace(QLatin1Char(' '), '-'));
            }
            tabs->setCurrentIndex(0);
        }
    }

    main->SetStrandwright_OligoListBox_Selected_Row(0);
    main->LB_Oligos_DoubleClick();
    ok &= save(Window_Oligo::instance(), folder, QStringLiteral("oligo-editor"));
    for (const Global_Methods::FontKind& k : Global_Methods::kFontKinds)
        Global_Methods::SetAllTextFontSize(k.kind, "14");
    ok &= save(Window_Oligo::instance(), folder, QStringLiteral("oligo-editor-14"));
    return ok ? 0 : 1;
}
