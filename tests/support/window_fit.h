/*
 * Checks a laid-out window for text that does not fit and controls that lie out of place, reading
 * sizes from font metrics and the style and comparing them with each widget's box, always with one
 * pixel of slack. fitProblems visits every visible child once: named widgets outside scroll areas
 * get placement and covering checks, then the widget's type picks one checker, and scroll areas
 * and tables get their own checks as well. Each checker appends its lines to the one shared
 * vector. hoverProblems sends each named control Enter and then Leave, and runs the label check
 * again on every label whose text changed in between, keeping each line only once.
 */
#pragma once
// Whether a window shows everything it says: every visible text fits its box, a
// list whose rows do not all show can scroll, the cells of a table with fixed
// columns fit them, and no control lies outside the window. Answers one line per
// problem, empty when the window is legible.
#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

namespace fitdetail {

// A widget with no object name is called by its class name, so a problem line always names
// something.
inline std::string describe(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                    : w->objectName();
    return name.toStdString();
}

inline std::string size(int w, int h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

// A doubled "&" is a literal ampersand and a single one marks a shortcut letter. The doubled ones
// are held as \x01 while the single ones are removed, so "Save && &Quit" becomes "Save & Quit".
inline QString plainCaption(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Widgets whose position is not the window's to keep: contents of scroll areas,
// of combo boxes' and spin boxes' insides, and Qt's own helpers.
inline bool insideScrolledContent(const QWidget* w, const QWidget* window)
{
    // Only parents below the window count, so a window that is itself a scroll area does not mark
    // all of its widgets as scrolled.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
    return false;
}

inline void checkLabel(const QLabel* label, std::vector<std::string>& out)
{
    const QString text = label->text();
    // A label showing a pixmap is skipped, because its text is not what it draws.
    if (text.isEmpty() || !label->pixmap().isNull()) return;
    const QRect box = label->contentsRect();
    // With AutoText the label guesses the format as Qt::mightBeRichText does, and the measurement
    // follows the same guess.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    int needW = 0, needH = 0;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap()) doc.setTextWidth(box.width());
        // With word wrap the width is the box's own, so only the height can overflow and needW
        // stays 0.
        needW = label->wordWrap() ? 0 : static_cast<int>(doc.idealWidth());
        needH = static_cast<int>(doc.size().height());
    } else {
        const QFontMetrics fm(label->font());
        const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
        // 100000 leaves the measuring rectangle unbounded, so an unwrapped text is measured at its
        // natural width.
        const QRect need = fm.boundingRect(QRect(0, 0, label->wordWrap() ? box.width() : 100000,
                                                 100000),
                                           flags | int(Qt::AlignLeft | Qt::AlignTop), text);
        needW = label->wordWrap() ? 0 : need.width();
        needH = need.height();
    }
    // The one pixel of slack absorbs rounding between the fitted box and the measured size.
    if (needW > box.width() + 1 || needH > box.height() + 1)
        out.push_back(describe(label) + ": text \"" + text.left(40).toStdString() + "\" needs " +
                      size(needW, needH) + " px, has " + size(box.width(), box.height()));
}

// A control placed over a label's text hides part of it.
inline void checkCovered(const QLabel* label, std::vector<std::string>& out)
{
    if (label->text().isEmpty() || !label->pixmap().isNull()) return;
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    // The text's rectangle is moved into the parent's coordinates so it can be compared with the
    // geometry of its siblings.
    const QRect text = label->fontMetrics()
                           .boundingRect(label->contentsRect(), flags, label->text())
                           .translated(label->pos());
    for (const QObject* o : label->parentWidget()->children()) {
        const auto* other = qobject_cast<const QWidget*>(o);
        // Only named siblings are tested, and not other labels or group boxes, whose frames and
        // titles share space with labels by design.
        if (!other || other == label || !other->isVisibleTo(label->parentWidget()) ||
            qobject_cast<const QLabel*>(other) || qobject_cast<const QGroupBox*>(other) ||
            other->objectName().isEmpty() || other->objectName().startsWith("qt_"))
            continue;
        // Rules drawn between texts cross only the space around them.
        if (const auto* rule = qobject_cast<const QFrame*>(other);
            rule && (rule->frameShape() == QFrame::HLine || rule->frameShape() == QFrame::VLine))
            continue;
        if (other->geometry().intersects(text))
            out.push_back(describe(label) + ": text \"" + label->text().left(40).toStdString() +
                          "\" covered by " + describe(other));
    }
}

inline void checkButton(QAbstractButton* button, std::vector<std::string>& out)
{
    const QString text = plainCaption(button->text());
    if (text.isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    // Push buttons, check boxes and radio buttons each have their own contents rectangle; any
    // other button returns at the next branch.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton*>(button)) return;  // tool buttons draw arrows
    const QRect box = button->style()->subElementRect(contents, &opt, button);
    const QFontMetrics fm(button->font());
    int needW = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        needW = std::max(needW, fm.horizontalAdvance(line));
    // The height needed is one font line per caption line, compared with the whole button rather
    // than its contents box.
    const int needH = fm.height() * int(text.count(QLatin1Char('\n')) + 1);
    if (needW > box.width() + 1 || needH > button->height())
        out.push_back(describe(button) + ": caption \"" + text.toStdString() + "\" needs " +
                      size(needW, needH) + " px, has " + size(box.width(), button->height()));
}

inline void checkCombo(const QComboBox* combo, std::vector<std::string>& out)
{
    if (combo->currentText().isEmpty()) return;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    // The editable flag is set because the style lays out the edit field differently for an
    // editable combo box.
    const QRect box = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                     QStyle::SC_ComboBoxEditField, combo);
    const int need = combo->fontMetrics().horizontalAdvance(combo->currentText());
    if (need > box.width() + 1)
        out.push_back(describe(combo) + ": choice \"" + combo->currentText().toStdString() +
                      "\" needs " + std::to_string(need) + " px, has " +
                      std::to_string(box.width()));
}

inline void checkTabs(const QTabBar* bar, std::vector<std::string>& out)
{
    const QFontMetrics fm(bar->font());
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        // Each tab needs its caption plus the style's horizontal padding.
        const int need = fm.horizontalAdvance(plainCaption(bar->tabText(i))) + space;
        if (bar->tabRect(i).width() + 1 < need)
            out.push_back(describe(bar) + ": tab \"" + bar->tabText(i).toStdString() + "\" cut");
    }
    const QWidget* holder = bar->parentWidget() ? bar->parentWidget() : bar;
    // The bar's size hint is the width all tabs want side by side; if it is wider than its holder,
    // some tabs need the scroll arrows.
    const int sum = bar->sizeHint().width();
    if (sum > holder->width() + 1)
        out.push_back(describe(holder) + ": tabs need " + std::to_string(sum) + " px, have " +
                      std::to_string(holder->width()) + " (they hide behind arrows)");
}

inline void checkHeadings(const QHeaderView* header, std::vector<std::string>& out)
{
    // Only horizontal headers that have a model are checked.
    if (header->orientation() != Qt::Horizontal || !header->model()) return;
    const QFontMetrics fm(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) <= 0) continue;
        const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
        // The header margin is added on both sides of the heading text.
        const int need = fm.horizontalAdvance(text) + 2 * margin;
        if (need > header->sectionSize(i) + 1)
            out.push_back(describe(header->parentWidget()) + ": heading \"" + text.toStdString() +
                          "\" needs " + std::to_string(need) + " px, has " +
                          std::to_string(header->sectionSize(i)));
    }
}

