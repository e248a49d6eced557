// SmartSplitter: attaching controls, the rules each attached control follows,
// and carrying a move of the bar over to them.
#include <QAbstractScrollArea>
#include <QTabWidget>

#include <algorithm>
#include <cstdlib>

#include "controls/edit_field.h"
#include "controls/smart_splitter.h"
#include "controls/smart_splitter_geometry.h"
#include "controls/splitter_debug_overlay.h"
#include "framework/core/dialogs.h"
#include "framework/window.h"

using namespace splitter_geometry;
using fw::ControlKind;

namespace {

// How close (pixels) a control's edge must come to count as touching the bar,
// or as lying along its container's far edge.
constexpr int kMargin = 5;

// The kind comes from the framework, not from the Qt class, so a SmartSplitter counts as a canvas
// through ControlKind::Splitter.
ControlKind kindOf(const QWidget* c) { return fw::controlKind(c); }

bool isCanvasKind(const QWidget* c)
{
    return kindOf(c) == ControlKind::Canvas || kindOf(c) == ControlKind::Splitter;
}

// Whether the control shows a scroll bar of that direction (always or as needed).
bool hasScrollBar(const QWidget* c, Qt::Orientation direction)
{
    const QAbstractScrollArea* area = qobject_cast<const QAbstractScrollArea*>(c);
    // An edit field is not a scroll area itself, so the policy is read from the editor it wraps;
    // any other non-scroll-area control answers false.
    if (!area)
        if (const auto* field = qobject_cast<const MW_EditField*>(c))
            area = qobject_cast<const QAbstractScrollArea*>(field->editor());
    if (!area) return false;
    const Qt::ScrollBarPolicy policy = direction == Qt::Horizontal
                                           ? area->horizontalScrollBarPolicy()
                                           : area->verticalScrollBarPolicy();
    // ScrollBarAsNeeded counts as having one, so a list that never actually overflows still gets
    // the larger offset.
    return policy != Qt::ScrollBarAlwaysOff;
}

bool isContainerKind(const QWidget* c)
{
    return kindOf(c) == ControlKind::GroupBox || kindOf(c) == ControlKind::TabPanel;
}

}  // namespace

// ---------------------------------------------------------------------------
// Attaching

void SmartSplitter::attachNearbyControls()
{
    initializeSmartSplitter();
    const fw::Window* win = windowOf(this);
    if (!win) return;
    // Only controls in the same container, and on the same tab page when that container is a tab
    // widget, are candidates; controls on another page are skipped even if their rectangles line
    // up.
    const QWidget* myParent = parentControl(this);
    const auto* myTabs = qobject_cast<const QTabWidget*>(myParent);
    const int myPage = myTabs ? tabPageIndex(myTabs, this) : -1;
    const QRect s = rectOf(this);
    // The list is read again on every pass: attaching never adds controls, but a
    // window's handler might.
    for (std::size_t i = 0; i < win->controls().size(); ++i) {
        QWidget* c = win->controls()[i].data();
        if (!c || c == this) continue;
        if (parentControl(c) != myParent) continue;
        if (myTabs && tabPageIndex(myTabs, c) != myPage) continue;
        const QRect r = rectOf(c);
        // Extents along the bar and the touching edges across it (Bottom = Top + Height).
        const int sNear = isVertical ? s.top() : s.left();
        const int sFar = sNear + (isVertical ? s.height() : s.width());
        const int cNear = isVertical ? r.top() : r.left();
        const int cFar = cNear + (isVertical ? r.height() : r.width());
        // Extents along the bar must overlap within kMargin. For example, a vertical bar spanning
        // 100..300 and a control spanning 50..90 match none of the three tests, while a control
        // starting at 280 passes the first one.
        const bool overlap = (sNear - kMargin < cNear && cNear < sFar + kMargin) ||
                             (sNear - kMargin < cFar && cFar < sFar + kMargin) ||
                             (cNear - kMargin < sNear && sFar < cFar + kMargin);
        const int sBefore = posOf(s), sAfter = posOf(s) + sizeOf(s);
        const int cBefore = posOf(r), cAfter = posOf(r) + sizeOf(r);
        // Across the bar, either the control's far edge meets the bar's near edge or the reverse.
        // For example, a bar at x=200 and a control from 100 with width 98 give |200-198|=2, which
        // is under 5.
        const bool touches =
            std::abs(sBefore - cAfter) < kMargin || std::abs(sAfter - cBefore) < kMargin;
        if (overlap && touches) attach(c);
    }
}

