// The two ways a connection table is read into a Molecule: an SD record (every field checked,
// a message naming the record when one is unreadable) and a single molfile (fewer fields
// checked, conversion errors raised). Both use the one atom-line parser below.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "messages.h"
#include "molecule.h"
#include "text_lines.h"

namespace molview {

// Every field of one atom line, each nullopt when it holds no readable value; an empty field
// reads as 0. Narrow fields keep the low byte of the number.
struct AtomLineFields {
  std::string_view xText;  // the x field, trimmed, as the molfile reader quotes it
  std::optional<double> x, y, z;
  std::string_view symbol;
  std::optional<std::int8_t> massDifference, chargeCode;
  std::optional<std::uint8_t> parity, hydrogenCount, stereoCareBox, valence;
  std::optional<std::int8_t> h0Designator;
  std::optional<std::uint8_t> reactionComponentType, reactionComponentNumber, atomMapNumber, inversionFlag,
      exactChangeFlag;
};

AtomLineFields parseAtomLine(std::string_view line);

// Reads SD record `number` (1-based), whose lines are first..end-1, into `molecule` and works
// out its chemistry. False when the record cannot be read, after one Plain message naming the
// record ("Read atom; error: Mol. no. 7").
bool readSdRecord(const TextLines& lines, std::int32_t first, std::int32_t end, std::int32_t number,
                  Molecule& molecule, const MessageFn& onMessage);

// Reads all of `lines` as one molfile into `molecule` and works out its chemistry. False without
// a message when there are fewer than 4 lines, false after a Plain message ("Erreur", "Input
// file error", "Error") when the counts or an atom's charge fields are unreadable; throws
// ConvertError for an unreadable x coordinate or bond field.
bool readMolfile(const TextLines& lines, Molecule& molecule, const MessageFn& onMessage);

}  // namespace molview
