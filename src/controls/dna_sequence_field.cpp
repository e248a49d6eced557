#include "controls/dna_sequence_field.h"

#include <QAction>

#include "framework/convert.h"
#include "framework/menus.h"
#include "science/dna_text.h"
#include "settings/module_errors.h"

namespace {

// In the order the field enables them.
const char* const kSequenceItems[] = {
    "Edit_KeepOnlyExtendedIUPACCodes", "Edit_KeepOnlyGATC",
    "Edit_KeepOnlyIUPACcodes",         "Edit_ComplementSelectedSequence",
    "Edit_InvertSelectedSequence",     "Edit_RevertSelectedSequence",
};

}  // namespace

EF_DNA_Sequence::EF_DNA_Sequence(QWidget* parent) : MW_EditField(Kind::Sequence, parent)
{
    fw::addControlMenuHandler(this, "Edit_KeepOnlyGATC",
                              [this] { return Edit_KeepOnlyGATC_Action(); });
    fw::addControlMenuHandler(this, "Edit_KeepOnlyIUPACcodes",
                              [this] { return Edit_KeepOnlyIUPACcodes_Action(); });
    fw::addControlMenuHandler(this, "Edit_KeepOnlyExtendedIUPACCodes",
                              [this] { return Edit_KeepOnlyExtendedIUPACCodes_Action(); });
    fw::addControlMenuHandler(this, "Edit_ComplementSelectedSequence",
                              [this] { return Edit_ComplementSelectedSequence_Action(); });
    fw::addControlMenuHandler(this, "Edit_InvertSelectedSequence",
                              [this] { return Edit_InvertSelectedSequence_Action(); });
    fw::addControlMenuHandler(this, "Edit_RevertSelectedSequence",
                              [this] { return Edit_RevertSelectedSequence_Action(); });
    fw::setControlEnableMenuItems(this, [this] { Event_EnableMenuItems(); });
}

void EF_DNA_Sequence::Event_EnableMenuItems()
{
    // Enabled whatever the selection, an empty field included.
    for (const char* name : kSequenceItems)
        if (QAction* item = fw::menuItem(QString::fromLatin1(name))) item->setEnabled(true);
}

bool EF_DNA_Sequence::applyToSelection(std::string_view location,
                                       std::string (*fn)(std::string_view))
{
    return Module_Errors::Guard(location, [this, fn] {
        transformSelection([fn](const QString& s) { return fw::toQt(fn(fw::fromQt(s))); });
        return false;
    });
}

bool EF_DNA_Sequence::Edit_KeepOnlyGATC_Action()
{
    return applyToSelection("EF_DNA_Sequence.MenuHandlers.EditKeepOnlyGATC",
                            Bio_Module::KeepOnlyGATC);
}

bool EF_DNA_Sequence::Edit_KeepOnlyIUPACcodes_Action()
{
    return applyToSelection("EF_DNA_Sequence.MenuHandlers.EditKeepOnlyIUPAC",
                            Bio_Module::KeepOnlyIUPAC);
}

bool EF_DNA_Sequence::Edit_KeepOnlyExtendedIUPACCodes_Action()
{
    return applyToSelection("EF_DNA_Sequence.MenuHandlers.EditKeepOnlyExtendedIUPACCodes",
                            Bio_Module::KeepOnlyExtendedIUPAC);
}

bool EF_DNA_Sequence::Edit_ComplementSelectedSequence_Action()
{
    return applyToSelection("EF_DNA_Sequence.MenuHandlers.EditComplementSelectedSequence",
                            Bio_Module::ComplementDNASequence);
}

bool EF_DNA_Sequence::Edit_InvertSelectedSequence_Action()
{
    return applyToSelection("EF_DNA_Sequence.MenuHandlers.EditInvertSelectedSequence",
                            Bio_Module::InvertDNASequence);
}

bool EF_DNA_Sequence::Edit_RevertSelectedSequence_Action()
{
    return applyToSelection("EF_DNA_Sequence.MenuHandlers.Edit_RevertSelectedSequence",
                            Bio_Module::ReverseSequence);
}
