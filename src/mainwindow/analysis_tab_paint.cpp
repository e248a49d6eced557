// The analysis panel's pictures: the template-length ruler of the PCR and
// restriction pages and the small agarose gel with its marker bands.
#include <QFontMetrics>
#include <QPainter>

#include <optional>

#include "controls/buffered_canvas.h"
#include "controls/dna_sequence_field.h"
#include "controls/sequence_view.h"
#include "framework/fonts.h"
#include "mainwindow/window_strandwright.h"
#include "settings/module_errors.h"

namespace {

// Gel units from the top of the gel to its bottom edge.
constexpr double kGelUnits = 223.0;

// White field, a line 10 pixels in from either side with end ticks, "0" at its
// left and the template length at its right, ending 7 pixels before the edge
// (none while the length is being counted).
void drawRuler(QPainter& g, int W, int H, std::optional<int> length, bool bold)
{
    g.setPen(Qt::white);
    g.drawRect(1, 1, W, H);
    g.fillRect(2, 2, W - 1, H - 1, Qt::white);
    g.setPen(Qt::black);
    g.drawLine(10, 20, W - 10, 20);
    g.drawLine(10, 15, 10, 20);
    g.drawLine(W - 10, 15, W - 10, 20);
    QFont font(QStringLiteral("Courier"));
    fw::applyTextSize(font, 9);
    font.setBold(bold);
    g.setFont(font);
    g.drawText(9, 12, QStringLiteral("0"));
    if (!length) return;
    const QString s = QString::number(*length);
    g.drawText(W - QFontMetrics(font).horizontalAdvance(s) - 7, 12, s);
}

}  // namespace

std::optional<int> Window_Strandwright::knownTemplateLength() const
{
    const EF_DNA_Sequence& field = templateField();
    // No letters under any alphabet: known without a count, also at the start,
    // before the first change of the text counts it.
    if (field.sequenceView()->document().size() == 0) return 0;
    if (!field.LettersCounted()) return std::nullopt;
    return field.LengthOfSequence();
}

void Window_Strandwright::Canvas_PCR_Paint(QPainter& g)
{
    Module_Errors::Guard("Window_Strandwright.Controls.Canvas_PCR.Paint", [&] {
        const QWidget* canvas = control(QStringLiteral("Canvas_PCR"));
        const int W = canvas->width(), H = canvas->height();
        // The ruler fills the canvas white: the notice goes on top of it.
        drawRuler(g, W, H, knownTemplateLength(), true);
        QFont font(QStringLiteral("Helvetica"));
        fw::applyTextSize(font, 14);
        font.setBold(true);
        g.setFont(font);
        g.setPen(QColor(179, 179, 179));
        const int ascent = QFontMetrics(font).ascent();
        g.drawText(QRect(W / 2 - 120, 50 - ascent, W, H), Qt::TextWordWrap,
                   QStringLiteral("This panel is not implemented yet"));
    });
}

void Window_Strandwright::MW_Canvas_RestrictionSites_Paint(QPainter& g)
{
    Module_Errors::Guard("Window_Strandwright.Controls.MW_Canvas_RestrictionSites.Paint", [&] {
        const QWidget* canvas = control(QStringLiteral("MW_Canvas_RestrictionSites"));
        drawRuler(g, canvas->width(), canvas->height(), knownTemplateLength(), false);
    });
}

void Window_Strandwright::Canvas_Gel_Paint(QPainter& g)
{
    Module_Errors::Guard("Window_Strandwright.Controls.Canvas_Gel.Paint", [&] {
        auto* gel = control<MW_Canvas_Gel>(QStringLiteral("Canvas_Gel"));
        const int W = gel->width(), H = gel->height();
        const int lane = W / 2 - 10;
        g.fillRect(1, 1, W, H, Qt::black);
        g.fillRect(5, 5, lane, 5, QColor(70, 70, 70));
        g.fillRect(W / 2 + 5, 5, lane, 5, QColor(70, 70, 70));
        const float scale = static_cast<float>(H / kGelUnits);
        for (int m : gel->Markers) g.fillRect(5, static_cast<int>(m * scale), lane, 1, Qt::white);
    });
}
