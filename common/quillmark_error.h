// The root of every failure a user gets to see. what() is the exact text shown (message box,
// the batch tool's standard error), so catching quillmark::Error is enough to report any of them.
#pragma once

#include <stdexcept>

namespace quillmark {

class Error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillmark
