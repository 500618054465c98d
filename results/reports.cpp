#include "reports.h"

#include <algorithm>
#include <cmath>

#include "class_labels.h"
#include "csv_table_reader.h"
#include "number_text.h"
#include "paths.h"
#include "text_file.h"

namespace results {

namespace {
const char* const kRule26 = "--------------------------";

// A path as a field of the tagged table: quoted when the reader would otherwise split it or
// lose it (blanks, control characters, a leading quote, or nothing at all).
std::string tableField(const std::string& s) {
  bool plain = !s.empty() && s.front() != '"';
  for (char c : s)
    if (static_cast<unsigned char>(c) <= 32) plain = false;
  if (plain) return s;
  std::string q = "\"";
  for (char c : s) {
    q += c;
    if (c == '"') q += '"';
  }
  return q + "\"";
}

struct VoteResult {
  int winner = 0;
  double share = 0;
};

// The ticked models' confidences summed per class; the largest sum wins.
VoteResult voteOf(const Compound& c, const std::vector<bool>& votes, int classCount,
                  std::vector<double>& voting) {
  std::fill(voting.begin(), voting.end(), 0.0);
  for (std::size_t j = 0; j < votes.size(); ++j)
    if (votes[j] && c.predicted[j] < classCount) voting[c.predicted[j]] += c.confidence[j];
  // ">=": on equal sums the higher class wins, and with no votes at all the last class.
  double best = voting[0], total = 0;
  int winner = 0;
  for (int j = 0; j < classCount; ++j) {
    if (voting[j] >= best) {
      best = voting[j];
      winner = j;
    }
    total += voting[j];
  }
  // Confidences near the double limit overflow the sums (inf / inf); "nan" or "inf" would make
  // a vote file that cannot be read back, so an undefined share counts as a zero total does.
  double share = total != 0 ? best / total : 0;
  if (!std::isfinite(share)) share = 0;
  return {winner, share};
}

// The soft vote: each class's probability averaged over the ticked models that give it for the
// compound; the largest mean wins (ties: the first class), and its mean is the confidence. A
// compound without any of those probabilities gets no vote (winner classCount, share 0).
VoteResult softVoteOf(const PredictionTable& table, std::size_t index, const std::vector<bool>& votes,
                      std::vector<double>& means) {
  const int classCount = table.classCount;
  VoteResult v{classCount, 0};
  for (int k = 0; k < classCount; ++k) {
    double sum = 0;
    int given = 0;
    for (std::size_t j = 0; j < votes.size(); ++j) {
      if (!votes[j]) continue;
      const double p = table.probability(index, static_cast<int>(j), k);
      if (std::isnan(p)) continue;
      sum += p;
      ++given;
    }
    means[static_cast<std::size_t>(k)] = given > 0 ? sum / given : std::nan("");
    if (given > 0 && (v.winner == classCount || means[static_cast<std::size_t>(k)] > v.share))
      v = {k, means[static_cast<std::size_t>(k)]};
  }
  if (!std::isfinite(v.share)) v.share = 0;
  return v;
}

// A table decides where these files go; whatever it names, a system folder is refused, and so
// is a link there (a received folder may hold one named like the file).
void saveSideFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string loop;
  const std::string target = quillmark::followLinks(path, loop);
  if (isSystemFolder(folderOf(path)) || (!target.empty() && isSystemFolder(folderOf(target))))
    throw FileCreateError(path, "a system folder");
  saveLinesAtomic(path, lines);
}

std::vector<bool> tickedModels(const std::vector<bool>& ticked, int modelCount) {
  std::vector<bool> votes(static_cast<std::size_t>(modelCount), false);
  std::copy_n(ticked.begin(), std::min(ticked.size(), votes.size()), votes.begin());
  return votes;
}

bool softVote(const PredictionTable& table, const std::vector<bool>& votes) {
  bool any = false;
  for (std::size_t j = 0; j < votes.size(); ++j)
    if (votes[j]) {
      if (!table.hasProbabilities(static_cast<int>(j))) return false;
      any = true;
    }
  return any;
}
}  // namespace

std::string rocFilePath(const std::string& structureFile, int cls) {
  return folderOf(structureFile) + "ROC" + std::to_string(cls) + ".csv";
}

std::string voteFilePath(const std::string& structureFile) { return folderOf(structureFile) + "Vote.txt"; }

void reportAccuracies(LineSink& out, const ConfusionMatrix& matrix) {
  out.add(kRule26);
  out.add("Accuracy: " + formatGeneral(matrix.accuracy()));
  out.add("Balanced Accuracy: " + formatGeneral(matrix.balancedAccuracy()));
}

