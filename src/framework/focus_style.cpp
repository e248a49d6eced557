#include "framework/focus_style.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace fw {

namespace {

// While an element is drawn, its focus counts as given by the keyboard, so the
// style draws its focus frame whatever moved the focus there. The option is the
// caller's and is given back as it was.
class FocusShown {
public:
    explicit FocusShown(const QStyleOption* option)
        : option_(const_cast<QStyleOption*>(option)),
          before_(option ? option->state : QStyle::State_None)
    {
        if (option_ && (before_ & QStyle::State_HasFocus))
            option_->state |= QStyle::State_KeyboardFocusChange;
    }
    ~FocusShown()
    {
        if (option_) option_->state = before_;
    }
    FocusShown(const FocusShown&) = delete;
    FocusShown& operator=(const FocusShown&) = delete;

private:
    QStyleOption* option_;
    QStyle::State before_;
};

// A text pane the user reads and does not type into: Qt's text edits and the
// program's own text views say so by their "readOnly" property.
bool isReadOnlyText(const QWidget* widget)
{
    return qobject_cast<const QAbstractScrollArea*>(widget) &&
           widget->property("readOnly").toBool();
}

// A focused control whose content shows no focus of its own.
bool framesItsFocus(const QWidget* widget)
{
    return qobject_cast<const QAbstractItemView*>(widget) || isReadOnlyText(widget);
}

class FocusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const FocusShown shown(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const FocusShown shown(option);
        QProxyStyle::drawControl(element, option, painter, widget);
        // The style marks a default button much as a focused one: a dotted frame
        // inside the button is the focus, with or without the default's look.
        if (element == CE_PushButton && option && (option->state & State_HasFocus)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(subElementRect(SE_PushButtonFocusRect, option, widget)
                                  .adjusted(1, 1, -2, -2));
            painter->restore();
        }
        // A list marks the focus on its current row only; with none it would show
        // nothing, and a read-only text pane shows no caret: their frame carries
        // the focus.
        if (element == CE_ShapedFrame && option && (option->state & State_HasFocus) &&
            framesItsFocus(widget)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        const FocusShown shown(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    // Qt's menu bar would keep the keyboard after Escape closed its menu (and after
    // Alt pressed alone), its title drawn as any other: the platform's style
    // highlights a title only while its menu shows. The letters typed next went
    // nowhere, or opened the menu they are the mnemonic of. Without this navigation
    // the bar holds the keyboard only while one of its menus shows, and Escape gives
    // it back to the field it came from, as GTK's menus do on the desktops of the
    // window managers the program is used with; Alt with a letter and the arrows
    // in an open menu work as before.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void applyFocusStyle(QApplication& app)
{
    if (dynamic_cast<FocusStyle*>(QApplication::style())) return;
    app.setStyle(new FocusStyle);  // on the platform's style; the application owns it
}

}  // namespace fw
