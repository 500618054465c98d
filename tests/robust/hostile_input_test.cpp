// Damaged and hostile input: every case ends with the reader's own message (or a clean read),
// never a crash, a hang or memory out of proportion to the file.
//
// The huge-line cases write 64 MiB at test time: far beyond any real line, so a reader that
// copied or indexed every field, or quoted the whole line in its message, would show several
// times that in peak memory; yet small enough for CI, also under the sanitizers. The check is
// that peak memory grows by less than three times the file size (the file itself is held once),
// measured in a child process of its own: the peak of a process that already ran other cases
// would hide any growth.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "analysis_session.h"
#include "recording_canvas.h"
#include "robustutil.h"
#include "structure_drawing.h"
#include "structure_file.h"

using Scratch = TempDir;

namespace {

constexpr std::uint64_t kHuge = 64u << 20;

// A test name from the case's file name: "cr_only.txt" -> "cr_only_txt".
template <class T>
std::string CaseName(const testing::TestParamInfo<T>& I) {
  std::string N = I.param.Name;
  for (char& Ch : N)
    if (!std::isalnum(static_cast<unsigned char>(Ch))) Ch = '_';
  return N;
}

// The message a table read ends with, "" when it succeeds.
std::string ReadTable(results::AnalysisSession& T, const std::string& Path) {
  try {
    T.open(Path, Path.ends_with(".out")   ? results::TableFormat::WekaListing
                 : Path.ends_with(".csv") ? results::TableFormat::Csv
                                          : results::TableFormat::Tagged);
  } catch (const results::Error& E) {
    EXPECT_FALSE(T.isOpen()) << "a failed read must leave an empty session";
    // Every message names the file first; the cases hold the rest ("line 3: ...").
    const std::string Place = "File \"" + Path + "\", ", Msg = E.what();
    return Msg.starts_with(Place) ? Msg.substr(Place.size()) : "(the file is not named) " + Msg;
  }
  return "";
}

struct TableCase {
  const char* Name;
  std::string Text;
  std::string Message;  // "" = the read succeeds
  int Records;          // after a successful read
};

// Short names in test listings instead of a byte dump.
void PrintTo(const TableCase& C, std::ostream* Os) { *Os << C.Name; }

class TableDamage : public testing::TestWithParam<TableCase> {};

TEST_P(TableDamage, GivesItsMessage) {
  const TableCase& C = GetParam();
  Scratch D;
  const std::string Path = D / C.Name;
  WriteFile(Path, C.Text);
  results::AnalysisSession T;
  EXPECT_EQ(ReadTable(T, Path), C.Message);
  if (C.Message.empty()) {
    EXPECT_EQ(T.compoundCount(), C.Records);
  }
}

const std::string H = "inst#,actual,predicted,error,prediction\n";
using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Readers, TableDamage,
    testing::Values(
        TableCase{"empty.txt", "", "line 1: List index (0) out of bounds", 0},
        TableCase{"empty.out", "", "line 1: List index (0) out of bounds", 0},
        TableCase{"blank_and_nul.txt", "\n\r\n \t\n\0\0\0\n"s, "line 5: List index (0) out of bounds", 0},
        // Binary garbage: the first field is read as a compound number.
        TableCase{"garbage.txt",
                  "\x7f"
                  "ELF\x02\x01\x01\0\0\0\0\n\xff\xfe"s,
                  "line 1: \"\x7f"
                  "ELF\" is an invalid integer",
                  0},
        TableCase{"garbage.out", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0"s,
                  "line 5: List index (0) out of bounds", 0},
        // NUL is a blank like any control character.
        TableCase{"nul_separates.txt", "#Classes\0 2\n1\t0\0001\n"s, "", 1},
        TableCase{"nul_separates.out", H + "1,1:a\0,1:a,,0.5\n"s, "", 1},
        // Numbers beyond 32 bits.
        TableCase{"id_overflow.txt", "#Classes 2\n4294967297 0 1\n",
                  "line 2: \"4294967297\" is an invalid integer", 0},
        TableCase{"classes_overflow.txt", "#Classes 2147483648\n",
                  "line 1: \"2147483648\" is an invalid integer", 0},
        TableCase{"negative_overflow.txt", "#Predictions -2147483649\n",
                  "line 1: \"-2147483649\" is an invalid integer", 0},
        TableCase{"label_overflow.out", H + "1,4294967296:a,1:a,,0.5\n",
                  "line 2: \"4294967296\" is an invalid integer", 0},
        TableCase{"float_overflow.txt", "#Classes 2\n1 0 1 1e400\n", "line 2: \"1e400\" is an invalid float",
                  0},
        TableCase{"nan.txt", "#Classes 2\n1 0 1 nan\n", "line 2: \"nan\" is an invalid float", 0},
        // Counts: refused beyond the documented limits before anything is sized by them.
        TableCase{"huge_classes.txt", "#Classes 2147483647\n1 0 1\n",
                  "line 1: number of classes \"2147483647\" is not in 1..1000", 0},
        TableCase{"zero_classes.txt", "#Classes 0\n1 0 1\n",
                  "line 1: number of classes \"0\" is not in 1..1000", 0},
        TableCase{"huge_predictions.txt", "#Classes 2\n#Predictions 2000000000\n1 0 1\n",
                  "line 2: number of models \"2000000000\" is not in 1..1000000", 0},
        // At the limit the weight table is a few MB, and the short data line ends the read.
        TableCase{"limit_predictions.txt", "#Classes 2\n#Predictions 1000000\n1 0 1\n",
                  "line 3: List index (3) out of bounds", 0},
        TableCase{"huge_label.out", H + "1,1001:a,1:a,,\n",
                  "line 2: actual class label \"1001\" is not in 1..1000", 0},
        // Line ends.
        TableCase{"cr_only.txt", "#Classes 2\r#Predictions 1\r1 0 1\r2 1 0\r", "", 2},
        TableCase{"mixed.txt", "#Classes 2\r\n1 0 1\n2 1 0\r3 1 1\r\n\n", "", 3},
        TableCase{"cr_only.out", "inst#,actual,predicted,error,prediction\r1,1:a,1:a,,0.5\r2,2:b,1:a,+,0.6\r",
                  "", 2},
        // CSV: NUL is an ordinary byte of a field; a quote that never closes names its line.
        TableCase{"nul.csv", "y_true,y_pred\na\0b,a\0b\n\0,\0\n"s, "", 2},
        TableCase{"never_closed.csv", "y_true,y_pred\na,b\n\"a,b\nc,d\n",
                  "line 3: a quoted field that is never closed (expected a closing \")", 0},
        TableCase{
            "garbage.csv", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0"s,
            "line 1: no experimental class column (expected one named y_true, experimental, exp, actual, "
            "observed, true, label, class or target, or one chosen) in the header \"\x89PNG\": choose it "
            "with "
            "--exp COL, or in the window's column dialog",
            0},
        TableCase{"mixed.out", "Relation: x\r\n" + H + "1,1:a,1:a,,0.5\r2,2:b,1:a,+,\r\n\r\n3,x", "", 2}),
    CaseName<TableCase>);