// Every cell's text fits its column (a cut figure shows as "11…"), each line of a
// cell of several lines in the cell's own font. The first rows are looked at,
// which is where a test puts what it checks.
constexpr int kCellRowsChecked = 50;

inline void checkCells(const QTableView* table, std::vector<std::string>& out)
{
    const QAbstractItemModel* model = table->model();
    if (!model) return;
    // The focus frame margin and one more pixel on each side: a margin of 2 gives 6 px.
    const int margin =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    // Only the first kCellRowsChecked rows are measured, so a large model costs little.
    for (int row = 0; row < std::min(model->rowCount(), kCellRowsChecked); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            if (table->isColumnHidden(column)) continue;
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            if (text.isEmpty()) continue;
            const QVariant font = index.data(Qt::FontRole);
            // A cell's own FontRole font is used when the model sets one, since a bold cell can
            // need more width than the table's font gives.
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : table->font());
            int need = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                need = std::max(need, fm.horizontalAdvance(line) + margin);
            if (need > table->columnWidth(column) + 1)
                out.push_back(describe(table) + ": cell \"" + text.left(40).toStdString() +
                              "\" needs " + std::to_string(need) + " px, has " +
                              std::to_string(table->columnWidth(column)));
        }
}

// A list of a row or two (the primer pair) shows them all without scrolling.
constexpr int kRowsAlwaysShown = 2;

