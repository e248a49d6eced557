// How the preferences window is built: its frame and its 59 controls, created in
// the order their Open handlers must run (the terminal-A box before the polymerase
// pop-up, which sets it again).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "controls/listbox.h"
#include "framework/default_button.h"
#include "menubar_resources/menubar1.h"
#include "preferences/layout_fonts.h"
#include "preferences/preferences_fonts.h"
#include "preferences/window_preferences.h"
#include "preferences/window_support.h"
#include "science/dna_chemistry.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/pick_lists.h"

namespace {

using preferences_layout::withTextSize;
// The locks most controls here take; the tab panel and the controls under it take others.
constexpr fw::Locks kTopLeft = fw::LockLeft | fw::LockTop;

// Control names are ASCII identifiers, so reading them as Latin-1 keeps every character as
// written.
QString name(const char* n) { return QString::fromLatin1(n); }

// A check box in the system font at 10 points, not bold even inside a bold group.
QCheckBox* checkBox(const char* caption, bool enabled = true)
{
    auto* box = withTextSize(new QCheckBox(QString::fromUtf8(caption)), 10);
    // A disabled box still shows its check mark; the automatic-calculation boxes and both RNA
    // boxes are made disabled this way.
    box->setEnabled(enabled);
    return box;
}

QLabel* label(const char* text, bool multiLine = false)
{
    auto* l = withTextSize(new QLabel(QString::fromUtf8(text)), 10);
    // Wrapped labels start at their top left instead of the default vertical centre, so a long
    // text such as the polymerase description fills its tall rectangle from the top.
    if (multiLine) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return l;
}

QComboBox* popupWithRows(const QStringList& rows, int selected)
{
    auto* popup = withTextSize(new QComboBox, 10);
    popup->addItems(rows);
    // Rows and selection are set before any change handler is connected, so building a pop-up
    // fires nothing the window acts on; callers connect their handlers afterwards.
    popup->setCurrentIndex(selected);
    return popup;
}

}  // namespace

// Sets the window's frame only; the controls come from CreateControls.
void Window_Preferences::Layout()
{
    setWindowTitle(Localization::kWin_Preferences());
    // A fixed-size document window without a close box: "Ok" or "Cancel" end it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinMaxButtonsHint);
    // The menu bar goes on first: the fixed size below adds its height.
    MenuBar1()->installOn(this);
    setDesignSize(QSize(530, 544));
    // The design size is the area for the controls; the fixed height adds the menu bar's preferred
    // height on top, so a 24-pixel bar gives a window of 530 by 568.
    setFixedSize(530, 544 + menuBar()->sizeHint().height());
}

