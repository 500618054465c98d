/*
 * Finds, in a table's header, the groups of columns holding per-class probabilities and the
 * prediction column each group belongs to. probabilityCandidates walks the columns neither taken
 * nor predictions, tries the Knime, Orange and Pandas name patterns in turn and finally H2o, and
 * gathers matches in a map keyed by layout and key, so groups come out in that order. Columns
 * matched by no pattern form one Labels group at the end. templateGroups matches "{class}"
 * templates instead, and defaultPositiveClass picks a positive label for a binary table.
 */
#include "probability_columns.h"

#include <algorithm>
#include <map>

#include "text_file.h"

namespace results {

namespace {

// The prediction column a group without a model name of its own belongs to: the one prediction
// column, or among several the one named plainly (y_pred, pred, predicted, prediction, predict).
std::optional<std::size_t> plainPrediction(const std::vector<std::string_view>& header,
                                           const std::vector<std::size_t>& predicted) {
  // One prediction column is taken whatever its name; among several, the first with a plain name
  // wins, otherwise none.
  if (predicted.size() == 1) return predicted[0];
  for (std::size_t p : predicted) {
    const std::string s = lowerText(header[p]);
    if (s == "y_pred" || s == "pred" || s == "predicted" || s == "prediction" || s == "predict") return p;
  }
  return std::nullopt;
}

// The prediction column of model m: <m>_pred, pred_<m> or y_pred_<m>.
std::optional<std::size_t> predictionOfModel(const std::vector<std::string_view>& header,
                                             const std::vector<std::size_t>& predicted, std::string_view model) {
  const std::string m = lowerText(model);
  for (std::size_t p : predicted) {
    const std::string s = lowerText(header[p]);
    // Matching ignores case: model "RF" finds "rf_pred", "pred_rf" or "y_pred_rf", the first in
    // prediction-column order.
    if (s == m + "_pred" || s == "pred_" + m || s == "y_pred_" + m) return p;
  }
  return std::nullopt;
}

// " (#1)" and the like, which KNIME appends to a second column of the same name.
std::size_t knimeSuffixStart(std::string_view name) {
  if (name.size() < 5 || name.back() != ')') return name.size();
  const std::size_t open = name.rfind(" (#");
  if (open == std::string_view::npos) return name.size();
  for (std::size_t i = open + 3; i + 1 < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return name.size();
  // Example: "x (#12)" gives the position of " (#"; "x (#)" keeps the whole name, as no digit lies
  // between "#" and ")".
  return open + 3 < name.size() - 1 ? open : name.size();
}

struct Key {
  ProbabilityLayout layout;
  std::string key;
  // Orders by layout first, so the output groups follow the layouts' order, then the key text.
  bool operator<(const Key& o) const { return layout != o.layout ? layout < o.layout : key < o.key; }
};

}  // namespace

std::optional<std::string> knimeTarget(std::string_view name) {
  name = name.substr(0, knimeSuffixStart(name));
  constexpr std::string_view open = "Prediction (";
  // "Prediction (Activity) (#1)" gives "Activity"; "Prediction ()" is refused, since the target
  // must have a character.
  if (name.size() <= open.size() + 1 || name.substr(0, open.size()) != open || name.back() != ')')
    return std::nullopt;
  return std::string(name.substr(open.size(), name.size() - open.size() - 1));
}

std::vector<ProbabilityGroup> probabilityCandidates(const std::vector<std::string_view>& header,
                                                   const std::vector<std::size_t>& predictedColumns,
                                                   const std::vector<bool>& taken) {
  std::map<Key, ProbabilityGroup> groups;
  std::vector<bool> inGroup(header.size(), false);
  auto isPrediction = [&](std::size_t i) {
    return std::find(predictedColumns.begin(), predictedColumns.end(), i) != predictedColumns.end();
  };
  auto add = [&](ProbabilityLayout layout, const std::string& key, std::size_t column, std::string_view label) {
    // Empty labels are dropped, so a column named exactly "p_" joins no group and may still fall
    // into the Labels group.
    if (label.empty()) return;
    ProbabilityGroup& g = groups[{layout, key}];
    g.layout = layout;
    g.columns.push_back(column);
    g.labels.emplace_back(label);
    inGroup[column] = true;
  };

  // The H2o pattern is tried only when a prediction column is named "predict" in any case.
  const std::optional<std::size_t> predict = [&]() -> std::optional<std::size_t> {
    for (std::size_t p : predictedColumns)
      if (lowerText(header[p]) == "predict") return p;
    return std::nullopt;
  }();
  // Orange names a model's class columns after the model: "<Model> (<c>)".
  std::map<std::string_view, std::size_t> byName;
  // emplace keeps the first column of a repeated header name.
  for (std::size_t i = 0; i < header.size(); ++i) byName.emplace(header[i], i);

  for (std::size_t i = 0; i < header.size(); ++i) {
    if (taken[i] || isPrediction(i)) continue;
    const std::string_view name = header[i];
    const std::string low = lowerText(name);
    // KNIME first: its "P (<target>=<c>)" would otherwise read as Orange's model "P".
    if (name.starts_with("P (") && name.find('=') != std::string_view::npos) {
      const std::size_t suffix = knimeSuffixStart(name);
      const std::string_view body = name.substr(0, suffix);
      const std::size_t eq = body.find('=');
      if (body.back() == ')' && eq > 3) {
        add(ProbabilityLayout::Knime,
            std::string(body.substr(3, eq - 3)) + "\x1f" + std::string(name.substr(suffix)), i,
            body.substr(eq + 1, body.size() - eq - 2));
        continue;
      }
    }
    if (name.size() > 3 && name.back() == ')') {
      const std::size_t open = name.rfind(" (");
      if (open != std::string_view::npos && open > 0)
        if (const auto model = byName.find(name.substr(0, open)); model != byName.end() && !taken[model->second]) {
          add(ProbabilityLayout::Orange, std::string(name.substr(0, open)), i,
              name.substr(open + 2, name.size() - open - 3));
          // Marking the model's column keeps it out of the Labels group built below.
          inGroup[model->second] = true;  // the model's own column holds its predictions
          continue;
        }
    }
    if (const std::size_t at = low.find("_proba_"); at != std::string::npos && at > 0) {
      // at > 0 requires a model name: "rf_proba_active" gives model "rf" and label "active"; the
      // "m:" prefix keeps model keys apart from the prefix keys below.
      add(ProbabilityLayout::Pandas, "m:" + std::string(name.substr(0, at)), i, name.substr(at + 7));
      continue;
    }
    bool matched = false;
    // Only the first matching prefix counts, and the label keeps the column's own case.
    for (std::string_view prefix : {"proba_", "prob_", "probability_", "p_"})
      if (!matched && low.starts_with(prefix)) {
        add(ProbabilityLayout::Pandas, std::string(prefix), i, name.substr(prefix.size()));
        matched = true;
      }
    // Length above 6 leaves a non-empty label: "active_proba" gives "active".
    if (!matched && low.size() > 6 && low.ends_with("_proba")) {
      add(ProbabilityLayout::Pandas, "_proba", i, name.substr(0, name.size() - 6));
      matched = true;
    }
    // Key "" puts every "p<label>" column in one group, such as "p1" with label "1".
    if (!matched && predict && name.size() > 1 && name[0] == 'p') add(ProbabilityLayout::H2o, "", i, name.substr(1));
  }

  std::vector<ProbabilityGroup> out;
  // Within each group the columns stay in header order, as the walk above added them.
  for (auto& [key, g] : groups) {
    switch (g.layout) {
      case ProbabilityLayout::Knime: {
        const std::size_t cut = key.key.find('\x1f');
        const std::string target = key.key.substr(0, cut), suffix = key.key.substr(cut + 1);
        g.name = "Prediction (" + target + ")" + suffix;
        // The group's name is rebuilt as the matching prediction header; a column of that exact
        // name among the predictions becomes its prediction column.
        if (const auto p = byName.find(g.name); p != byName.end() && isPrediction(p->second)) g.predicted = p->second;
        break;
      }
      case ProbabilityLayout::Orange:
        g.name = key.key;
        // at cannot throw here: Orange keys were added only after byName found the model's name.
        g.predicted = byName.at(key.key);
        break;
      case ProbabilityLayout::H2o:
        g.name = "predict";
        g.predicted = predict;
        break;
      default:
        if (key.key.starts_with("m:")) {
          g.name = key.key.substr(2);
          g.predicted = predictionOfModel(header, predictedColumns, g.name);
        } else {
          // Plain prefixes lose their trailing "_" ("proba_" gives "proba", "p_" gives "p"), and
          // the "_proba" key becomes "proba".
          g.name = key.key == "_proba" ? "proba" : key.key.substr(0, key.key.size() - 1);
          g.predicted = plainPrediction(header, predictedColumns);
          g.plain = true;
        }
    }
    out.push_back(std::move(g));
  }

  ProbabilityGroup labels;
  labels.layout = ProbabilityLayout::Labels;
  labels.name = "proba";
  labels.plain = true;
  labels.predicted = plainPrediction(header, predictedColumns);
  // Every remaining free column, in header order and up to kMaxLabelColumns, is read as a class
  // column named by its header.
  for (std::size_t i = 0; i < header.size() && labels.columns.size() < kMaxLabelColumns; ++i)
    if (!taken[i] && !inGroup[i] && !isPrediction(i)) {
      labels.columns.push_back(i);
      labels.labels.emplace_back(header[i]);
    }
  if (!labels.columns.empty()) out.push_back(std::move(labels));
  return out;
}

std::optional<std::vector<ProbabilityGroup>> templateGroups(const std::vector<std::string_view>& header,
                                                            const std::vector<std::string>& templates,
                                                            const std::vector<std::size_t>& predictedColumns) {
  std::vector<ProbabilityGroup> out;
  for (std::size_t t = 0; t < templates.size(); ++t) {
    const std::string& text = templates[t];
    const std::size_t at = text.find("{class}");
    // A template without "{class}" makes the whole call return nullopt, even after earlier
    // templates matched.
    if (at == std::string::npos) return std::nullopt;
    const std::string_view before = std::string_view(text).substr(0, at);
    const std::string_view after = std::string_view(text).substr(at + 7);
    ProbabilityGroup g;
    g.layout = ProbabilityLayout::Template;
    g.name = text;
    // Template t belongs to the t-th prediction column; templates beyond their count get none.
    if (t < predictedColumns.size()) g.predicted = predictedColumns[t];
    for (std::size_t i = 0; i < header.size(); ++i) {
      const std::string_view name = header[i];
      // The name must be longer than the fixed parts, so the class part is never empty:
      // "p_{class}" matches "p_a" with label "a" but not "p_".
      if (name.size() > before.size() + after.size() && name.starts_with(before) && name.ends_with(after)) {
        g.columns.push_back(i);
        g.labels.emplace_back(name.substr(before.size(), name.size() - before.size() - after.size()));
      }
    }
    out.push_back(std::move(g));
  }
  return out;
}

int defaultPositiveClass(const std::vector<std::string>& labels) {
  int found = -1;
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const std::string s = lowerText(labels[k]);
    if (s == "1" || s == "true" || s == "yes" || s == "active" || s == "positive") {
      // A second positive-looking label makes the choice ambiguous and gives -1, as does none;
      // {"inactive", "Active"} gives 1.
      if (found >= 0) return -1;
      found = static_cast<int>(k);
    }
  }
  return found;
}

}  // namespace results