// Linear search by pointer; -1 for null or not attached, which findAttached and unAttach rely on.
int SmartSplitter::attachedIndex(const QWidget* control) const
{
    if (!control) return -1;
    for (std::size_t i = 0; i < attachedControls.size(); ++i)
        if (attachedControls[i].attachedControl.data() == control) return int(i);
    return -1;
}

void SmartSplitter::attach(QWidget* control)
{
    initializeSmartSplitter();
    if (!control || control == this) return;
    QWidget* container = parentControl(control);
    bool embedded = false;
    // One pass does two jobs: it learns whether the control's container is already attached
    // (embedded), and it rejects a duplicate before any state changes.
    for (const Attachment& a : attachedControls) {
        if (a.attachedControl && a.attachedControl == container) embedded = true;
        if (a.attachedControl.data() == control) {
            if (showWarningsDialogs)
                fw::MsgBox("The control '" + control->objectName().toStdString() +
                           "' is already attached to smartSplitter '" +
                           objectName().toStdString() +
                           "'.   This attach request will be ignored.");
            // A duplicate is ignored whether or not the dialog is shown.
            return;
        }
    }
    Attachment a;
    a.attachedControl = control;
    a.attachedControlNormallyVisible = visibleOf(control);
    a.attachedControlShouldCenter = false;
    a.attachedControlMinSizeVisible = suggestMinSizeControlShouldBeVisible(control);
    const QRect r = rectOf(control);
    a.attachedControlSize = sizeOf(r);
    // The side is fixed at attach time. A control before the bar stays put and may grow or shrink,
    // while one after it moves with the bar.
    a.attachedControlBehind = posOf(r) < position();
    if (a.attachedControlBehind) {
        a.attachedControlShouldMove = false;
        bool resize = suggestWhetherControlShouldResize(control);
        if (embedded) {
            // Inside an attached container: it grows with it only when it lies
            // along the container's far edge.
            const QRect p = rectOf(container);
            // Example: a container whose far edge is at 300 and a child ending at 298 differ by 2,
            // so the child keeps its suggested resize; a child ending at 250 does not resize.
            resize = resize && std::abs(posOf(p) + sizeOf(p) - (posOf(r) + sizeOf(r))) < kMargin;
        }
        a.attachedControlShouldResize = resize;
        // With onlyIfNearer, the outermost control on each side ends up as the min or max attached
        // control.
        setMinAttachedControl(control, true);
    } else if (embedded) {
        // Its container carries it along.
        a.attachedControlShouldMove = false;
        a.attachedControlShouldResize = false;
        setMaxAttachedControl(control, true);
    } else {
        a.attachedControlShouldMove = true;
        a.attachedControlShouldResize = suggestWhetherControlShouldResize(control);
        setMaxAttachedControl(control, true);
    }
    // The record is pushed before attachEmbedded runs, so each child's own attach call sees this
    // container as attached and takes the embedded branch.
    attachedControls.push_back(a);
    const int offset = suggestOffsetSizeForControl(control);
    if (a.attachedControlBehind) {
        // Each side's offset grows to the largest suggestion among its controls, unless the
        // matching limit offset was set as a property, in which case it is left alone.
        if (!minLimitOffsetPropSet) MinLimitOffset = std::max(MinLimitOffset, offset);
    } else if (!maxLimitOffsetPropSet) {
        MaxLimitOffset = std::max(MaxLimitOffset, offset);
    }
    // attachEmbedded calls attach for every child, so nested containers are attached to any depth.
    if (!doNotAttachEmbeddedControls && controlCommonlyHasEmbeddedControls(control))
        attachEmbedded(control);
}

