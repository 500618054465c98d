// The ROC curve and vote files appear complete or not at all: when the file cannot be written the
// error names its path, the previous file of that name is unchanged and no temporary file is left.
//
// The tests run as root, for whom a read-only folder is no obstacle, so the failures are made in
// ways root cannot step around: a folder that does not exist, a folder standing where the file
// should go, and a file-size limit (RLIMIT_FSIZE) that makes the write fail as a full disk would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis_session.h"
#include "robustutil.h"

using Scratch = TempDir;

namespace {

const char* const kTable =
    "#Classes 2\n#Predictions 2\n"
    "1 0 0 1 0.9 0.6\n2 1 1 1 0.8 0.7\n3 1 0 1 0.4 0.9\n4 0 0 0 0.7 0.2\n";

// The table read as if from Folder, with no structure file: its files go to Folder.
void LoadTable(results::AnalysisSession& T, const std::string& Folder) {
  T.openText(Folder + "/table.txt", kTable, results::TableFormat::Tagged);
}

// The per-class report of class 0, which writes ROC0.csv.
void WriteRoc(results::AnalysisSession& T) {
  std::vector<std::string> Memo;
  results::StringsSink Sink(Memo);
  T.forgetReportedClass();
  T.reportClass(0, Sink);
}

void WriteVote(results::AnalysisSession& T) {
  std::vector<std::string> Memo;
  results::StringsSink Sink(Memo);
  T.vote({true, true}, Sink);
}

// Runs F with writes to regular files limited to Bytes; the limit signal is ignored so the write
// fails with EFBIG, the way a full disk makes it fail with ENOSPC.
void WithFileSizeLimit(rlim_t Bytes, const std::function<void()>& F) {
  rlimit Old{};
  ::getrlimit(RLIMIT_FSIZE, &Old);
  struct sigaction Ign {
  }, OldSig{};
  Ign.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &Ign, &OldSig);
  rlimit L{Bytes, Old.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &L);
  try {
    F();
  } catch (...) {
    ::setrlimit(RLIMIT_FSIZE, &Old);
    ::sigaction(SIGXFSZ, &OldSig, nullptr);
    throw;
  }
  ::setrlimit(RLIMIT_FSIZE, &Old);
  ::sigaction(SIGXFSZ, &OldSig, nullptr);
}

struct Writer {
  const char* Name;
  const char* File;
  void (*Write)(results::AnalysisSession&);
};

const Writer kWriters[] = {{"Roc", "ROC0.csv", WriteRoc}, {"Vote", "Vote.txt", WriteVote}};

void PrintTo(const Writer& W, std::ostream* Os) { *Os << W.Name; }

class WrittenFile : public testing::TestWithParam<Writer> {};

std::string CreateErrorOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const results::FileCreateError& E) {
    return E.what();
  }
  return "";
}

TEST_P(WrittenFile, MissingFolderNamesThePath) {
  Scratch D;
  results::AnalysisSession T;
  LoadTable(T, D / "gone");
  const std::string Target = D / "gone/" + GetParam().File;
  EXPECT_EQ(CreateErrorOf([&] { GetParam().Write(T); }),
            "Unable to create file \"" + Target + "\": No such file or directory");
  EXPECT_TRUE(D.Names().empty());
}

TEST_P(WrittenFile, FolderInTheWayStaysAndNoTemporaryIsLeft) {
  Scratch D;
  const std::string Target = D / GetParam().File;
  std::filesystem::create_directory(Target);
  WriteFile(Target + "/inside", "kept\n");
  results::AnalysisSession T;
  LoadTable(T, D.Path().string());
  EXPECT_EQ(CreateErrorOf([&] { GetParam().Write(T); }),
            "Unable to create file \"" + Target + "\": Is a directory");
  EXPECT_EQ(D.Names(), std::vector<std::string>{GetParam().File});
  EXPECT_EQ(ReadFile(Target + "/inside"), "kept\n");
}

TEST_P(WrittenFile, FullDiskKeepsThePreviousFile) {
  Scratch D;
  const std::string Target = D / GetParam().File;
  const std::string Previous = "previous contents, longer than the limit below\n";
  WriteFile(Target, Previous);
  results::AnalysisSession T;
  LoadTable(T, D.Path().string());
  std::string Msg;
  WithFileSizeLimit(16, [&] { Msg = CreateErrorOf([&] { GetParam().Write(T); }); });
  EXPECT_EQ(Msg, "Unable to create file \"" + Target + "\": File too large");
  EXPECT_EQ(ReadFile(Target), Previous);
  EXPECT_EQ(D.Names(), std::vector<std::string>{GetParam().File});
}

