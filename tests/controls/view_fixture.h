#pragma once
// A DNA sequence field in a shown window, its view focused: the setting the tests
// of the sequence view type, click and undo in.
#include "controls/dna_sequence_field.h"
#include "controls/sequence_view.h"
#include "field_fixture.h"

struct ViewFixture : FieldFixture {
    EF_DNA_Sequence* field = nullptr;
    SequenceView* view = nullptr;
    void SetUp() override
    {
        FieldFixture::SetUp();
        field = place(new EF_DNA_Sequence, "EF_Sequence", {10, 10, 400, 200});
        view = field->sequenceView();
        focus(field);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(view, k, mods);
    }
    QPoint at(qsizetype pos) const { return view->caretPoint(pos) + QPoint(0, 2); }
};
