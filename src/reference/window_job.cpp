/*
 * A fixed-size notice dialog with a picture, a word-wrapped text and two buttons. The Close button
 * is set as the default button. The e-mail button opens a prefilled mail link through
 * Global_Methods::OpenLink. The stored geometry is restored when the notice label opens, and it is
 * stored and saved in Event_Close.
 */
#include "reference/window_job.h"

#include <QLabel>
#include <QPushButton>

#include "framework/default_button.h"
#include "framework/fonts.h"
#include "guistate/stored_geometry.h"
#include "menubar_resources/app_resources.h"
#include "menubar_resources/web_addresses.h"
#include "reference/frame_style.h"
#include "settings/localization.h"
#include "settings/open_links.h"

namespace {

// This size serves both as the design size and as the fixed size, so the controls keep the
// coordinates they are placed at.
constexpr QSize kSize(493, 420);

const char* const kNotice =
    "Hello,\n\n"
    "I am looking for a new position as a molecular biologist in the Leipzig area "
    "from April on.\n\n"
    "My experience covers cloning and PCR, primer design, site-directed mutagenesis, "
    "protein expression and purification in bacteria and insect cells, cell culture and "
    "Western blots. I also write software for the laboratory: this program is one example, "
    "and I enjoy building databases and automating routine work.\n\n"
    "If you know of a position that might fit, please write to me. "
    "I look forward to hearing from you.";

// Every text of the window is in the system font at 12 points.
template <class W>
W* inTwelvePoints(W* control)
{
    // The function returns the same pointer, so it can wrap an addControl call in place.
    fw::setTextSize(control, 12);
    return control;
}

}  // namespace

// Builds "mailto:" plus the contact address, with a subject and a body added as query parameters.
std::string Window_Job::MailLink()
{
    return std::string("mailto:") + WebAddresses::kContactMail +
           "?Subject=Possible Job&Body=Hello Alex, I might have a job for you:";
}

void Window_Job::Layout()
{
    setWindowTitle(Localization::kWin_JobWanted());
    setDesignSize(kSize);
    FrameStyle::FixSize(*this, kSize);
    // The window is a dialog whose title bar offers only the title, the close button and the
    // minimise/maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    FrameStyle::WhiteBackground(*this);
}

void Window_Job::CreateControls() { CreateControls0(); }

void Window_Job::CreateControls0()
{
    auto* close = inTwelvePoints(addControl(new QPushButton(Localization::kPB_Close_Caption()),
                                            QStringLiteral("PB_Close"), QRect(370, 380, 87, 20),
                                            fw::LockNone, fw::ControlKind::PushButton));
    fw::setDefaultButton(*this, close);
    connect(close, &QPushButton::clicked, this, [this] { PB_Close_Action(); });

    auto* picture = addControl(new QLabel, QStringLiteral("ImageWell1"), QRect(10, 10, 215, 400),
                               fw::LockLeft | fw::LockTop, fw::ControlKind::Other);
    picture->setAlignment(Qt::AlignCenter);
    // The picture is set when the label opens, not when it is created.
    onOpen(picture, [this] { ImageWell1_Open(); });

    auto* notice = inTwelvePoints(addControl(new QLabel(QString::fromUtf8(kNotice)),
                                             QStringLiteral("StaticText1"),
                                             QRect(237, 15, 240, 350), fw::LockNone,
                                             fw::ControlKind::StaticText));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Restoring the stored geometry is hooked to the notice's open event.
    onOpen(notice, [this] { StaticText1_Open(); });

    auto* mail = inTwelvePoints(addControl(new QPushButton(QStringLiteral("e-mail")),
                                           QStringLiteral("PushButton1"), QRect(257, 380, 87, 20),
                                           fw::LockNone, fw::ControlKind::PushButton));
    connect(mail, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

void Window_Job::PB_Close_Action() { close(); }

void Window_Job::ImageWell1_Open()
{
    control<QLabel>(QStringLiteral("ImageWell1"))->setPixmap(Morvane());
}

// Restore and StoreAndSave form a pair: the geometry saved on close is the one read back the next
// time the window opens.
void Window_Job::StaticText1_Open() { StoredGeometry::Restore(*this); }

void Window_Job::StaticText1_Close() { StoredGeometry::StoreAndSave(*this); }

// The notice's controls close with the window, whichever way it is closed.
void Window_Job::Event_Close() { StaticText1_Close(); }

void Window_Job::PushButton1_Action() { Global_Methods::OpenLink(MailLink()); }
