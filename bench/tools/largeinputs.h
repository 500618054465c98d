// Deterministic large inputs for the batch tool: a prediction table of many compounds and models,
// and an SD file with one drug-sized structure per compound.
#pragma once

#include <string>

namespace qmbench {

// Tagged table: "#SDF <SdfName>", NCls classes, NModels models with confidences and about 2 %
// "?" predictions; compound i is record i of the SD file. Models agree with the experimental
// class about 70 % of the time.
void WriteLargeTable(const std::string& Path, const std::string& SdfName, int NCompounds, int NModels,
                     int NCls);

// NRecords structures of 21 to 42 atoms: three to five benzene rings in a row (Kekulé form, one
// pyridine-like N) with hetero substituents, a charge now and then, a wedge and a nitrile; each
// record is followed by an SD data item and "$$$$".
void WriteLargeSdf(const std::string& Path, int NRecords);

}  // namespace qmbench
