// The export library on small tables built in code: SD files read back with our own SD reader,
// CSV files read back with our CSV table reader, and the failures a user can meet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compound_export.h"
#include "csv_table_reader.h"
#include "errors.h"
#include "molfile_reader.h"
#include "smiles_adapter.h"
#include "testutil.h"

namespace tools {
namespace {

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    out.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// Four records: one with a data item of its own, one whose atom line cannot be read, two plain.
// As many records as the table has rows, none titled by an id: rows pair by position.
const std::vector<std::string> kRecords[] = {
    {"ethanol", "  test", "", "  3  2  0  0  0  0  0  0  0  0999 V2000",
     "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0",
     "    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0",
     "    2.2500    1.2990    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0", "  1  2  1  0  0  0  0",
     "  2  3  1  0  0  0  0", "M  END", ">  <Name>", "ethanol", ""},
    {"broken", "  test", "", "  1  0  0  0  0  0  0  0  0  0999 V2000",
     "    abc       0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0", "M  END"},
    {"ammonium", "  test", "", "  1  0  0  0  0  0  0  0  0  0999 V2000",
     "    0.0000    0.0000    0.0000 N   0  3  0  0  0  0  0  0  0  0  0  0", "M  END"},
    {"spare", "  test", "", "  1  0  0  0  0  0  0  0  0  0999 V2000",
     "    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0", "M  END"},
};

std::string sdText(const std::string& eol) {
  std::string s;
  for (const auto& r : kRecords) {
    for (const auto& l : r) s += l + eol;
    s += "$$$$" + eol;
  }
  return s;
}

// Ids "a,1", "b\"q", "c", "d"; records 1, 2, 3 and 5 (beyond the file); labels with a comma.
results::PredictionTable table() {
  results::PredictionTable t;
  t.classCount = 2;
  t.modelCount = 2;
  t.classLabels = {"act,ive", "inactive"};
  t.modelNames = {"rf_pred", ""};
  auto compound = [](std::int32_t id, std::int32_t exp, std::int32_t p1, double c1, std::int32_t p2) {
    results::Compound c;
    c.id = id;
    c.experimental = exp;
    c.predicted.push_back(p1);
    c.predicted.push_back(p2);
    c.confidence.push_back(c1);
    c.confidence.push_back(0.5);
    return c;
  };
  t.compounds = {compound(1, 0, 1, 0.875, 0), compound(2, 1, 2, 0, 1), compound(3, 1, 1, 1.0 / 3, 1),
                 compound(5, 0, 0, 0.25, 1)};
  t.ids = {"a,1", "b\"q", "c", "d"};
  return t;
}

// Each record's lines and its data items (name -> value) as a reader of SD files sees them.
struct ReadRecord {
  std::vector<std::string> lines;  // before the first data item
  std::vector<std::pair<std::string, std::string>> items;
};

std::vector<ReadRecord> splitSd(const std::string& text) {
  std::vector<ReadRecord> out(1);
  const auto lines = linesOf(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l == "$$$$") {
      out.emplace_back();
    } else if (l.starts_with(">")) {
      const auto open = l.find('<'), close = l.find('>', open);
      std::string value = i + 1 < lines.size() ? lines[i + 1] : "";
      out.back().items.emplace_back(l.substr(open + 1, close - open - 1), value);
      if (!value.empty()) ++i;  // the value line; its blank line follows
      EXPECT_EQ(i + 1 < lines.size() ? lines[i + 1] : "?", "")
          << "item " << l << " not ended by a blank line";
      ++i;
    } else {
      EXPECT_TRUE(out.back().items.empty()) << "record line after data items: " << l;
      out.back().lines.push_back(l);
    }
  }
  EXPECT_TRUE(out.back().lines.empty() && out.back().items.empty()) << "text after the last $$$$";
  out.pop_back();
  return out;
}

std::map<std::string, std::string> itemsOf(const ReadRecord& r) { return {r.items.begin(), r.items.end()}; }

TEST(CompoundExport, SdRecordsCopiedWithTheirItemsThenOurs) {
  for (const std::string eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol == "\n" ? "LF source" : "CRLF source");
    TempDir dir;
    WriteFile(dir / "s.sdf", sdText(eol));
    auto sd = std::make_shared<molview::StructureFile>();
    sd->loadSdFile(dir / "s.sdf");
    ASSERT_EQ(sd->recordCount(), 4);
    const results::PredictionTable t = table();
    const ExportResult r = exportCompounds(t, 0, {2, 0, 1, 3}, TableStructures::ofSdFile(t, sd).get(), dir / "out.SDF");
    EXPECT_EQ(r.written, 4);
    // Record 2 cannot be read and there is no record 5; "b\"q" (record 2) is met first.
    EXPECT_EQ(r.warning, "Warning: 2 compounds exported without a readable structure (the first: b\"q)");

    const std::string text = ReadFile(dir / "out.SDF");
    const auto records = splitSd(text);
    ASSERT_EQ(records.size(), 4u) << text;
    // The source lines, unchanged (without their line ends) and in export order.
    std::vector<std::string> first = kRecords[2], second = kRecords[0], third = kRecords[1];
    second.resize(second.size() - 3);  // its own data item is read as an item
    EXPECT_EQ(records[0].lines, first);
    EXPECT_EQ(records[1].lines, second);
    EXPECT_EQ(records[2].lines, third);
    EXPECT_EQ(records[1].items.front(), (std::pair<std::string, std::string>{"Name", "ethanol"}));

    using Items = std::map<std::string, std::string>;
    EXPECT_EQ(itemsOf(records[0]), (Items{{"ID", "c"},
                                          {"EXPERIMENTAL", "inactive"},
                                          {"PREDICTED", "inactive"},
                                          {"CONFIDENCE", "0.333333333333333"},
                                          {"MODEL", "rf_pred"}}));
    EXPECT_EQ(itemsOf(records[1]), (Items{{"Name", "ethanol"},
                                          {"ID", "a,1"},
                                          {"EXPERIMENTAL", "act,ive"},
                                          {"PREDICTED", "inactive"},
                                          {"CONFIDENCE", "0.875"},
                                          {"MODEL", "rf_pred"}}));
    // No prediction: an empty PREDICTED.
    EXPECT_EQ(itemsOf(records[2]).at("PREDICTED"), "");
    EXPECT_EQ(itemsOf(records[3]).at("ID"), "d");

    // Read back with our own SD reader: the same molecules, and an empty one for record 5.
    molview::StructureFile back;
    back.loadSdFile(dir / "out.SDF");
    ASSERT_EQ(back.recordCount(), 4);
    for (const auto& [exported, source] : {std::pair{1, 3}, {2, 1}}) {
      back.showRecord(exported);
      const auto want = sd->readRecord(source);
      ASSERT_TRUE(back.hasStructure() && want) << exported;
      EXPECT_EQ(back.molecule().atomCount(), want->atomCount());
      EXPECT_EQ(back.molecule().bondCount(), want->bondCount());
      EXPECT_EQ(back.molecule().atoms.back().chargeCode, want->atoms.back().chargeCode);
    }
    back.showRecord(3);
    EXPECT_FALSE(back.hasStructure());
    back.showRecord(4);
    ASSERT_TRUE(back.hasStructure());
    EXPECT_EQ(back.molecule().atomCount(), 0);
    EXPECT_EQ(records[3].lines.front(), "d");  // the empty structure is titled with the id
  }
}

TEST(CompoundExport, SmilesTablesGetMolfilesOfTheirMolecules) {
  TempDir dir;
  results::PredictionTable t = table();
  t.smiles = {"C[C@H](N)C(=O)[O-]", "not a smiles", "[NH4+]", "c1ccccc1"};
  const ExportResult r = exportCompounds(t, 1, {0, 1, 2}, TableStructures::ofSmiles(t).get(), dir / "s.sd");
  EXPECT_EQ(r.warning, "Warning: 1 compound exported without a readable structure (the first: b\"q)");
  const auto records = splitSd(ReadFile(dir / "s.sd"));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(itemsOf(records[0]).at("MODEL"), "2");  // no name: the number
  EXPECT_EQ(itemsOf(records[0]).at("PREDICTED"), "act,ive");

  molview::StructureFile back;
  back.loadSdFile(dir / "s.sd");
  ASSERT_EQ(back.recordCount(), 3);
  for (const auto& [record, k] : {std::pair{1, 0}, {3, 2}}) {
    back.showRecord(record);
    ASSERT_TRUE(back.hasStructure());
    const molview::Molecule want = molview::moleculeFromSmiles(t.smiles[static_cast<std::size_t>(k)]);
    ASSERT_EQ(back.molecule().atomCount(), want.atomCount());
    EXPECT_EQ(back.molecule().bondCount(), want.bondCount());
    for (std::size_t i = 0; i < want.atoms.size(); ++i) {
      EXPECT_EQ(back.molecule().atoms[i].symbol, want.atoms[i].symbol);
      EXPECT_EQ(back.molecule().atoms[i].chargeCode, want.atoms[i].chargeCode);
      EXPECT_NEAR(back.molecule().atoms[i].x, want.atoms[i].x, 1e-4);
    }
  }
  back.showRecord(2);
  ASSERT_TRUE(back.hasStructure());
  EXPECT_EQ(back.molecule().atomCount(), 0);
}

