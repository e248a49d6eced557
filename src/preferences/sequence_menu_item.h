#pragma once
// An item of the Sequences menu: an often-used sequence by its name, which puts the
// sequence into the sequence field of the front window when that is the main window
// or one of the two calculators that take a typed sequence.
#include <QAction>
#include <QString>

class SequenceMenuItem : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Sequence MEMBER Sequence)

public:
    // The menu text and the sequence the item inserts.
    SequenceMenuItem(const QString& text, const QString& sequence, QObject* parent = nullptr);

    QString Sequence;

    // Choosing the item: the front window, known by identity, gets the whole
    // text of its "EF_Sequence" replaced, as one step that Undo takes back; any
    // other front window, or none, is left alone. The command counts as handled in
    // every case.
    bool Event_Action();
};
