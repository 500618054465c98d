/*
 * Builds the shared TableStructures that tells which structure belongs to compound k. The
 * structures come from the table's SMILES column or from an SD file whose records were paired with
 * the compounds. Each compound is served as text or as a drawable molecule. The text form feeds
 * the chemistry pass through structureInputs, and molblockOf cuts a record's molfile out of the SD
 * text.
 */
#include "table_structures.h"

#include <filesystem>

#include "read_errors.h"

namespace tools {

std::shared_ptr<const TableStructures> TableStructures::open(const results::PredictionTable& table,
                                                             const std::string& sdPath,
                                                             const molview::MessageFn& onMessage) {
  // A SMILES column wins even when an SD path is given.
  if (!table.smiles.empty()) return ofSmiles(table);
  // Folders do not count as files.
  std::error_code ec;
  if (sdPath.empty() || !std::filesystem::is_regular_file(sdPath, ec)) return nullptr;
  auto file = std::make_shared<molview::StructureFile>(onMessage);
  file->loadSdFile(sdPath);
  return ofSdFile(table, std::move(file));
}

std::shared_ptr<const TableStructures> TableStructures::ofSmiles(const results::PredictionTable& table) {
  // The constructor is private, so make_shared cannot reach it and the object is built with new.
  std::shared_ptr<TableStructures> s(new TableStructures);
  s->m_size = table.compounds.size();
  s->m_smiles = molview::SmilesStructures(table.smiles);
  return s;
}

std::shared_ptr<const TableStructures> TableStructures::ofSdFile(const results::PredictionTable& table,
                                                                 std::shared_ptr<const molview::StructureFile> file) {
  std::shared_ptr<TableStructures> s(new TableStructures);
  s->m_size = table.compounds.size();
  s->m_pairing = pairRecords(table, *file);
  s->m_sdFile = std::move(file);
  return s;
}

const std::string& TableStructures::smiles(std::size_t k) const {
  // A static empty string lets the returned reference outlive the call for SD tables and for k
  // past the end.
  static const std::string kNone;
  return hasSmiles() && k < m_smiles.size() ? m_smiles.smiles(k) : kNone;
}

std::string TableStructures::text(std::size_t k) const {
  if (hasSmiles()) return smiles(k);
  const std::int32_t r = record(k);
  return r > 0 ? molblockOf(*m_sdFile, r) : std::string();
}

TableStructures::Structure TableStructures::molecule(std::size_t k, const molview::MessageFn& onMessage) const {
  Structure s;
  if (hasSmiles()) {
    // The lock serialises use of the mutable SMILES cache, which const callers on several threads
    // share.
    std::lock_guard lock(m_smilesLock);
    try {
      s.molecule = m_smiles.molecule(k);
    } catch (const molview::SmilesError& e) {
      s.why = e.what();
      s.unreadableSmiles = true;
    } catch (const std::out_of_range&) {
      s.why = "No structure";
    }
    return s;
  }
  const std::int32_t r = record(k);
  if (r < 1) {
    const std::int32_t named = m_pairing.named(k);
    // When the pairing holds a record number that the compound named, the reason gives that
    // number.
    s.why = named > 0 ? "No record " + std::to_string(named) : std::string("No record in the SD file");
    return s;
  }
  std::string why;
  std::optional<molview::Molecule> read = m_sdFile->readRecord(r, [&](molview::MessageKind kind, const std::string& text) {
    // Only the reader's first message becomes the reason; every message still reaches onMessage.
    if (why.empty()) why = text;
    if (onMessage) onMessage(kind, text);
  });
  if (read)
    s.molecule = std::make_shared<const molview::Molecule>(std::move(*read));
  else
    s.why = why.empty() ? "Record " + std::to_string(r) + " cannot be read" : why;
  return s;
}

std::int64_t TableStructures::smilesReadCount() const {
  std::lock_guard lock(m_smilesLock);
  return m_smiles.readCount();
}

molview::StructureInputs structureInputs(std::shared_ptr<const TableStructures> structures) {
  molview::StructureInputs in;
  in.count = structures->size();
  in.kind = structures->kind();
  in.text = [structures](std::size_t k) { return structures->text(k); };
  return in;
}

std::string molblockOf(const molview::StructureFile& file, std::int32_t record) {
  const auto [first, end] = file.recordLines(record);
  // An empty line range gives a lone newline rather than an empty string.
  if (first >= end) return "\n";
  const molview::TextLines& lines = file.lines();
  const char* begin = lines[first].data();
  const std::string_view last = lines[end - 1];
  // The text runs from the start of the first line to the end of the last, which treats the
  // record's lines as views into one buffer.
  const std::string_view text(begin, static_cast<std::size_t>(last.data() + last.size() - begin));
  std::size_t stop = text.find("\nM  END");
  // The cut falls at the newline after "M  END", so that line stays in. With no newline after it,
  // npos makes min keep the whole text, and without "M  END" the whole record is kept.
  stop = stop == std::string_view::npos ? text.size() : std::min(text.size(), text.find('\n', stop + 1));
  std::string block(text.substr(0, stop));
  block += '\n';
  return block;
}

}  // namespace tools