TEST(CompoundExport, CsvQuotesFieldsAndReadsBackAsATable) {
  TempDir dir;
  results::PredictionTable t = table();
  t.ids[3] = "line\nbreak";
  const ExportResult r = exportCompounds(t, 0, {0, 1, 3}, nullptr, dir / "c.csv");
  EXPECT_EQ(r.written, 3);
  EXPECT_EQ(r.warning, "");
  EXPECT_EQ(ReadFile(dir / "c.csv"),
            "id,experimental,predicted,confidence,model\n"
            "\"a,1\",\"act,ive\",inactive,0.875,rf_pred\n"
            "\"b\"\"q\",inactive,,0,rf_pred\n"
            "\"line\nbreak\",\"act,ive\",\"act,ive\",0.25,rf_pred\n");

  const results::PredictionTable back = results::readCsvTable(dir / "c.csv");
  ASSERT_EQ(back.compounds.size(), 3u);
  EXPECT_EQ(back.ids, (std::vector<std::string>{"a,1", "b\"q", "line\nbreak"}));
  EXPECT_EQ(back.classLabels, (std::vector<std::string>{"act,ive", "inactive"}));
  EXPECT_EQ(back.compounds[1].predicted[0], back.classCount);  // empty: no prediction
  EXPECT_EQ(back.compounds[0].predicted[0], 1);
  EXPECT_DOUBLE_EQ(back.compounds[0].confidence[0], 0.875);

  // With a SMILES column, and no structure source needed.
  t.smiles = {"CC", "C,C", "O", "N"};
  exportCompounds(t, 0, {1}, nullptr, dir / "s.csv");
  EXPECT_EQ(ReadFile(dir / "s.csv"),
            "id,experimental,predicted,confidence,model,smiles\n\"b\"\"q\",inactive,,0,rf_pred,\"C,C\"\n");
}

// Ids, labels and model names that would run as formulas in a spreadsheet get an apostrophe;
// the confidence is a number and never does.
TEST(CompoundExport, CsvTextFieldsDoNotRunAsFormulas) {
  TempDir dir;
  results::PredictionTable t = table();
  t.ids[0] = "=HYPERLINK(\"http://evil\")";
  t.classLabels = {"-active", "@inactive"};
  t.modelNames = {"+model"};
  t.compounds[0].confidence[0] = -0.5;
  exportCompounds(t, 0, {0}, nullptr, dir / "c.csv");
  const std::vector<std::string> lines = linesOf(ReadFile(dir / "c.csv"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "\"'=HYPERLINK(\"\"http://evil\"\")\",'-active,'@inactive,-0.5,'+model");
}

TEST(CompoundExport, FailuresLeaveNoFile) {
  TempDir dir;
  const results::PredictionTable t = table();
  EXPECT_THROW(exportCompounds(t, 0, {0}, nullptr, dir / "x.sdf"), ExportError);
  EXPECT_THROW(exportCompounds(t, 0, {0}, nullptr, dir / "x.txt"), ExportError);
  EXPECT_THROW(exportCompounds(t, 0, {0}, nullptr, dir / "x.sdf.bak"), ExportError);
  try {
    exportCompounds(t, 0, {0}, nullptr, dir / "missing/x.csv");
    ADD_FAILURE() << "no error";
  } catch (const results::FileCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("missing/x.csv"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(dir.Names().empty());
  for (const char* name : {"a.sdf", "a.SD", "a.Csv"}) EXPECT_TRUE(exportFormatOf(name).has_value()) << name;
  for (const char* name : {"a.sdfx", "a", "sdf", "a.tsv", "dir.sdf/a"})
    EXPECT_FALSE(exportFormatOf(name)) << name;
}

}  // namespace
}  // namespace tools
