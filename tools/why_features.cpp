/*
 * Reads a training set from an SD or CSV file into parallel lists of ids, labels and structure
 * texts, and keys a table's compounds for slicing. readTrainingSet picks the reader by extension.
 * The SD reader takes labels from a data item, while the CSV reader drives the prediction-table
 * reader with column numbers, so that reader's row rules apply. The slice helpers map a slice name
 * to a kind, a bin width and the descriptors it needs. They then turn computed descriptors or
 * fingerprint similarities into one key per compound.
 */
#include "why_features.h"

#include <filesystem>

#include "class_labels.h"
#include "csv_table_reader.h"
#include "errors.h"
#include "number_text.h"
#include "paths.h"
#include "record_ids.h"
#include "slices.h"
#include "text_file.h"

namespace tools {

namespace {

TrainingSet readSdTraining(const std::string& path, const std::optional<std::string>& labelItem,
                           bool keepUnlabelled) {
  std::string message;
  // The handler keeps the last message, which becomes the reason when the file gives no records.
  molview::StructureFile file([&](molview::MessageKind, const std::string& text) { message = text; });
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw results::FileOpenError(path, "No such file");
  file.loadSdFile(path);
  if (file.recordCount() < 1) throw results::FileOpenError(path, message.empty() ? "no SD records" : message);
  // Data item names come from the first record only, and their roles decide the id and label items
  // for the whole file.
  const std::vector<std::string_view> firstItems = molview::recordItemNames(file, 1);
  const std::vector<std::string> names(firstItems.begin(), firstItems.end());
  const results::CsvRoles roles = results::detectCsvRoles(names);
  std::string label;
  if (labelItem) {
    label = *labelItem;
  } else {
    // With keepUnlabelled and no label item found, the label name stays empty.
    if (roles.experimental)
      label = names[*roles.experimental];
    else if (!keepUnlabelled)
      throw results::Error("Training set \"" + path +
                           "\": no label data item found; name it with --train-label");
  }
  // A record is named by its id item, else its title, as a table's rows find their records.
  const std::vector<std::string_view> itemIds =
      roles.id ? molview::recordItems(file, names[*roles.id]) : std::vector<std::string_view>();
  const std::vector<std::string_view> titles = molview::recordTitles(file);
  const auto idOf = [&](std::int32_t r) {
    const auto i = static_cast<std::size_t>(r - 1);
    // For record 3 with no id value and an empty title, the id is "3".
    if (i < itemIds.size() && !itemIds[i].empty()) return std::string(itemIds[i]);
    if (!titles[i].empty()) return std::string(titles[i]);
    return std::to_string(r);
  };
  const std::vector<std::string_view> values = molview::recordItems(file, label);
  TrainingSet t;
  t.kind = molview::StructureText::Molblock;
  for (std::int32_t r = 1; r <= file.recordCount(); ++r) {
    const std::string_view value = values[static_cast<std::size_t>(r - 1)];
    // Without keepUnlabelled, a record whose label value is empty is left out; ids, labels and
    // texts still stay in step for the records kept.
    if (value.empty() && !keepUnlabelled) continue;
    t.ids.push_back(idOf(r));
    t.labels.emplace_back(value);
    t.texts.push_back(molblockOf(file, r));
  }
  // With keepUnlabelled every record is kept and the file has at least one, so this throws only
  // when labels are required and none was found.
  if (t.texts.empty())
    throw results::Error("Training set \"" + path + "\": no record has the data item " + label);
  return t;
}

// A chosen column as the table reader finds it: its exact name, the name ignoring case, or a
// 1-based number.
bool hasColumn(const std::vector<std::string>& header, const std::string& column) {
  // Names are compared ignoring case, which covers the exact name as well.
  for (const std::string& name : header)
    if (results::lowerText(name) == results::lowerText(column)) return true;
  std::int32_t number = 0;
  // A number counts only from 1 to the header's width: "0", or "3" with two columns, does not. The
  // leading-digit test rules out signs and blanks.
  return !column.empty() && column[0] >= '0' && column[0] <= '9' && results::tryParseInt(column, number) &&
         number >= 1 && static_cast<std::size_t>(number) <= header.size();
}

TrainingSet readCsvTraining(const std::string& path, const std::optional<std::string>& labelColumn,
                            bool keepUnlabelled) {
  const std::vector<std::string> header = results::readCsvHeader(path);
  const results::CsvRoles roles = results::detectCsvRoles(header);
  if (!roles.smiles) throw results::Error("Training set \"" + path + "\": no SMILES column");
  std::optional<std::string> label;
  if (labelColumn) {
    if (!hasColumn(header, *labelColumn))
      throw results::Error("Training set \"" + path + "\": no column \"" + *labelColumn +
                           "\" (chosen with --train-label)");
    label = *labelColumn;
  } else if (roles.experimental) {
    // Columns are handed to the reader as 1-based number strings, so the detected 0-based index is
    // shifted by one.
    label = std::to_string(*roles.experimental + 1);
  } else if (!keepUnlabelled) {
    throw results::Error("Training set \"" + path + "\": no label column found; name it with --train-label");
  }
  const std::string smiles = std::to_string(*roles.smiles + 1);
  results::CsvColumns columns;
  TrainingSet t;
  if (!keepUnlabelled) {
    // The label column read as the experimental class and as a model's prediction: the reader
    // then asks for nothing else, and leaves out the rows without a label.
    columns.experimental = label;
    columns.predicted = {*label};
    // Each predicted column is given an empty confidence name.
    columns.confidence = {""};
    columns.smiles = smiles;
    const results::PredictionTable table = results::readCsvTable(path, columns);
    for (std::size_t k = 0; k < table.compounds.size(); ++k) {
      // Each row the reader keeps adds an id, a label and a SMILES at the same index.
      t.ids.push_back(results::idText(table, k));
      t.labels.push_back(results::classLabel(table, table.compounds[k].experimental));
      t.texts.push_back(table.smiles[k]);
    }
    return t;
  }
  // Every row with a structure: the SMILES read as the class (which leaves out only rows without
  // one) and as the first model's prediction, so that the labels, the second model's
  // predictions, need not match any class.
  columns.experimental = smiles;
  columns.predicted = {smiles};
  // Without a label, the predicted list has one entry, and the test below stops at label before
  // reading predicted[1].
  if (label) columns.predicted.push_back(*label);
  columns.confidence.assign(columns.predicted.size(), "");
  columns.smiles = smiles;
  const results::PredictionTable table = results::readCsvTable(path, columns);
  for (std::size_t k = 0; k < table.compounds.size(); ++k) {
    const results::Compound& c = table.compounds[k];
    t.ids.push_back(results::idText(table, k));
    // A second prediction at or past the table's class count gives an empty label instead of a
    // class name.
    t.labels.push_back(label && c.predicted[1] < table.classCount ? results::classLabel(table, c.predicted[1])
                                                                  : std::string());
    t.texts.push_back(table.smiles[k]);
  }
  return t;
}

}  // namespace

molview::StructureInputs TrainingSet::inputs() const {
  molview::StructureInputs in;
  in.count = texts.size();
  in.kind = kind;
  // The lambda captures this, so the TrainingSet must outlive the inputs, unlike structureInputs,
  // which holds a shared reference.
  in.text = [this](std::size_t k) { return texts[k]; };
  return in;
}

TrainingSet readTrainingSet(const std::string& path, const std::optional<std::string>& labelColumn,
                            bool keepUnlabelled) {
  const std::string e = results::lowerExtensionOf(path);
  // The extension is lowercased, so ".SDF" is read as SD; any other extension, or none, goes to
  // the CSV reader.
  if (e == ".sdf" || e == ".sd") return readSdTraining(path, labelColumn, keepUnlabelled);
  return readCsvTraining(path, labelColumn, keepUnlabelled);
}

std::optional<SliceKind> sliceKindOf(const std::string& name) {
  // Names match exactly and in lower case; any other name gives no kind.
  if (name == "scaffold") return SliceKind::Scaffold;
  if (name == "generic_scaffold") return SliceKind::GenericScaffold;
  if (name == "mw") return SliceKind::Weight;
  if (name == "logp") return SliceKind::LogP;
  if (name == "tpsa") return SliceKind::Tpsa;
  if (name == "heavy_atoms") return SliceKind::HeavyAtoms;
  if (name == "domain") return SliceKind::Domain;
  return std::nullopt;
}

double binWidth(SliceKind kind) {
  switch (kind) {
    case SliceKind::Weight:
      return 100;
    case SliceKind::LogP:
      return 1;
    case SliceKind::Tpsa:
      return 20;
    case SliceKind::HeavyAtoms:
      return 10;
    // Scaffold and domain slices are not binned, so their width is 0.
    default:
      return 0;
  }
}

unsigned descriptorsOf(SliceKind kind) {
  switch (kind) {
    case SliceKind::Scaffold:
    case SliceKind::GenericScaffold:
      return molview::kScaffolds;
    case SliceKind::Weight:
      return molview::kWeight;
    case SliceKind::LogP:
      return molview::kLogP;
    case SliceKind::Tpsa:
      return molview::kTpsa;
    case SliceKind::HeavyAtoms:
      return molview::kHeavyAtoms;
    case SliceKind::Domain:
      // Domain keys come from fingerprints in domainKeys, not from descriptors, so no descriptor
      // is asked for.
      return 0;
  }
  // Reached only for a value outside the enumerators.
  return 0;
}

std::vector<std::string> descriptorKeys(const molview::ChemFeatures& features, SliceKind kind) {
  std::vector<std::string> keys(features.descriptors.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    // A compound whose structure could not be read keeps an empty key.
    if (!features.readable[k]) continue;
    const molview::Descriptors& d = features.descriptors[k];
    switch (kind) {
      case SliceKind::Scaffold:
        // An empty scaffold gets the kNoScaffold key, so such compounds still share a slice.
        keys[k] = d.scaffold.empty() ? kNoScaffold : d.scaffold;
        break;
      case SliceKind::GenericScaffold:
        keys[k] = d.genericScaffold.empty() ? kNoScaffold : d.genericScaffold;
        break;
      case SliceKind::Weight:
        keys[k] = results::binName(d.weight, binWidth(kind));
        break;
      case SliceKind::LogP:
        keys[k] = results::binName(d.logP, binWidth(kind));
        break;
      case SliceKind::Tpsa:
        keys[k] = results::binName(d.tpsa, binWidth(kind));
        break;
      case SliceKind::HeavyAtoms:
        keys[k] = results::binName(d.heavyAtoms, binWidth(kind));
        break;
      case SliceKind::Domain:
        // Domain keys are left empty here; domainKeys builds them.
        break;
    }
  }
  return keys;
}

std::vector<std::string> domainKeys(const molview::FingerprintSet& compounds,
                                    const molview::FingerprintSet& training, double threshold) {
  std::vector<std::string> keys(compounds.size());
  for (std::size_t k = 0; k < keys.size(); ++k)
    if (compounds.has(k))
      keys[k] =
          molview::largestSimilarity(training, compounds.words(k)) >= threshold ? kInDomain : kOutsideDomain;
  return keys;
}

}  // namespace tools
