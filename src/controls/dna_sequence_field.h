#pragma once
// EF_DNA_Sequence: the template sequence field. An MW_EditField on the sequence
// view (a template may be a whole genome on one line) that also applies the six
// sequence commands of the Edit menu to its selection and keeps them enabled
// while it has the focus. It carries values about the sequence it shows, which
// the main window keeps up to date; the field itself neither reads nor writes them.
#include <QString>

#include <string>
#include <string_view>

#include "controls/edit_field.h"

class EF_DNA_Sequence : public MW_EditField {
    Q_OBJECT

public:
    explicit EF_DNA_Sequence(QWidget* parent = nullptr);

    std::string Sequence;       // the field's whole text, copied on every change
    int LengthOfSequence = 0;   // the length of Sequence in characters
    int Cursor_at_position = 0;
    int SelectionStart = 0;
    int SelectionLength = 0;
    bool Circular = false;
    QString SequenceFile;       // path of the file the text was last read from; empty: none

    // The field's menu-enabling event: enables the six sequence commands.
    void Event_EnableMenuItems();

    bool Edit_KeepOnlyGATC_Action();
    bool Edit_KeepOnlyIUPACcodes_Action();
    bool Edit_KeepOnlyExtendedIUPACCodes_Action();
    bool Edit_ComplementSelectedSequence_Action();
    bool Edit_InvertSelectedSequence_Action();
    bool Edit_RevertSelectedSequence_Action();

private:
    // Replaces the selection by `fn` of it, guarded with `location`; answers false.
    bool applyToSelection(std::string_view location, std::string (*fn)(std::string_view));
};
