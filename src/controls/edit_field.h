#pragma once
// MW_EditField: the program's edit field. One widget that owns its inner editor
// (a line editor, a multi-line editor, or the sequence view made for whole
// genomes) and gives windows one edit-field interface over all three: text,
// selection, read-only, alignment, font, and the events TextChange,
// SelChange, KeyDown, GotFocus, LostFocus and DropObject. Each field answers the
// Edit items Select All, All Lower Case and All UPPERCASE for itself.
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QTextEdit;
class SequenceView;

class MW_EditField : public QWidget {
    Q_OBJECT

public:
    enum class Kind {
        SingleLine,  // a QLineEdit
        MultiLine,   // a QTextEdit
        Sequence,    // a SequenceView: wrapped rows, sized for millions of bases
    };

    explicit MW_EditField(QWidget* parent = nullptr);
    explicit MW_EditField(Kind kind, QWidget* parent = nullptr);
    ~MW_EditField() override;

    Kind kind() const { return kind_; }
    bool MultiLine() const { return kind_ != Kind::SingleLine; }
    // The inner editor, which holds the keyboard focus; one of the three is set.
    QWidget* editor() const;
    QLineEdit* lineEditor() const { return line_; }
    QTextEdit* textEditor() const { return rich_; }
    SequenceView* sequenceView() const { return seq_; }

    QString Text() const;
    // Setting the text the field already holds is no change and raises nothing.
    void setText(const QString& text);
    // The text as UTF-8, without a detour through a QString for the sequence view.
    std::string TextUtf8() const;
    int Length() const;

    // Selection in characters. setSelStart puts the caret there (nothing
    // selected); setSelLength selects from the selection start.
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    void select(int start, int length);
    QString SelText() const;
    // Replaces the selection (an undoable edit); the caret ends after the new text.
    void setSelText(const QString& text);

    bool ReadOnly() const;
    void setReadOnly(bool readOnly);
    Qt::Alignment Alignment() const;
    void setAlignment(Qt::Alignment alignment);
    // "System" (or empty) and size 0 mean the system's font and size.
    QString TextFont() const;
    void setTextFont(const QString& family);
    void setTextSize(int points);

    // The owner's KeyDown: the key as one character, before it is applied;
    // answering true refuses the key.
    void setKeyDownHandler(std::function<bool(const QString& key)> handler);

    // The field's menu-enabling event, run while it has the focus: the text of a
    // read-only field cannot change, so the commands that would change it are off.
    virtual void Event_EnableMenuItems();

    // Edit-menu commands (registered on the field by its constructor).
    bool Edit_SelectAll_Action();
    bool Edit_AllLowerCase_Action();
    bool Edit_AllUpperCase_Action();

    // The one-character key text of a key event as the key events carry it: the
    // typed character, or the control code of an editing key (8 backspace, 127
    // delete, 1 home, 4 end, 28 to 31 the arrows, 9 tab, 13 return, 3 enter, 27
    // escape, 11 and 12 page up and down); empty for keys that carry neither.
    static QString keyText(const class QKeyEvent* event);

signals:
    void TextChange();
    void SelChange();
    void DropObject(const QStringList& files);
    void GotFocus();
    void LostFocus();

protected:
    // The class's own handling of the field's events; subclasses override them.
    // Event_KeyDown answers true to refuse the key.
    virtual bool Event_KeyDown(const QString& key);
    virtual void Event_TextChange();
    virtual void Event_GotFocus();
    virtual void Event_LostFocus();
    // Whether text may be pasted or dropped in (menu, shortcut, context menu,
    // middle click, drop); every text, unless a field says otherwise.
    virtual bool acceptsPaste(const QString& text) const;
    bool raiseKeyDown(const QString& key);  // the owner's handler, false without one

    // Reads the selected text, applies `fn`, and writes the result over the
    // selection; nothing in a read-only field.
    void transformSelection(const std::function<QString(const QString&)>& fn);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void editorTextChanged();
    void editorSelectionChanged();
    bool filterDropEvent(QEvent* event);
    void showFromStartWhenShown();
    void keepTopInView();
    void stopKeepingTopInView();

    Kind kind_;
    QLineEdit* line_ = nullptr;
    QTextEdit* rich_ = nullptr;
    SequenceView* seq_ = nullptr;
    std::function<bool(const QString&)> keyDown_;
    int lastSelStart_ = 0;
    int lastSelLength_ = 0;
    bool showFromStart_ = false;  // text set while hidden: show it from its top
    std::vector<QMetaObject::Connection> keepingTop_;  // while shown from its top
};