void reportMatrix(LineSink& out, const ConfusionMatrix& matrix, const std::vector<std::string>& labels) {
  out.addLines(matrixReportLines(matrix, labels));
  reportAccuracies(out, matrix);
}

void reportClass(LineSink& out, const ConfusionMatrix& matrix, const RocCurve& curve,
                 const std::string& rocPath, const std::vector<std::string>& labels, RocFileFormat format) {
  const int cls = curve.cls;
  const std::string name = classLabel(labels, cls);
  out.add(kRule26);
  out.add("Recall(" + name + ")=" + formatGeneral(matrix.recall(cls)));
  out.add("Precision(" + name + ")=" + formatGeneral(matrix.precision(cls)));
  out.add("F-measure(" + name + ")=" + formatGeneral(matrix.fMeasure(cls)));
  out.add("MCC(" + name + ")=" + formatGeneral(matrix.mcc(cls)));
  out.add("ROC AUC(" + name + ")=" + formatGeneral(curve.area));
  out.add("ROC Curve saved in file: " + rocPath);
  saveSideFile(rocPath, format == RocFileFormat::Csv ? rocTableLines(curve) : rocCsvLines(curve));
}

void writeVote(LineSink& out, const PredictionTable& table, const ModelView& view,
               const std::vector<bool>& ticked, const std::string& structureFile,
               const std::string& votePath) {
  const int classCount = table.classCount;
  const std::vector<bool> votes = tickedModels(ticked, table.modelCount);

  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(view.size()) + 4);
  lines.push_back("#SDF " + tableField(structureFile));
  lines.push_back("#Classes " + std::to_string(classCount));
  lines.emplace_back("#Predictions 1");
  lines.emplace_back("#Weights 1");
  std::vector<double> voting(static_cast<std::size_t>(classCount));
  const bool soft = softVote(table, votes);
  for (int position = 0; position < view.size(); ++position) {
    const std::size_t index = static_cast<std::size_t>(view.compoundAt(position));
    const Compound& c = table.compounds[index];
    const VoteResult v = soft ? softVoteOf(table, index, votes, voting) : voteOf(c, votes, classCount, voting);
    lines.push_back(std::to_string(c.id) + " " + std::to_string(c.experimental) + " " +
                    (v.winner < classCount ? std::to_string(v.winner) : std::string("?")) + " " +
                    formatGeneral(v.share, 5));
  }
  out.add("*********Vote!*********");
  out.add("Please check the results, opening the file: " + votePath);
  saveSideFile(votePath, lines);
}

void writeCsvVote(LineSink& out, const PredictionTable& table, const ModelView& view,
                  const std::vector<bool>& ticked, const std::string& votePath) {
  const int classCount = table.classCount;
  const std::vector<bool> votes = tickedModels(ticked, table.modelCount);
  const bool withSmiles = table.smiles.size() == table.compounds.size() && !table.smiles.empty();
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(view.size()) + 1);
  const bool soft = softVote(table, votes);
  std::string header = "id,experimental,vote,confidence";
  if (soft)
    for (int k = 0; k < classCount; ++k) header += "," + csvTextField("proba_" + classLabel(table, k));
  lines.push_back(withSmiles ? header + ",smiles" : header);
  std::vector<double> voting(static_cast<std::size_t>(classCount));
  // Each class's field once, not twice per compound; no vote is an empty field.
  std::vector<std::string> labelField;
  for (int k = 0; k < classCount; ++k) labelField.push_back(csvTextField(classLabel(table, k)));
  labelField.emplace_back();
  for (int position = 0; position < view.size(); ++position) {
    const std::size_t index = static_cast<std::size_t>(view.compoundAt(position));
    const Compound& c = table.compounds[index];
    const VoteResult v = soft ? softVoteOf(table, index, votes, voting) : voteOf(c, votes, classCount, voting);
    std::string line = csvTextField(idText(table, index)) + "," +
                       labelField[static_cast<std::size_t>(c.experimental)] + "," +
                       labelField[static_cast<std::size_t>(v.winner)] + "," + formatGeneral(v.share, 5);
    if (soft)
      for (const double p : voting) line += "," + (std::isnan(p) ? std::string() : formatGeneral(p));
    if (withSmiles) line += "," + csvTextField(table.smiles[index]);
    lines.push_back(std::move(line));
  }
  out.add("*********Vote!*********");
  out.add("Please check the results, opening the file: " + votePath);
  saveSideFile(votePath, lines);
}

}  // namespace results
