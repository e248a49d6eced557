#include "preferences/sequence_menu_item.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "controls/edit_field.h"
#include "framework/core/exceptions.h"
#include "framework/menus.h"
#include "framework/window.h"
#include "preferences/main_window_port.h"
#include "preferences/window_support.h"

namespace {

// The framework enables an item only while a handler for its name is in reach. The
// items act on their own, so their shared name gets a handler that is always there.
const QString kItemName = QStringLiteral("SequenceMenuItem");

// The whole text of a sequence field becomes `text` as one edit that Undo takes
// back, as a paste would: the program's edit fields, or a plain text widget of a
// window that has no such field. The field gets the focus, so that Undo reaches it.
void replaceFieldText(QWidget* field, const QString& text)
{
    if (auto* edit = qobject_cast<MW_EditField*>(field)) {
        edit->select(0, edit->Length());
        edit->setSelText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->selectAll();
        plain->insertPlainText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->selectAll();
        line->insert(text);
    } else {
        throw fw::IllegalCastException("EF_Sequence is no text field");
    }
    field->setFocus();
}

}  // namespace

SequenceMenuItem::SequenceMenuItem(const QString& text, const QString& sequence, QObject* parent)
    : QAction(text, parent), Sequence(sequence)
{
    setObjectName(kItemName);
    setMenuRole(QAction::NoRole);
    static const bool registered = [] {
        fw::addApplicationMenuHandler(kItemName, [] { return true; });
        return true;
    }();
    (void)registered;
    connect(this, &QAction::triggered, this,
            WindowSupport::Handler("SequenceMenuItem.Event_Action", [this] { Event_Action(); }));
}

bool SequenceMenuItem::Event_Action()
{
    // The window in front is known by what it is, never by its title: the main
    // window's title is its list file's name, which may spell any other title.
    const fw::Window* front = fw::frontWindow();
    if (!front) return true;
    const QString field = QStringLiteral("EF_Sequence");
    QWidget* target = nullptr;
    if (QWidget* templateField = MainWindowPort::templateField();
        templateField && templateField->window() == front)
        target = templateField;
    else if (auto* w = Window_CalculateEffectOfSingleBaseMutations::existing(); w && w == front)
        target = w->control(field);
    else if (auto* w = Window_CalculateOligoConcentration::existing(); w && w == front)
        target = w->control(field);
    if (target) replaceFieldText(target, Sequence);
    return true;
}