void Window_Preferences::CreateControls()
{
    // The six font blocks are made in kind order but spread through this function; each block's
    // handlers hold references into this array, which is static and so outlives the window.
    const auto& kinds = PreferencesFontKinds();

    // Locked to all four edges, unlike the other controls, and added with no page, so it belongs
    // to the window itself.
    auto* tabs = addControl(withTextSize(new QTabWidget, 10), name("TabPanel1"),
                            QRect(5, 5, 520, 460),
                            fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom,
                            fw::ControlKind::TabPanel);
    // Bare page widgets; addTab hands each to the tab panel, which becomes its parent.
    QWidget* pages[5];
    for (int i = 0; i < 5; ++i) pages[i] = new QWidget;
    tabs->addTab(pages[0], QStringLiteral("General"));
    // "&&" shows one ampersand in the tab title; a single "&" would mark the next letter as a
    // shortcut.
    tabs->addTab(pages[1], QStringLiteral("Fonts && Textsizes"));
    tabs->addTab(pages[2], QStringLiteral("Oligo"));
    tabs->addTab(pages[3], QStringLiteral("PCR"));
    tabs->addTab(pages[4], QStringLiteral("Markers"));
    tabs->setCurrentIndex(0);
    onOpen(tabs, [this] { TabPanel1_Open(); });
    // These aliases follow the addTab order above, so reordering the tabs means changing them too.
    QWidget* const general = pages[0];
    QWidget* const fonts = pages[1];
    QWidget* const oligo = pages[2];
    QWidget* const pcr = pages[3];
    QWidget* const markers = pages[4];

    // Markers: a fixed example list and an empty picture, whatever marker is chosen.
    auto* fragments = addControl(withTextSize(new Listbox(3), 10), name("LB_DNA_ladder_fragments"),
                                 QRect(27, 80, 250, 370), kTopLeft, fw::ControlKind::Listbox,
                                 markers);
    // Three columns with a heading: the first line of the initial value below names them, the
    // second is the one example fragment, and each line, the last included, ends with the
    // preferences' line end.
    fragments->SetHasHeading(true);
    const std::string& eol = GlobalPreferences::CR();
    fragments->SetInitialValue("Fragment\tbp\tng" + eol + "1\t10000\t222" + eol);
    // Relative widths of 4:3:2; of the list's 250 pixels that is about 111, 83 and 56.
    fragments->SetColumnWidths("4*,3*,2*");
    fragments->SetColumnsResizable(false);
    // With fixed columns and no horizontal scroll bar, the three columns stay within the list's
    // width.
    fragments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fragments->setShowGrid(false);
    BindHelpLine(fragments);
    // Row 0 is the prompt, selected when made; the five marker names follow it.
    auto* ladder = addControl(popupWithRows({"select Marker", "NEB PCR marker",
                                             "NEB 1 kb DNA ladder", "NEB 100 bp ladder",
                                             "NEB 2-log DNA ladder (0.1 - 10.0 kb)",
                                             "NEB 1 kb plus DNA ladder"},
                                            0),
                              name("Popup_DNA_ladder_used"), QRect(27, 50, 250, 20), kTopLeft,
                              fw::ControlKind::PopupMenu, markers);
    // No marker chosen yet shows the prompt row, any other stored name its row.
    onOpen(ladder, [ladder] {
        if (!Bio_Module::DNA_ladder_used.empty())
            Global_Methods::ShowValueInPopup(ladder, Bio_Module::DNA_ladder_used);
    });
    BindHelpLine(ladder);
    auto* gel = addControl(new QLabel, name("IW_GelMarkers"), QRect(300, 50, 205, 400), kTopLeft,
                           fw::ControlKind::Other, markers);
    // Framed so the empty picture area still shows its bounds on the Markers page.
    gel->setFrameShape(QFrame::StyledPanel);
    BindHelpLine(gel);

    // The display-text block; 1 and 2 follow after the polymerase controls, 3 after the revert
    // button, 4 and 5 after the General boxes, each placed by its kind's left and top rather than
    // by when it is made.
    CreateFontBlock(kinds[0], fonts);

    // PCR: the default polymerase and what the table knows of it.
    auto* terminalA = addControl(checkBox(" Polymerase adds terminal A"),
                                 name("CB_Polymerase_adds_terminal_A"), QRect(33, 427, 426, 20),
                                 kTopLeft, fw::ControlKind::CheckBox, pcr);
    // Placed at the foot of the PCR page, below the description and the error-rate label, although
    // it is the first PCR control made.
    onOpen(terminalA, [this] { CB_Polymerase_adds_terminal_A_Open(); });
    BindHelpLine(terminalA);
    addControl(label("Polymerase used by default:"), name("ST_Choose_polymerase"),
               QRect(36, 72, 180, 20), kTopLeft, fw::ControlKind::StaticText, pcr);
    // Row 0 is blank and selected when made; the 21 polymerase names follow in this order.
    auto* polymerase = addControl(
        popupWithRows({"", "AccuPrime Taq", "AmpliTaq", "DeepVent", "HotStar HiFidelity", "KOD",
                       "Pfu", "Pfu Turbo", "Pfu Ultra", "Phusion", "Pierce Taq", "Platinum Pfx",
                       "Pwo", "Stoffel fragment", "Taq", "Tfl", "Tth", "Tgo", "UlTma", "Velocity",
                       "Vent (exo-)", "Vent / Tli"},
                      0),
        name("Popup_Polymerase_Used"), QRect(220, 72, 200, 20), kTopLeft,
        fw::ControlKind::PopupMenu, pcr);
    onOpen(polymerase, [this] { Popup_Polymerase_Used_Open(); });
    // Connected only after the rows and row 0 are set, so making the pop-up calls no
    // Popup_Polymerase_Used_Change.
    connect(polymerase, &QComboBox::currentIndexChanged, this,
            WindowSupport::Handler("Window_Preferences.Controls.Popup_Polymerase_Used.Change",
                                   [this] { Popup_Polymerase_Used_Change(); }));
    BindHelpLine(polymerase);
    // The seven paragraphs of the description need about 13 lines at ten points.
    addControl(label("Polymerase info", true), name("ST_Info_Polymerase"),
               QRect(36, 100, 444, 250), kTopLeft, fw::ControlKind::StaticText, pcr);

    CreateFontBlock(kinds[1], fonts);
    CreateFontBlock(kinds[2], fonts);
    // At the system's default size, where Cancel and Ok have 12 points.
    auto* revert = addControl(new QPushButton(QStringLiteral("revert to default")),
                              name("PB_RevertToDefault"), QRect(320, 429, 140, 20),
                              fw::LockTop | fw::LockRight, fw::ControlKind::PushButton, fonts);
    connect(revert, &QPushButton::clicked, this,
            WindowSupport::Handler("Window_Preferences.Controls.PB_RevertToDefault.Action",
                                   [this] { PB_RevertToDefault_Action(); }));
    BindHelpLine(revert);
    CreateFontBlock(kinds[3], fonts);
    // Just below the description, whose 250-pixel height from top 100 ends at 350.
    addControl(label("error rate per million bp:"), name("ST_ErrorRate"), QRect(38, 360, 393, 20),
               kTopLeft, fw::ControlKind::StaticText, pcr);

    // General: start-up options and tips.
    const std::pair<const char*, const char*> generalBoxes[] = {
        {"CB_load_last_oligo_database_on_start", "Load last used oligo database on start"},
        {"CB_load_last_template_sequence_on_start", "Load last used template sequence on start"},
        {"CB_Show_Tips", "Show tips"},
    };
    // Parallel to generalBoxes and generalTops: entry i of each belongs to the same box, so the
    // three arrays must stay in step.
    const bool* generalSettings[] = {&GlobalPreferences::Load_last_used_oligo_database_on_start,
                                     &GlobalPreferences::Load_last_used_template_sequence_on_start,
                                     &GlobalPreferences::Show_tips};
    // The gap of 50 instead of 30 sets Show tips apart from the two loading options.
    const int generalTops[] = {60, 90, 140};
    for (int i = 0; i < 3; ++i) {
        auto* box = addControl(checkBox(generalBoxes[i].second), name(generalBoxes[i].first),
                               QRect(23, generalTops[i], 450, 20), kTopLeft,
                               fw::ControlKind::CheckBox, general);
        const bool* setting = generalSettings[i];
        // Each box shows its setting when opened; no toggled handler is connected, so a change
        // here is not written back by this function.
        onOpen(box, [box, setting] { box->setChecked(*setting); });
        BindHelpLine(box);
    }

    CreateFontBlock(kinds[4], fonts);
    CreateFontBlock(kinds[5], fonts);

    // Oligo: the automatic-calculation flags, shown but not changeable.
    auto* automatic = addControl(withTextSize(new QGroupBox(QStringLiteral(
                                                  "automatically calculate:")),
                                              10, true),
                                 name("GB_AutomaticallyCalculate"), QRect(20, 56, 213, 394),
                                 kTopLeft, fw::ControlKind::GroupBox, oligo);
    // Listed out of screen order: each box's place comes from its top, so Length (83) is highest,
    // then % GC (113), MW, Extinction Coefficient, Tm (1 M Na+) and Tm (50 mM Na+) (233), 30
    // pixels apart.
    const struct {
        const char* name;
        const char* caption;
        int top;
        bool* flag;
    } autoBoxes[] = {
        {"CB_AutoCalculate_MW", "MW", 143, &Bio_Module::AutoCalculate_MW},
        {"CB_AutoCalculate_Extinction_Coefficient", "Extinction Coefficient", 173,
         &Bio_Module::AutoCalculate_Extinction_Coefficient},
        {"CB_AutoCalculate_TM_1M_NaCl", "Tm (1 M Na+)", 203,
         &Bio_Module::AutoCalculate_TM_1M_NaCl},
        {"CB_AutoCalculate_TM_50mM_NaCl", "Tm (50 mM Na+)", 233,
         &Bio_Module::AutoCalculate_TM_50mM_NaCl},
        {"CB_AutoCalculate_PercentGC", "% GC", 113, &Bio_Module::AutoCalculate_PercentGC},
        {"CB_AutoCalculate_Length", "Length", 83, &Bio_Module::AutoCalculate_Length},
    };
    for (const auto& row : autoBoxes) {
        auto* box = addControl(checkBox(row.caption, false), name(row.name),
                               QRect(35, row.top, 185, 20), kTopLeft, fw::ControlKind::CheckBox,
                               automatic);
        bool* flag = row.flag;
        // When the Open handler's setChecked changes the box, toggled fires and writes back the
        // value just read, so opening leaves each flag as it was.
        onOpen(box, [box, flag] { box->setChecked(*flag); });
        // These flags are written at once, without "Ok".
        connect(box, &QCheckBox::toggled, this, [flag](bool on) { *flag = on; });
        BindHelpLine(box);
    }
    // Disabled, with no Open handler and no setting behind it: it stays as made, unchecked.
    BindHelpLine(addControl(checkBox("support for RNA oligos", false), name("CB_SupportRNAoligos"),
                            QRect(281, 83, 185, 20), kTopLeft, fw::ControlKind::CheckBox, oligo));

    // General: the alphabet the sequence filters keep.
    auto* alphabet = addControl(withTextSize(new QGroupBox(QStringLiteral(
                                                 "Allowed DNA Characters")),
                                             10, true),
                                name("GB_GeneticCodeToUse"), QRect(20, 262, 486, 164), kTopLeft,
                                fw::ControlKind::GroupBox, general);
    // Each index is handed to its button and is its slot in members_; it also sets the row, 292 +
    // 30 * index, so GATC (0) is at 292, IUPAC (1) at 322 and extended IUPAC (2) at 352, while the
    // listing order only sets the order of creation.
    const std::pair<int, const char*> members[] = {
        {1, "Use IUPAC codes"},
        {2, "Use extended IUPAC codes (includes 4,5,6 for methylation)"},
        {0, "Use only GATC"},
    };
    for (const auto& [index, caption] : members) {
        // All three take the same control name; members_[index] is what tells them apart here.
        auto* member = addControl(withTextSize(new RB_Allowed_DNA_Characters(index), 10),
                                  name("RB_Allowed_DNA_Characters"),
                                  QRect(38, 292 + 30 * index, 450, 20), kTopLeft,
                                  fw::ControlKind::RadioButton, alphabet);
        member->setText(QString::fromUtf8(caption));
        // Indices run 0 to 2, so members_ must hold at least three slots.
        members_[index] = member;
        onOpen(member, [this, member] { RB_Allowed_DNA_Characters_Open(member); });
        BindHelpLine(member);
    }
    // Below the third radio row, which ends at 352 + 20 = 372.
    BindHelpLine(addControl(checkBox("support for RNA oligos  (allow U in sequences)", false),
                            name("CB_SupportRNAoligos1"), QRect(38, 389, 450, 20), kTopLeft,
                            fw::ControlKind::CheckBox, alphabet));

    // Under the tab panel: the help line, Cancel (Escape) and Ok (Return).
    const fw::Locks bottomRight = fw::LockRight | fw::LockBottom;
    // Cancel and Ok are at 12 points and sit at 488, below the tab panel, which ends at 5 + 460 =
    // 465.
    auto* cancel = addControl(withTextSize(new QPushButton(Localization::kPB_Cancel_Caption()),
                                           12),
                              name("PB_Preferences_Cancel"), QRect(339, 488, 69, 20), bottomRight,
                              fw::ControlKind::PushButton);
    connect(cancel, &QPushButton::clicked, this,
            WindowSupport::Handler("Window_Preferences.Controls.PB_Preferences_Cancel.Action",
                                   [this] { PB_Preferences_Cancel_Action(); }));
    fw::setCancelButton(*this, cancel);  // Escape presses Cancel
    BindHelpLine(cancel);
    auto* ok = addControl(withTextSize(new QPushButton(Localization::kPB_OK_Caption()), 12),
                          name("PB_Preferences_Ok"), QRect(441, 488, 69, 20), bottomRight,
                          fw::ControlKind::PushButton);
    connect(ok, &QPushButton::clicked, this,
            WindowSupport::Handler("Window_Preferences.Controls.PB_Preferences_Ok.Action",
                                   [this] { PB_Preferences_Ok_Action(); }));
    // Return confirms what was chosen with the keyboard; it never throws it away.
    fw::setDefaultButton(*this, ok);
    BindHelpLine(ok);
    // Wrapped, it sits under the tab panel left of the buttons, ending at 296 where Cancel starts
    // at 339.
    auto* help = addControl(label("Helptext will appear here", true),
                            name("ST_PreferencesHelpText"), QRect(20, 488, 276, 36),
                            fw::LockLeft | fw::LockRight | fw::LockBottom,
                            fw::ControlKind::StaticText);
    // Once the mouse leaves it the label is left empty, not set back to its first "Helptext will
    // appear here".
    fw::onMouseExit(help, [help] { help->clear(); });
}