// One line of 64 MiB in each reader: the message quotes only the start of the field, and memory
// stays in proportion to the file.
struct HugeLineCase {
  const char* Name;
  std::string Head, Unit, Tail;
  std::string Message;
  std::uint64_t Bytes = kHuge;
};

void PrintTo(const HugeLineCase& C, std::ostream* Os) { *Os << C.Name; }

class HugeLine : public testing::TestWithParam<HugeLineCase> {};

TEST_P(HugeLine, BoundedMemoryAndShortMessage) {
  const HugeLineCase& C = GetParam();
  Scratch D;
  const std::string Path = D / C.Name;
  const std::uint64_t Size = robust::WriteRepeated(Path, C.Head, C.Unit, C.Bytes, C.Tail);
  testing::FLAGS_gtest_death_test_style = "fast";
  // A forked child starts its peak at the memory in use at the fork, not at the parent's peak.
  EXPECT_EXIT(
      {
        const std::uint64_t Before = robust::PeakRss();
        results::AnalysisSession T;
        const std::string Msg = ReadTable(T, Path);
        const std::uint64_t Growth = robust::PeakRss() - Before;
        if (Msg != C.Message) {
          std::fprintf(stderr, "message: %s\n", Msg.c_str());
          std::_Exit(1);
        }
        if (Growth >= 3 * Size) {
          std::fprintf(stderr, "peak memory grew by %llu bytes for a file of %llu\n",
                       static_cast<unsigned long long>(Growth), static_cast<unsigned long long>(Size));
          std::_Exit(2);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// The same reads in a child whose address space is capped: a reservation of gigabytes that is
// never touched does not show in resident memory, but fails here. The sanitizers reserve
// terabytes of shadow memory, so this check runs only in plain builds.
TEST_P(HugeLine, NoHugeReservation) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "address space is not capped under the sanitizers";
#else
  const HugeLineCase& C = GetParam();
  Scratch D;
  const std::string Path = D / C.Name;
  const std::uint64_t Size = robust::WriteRepeated(Path, C.Head, C.Unit, C.Bytes, C.Tail);
  testing::FLAGS_gtest_death_test_style = "fast";
  EXPECT_EXIT(
      {
        robust::CapAddressSpace(3 * Size + (256u << 20));
        results::AnalysisSession T;
        std::string Msg;
        try {
          Msg = ReadTable(T, Path);
        } catch (const std::bad_alloc&) {
          std::_Exit(2);
        }
        std::_Exit(Msg == C.Message ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
#endif
}

const std::string kOnes64 = std::string(64, '1');

INSTANTIATE_TEST_SUITE_P(
    Readers, HugeLine,
    testing::Values(
        // A number of 64 Mi digits.
        HugeLineCase{"digits.txt", "#Classes 2\n", "1", "\n",
                     "line 2: \"" + kOnes64 + "...\" is an invalid integer"},
        // A valid data line followed by 32 Mi ignored fields.
        HugeLineCase{"fields.txt", "#Classes 2\n#Predictions 1\n1 0 1 0.5", " 7", "\n", ""},
        // 16 Mi blank lines: no data line. (Fewer than 64 Mi: each line costs a loop turn, which
        // is slow in a sanitized debug build, and 16 Mi records would already reserve 1 GiB.)
        HugeLineCase{"blank_lines.txt", "", "\n", "", "line 16777217: List index (0) out of bounds",
                     16u << 20},
        // 64 Mi empty prediction columns.
        HugeLineCase{"commas.out", H, ",", "\n", "line 2: \"\" is an invalid integer"},
        // A run-information line of 32 Mi fields before the listing.
        // CSV: a header of 32 Mi columns, refused at the limit; a row of 32 Mi fields; one field
        // of 64 MiB in quotes that never close.
        HugeLineCase{"columns.csv", "y_true,y_pred", ",c", "\n",
                     "line 1: more than 1048576 columns in the header"},
        HugeLineCase{"fields.csv", "y_true,y_pred\na,a", ",x", "\n",
                     "line 2: 33554434 fields, expected 2 as in the header"},
        HugeLineCase{"open_quote.csv", "y_true,y_pred\na,\"", "x", "\n",
                     "line 2: a quoted field that is never closed (expected a closing \")"},
        HugeLineCase{"relation.out", "Relation: a.sdf", " b", "\n" + H + "1,1:a,1:a,,\n", ""}),
    CaseName<HugeLineCase>);

// Confidences near the double limit overflow the vote sums; the vote file must still read back.
// Compound 2: class 1 sums to -inf, so class 0 (sum 0) wins; neither share is defined.
TEST(VoteOfHugeConfidences, FileReadsBack) {
  Scratch D;
  results::AnalysisSession T;
  T.openText(D / "t.txt", "#Classes 2\n#Predictions 2\n1 0 0 0 1e308 1e308\n2 1 1 1 -1e308 -1e308\n",
             results::TableFormat::Tagged);
  T.setStructureFile(D / "set.sdf");
  std::vector<std::string> Memo;
  results::StringsSink Sink(Memo);
  T.vote({true, true}, Sink);
  EXPECT_EQ(ReadFile(D / "Vote.txt"),
            "#SDF " + D / "set.sdf" + "\n#Classes 2\n#Predictions 1\n#Weights 1\n1 0 0 0\n2 1 0 0\n");
  results::AnalysisSession Back;
  EXPECT_NO_THROW(Back.open(D / "Vote.txt", results::TableFormat::Tagged));
  EXPECT_EQ(Back.compoundCount(), 2);
}

// ---- structure files --------------------------------------------------------------------------

std::string Counts(const std::string& Atoms, const std::string& Bonds) {
  return Atoms + Bonds + "  0  0  0  0  0  0  0  0999 V2000";
}
std::string Atom(const std::string& XYZ, const std::string& Sym) {
  return XYZ + " " + Sym + std::string(3 - std::min<std::size_t>(3, Sym.size()), ' ') +
         " 0  0  0  0  0  0  0  0  0  0  0  0";
}
const std::string kXYZ0 = "    0.0000    0.0000    0.0000";
const std::string kXYZ1 = "    1.5000    0.0000    0.0000";
std::string Record(const std::string& CountsLine, const std::vector<std::string>& Body) {
  std::string S = "name\n  prog\n\n" + CountsLine + "\n";
  for (const auto& L : Body) S += L + "\n";
  return S + "M  END\n$$$$\n";
}

struct SdCase {
  const char* Name;
  std::string Text;
  std::string Messages;  // every message of the viewer, joined by "|"
  bool Displayed;        // record 1 is shown
  int Lines;             // bond lines drawn; -1: not checked
};

void PrintTo(const SdCase& C, std::ostream* Os) { *Os << C.Name; }

class SdDamage : public testing::TestWithParam<SdCase> {};

TEST_P(SdDamage, GivesItsMessage) {
  const SdCase& C = GetParam();
  Scratch D;
  const std::string Path = D / C.Name;
  WriteFile(Path, C.Text);
  std::string Msgs;
  auto Add = [&Msgs](const std::string& M) { Msgs += (Msgs.empty() ? "" : "|") + M; };
  molview::StructureFile Core([&](molview::MessageKind, const std::string& M) { Add(M); });
  Core.loadSdFile(Path);
  Core.showRecord(1);
  EXPECT_EQ(Core.hasStructure(), C.Displayed);
  int Lines = 0;
  if (Core.hasStructure()) {
    molview::RecordingCanvas Cv;
    molview::drawStructure(Core.molecule(), Core.settings(), Cv, {0, 0, 400, 300},
                           [&](molview::MessageKind, const std::string& M) { Add(M); });
    for (const auto& P : Cv.primitives) {
      Lines += P.kind == molview::PrimitiveKind::Line;
      // Near the 32-bit limits the drawing's own integer offsets would overflow.
      for (const auto& Pt : P.points) {
        EXPECT_LT(std::abs(static_cast<long long>(Pt.x)), 1LL << 25)
            << molview::formatPrimitive(P, molview::PrimitiveFormat::Compact);
        EXPECT_LT(std::abs(static_cast<long long>(Pt.y)), 1LL << 25)
            << molview::formatPrimitive(P, molview::PrimitiveFormat::Compact);
      }
    }
  }
  // A reader's message names the file and the record's first line.
  std::string Want = C.Messages;
  if (const auto At = Want.find("{record 1}"); At != std::string::npos)
    Want.replace(At, 10, "File \"" + Path + "\", line 1: ");
  EXPECT_EQ(Msgs, Want);
  if (C.Lines >= 0) {
    EXPECT_EQ(Lines, C.Lines);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, SdDamage,
    testing::Values(
        SdCase{"empty.sdf", "", "", false, 0},
        SdCase{"garbage.sdf",
               "\x7f"
               "ELF\x02\x01\0\0\xff\xfe$$$$\n\x01\x02"s,
               "{record 1}Read quantity; error: Mol. no. 1", false, 0},
        // NULs are padding: a counts line of NULs reads as no atoms and no bonds.
        SdCase{"nul_counts.sdf", "a\nb\nc\n\0\0\0\0\0\0\nM  END\n$$$$\n"s, "", true, 0},
        // The atom count has three columns: "1000000" promises 100 atoms, which are not there.
        SdCase{"million_atoms.sdf", Record(Counts("1000000", ""), {Atom(kXYZ0, "C")}),
               "{record 1}Read quantity; error: Mol. no. 1", false, 0},
        SdCase{"max_counts.sdf", Record(Counts("999", "999"), {Atom(kXYZ0, "C")}),
               "{record 1}Read quantity; error: Mol. no. 1", false, 0},
        SdCase{"negative_count.sdf", Record(Counts(" -1", "  0"), {}),
               "{record 1}Read quantity; error: Mol. no. 1", false, 0},
        // Bonds to atoms that do not exist are skipped by the drawing; the good bond is drawn.
        SdCase{"bond_to_0.sdf",
               Record(Counts("  2", "  2"),
                      {Atom(kXYZ0, "C"), Atom(kXYZ1, "C"), "  0  1  1  0", "  1  2  1  0"}),
               "", true, 1},
        // Ten digits do not fit the three-column field: read as atoms 100 and 0.
        SdCase{"bond_to_1e9.sdf",
               Record(Counts("  2", "  2"),
                      {Atom(kXYZ0, "C"), Atom(kXYZ1, "C"), "1000000000  1  0", "  1  2  2  0"}),
               "", true, 2},
        SdCase{"bond_beyond.sdf",
               Record(Counts("  2", "  1"), {Atom(kXYZ0, "C"), Atom(kXYZ1, "C"), "  1999  2  0"}), "", true,
               0},
        // A symbol of non-ASCII bytes is no element but is drawn; a cut multi-byte sequence too.
        SdCase{
            "utf8_symbol.sdf",
            Record(Counts("  2", "  1"), {Atom(kXYZ0, "\xC3\x84"), Atom(kXYZ1, "C\xE2\x82"), "  1  2  1  0"}),
            "", true, 1},
        SdCase{"latin1_symbol.sdf", Record(Counts("  1", "  0"), {Atom(kXYZ0, "\xE9\xFF\x80")}), "", true, 0},
        // An extent beyond the double range collapses the picture; it must still paint.
        SdCase{"huge_coordinate.sdf",
               Record(Counts("  2", "  1"), {"    -1e308     1e308    0.0000 C   0  0",
                                             "     1e308    -1e308    0.0000 C   0  0", "  1  2  2  0"}),
               "", true, -1},
        // Equal y near the double limit: the centre of the y range overflows to infinity.
        SdCase{"huge_equal_y.sdf",
               Record(Counts("  2", "  1"), {"    0.0000     1e308    0.0000 O   0  0",
                                             " 1000.0000     1e308    0.0000 N   0  0", "  1  2  2  0"}),
               "", true, -1},
        // Equal x near the limit: the pixel position is lost in the cancellation of two huge terms.
        SdCase{"huge_equal_x.sdf",
               Record(Counts("  2", "  1"), {"     1e308    0.0000    0.0000 C   0  0",
                                             "     1e308 1000.0000    0.0000 C   0  0", "  1  2  1  0"}),
               "", true, -1},
        SdCase{"cr_only.sdf", "a\rb\rc\r  1  0\r" + Atom(kXYZ0, "N") + "\rM  END\r$$$$\r", "", true, 0},
        SdCase{
            "mixed.sdf",
            "a\r\nb\nc\r  2  1\r\n" + Atom(kXYZ0, "N") + "\n" + Atom(kXYZ1, "O") + "\r  1  2  2  0\r\n$$$$",
            "", true, 2}),
    CaseName<SdCase>);

TEST(SdDamage, EveryEmptyRecordOfALargeFileIsIndexed) {
  Scratch D;
  const std::string Path = D / "many.sdf";
  // Over 200,000 separator lines, more than the index once held.
  const auto Records =
      static_cast<std::int32_t>(robust::WriteRepeated(Path, "", "$$$$\n", 5 * 200000, "") / 5);
  ASSERT_GT(Records, 200000);
  std::vector<std::string> Msgs;
  molview::StructureFile Core([&](molview::MessageKind, const std::string& M) { Msgs.push_back(M); });
  Core.loadSdFile(Path);
  EXPECT_EQ(Core.recordCount(), Records);
  EXPECT_EQ(Msgs, std::vector<std::string>{});
  // An empty record is refused by its reader, by number and place, wherever it is.
  Core.showRecord(150000);
  EXPECT_FALSE(Core.hasStructure());
  EXPECT_EQ(Msgs, std::vector<std::string>{"File \"" + Path +
                                           "\", line 150000: Read quantity; error: Mol. no. 150000"});
}

TEST(SdDamage, HugeHeaderLineStaysInProportion) {
  Scratch D;
  const std::string Path = D / "huge.sdf";
  const std::uint64_t Size = robust::WriteRepeated(
      Path, "", "name ", kHuge,
      "\nprog\n\n" + Counts("  1", "  0") + "\n" + Atom(kXYZ0, "S") + "\nM  END\n$$$$\n");
  // Measured in a child process: its peak starts at what it holds when it begins, not at the
  // most an earlier test of this process once held, which would hide any growth below that.
  testing::FLAGS_gtest_death_test_style = "fast";
  EXPECT_EXIT(
      {
        const std::uint64_t Before = robust::PeakRss();
        molview::StructureFile Core;
        Core.loadSdFile(Path);
        Core.showRecord(1);
        if (!Core.hasStructure()) std::_Exit(2);
        std::_Exit(robust::PeakRss() - Before < 3 * Size ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The single-molfile reader: the same damage through the list path.
struct MolCase {
  const char* Name;
  std::vector<std::string> Lines;
  std::string Message;  // viewer message or conversion error
  bool Displayed;
};

void PrintTo(const MolCase& C, std::ostream* Os) { *Os << C.Name; }

class MolfileDamage : public testing::TestWithParam<MolCase> {};

TEST_P(MolfileDamage, GivesItsMessage) {
  const MolCase& C = GetParam();
  std::string Msgs;
  molview::StructureFile Core([&](molview::MessageKind, const std::string& M) { Msgs += M; });
  try {
    Core.loadMolfileLines(C.Lines);
  } catch (const molview::ConvertError& E) {
    Msgs += E.what();
  }
  EXPECT_EQ(Msgs, C.Message);
  EXPECT_EQ(Core.hasStructure(), C.Displayed);
  if (Core.hasStructure()) {
    molview::RecordingCanvas Cv;
    molview::drawStructure(Core.molecule(), Core.settings(), Cv, {0, 0, 200, 200});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, MolfileDamage,
    testing::Values(
        MolCase{"three_lines", {"a", "b", "c"}, "", false},
        MolCase{"binary_counts",
                {"a", "b", "c",
                 "\x01\xff\x7f"
                 "abc"},
                "Erreur",
                false},
        MolCase{"nul_counts", {"a", "b", "c", std::string(6, '\0')}, "", true},
        MolCase{"million_atoms", {"a", "b", "c", "1000000  0", Atom(kXYZ0, "C")}, "Input file error", false},
        MolCase{"overflow_count", {"a", "b", "c", "99999999999"}, "Input file error", false},
        MolCase{"empty_x",
                {"a", "b", "c", "  1  0", "                    0.0000 C   0  0"},
                "\"\" is an invalid float",
                false},
        MolCase{"bond_to_0",
                {"a", "b", "c", "  2  1", Atom(kXYZ0, "C"), Atom(kXYZ1, "O"), "  0  2  1  0"},
                "",
                true},
        MolCase{"bond_to_1e9",
                {"a", "b", "c", "  2  1", Atom(kXYZ0, "C"), Atom(kXYZ1, "O"), "1000000000  1  0"},
                "",
                true},
        MolCase{"utf8_symbol", {"a", "b", "c", "  1  0", Atom(kXYZ0, "\xE2\x82\xAC")}, "", true}),
    CaseName<MolCase>);

}  // namespace