inline void checkScrolling(const QAbstractScrollArea* area, std::vector<std::string>& out)
{
    const QScrollBar* bar = area->verticalScrollBar();
    // A nonzero maximum means the content is taller than the viewport.
    if (bar->maximum() > 0 && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        out.push_back(describe(area) + ": rows hidden and no way to scroll to them");
    const auto* view = qobject_cast<const QAbstractItemView*>(area);
    // Even a list that can scroll is a problem when its model has no more than kRowsAlwaysShown
    // rows.
    if (bar->maximum() > 0 && view && view->model() &&
        view->model()->rowCount() <= kRowsAlwaysShown)
        out.push_back(describe(area) + ": its " + std::to_string(view->model()->rowCount()) +
                      " rows do not all show in " +
                      std::to_string(area->viewport()->height()) + " px");
}

}  // namespace fitdetail

inline std::vector<std::string> fitProblems(QWidget* window)
{
    using namespace fitdetail;
    std::vector<std::string> out;
    // The window's own rect, at 0,0, is the frame that every mapped child has to fit in.
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0) continue;
        // A child that is a window of its own, such as a dialog, is not laid out in this one.
        if (w->isWindow()) continue;
        const bool scrolled = insideScrolledContent(w, window);
        // Placement and covering are checked only for named widgets that are not Qt's helpers and
        // not inside scrolled content.
        if (!scrolled && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) {
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            // Outside the window is reported first; only a widget inside the window is then tested
            // against its parent's area.
            if (!inside.adjusted(-1, -1, 1, 1).contains(r))
                out.push_back(describe(w) + ": lies outside its window");
            else if (!w->parentWidget()->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
                out.push_back(describe(w) + ": lies partly outside the area that shows it");
            if (auto* label = qobject_cast<QLabel*>(w)) checkCovered(label, out);
        }
        // Labels, buttons and combo boxes are checked only outside scrolled content, whose widgets
        // the window does not size; tabs, headers and group titles are checked everywhere.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!scrolled) checkLabel(label, out);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!scrolled) checkButton(button, out);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (!scrolled) checkCombo(combo, out);
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            checkTabs(bar, out);
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            checkHeadings(header, out);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // 16 px is allowed for the frame around the title.
            const int need = QFontMetrics(group->font()).horizontalAdvance(group->title()) + 16;
            if (!group->title().isEmpty() && need > group->width())
                out.push_back(describe(group) + ": title \"" + group->title().toStdString() +
                              "\" cut");
        }
        // These checks sit outside the chain above, so a table gets the scrolling check as well as
        // the cell check.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) checkScrolling(area, out);
        if (auto* table = qobject_cast<QTableView*>(w)) checkCells(table, out);
    }
    return out;
}

// What the window's labels say while the mouse rests on each control (a help
// line): every such text fits as well. Answers one line per text that does not.
inline std::vector<std::string> hoverProblems(QWidget* window)
{
    std::vector<std::string> out;
    // The labels are gathered once and held in the same order, so before[i] and labels[i] refer to
    // the same label.
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") ||
            !w->isVisibleTo(window))
            continue;
        // The texts taken before Enter show which labels the hover changed.
        std::vector<QString> before;
        for (const QLabel* label : labels) before.push_back(label->text());
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w, &enter);
        for (int i = 0; i < labels.size(); ++i) {
            const QLabel* label = labels[i];
            // Only labels whose text the hover changed are measured again, so the result holds
            // only hover texts.
            if (!label->isVisibleTo(window) || label->text() == before[i]) continue;
            std::vector<std::string> found;
            fitdetail::checkLabel(label, found);
            // Several controls can show the same help line, and it is reported once.
            for (const std::string& p : found)
                if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
        }
        QEvent leave(QEvent::Leave);
        // Leave is sent before the next control, so the labels go back to their own texts before
        // the next snapshot.
        QApplication::sendEvent(w, &leave);
    }
    return out;
}

}  // namespace testsupport
