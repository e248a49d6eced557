#pragma once
// What a form's fields were filled with: each field's text and the stored value it
// shows. Showing may change a value (a prefix left off, a line break shown as a
// blank, a pop-up without a row for it), so a field whose text is still the one it
// was filled with gives its stored value back byte for byte; only a field the user
// changed is read from its text.
#include <QString>

#include <map>
#include <string>
#include <utility>

namespace fw {

template <class Key>
class ShownValues {
public:
    void clear() { shown_.clear(); }
    void remember(Key key, QString text, std::string stored)
    {
        shown_[key] = {std::move(text), std::move(stored)};
    }
    // The field of `key` still shows `text`, the text it was filled with.
    bool shows(Key key, const QString& text) const
    {
        const auto shown = shown_.find(key);
        return shown != shown_.end() && shown->second.text == text;
    }
    // The stored value while the field still shows `text`, else `fromText(text)`.
    template <class FromText>
    std::string storedFor(Key key, const QString& text, FromText fromText) const
    {
        return shows(key, text) ? shown_.at(key).stored : fromText(text);
    }

private:
    struct Shown {
        QString text;
        std::string stored;
    };
    std::map<Key, Shown> shown_;
};

}  // namespace fw
