#pragma once
// A message box's text fitted to its screen. A word too wide for it cannot wrap
// (a file name of 255 bytes, a long path): it is shortened in its middle, keeping
// its start and its end, and the box's details hold the whole text.
#include <QString>

class QFontMetrics;
class QMessageBox;

namespace fw {

// `text` with each word (a run without blanks) wider than `widest` pixels in
// `metrics` shortened in its middle with an ellipsis.
QString shortenedWords(const QString& text, const QFontMetrics& metrics, int widest);

// Shortens the box's words to half its screen's width; where any was shortened,
// the box's details show its text whole.
void fitToScreen(QMessageBox& box);

}  // namespace fw
