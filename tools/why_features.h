// Why a model is wrong, joined from both sides: the table's structures (its SMILES column or its
// SD file) handed to the chemistry pass, a training set read beside it, and the chemistry turned
// into what results/ counts (a slice key per compound). Shared by the tool and the window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chem_features.h"
#include "prediction_table.h"
#include "structure_file.h"
#include "table_structures.h"

namespace tools {

// Default similarity from which a compound is "in domain" of a training set.
inline constexpr double kDefaultDomainSimilarity = 0.3;
inline constexpr const char* kInDomain = "in domain";
inline constexpr const char* kOutsideDomain = "outside the training domain";
// The scaffold key of an acyclic compound.
inline constexpr const char* kNoScaffold = "(none)";

// A training set: structures with a label each.
struct TrainingSet {
  // Id texts: the id column; an SD file's id data item, else its title lines; else row or record
  // numbers.
  std::vector<std::string> ids;
  std::vector<std::string> labels;  // as written
  std::vector<std::string> texts;   // SMILES or molblocks
  molview::StructureText kind = molview::StructureText::Smiles;
  molview::StructureInputs inputs() const;
};

// Reads a CSV/TSV file with a SMILES column and a label column, or an SD file (.sdf, .sd) with a
// label data item. labelColumn: a header name or 1-based number (CSV/TSV) or a data item name
// (SD); without it, the column or item is detected as a table's experimental class is. Rows
// without a label (empty, NA, ...) are left out, unless keepUnlabelled: then they are kept with an
// empty label, and a file without a label column or item is no error. Throws results::Error (file
// and format errors, a missing column).
TrainingSet readTrainingSet(const std::string& path, const std::optional<std::string>& labelColumn,
                            bool keepUnlabelled = false);

// The kinds of slice.
enum class SliceKind { Scaffold, GenericScaffold, Weight, LogP, Tpsa, HeavyAtoms, Domain };
std::optional<SliceKind> sliceKindOf(const std::string& name);
// The bin widths of the property kinds: weight 100, logP 1, TPSA 20, heavy atoms 10.
double binWidth(SliceKind kind);
// The descriptors (molview::DescriptorFlags) a kind's keys are made of; none for the domain.
unsigned descriptorsOf(SliceKind kind);

// Each compound's slice key from its descriptors ("" for a compound RDKit could not read).
std::vector<std::string> descriptorKeys(const molview::ChemFeatures& features, SliceKind kind);
// Each compound's domain key: "in domain" when its largest similarity to the training set is at
// least threshold, else "outside the training domain"; "" without a fingerprint.
std::vector<std::string> domainKeys(const molview::FingerprintSet& compounds,
                                    const molview::FingerprintSet& training, double threshold);

}  // namespace tools
