/*
 * A fixed-size notice window with a word-wrapped, centred text and a Close button, which is set as
 * the default button. It is laid out on a wider design size and held narrower, so the controls'
 * locks decide where they end up. The stored geometry is restored when the notice opens and is
 * stored and saved in Event_Close.
 */
#include "reference/window_more_scientific_software.h"

#include <QLabel>
#include <QPushButton>

#include "framework/default_button.h"
#include "framework/fonts.h"
#include "reference/frame_style.h"
#include "guistate/stored_geometry.h"
#include "settings/localization.h"

namespace {

const char* const kNotice =
    "Two more programs are on their way.\n\n"
    "The first analyses DNA and protein sequences and plans restriction digests; "
    "it succeeds a program that is no longer developed.\n\n"
    "The second draws plasmid maps.\n\n"
    "If you would like to hear when they are released, please write to us.\n\n"
    "And if this program saves you time in the lab, tell your colleagues about it!";

}  // namespace

void Window_More_Scientific_Software::Layout()
{
    setWindowTitle(Localization::kWin_MoreScientificSoftwareForTheLab());
    // Laid out 470 wide; the window itself is held at 330 by 336, and the text and
    // button follow their locks to that width.
    setDesignSize(QSize(470, 336));
    FrameStyle::FixSize(*this, QSize(330, 336));
}

void Window_More_Scientific_Software::CreateControls() { CreateControls0(); }

void Window_More_Scientific_Software::CreateControls0()
{
    auto* close = addControl(new QPushButton(Localization::kPB_Close_Caption()),
                             QStringLiteral("PB_Close"), QRect(205, 296, 60, 20), fw::LockBottom,
                             fw::ControlKind::PushButton);
    fw::setTextSize(close, 12);
    fw::setDefaultButton(*this, close);
    connect(close, &QPushButton::clicked, this, [this] { PB_Close_Action(); });

    // Locked on all four sides, the notice takes the width left in the narrower frame. Word wrap
    // then reflows the text to that width.
    auto* notice = addControl(new QLabel(QString::fromUtf8(kNotice)),
                              QStringLiteral("StaticText1"), QRect(5, 14, 460, 263),
                              fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom,
                              fw::ControlKind::StaticText);
    fw::setTextSize(notice, 12);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    onOpen(notice, [this] { StaticText1_Open(); });
}

void Window_More_Scientific_Software::PB_Close_Action() { close(); }

// This pairs with StaticText1_Close: what StoreAndSave writes on close is what Restore reads back
// the next time the window opens.
void Window_More_Scientific_Software::StaticText1_Open() { StoredGeometry::Restore(*this); }

void Window_More_Scientific_Software::StaticText1_Close() { StoredGeometry::StoreAndSave(*this); }

// The notice's controls close with the window, whichever way it is closed.
void Window_More_Scientific_Software::Event_Close() { StaticText1_Close(); }