void SmartSplitter::attachEmbedded(QWidget* container)
{
    const fw::Window* win = windowOf(this);
    if (!win) return;
    for (std::size_t i = 0; i < win->controls().size(); ++i) {
        QWidget* c = win->controls()[i].data();
        // Every direct child is attached, and attach itself skips duplicates and this splitter.
        if (c && parentControl(c) == container) attach(c);
    }
}

void SmartSplitter::unAttach(QWidget* control, bool quiet)
{
    const int i = attachedIndex(control);
    if (i < 0) {
        // A quiet call skips the warning; the recursion below uses it for children that were never
        // attached.
        if (!quiet) warningForControlNotAttached(control, "unAttach");
        return;
    }
    attachedControls.erase(attachedControls.begin() + i);
    // minAttachedControl and maxAttachedControl are not touched here, unlike in
    // unAttachAllControls.
    if (!controlCommonlyHasEmbeddedControls(control)) return;
    const fw::Window* win = windowOf(this);
    if (!win) return;
    for (std::size_t j = 0; j < win->controls().size(); ++j) {
        QWidget* c = win->controls()[j].data();
        // Children are removed recursively and quietly, mirroring attachEmbedded.
        if (c && parentControl(c) == control) unAttach(c, true);
    }
}

void SmartSplitter::unAttachAllControls()
{
    attachedControls.clear();
    minAttachedControl = nullptr;
    maxAttachedControl = nullptr;
}

// ---------------------------------------------------------------------------
// Per-control settings

SmartSplitter::Attachment* SmartSplitter::findAttached(QWidget* control, const char* methodName)
{
    const int i = attachedIndex(control);
    if (i >= 0) return &attachedControls[i];
    // Callers get nullptr after the warning, and each setter below then does nothing.
    warningForControlNotAttached(control, methodName);
    return nullptr;
}

void SmartSplitter::setAttachedControlMinSizeVisible(QWidget* control, int size)
{
    if (Attachment* a = findAttached(control, "setAttachedControlMinSizeVisible"))
        a->attachedControlMinSizeVisible = size;
}

void SmartSplitter::setAttachedControlShouldResize(QWidget* control, bool value)
{
    Attachment* a = findAttached(control, "setAttachedControlShouldResize");
    if (!a) return;
    a->attachedControlShouldResize = value;
    // Resizing and centring exclude each other; turning one on clears the other, while turning one
    // off leaves the other as it is.
    if (value) a->attachedControlShouldCenter = false;
}

void SmartSplitter::setAttachedControlShouldMove(QWidget* control, bool value)
{
    if (Attachment* a = findAttached(control, "setAttachedControlShouldMove"))
        a->attachedControlShouldMove = value;
}

void SmartSplitter::setAttachedControlShouldCenter(QWidget* control, bool value)
{
    Attachment* a = findAttached(control, "setAttachedControlShouldCenter");
    if (!a) return;
    a->attachedControlShouldCenter = value;
    if (value) a->attachedControlShouldResize = false;
    // Lay the controls out again where they are, without moving the bar.
    assignLimits();
    // A delta of 0 leaves moving and resizing controls where they are, but it recomputes centred
    // positions and visibility.
    adjustAttachedControls(0, false);
}

void SmartSplitter::setAttachedControlNormallyVisible(QWidget* control, bool value)
{
    if (Attachment* a = findAttached(control, "setAttachedControlNormallyVisible"))
        a->attachedControlNormallyVisible = value;
}