TEST_P(WrittenFile, SuccessReplacesTheWholeFile) {
  Scratch D;
  const std::string Target = D / GetParam().File;
  // '@' appears in neither file (temporary folder names are letters and digits).
  WriteFile(Target, std::string(100000, '@'));
  results::AnalysisSession T;
  LoadTable(T, D.Path().string());
  GetParam().Write(T);
  const std::string Now = ReadFile(Target);
  EXPECT_EQ(Now.find('@'), std::string::npos) << "nothing of the longer previous file may remain";
  ASSERT_FALSE(Now.empty());
  EXPECT_EQ(Now.back(), '\n');
  EXPECT_EQ(D.Names(), std::vector<std::string>{GetParam().File});
}

INSTANTIATE_TEST_SUITE_P(Reports, WrittenFile, testing::ValuesIn(kWriters),
                         [](const testing::TestParamInfo<Writer>& I) { return std::string(I.param.Name); });

// A received table names its structure file; it must not decide where files are written. The
// ROC and vote files go beside the structure file only when that is a regular file outside the
// system's folders, else beside the table; an output folder wins over both.
struct Placement {
  const char* Name;
  std::string Sdf;     // the table's "#SDF" entry; "{D}" stands for the scratch folder
  std::string Output;  // the session's output folder ("" = none), "{D}" as above
  std::string Folder;  // where the files must appear, relative to the scratch folder
};

void PrintTo(const Placement& P, std::ostream* Os) { *Os << P.Name; }

class SideFiles : public testing::TestWithParam<Placement> {};

std::string InScratch(std::string Text, const Scratch& D) {
  if (const auto At = Text.find("{D}"); At != std::string::npos) Text.replace(At, 3, D.Path().string());
  return Text;
}

TEST_P(SideFiles, GoWhereTheRuleSays) {
  Scratch D;
  for (const char* Folder : {"table", "out", "victim", "sd"})
    std::filesystem::create_directories(D.Path() / Folder);
  WriteFile(D / "victim/ROC0.csv", "victim's\n");
  WriteFile(D / "victim/Vote.txt", "victim's\n");
  WriteFile(D / "sd/set.sdf", "\n");
  results::AnalysisSession T;
  T.openText(D / "table/t.txt", "#SDF " + InScratch(GetParam().Sdf, D) + "\n" + kTable,
             results::TableFormat::Tagged);
  T.setOutputFolder(InScratch(GetParam().Output, D));
  WriteRoc(T);
  WriteVote(T);
  const std::string Folder = D / GetParam().Folder;
  EXPECT_NE(ReadFile(Folder + "/ROC0.csv").find("Threshold"), std::string::npos);
  EXPECT_NE(ReadFile(Folder + "/Vote.txt").find("#Predictions 1"), std::string::npos);
  EXPECT_EQ(ReadFile(D / "victim/ROC0.csv"), "victim's\n");
  EXPECT_EQ(ReadFile(D / "victim/Vote.txt"), "victim's\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rule, SideFiles,
    testing::Values(Placement{"MissingFileElsewhere", "../victim/x.sdf", "", "table"},
                    Placement{"MissingFileAbsolute", "{D}/victim/x.sdf", "", "table"},
                    Placement{"Device", "/dev/zero", "", "table"},
                    Placement{"Folder", "{D}/victim", "", "table"},
                    Placement{"RegularFileInASystemFolder", "/etc/passwd", "", "table"},
                    Placement{"RegularFile", "{D}/sd/set.sdf", "", "sd"},
                    Placement{"RegularFileRelativeToTheTable", "../sd/set.sdf", "", "sd"},
                    Placement{"OutputFolder", "{D}/sd/set.sdf", "{D}/out", "out"}),
    [](const testing::TestParamInfo<Placement>& I) { return std::string(I.param.Name); });

// Nothing is written into a system folder, even beside a table there.
TEST(SideFiles, NeverIntoASystemFolder) {
  results::AnalysisSession T;
  T.openText("/proc/t.txt", kTable, results::TableFormat::Tagged);
  EXPECT_EQ(CreateErrorOf([&] { WriteRoc(T); }), "Unable to create file \"/proc/ROC0.csv\": a system folder");
  EXPECT_EQ(CreateErrorOf([&] { WriteVote(T); }),
            "Unable to create file \"/proc/Vote.txt\": a system folder");

  // Nor through a link that a received folder holds in the file's place.
  Scratch D;
  std::filesystem::create_symlink("/proc/quillmark-roc", D / "ROC0.csv");
  LoadTable(T, D.Path().string());
  EXPECT_EQ(CreateErrorOf([&] { WriteRoc(T); }),
            "Unable to create file \"" + (D / "ROC0.csv") + "\": a system folder");
}

}  // namespace
