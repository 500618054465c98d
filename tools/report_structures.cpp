#include "report_structures.h"

#include <exception>

#include "chemistry.h"

namespace qmreport {

LoadedSdFile::LoadedSdFile(const std::string& path, std::ostream& err) {
  file.setMessageHandler([&err](molview::MessageKind, const std::string& text) { err << text << '\n'; });
  file.loadSdFile(path);
  file.setMessageHandler([this](molview::MessageKind, const std::string& text) { lastMessage_ = text; });
}

bool LoadedSdFile::show(std::int32_t record, std::string& message) {
  lastMessage_.clear();
  try {
    file.showRecord(record);
  } catch (const std::exception& e) {
    // A record cut off before its counts line ends the read with a list error.
    lastMessage_ = e.what();
  }
  if (file.hasStructure()) return true;
  message = lastMessage_.empty() ? "Record " + std::to_string(record) + " cannot be read" : lastMessage_;
  return false;
}

void runFormulas(LoadedSdFile& sd, std::ostream& out, std::ostream& err, bool showProgress) {
  const std::int32_t N = sd.file.recordCount();
  const std::int32_t step = N >= 100 ? N / 100 : 1;
  std::string msg;
  for (std::int32_t id = 1; id <= N; ++id) {
    if (sd.show(id, msg)) {
      const std::string weight = molview::weightText(sd.file.molecule().molecularWeight);
      out << id << '\t' << molview::formulaText(sd.file.molecule()) << '\t'
          << weight.substr(weight.find(' ') + 1) << '\n';
    } else {
      out << id << "\terror\t" << msg << '\n';
    }
    if (showProgress && (id % step == 0 || id == N)) err << "\rrecord " << id << " of " << N << std::flush;
  }
  if (showProgress && N > 0) err << '\n';
}

#ifndef QM_REPORT_DRAW
int runDraw(LoadedSdFile&, const ReportOptions&, std::ostream&, std::ostream&) {
  throw UsageError("--draw is not available: this build has no Qt drawing");
}
#endif

}  // namespace qmreport
