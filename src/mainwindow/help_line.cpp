// The help line at the bottom right, the help tags that "Show tips" switches, and
// the Show Tips command.
#include <QAction>
#include <QCheckBox>
#include <QLabel>

#include "framework/convert.h"
#include "mainwindow/main_window_style.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/window_preferences.h"
#include "settings/global_preferences.h"

namespace GP = GlobalPreferences;

namespace {

// The help tags the "Show tips" setting switches, in the order they are set.
struct HelpTag {
    const char* control;
    const char* text;
};

// ActivateHelpTags and DeactivateHelpTags walk this table in order, so only the controls listed
// here are switched by Show Tips. Each name is looked up with control() at the time the tags are
// switched.
const HelpTag kHelpTags[] = {
    {"LB_Oligos",
     "Import your oligos into this field using the menu or by dropping the oligo list onto this "
     "field. Double click an oligo to edit it (will open in new window). Click on the column "
     "headers to sort the list ascending or descending. You can export the result for use in "
     "Amplify."},
    {"EF_Sequence",
     "Paste or drop your sequence here or open one via the file menu. Note that non-DNA "
     "characters are not counted!"},
    {"LB_Suitable_Oligos",
     "This field displays the results of your analysis. Select an oligo for PCR by clicking on "
     "it. Click on the column headers to sort the list ascending or descending. You can export "
     "the result to Amplify."},
    {"LB_Selected_Primers",
     "Upstream and downstream primers are selected by double-clicking the desired oligo in the "
     "result box."},
    {"TabPanel_PCR", "This panel is not implemented yet (will probably be in version 3)"},
    {"EF_PCR_Product",
     "The sequence of the PCR product is shown here. The oligos are shown in blue. Note that "
     "some polymerases add a terminal A!"},
    {"EF_Inverted_PCR_product",
     "The inverted sequence of the PCR product is shown here. The oligos are shown in blue. Note "
     "that some polymerases add a terminal A!"},
    {"EF_Alignment", "The alignment of the oligos against the template is shown here."},
    {"EF_Info", "Some information on the PCR product is shown here."},
    {"PB_Check_GATC", "Click to start analysis"},
    {"PB_New_Oligo", "Press here to enter the data for a new oligo"},
};

}  // namespace

// Shows a control's help text in the help line in the mouse-enter colour. Set_HelpTextMouseExit
// puts back the resting text and its colour. Both read their colour and text from the global
// preferences at each call, so a changed preference shows at the next mouse move.
void Window_Strandwright::SetHelpText(const QString& text)
{
    auto* line = control<QLabel>(QStringLiteral("ST_InfoText"));
    mainwindow_style::setTextColor(line, mainwindow_style::toColor(GP::HelpTextColorMouseEnter));
    line->setText(text);
}

void Window_Strandwright::Set_HelpTextMouseExit()
{
    auto* line = control<QLabel>(QStringLiteral("ST_InfoText"));
    mainwindow_style::setTextColor(line, mainwindow_style::toColor(GP::HelpTextColorMouseExit));
    line->setText(fw::toQt(GP::HelptextMouseExit));
}

void Window_Strandwright::ActivateHelpTags()
{
    for (const HelpTag& tag : kHelpTags)
        setHelpTag(control(QString::fromLatin1(tag.control)), QString::fromUtf8(tag.text));
}

void Window_Strandwright::DeactivateHelpTags()
{
    // Gives every control in the table an empty help tag, undoing what ActivateHelpTags set.
    for (const HelpTag& tag : kHelpTags) setHelpTag(control(QString::fromLatin1(tag.control)), {});
}

// Toggles the setting and brings the three places that show it into line: the menu item's check
// mark, the preferences window's check box and the help tags. The menu item flips its own check
// mark rather than copying GP::Show_tips.
bool Window_Strandwright::Adjust_ShowTips_Action()
{
    if (QAction* item = Adjust_ShowTips()) item->setChecked(!item->isChecked());
    GP::Show_tips = !GP::Show_tips;
    // The preferences window's box is set from the new value. A missing box or menu item is
    // skipped, and the help tags are switched all the same.
    Window_Preferences& preferences = Window_Preferences::instance();
    if (auto* box = qobject_cast<QCheckBox*>(preferences.findControl("CB_Show_Tips")))
        box->setChecked(GP::Show_tips);
    if (GP::Show_tips) ActivateHelpTags();
    else DeactivateHelpTags();
    return false;
}
