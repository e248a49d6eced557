/*
 * Shows a web address on one line, cut to fit its width: setLink keeps the whole address and its
 * tip, and each resize or font change fits it again from the whole address.
 */
#include "controls/link_line.h"

#include <QEvent>
#include <QFontMetrics>

LinkLine::LinkLine(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void LinkLine::setLink(const QString& link)
{
    link_ = link;
    setToolTip(link_);
    showFitting();
}

void LinkLine::showFitting()
{
    setText(fontMetrics().elidedText(link_, Qt::ElideRight, contentsRect().width()));
}

void LinkLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void LinkLine::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) showFitting();
}
