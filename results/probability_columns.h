// Per-class probability columns as modelling tools write them: which columns of a header may be
// one model's P(class) group, each column standing for a class label. Which groups hold is known
// only once the labels are read (a group counts when its labels are exactly the table's classes),
// so this finds the candidates and the reader settles them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace results {

enum class ProbabilityLayout {
  Pandas,     // proba_<c>, prob_<c>, p_<c>, probability_<c>, <c>_proba, <m>_proba_<c>
  Labels,     // columns named exactly as the class labels (AutoGluon)
  Knime,      // P (<target>=<c>) beside Prediction (<target>)
  H2o,        // p<c> beside predict
  Orange,     // <Model> (<c>) beside <Model>
  Template,   // chosen by the user: a name with {class}
  Joined,     // one column of comma-joined probabilities in class order (Chemprop's <target>_prob)
  Positive,   // one column of P(positive) in a binary table (Chemprop)
};

struct ProbabilityGroup {
  ProbabilityLayout layout = ProbabilityLayout::Pandas;
  // The model's name when no prediction column goes with the group.
  std::string name;
  // The prediction column the group belongs to; none: the probabilities are the model's only
  // output and the prediction is their largest.
  std::optional<std::size_t> predicted;
  // Named by no model (proba_<c>, the labels' columns): it can only be the one plain prediction's.
  bool plain = false;
  std::vector<std::size_t> columns;
  std::vector<std::string> labels;  // per column, the class it stands for (Joined, Positive: none)
};

// The candidates a header offers. predictedColumns: the prediction columns the header's roles
// gave; taken: columns with another role (id, experimental, structure, confidence), never a
// probability. Pandas, Knime, H2o and Orange groups come before Labels, which holds the columns
// of no other candidate (at most kMaxLabelColumns of them; none beyond).
inline constexpr std::size_t kMaxLabelColumns = 32;
std::vector<ProbabilityGroup> probabilityCandidates(const std::vector<std::string_view>& header,
                                                   const std::vector<std::size_t>& predictedColumns,
                                                   const std::vector<bool>& taken);

// Groups from templates, one per model ("P (activity={class})"): the columns the template matches
// with the text in place of {class} as their label. predictedColumns: one per template, or none.
// An empty optional for a template without "{class}".
std::optional<std::vector<ProbabilityGroup>> templateGroups(const std::vector<std::string_view>& header,
                                                            const std::vector<std::string>& templates,
                                                            const std::vector<std::size_t>& predictedColumns);

// The KNIME prediction column "Prediction (<target>)" (with any suffix the node adds): the
// target's name, else none.
std::optional<std::string> knimeTarget(std::string_view name);

// The positive class of a binary table by its label: the one of "1", "true", "yes", "active" and
// "positive" (ignoring case) present, when exactly one is; -1 otherwise.
int defaultPositiveClass(const std::vector<std::string>& labels);

}  // namespace results
