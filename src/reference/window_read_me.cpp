/*
 * Builds the read-me window: a read-only text field that always shows its vertical scroll bar,
 * beside a centred picture. CreateControls0 places both controls and registers an open handler for
 * each. When the window opens, those handlers fill the field with the read-me bytes, passed
 * through DecodeReadMe, and set the picture. Layout fixes the window's size with room for the menu
 * bar, and the stored geometry is restored on open and stored on close.
 */
#include "reference/window_read_me.h"

#include <QLabel>
#include <QPalette>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStringDecoder>

#include "framework/fonts.h"
#include "guistate/stored_geometry.h"
#include "menubar_resources/app_resources.h"
#include "menubar_resources/menubar1.h"
#include "reference/frame_style.h"
#include "settings/localization.h"

QString Window_ReadMe::DecodeReadMe(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Stateless keeps no state between calls, so a sequence cut off at the end of the bytes also
    // counts as an error and sends the text to the fallback below.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    if (utf8.hasError()) {
        QStringDecoder macRoman("macintosh");  // every byte has a character there
        // Latin-1 is used when this Qt build has no such codec; it also maps every byte to one
        // character, so nothing is dropped either way.
        text = macRoman.isValid() ? macRoman.decode(view) : QString::fromLatin1(view);
    }
    // CRLF must become LF before single CRs are replaced: the other order turns "a\r\nb" into
    // "a\n\nb", an extra empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void Window_ReadMe::Layout()
{
    setWindowTitle(Localization::kWin_ReadMe());
    // Its text answers the Edit menu's Copy: the window shows the menu bar.
    MenuBar1()->installOn(this);
    const QSize size(540, 410);
    setDesignSize(size);
    // The menu bar takes height from the window, so its hint is added to keep the full design area
    // for the controls, which end at x 531 and y 405.
    FrameStyle::FixSize(*this, size + QSize(0, menuBar()->sizeHint().height()));
    FrameStyle::CloseOnEscape(*this);
}

void Window_ReadMe::CreateControls() { CreateControls0(); }

void Window_ReadMe::CreateControls0()
{
    auto* text = addControl(new QPlainTextEdit, QStringLiteral("EF_license"),
                            QRect(231, 5, 300, 400), fw::LockNone, fw::ControlKind::EditField);
    fw::setMultiLine(text, true);
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    fw::setTextSize(text, 12);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    text->setPalette(palette);
    // The field is filled when the window opens, not while the controls are built.
    onOpen(text, [this] { EF_license_Open(); });

    auto* picture = addControl(new QLabel, QStringLiteral("ImageWell1"), QRect(5, 5, 215, 400),
                               fw::LockNone, fw::ControlKind::Other);
    picture->setAlignment(Qt::AlignCenter);
    onOpen(picture, [this] { ImageWell1_Open(); });
}

void Window_ReadMe::EF_license_Open()
{
    // A missing read-me leaves the field empty.
    control<QPlainTextEdit>(QStringLiteral("EF_license"))
        ->setPlainText(DecodeReadMe(StrandwrightReadMe()));
}

void Window_ReadMe::ImageWell1_Open()
{
    control<QLabel>(QStringLiteral("ImageWell1"))->setPixmap(Morvane());
}

// Restore on open and Store on close work as a pair, so the window reopens where it was last
// closed.
void Window_ReadMe::Event_Open() { StoredGeometry::Restore(*this); }

void Window_ReadMe::Event_Close() { StoredGeometry::Store(*this); }
