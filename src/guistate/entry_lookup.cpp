/*
 * Finds the child node an entry must be, recording "Type Mismatch: <key> is a <type>" on the
 * document when the key holds something else, and builds control keys from a widget's object name
 * and its control-set index property.
 */
#include "guistate/entry_lookup.h"

#include <QVariant>
#include <QWidget>

#include "framework/convert.h"
#include "framework/core/text.h"
#include "plist/plist_dict.h"
#include "settings/stored_settings.h"

namespace guistate {

plistDict* entryNode(plistDict& node, std::string_view key)
{
    if (plistDict* found = node.child(key)) return found;
    node.SetError(true, "Type Mismatch: " + std::string(key) + " is a " + node.GetType(key));
    return nullptr;
}

plistDict* dictNode(plistDict& node, std::string_view key)
{
    const std::string type = node.GetType(key);
    // An empty type means the key is missing; entryNode then makes it.
    if (!type.empty() && !fw::textEquals(type, "dict")) {
        node.SetError(true, "Type Mismatch: " + std::string(key) + " is a " + type);
        return nullptr;
    }
    return entryNode(node, key);
}

plistDict* ownDict(plistDict& node, std::string_view key)
{
    // Any non-dict under the key goes first, so the AddChild below finds the key free.
    GlobalPreferences::ReplaceOtherType(node, key, "dict");
    // A dict spelled otherwise is another entry: the lookup would find it.
    if (node.ExactType(key).empty() && !node.AddChild(key)) return nullptr;
    return node.child(key);
}

int controlSetIndex(const QWidget& control)
{
    bool ok = false;
    const int index = control.property(kControlSetIndexProperty).toInt(&ok);
    // An unset property gives ok false, so the control counts as in no set.
    return ok ? index : kNoControlSet;
}

void setControlSetIndex(QWidget& control, int index)
{
    control.setProperty(kControlSetIndexProperty, index);
}

std::string controlName(const QWidget& control) { return fw::fromQt(control.objectName()); }

std::string ControlKey(const QWidget& control)
{
    return controlName(control) + "." + std::to_string(controlSetIndex(control));
}

}  // namespace guistate
