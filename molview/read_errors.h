// The failures the structure viewer raises to its caller. Both carry the exact text the user
// is shown; the window and the batch tool report any quillmark::Error the same way.
#pragma once

#include "quillmark_error.h"

namespace molview {

// A number field of a single molfile that must hold a number and does not (x coordinate, bond
// fields): "\"abc\" is an invalid integer" / "... is an invalid float".
class ConvertError : public quillmark::Error {
public:
  using quillmark::Error::Error;
};

// A file that exists but cannot be read: "Unable to read file \"path\": reason".
class FileReadError : public quillmark::Error {
public:
  using quillmark::Error::Error;
};

// A SMILES that gives no structure: empty, too large to lay out, or refused by RDKit. The text
// holds the reason, RDKit's own where it gave one.
class SmilesError : public quillmark::Error {
public:
  using quillmark::Error::Error;
};

}  // namespace molview
