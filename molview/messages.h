// Messages for the user that arise while a file is loaded or a structure drawn. The kind travels
// with the text from where the message arises, so whoever shows it never guesses from the words.
#pragma once

#include <functional>
#include <string>

namespace molview {

enum class MessageKind {
  Plain,        // a plain box: unreadable records, "ERROR: CHARGE DRAW"
  Information,  // an information box
  Warning,      // a warning box: coincident atoms
};

using MessageFn = std::function<void(MessageKind, const std::string&)>;

}  // namespace molview
