/*
 * Fits a message box's text to its screen: fitToScreen measures with the font of the label that
 * shows the text, shortens each overlong word of the main and informative text through
 * shortenedWords, and then puts the whole text in the box's details.
 */
#include "framework/fitted_message.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace fw {

QString shortenedWords(const QString& text, const QFontMetrics& metrics, int widest)
{
    QString shown;
    shown.reserve(text.size());
    // Each pass takes one run of characters that are all blank or all non-blank, ending where
    // isSpace changes. Blanks are kept as they are, and only a non-blank run wider than `widest`
    // is elided.
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        const bool blank = text[at].isSpace();
        while (end < text.size() && text[end].isSpace() == blank) ++end;
        const QString part = text.sliced(at, end - at);
        shown += !blank && metrics.horizontalAdvance(part) > widest
                     ? metrics.elidedText(part, Qt::ElideMiddle, widest)
                     : part;
        at = end;
    }
    return shown;
}

void fitToScreen(QMessageBox& box)
{
    const QScreen* screen = box.screen();
    if (!screen) return;
    // The box's text label may use another font than the box itself, so its metrics measure what
    // is actually drawn. The box's own metrics are used when the label is not found.
    const QLabel* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics = label ? label->fontMetrics() : box.fontMetrics();
    // Half the screen leaves room for the icon, the margins and the buttons.
    const int widest = screen->availableGeometry().width() / 2;
    const QString text = box.text();
    const QString explanation = box.informativeText();
    const QString shortText = shortenedWords(text, metrics, widest);
    const QString shortExplanation = shortenedWords(explanation, metrics, widest);
    // When nothing was shortened, the box is left as it was, with no details added.
    if (shortText == text && shortExplanation == explanation) return;
    box.setText(shortText);
    if (!explanation.isEmpty()) box.setInformativeText(shortExplanation);
    // The details hold the text alone, or the text, a blank line and then the explanation.
    box.setDetailedText(explanation.isEmpty() ? text : text + QStringLiteral("\n\n") + explanation);
}

}  // namespace fw
