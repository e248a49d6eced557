#pragma once
// What the stored window and control entries share: the child node an entry must
// be, and the keys controls are stored under.
#include <QString>

#include <string>
#include <string_view>

class QWidget;
class plistDict;

namespace guistate {

// The dict or array under the key, made as an empty dict when the key is missing.
// A plain value under the key is no node: nullptr, with the document's error
// "Type Mismatch: <key> is a <type>", and the caller stops there.
plistDict* entryNode(plistDict& node, std::string_view key);
// For reading an entry that must be a dict: as entryNode, but an array is no such
// entry either (nullptr, with the error); nothing is read from it.
plistDict* dictNode(plistDict& node, std::string_view key);
// For writing an entry that must be a dict: the dict under exactly the key, made
// when missing; anything else there (a plain value, an array) is replaced by an
// empty dict, so an entry of the wrong shape is mended by the next store and never
// grows. An entry whose key differs only in letter case is left as it is.
// nullptr only where no child can be made (the node nested too deeply).
plistDict* ownDict(plistDict& node, std::string_view key);

// The Qt property that holds a control's index in its control set (the members of
// one set share a name). A control without it belongs to no set.
inline constexpr char kControlSetIndexProperty[] = "controlSetIndex";
// The control's index in its control set; kNoControlSet for a control in none.
// The key of a stored list must be the same on every run, so a lone control
// always gets this one fixed index.
inline constexpr int kNoControlSet = -1;
int controlSetIndex(const QWidget& control);
void setControlSetIndex(QWidget& control, int index);

// The control's name (its Qt object name) as UTF-8: the key of a simple control.
std::string controlName(const QWidget& control);
// The key of a list box or pop-up menu: its name, "." and its control-set index
// ("LB_Often_used_sequences.-1"; member 2 of a set: "LB_Name.2").
std::string ControlKey(const QWidget& control);

}  // namespace guistate
