#pragma once
// What the one-copy machinery says to the user: a key, its English text and its values, so
// that each sentence is translated whole.
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>
#include <vector>

namespace fw {

// A text said to the user: looked up by key (the English text when there is no
// translation), its %1, %2... filled with `args` and then with the texts of `parts`.
struct Words {
    const char* key = "";
    const char* english = "";
    QStringList args;
    // Texts of their own (translated apart) that fill the places after `args`.
    std::vector<Words> parts = {};
    // Sentences said after this one, each its own text.
    std::vector<Words> then = {};
    using Translate = std::function<QString(std::string_view key, std::string_view english)>;
    // The text, translated by `translate` where one is given.
    QString text(const Translate& translate = {}) const;
    // By their texts: one literal may stand at another address in each place it is used.
    bool operator==(const Words& other) const
    {
        return std::string_view(key) == other.key && std::string_view(english) == other.english &&
               args == other.args && parts == other.parts && then == other.then;
    }
};

}  // namespace fw
