// Deterministic generator of large SD files for the viewer's benchmarks: a few small records,
// repeated with their number in the header and a data item, each followed by "$$$$".
#pragma once

#include <cstdint>
#include <string>

namespace molview::bench {

// Text of one connection-table record of NAtom atoms (a zigzag chain with a ring closure every
// sixth atom and a few hetero atoms), without the separator line.
std::string RecordText(int NAtom, std::int64_t Id);

// Writes Records records (atoms 15..35, about 2.5 kB each) to Path, unless a file of that name
// written for the same count is already there. Returns the file's size in bytes.
std::uint64_t EnsureSdFile(const std::string& Path, int Records);

}  // namespace molview::bench