void SmartSplitter::setMaxAttachedControl(QWidget* control, bool onlyIfFarther)
{
    initializeSmartSplitter();
    if (!onlyIfFarther) {
        maxAttachedControl = control;
    } else if (control) {
        // The first candidate is taken and then compared with itself, which changes nothing; later
        // candidates replace it only when their far edge lies farther out.
        if (!maxAttachedControl) maxAttachedControl = control;
        const QRect current = rectOf(maxAttachedControl), r = rectOf(control);
        if (posOf(current) + sizeOf(current) < posOf(r) + sizeOf(r)) maxAttachedControl = control;
    }
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinAttachedControl(QWidget* control, bool onlyIfNearer)
{
    initializeSmartSplitter();
    if (!onlyIfNearer) {
        minAttachedControl = control;
    } else if (control) {
        if (!minAttachedControl) minAttachedControl = control;
        // Compares near edges only; a tie keeps the current control.
        if (posOf(rectOf(control)) < posOf(rectOf(minAttachedControl)))
            minAttachedControl = control;
    }
    refreshDebugCanvas(true);
}

// ---------------------------------------------------------------------------
// Defaults by kind of control

int SmartSplitter::suggestMinSizeControlShouldBeVisible(const QWidget* c) const
{
    // A control is shown only while its size across the bar is at least this value (see
    // adjustAttachedControls). Kinds not listed, and the horizontal-bar cases of the small
    // controls, use 2.
    switch (kindOf(c)) {
    case ControlKind::Listbox: return 20;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return isVertical ? 18 : 2;
    case ControlKind::EditField: return isVertical ? 20 : 2;
    case ControlKind::PopupMenu: return isVertical ? 18 : 2;
    case ControlKind::GroupBox:
    case ControlKind::TabPanel: return 28;
    default: return 2;
    }
}

bool SmartSplitter::suggestWhetherControlShouldResize(const QWidget* c) const
{
    // A parallel splitter keeps its thickness; one that crosses this bar resizes.
    if (const auto* other = qobject_cast<const SmartSplitter*>(c)) {
        const QRect r = rectOf(other);
        // A tall splitter beside a vertical bar (or a wide one beside a horizontal bar) is
        // parallel and never resizes, whatever its locks.
        if ((r.width() < r.height()) == isVertical) return false;
    }
    const fw::Window* win = windowOf(c);
    const fw::Locks locks = win ? win->controlLocks(c) : fw::LockNone;
    const fw::Locks across = isVertical ? (fw::LockLeft | fw::LockRight)
                                        : (fw::LockTop | fw::LockBottom);
    // Locks on both edges across the bar (left and right for a vertical bar) always mean resize.
    if ((locks & across) == across) return true;
    if (isCanvasKind(c) || kindOf(c) == ControlKind::Listbox) return true;
    switch (kindOf(c)) {
    // For a vertical bar an edit field always resizes; for a horizontal one it resizes only when
    // multiline.
    case ControlKind::EditField: return isVertical || fw::isMultiLine(c);
    case ControlKind::StaticText: return !isVertical && fw::isMultiLine(c);
    case ControlKind::PopupMenu: return isVertical;
    default: return isContainerKind(c);
    }
}

int SmartSplitter::suggestOffsetSizeForControl(const QWidget* c) const
{
    switch (kindOf(c)) {
    case ControlKind::TabPanel: return 140;
    case ControlKind::GroupBox: return 100;
    case ControlKind::Listbox:
        if (isVertical) return 86;
        // Horizontal bar: a list with a horizontal scroll bar needs 66 rather than 30.
        return hasScrollBar(c, Qt::Horizontal) ? 66 : 30;
    case ControlKind::EditField:
        if (isVertical) return hasScrollBar(c, Qt::Vertical) ? 80 : 60;
        return fw::isMultiLine(c) && hasScrollBar(c, Qt::Horizontal) ? 46 : 30;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return isVertical ? 60 : 30;
    case ControlKind::PopupMenu:
    case ControlKind::StaticText: return isVertical ? 40 : 30;
    default: return 30;
    }
}

// Decides whether attach and unAttach also walk the control's children.
bool SmartSplitter::controlCommonlyHasEmbeddedControls(const QWidget* c)
{
    return isContainerKind(c) || isCanvasKind(c) || kindOf(c) == ControlKind::EditField ||
           kindOf(c) == ControlKind::Listbox;
}

// ---------------------------------------------------------------------------
// The attached controls follow the bar

void SmartSplitter::adjustAttachedControls(int delta, bool fromBehave)
{
    const QRect bar = rectOf(this);
    const int barPosition = posOf(bar);
    const int barExtent = sizeOf(bar);
    // The bar may cover this much of a control that does not follow it.
    const int margin = isVertical ? 1 : 2;
    // A copy: a debug overlay or a window handler must not pull records away mid-walk.
    const auto records = attachedControls;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Attachment& a = records[i];
        QWidget* c = a.attachedControl.data();
        if (!c) continue;
        const QRect old = rectOf(c);
        int p = posOf(old);
        int s = sizeOf(old);
        if (a.attachedControlShouldCenter) {
            // Midway between the bar and the limit on the control's side.
            const double centre =
                a.attachedControlBehind
                    ? MinLimit + barExtent / 2.0 + (barPosition - MinLimit) / 2.0
                    : double(barPosition + barExtent) + (MaxLimit - barPosition - barExtent) / 2.0;
            p = toPixels(centre - s / 2.0);
        } else {
            if (a.attachedControlShouldMove) p += delta;
            // A control after the bar keeps its far edge. With delta 10, one at 206 of size 100
            // becomes 216 of size 90, while a control behind grows by 10.
            if (a.attachedControlShouldResize) s += a.attachedControlBehind ? delta : -delta;
        }
        // Never shown with no room: hidden before the new size is written.
        if (s < 1 && visibleOf(c)) setVisibleOf(c, false);
        if (s != sizeOf(old) || p != posOf(old)) {
            QRect r = old;
            if (isVertical) r = QRect(p, old.top(), s, old.height());
            else r = QRect(old.left(), p, old.width(), s);
            // Goes through moveWithContents so that the controls inside a container follow its
            // edges.
            moveWithContents(c, r);
        }
        // Both the per-control minimum and a size of at least 1 are required.
        bool shown = a.attachedControlMinSizeVisible <= s && s >= 1;
        const QRect now = rectOf(c);
        if (!a.attachedControlShouldMove && !a.attachedControlShouldResize) {
            // Covering test: the bar lies over more than the margin of it.
            if (a.attachedControlBehind ? barPosition + margin < posOf(now) + sizeOf(now)
                                        : posOf(now) < barPosition + barExtent - margin)
                shown = false;
        }
        if (!qobject_cast<SmartSplitter*>(c)) {
            if (const QWidget* parent = parentControl(c)) {
                const QRect pr = rectOf(parent);
                // A control that sticks out of its container is hidden; splitters are exempt from
                // this test.
                if (now.left() < pr.left() || pr.left() + pr.width() < now.left() + now.width() ||
                    now.top() < pr.top() || pr.top() + pr.height() < now.top() + now.height())
                    shown = false;
            }
        }
        // A control is only shown again if it was visible when attached or was marked normally
        // visible, so one the window hid on purpose stays hidden.
        if (shown && !visibleOf(c) && a.attachedControlNormallyVisible) setVisibleOf(c, true);
        else if (!shown && visibleOf(c)) setVisibleOf(c, false);
        if (debugCanvas) debugCanvas->markControl(c);
    }
    if (fromBehave) return;
    // Attached splitters parallel to this one get behave() afterwards; a caller passing fromBehave
    // true skips this step.
    for (const Attachment& a : records) {
        auto* other = qobject_cast<SmartSplitter*>(a.attachedControl.data());
        if (other && other->isVertical == isVertical) other->behave();
    }
}
