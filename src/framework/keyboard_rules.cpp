/*
 * Installs the four keyboard rules for the whole program in one call, each through its own
 * installer, in this order.
 */
#include "framework/keyboard_rules.h"

#include "framework/default_button.h"
#include "framework/focus_stays.h"
#include "framework/paste.h"
#include "framework/typed_keys.h"

namespace fw {

void installKeyboardRules()
{
    keepCommandKeysFromTyping();
    keepFocusWhereTheUserWas();
    keepOneDefaultMark();
    routePastesThroughTheClipboardService();
}

}  // namespace fw
