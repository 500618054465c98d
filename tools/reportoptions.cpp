/*
 * Turns the arguments after the program name into a TReportOptions and throws a TUsageError for
 * anything that cannot run. A single pass takes each argument as the table, the "--" marker or an
 * option. Option values go through the number, vote and size readers, and repeated options are
 * refused. A second step then checks which options go together and derives the table kind and the
 * image format from the file names. --help returns before that step, so it is accepted beside
 * anything.
 */
#include "reportoptions.h"

#include <charconv>
#include <cctype>

namespace qmreport {

namespace {

// A plain decimal number, no sign, no blanks: what a user types for a model, class or record.
std::optional<std::int32_t> ParseCount(const std::string& S) {
  std::int32_t V = 0;
  // The leading-digit test rejects signs and blanks, which from_chars would partly accept ("-1").
  // The full-length test rejects trailing text such as "12a", and a value too large for 32 bits
  // fails through the error code.
  if (S.empty() || !std::isdigit(static_cast<unsigned char>(S[0]))) return std::nullopt;
  auto [P, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
  if (Ec != std::errc() || P != S.data() + S.size()) return std::nullopt;
  return V;
}

std::string Extension(const std::string& Path) {
  // Only the last path component is searched, so "a.d/name" has no extension and "x.tar.gz" gives
  // ".gz".
  const auto Slash = Path.find_last_of('/');
  const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
  const auto Dot = Name.find_last_of('.');
  return Dot == std::string::npos ? std::string() : Name.substr(Dot);
}

std::string Lower(std::string S) {
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (auto& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

[[noreturn]] void Fail(const std::string& Msg) { throw TUsageError(Msg); }

std::int32_t NeedCount(const std::string& Opt, const std::string& V, std::int32_t Min) {
  const auto N = ParseCount(V);
  // The message's wording covers only a Min of 0 or 1.
  if (!N || *N < Min)
    Fail(Opt + ": expected " + (Min > 0 ? "a number from 1 on" : "a number from 0 on") +
         ", got \"" + V + "\"");
  return *N;
}

TVoteRequest ParseVote(const std::string& V) {
  TVoteRequest R;
  if (V == "all") {
    R.All = true;
    return R;
  }
  if (V == "none") return R;
  // Items are split at each comma, so an empty item, as in "1,,2" or "3,", fails. A repeated
  // number such as "2,2" is kept twice, and 0 is refused.
  std::size_t Start = 0;
  while (true) {
    const auto Comma = V.find(',', Start);
    const std::string Item = V.substr(Start, Comma == std::string::npos ? std::string::npos : Comma - Start);
    const auto N = ParseCount(Item);
    if (!N || *N < 1)
      Fail("--vote: expected model numbers from 1 on separated by commas, \"all\" or \"none\", got \"" + V +
           "\"");
    R.Models.push_back(*N);
    if (Comma == std::string::npos) break;
    Start = Comma + 1;
  }
  return R;
}

void ParseSize(const std::string& V, TReportOptions& O) {
  // The split is at the first lowercase 'x': "422x288" gives 422 by 288, while "422X288" and
  // "1x2x3" fail. Nothing is stored unless both sides pass.
  const auto X = V.find('x');
  const auto W = X == std::string::npos ? std::nullopt : ParseCount(V.substr(0, X));
  const auto H = X == std::string::npos ? std::nullopt : ParseCount(V.substr(X + 1));
  if (!W || !H || *W < 1 || *H < 1 || *W > MaxImageSide || *H > MaxImageSide)
    Fail("--size: expected WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(MaxImageSide) + ", got \"" + V +
         "\"");
  O.Width = *W;
  O.Height = *H;
}

}  // namespace

TTableKind TableKindOf(const std::string& Path) {
  const std::string E = Extension(Path);
  // Only these exact spellings count, so ".Txt" selects no reader.
  if (E == ".txt" || E == ".TXT") return TTableKind::Tagged;
  if (E == ".out" || E == ".OUT") return TTableKind::Weka;
  return TTableKind::None;
}

TReportOptions ParseReportArgs(const std::vector<std::string>& Args) {
  TReportOptions O;
  bool HaveTable = false, SizeGiven = false, OptionsEnded = false;
  for (std::size_t I = 0; I < Args.size(); ++I) {
    std::string A = Args[I];
    // A lone "-", anything not starting with '-', and every argument after "--" is the table; a
    // second such argument is an error.
    if (OptionsEnded || A.size() < 2 || A[0] != '-') {
      if (HaveTable) Fail("more than one TABLE: \"" + O.Table + "\" and \"" + A + "\"");
      O.Table = A;
      HaveTable = true;
      continue;
    }
    if (A == "--") {
      OptionsEnded = true;
      continue;
    }
    std::optional<std::string> Inline;  // --opt=VALUE
    // Only long options are split at '=', so "--size=10x10" carries its value, while "-h=x" stays
    // whole and is reported as an unknown option.
    if (const auto Eq = A.find('='); A.rfind("--", 0) == 0 && Eq != std::string::npos) {
      Inline = A.substr(Eq + 1);
      A = A.substr(0, Eq);
    }
    auto Value = [&]() -> std::string {
      if (Inline) return *Inline;
      // The next argument is taken whatever it is, so "--sdf --ops" sets the SD path to "--ops".
      if (I + 1 >= Args.size()) Fail(A + ": missing value");
      return Args[++I];
    };
    auto Once = [&](bool Given) {
      if (Given) Fail(A + " given twice");
    };
    auto NoValue = [&] {
      if (Inline) Fail(A + " takes no value");
    };

    if (A == "--help" || A == "-h") {
      NoValue();
      O.Help = true;
    } else if (A == "--sdf") {
      // Once runs before Value, so a repeated option fails even when its value is missing.
      Once(O.Sdf.has_value());
      O.Sdf = Value();
    } else if (A == "--model") {
      Once(O.Model.has_value());
      O.Model = NeedCount(A, Value(), 1);
    } else if (A == "--class") {
      const std::string V = Value();
      TClassRequest C;
      if (V == "all")
        C.All = true;
      else
        C.Cls = NeedCount(A, V, 0);
      O.Classes.push_back(C);
    } else if (A == "--vote") {
      Once(O.Vote.has_value());
      O.Vote = ParseVote(Value());
    } else if (A == "--formulas") {
      NoValue();
      O.Formulas = true;
    } else if (A == "--draw") {
      Once(O.DrawId.has_value());
      O.DrawId = NeedCount(A, Value(), 1);
    } else if (A == "--image") {
      Once(O.Image.has_value());
      O.Image = Value();
    } else if (A == "--size") {
      // SizeGiven is tracked on its own because Width and Height start at their defaults and
      // cannot show whether --size was given.
      Once(SizeGiven);
      SizeGiven = true;
      ParseSize(Value(), O);
    } else if (A == "--ops") {
      NoValue();
      O.Ops = true;
    } else {
      Fail("unknown option " + A);
    }
  }
  if (O.Help) return O;

  if (HaveTable) {
    O.Kind = TableKindOf(O.Table);
    if (O.Kind == TTableKind::None)
      Fail("TABLE must end in .txt or .TXT (tagged table) or .out or .OUT (Weka listing): \"" + O.Table + "\"");
  } else {
    // Without a table, only the SD actions can run, and they need --sdf to name the file.
    if (!O.Sdf || !(O.Formulas || O.DrawId))
      Fail(O.Sdf ? "without TABLE only --formulas and --draw can run" : "TABLE missing");
    if (O.Model || !O.Classes.empty() || O.Vote) Fail("--model, --class and --vote need a TABLE");
  }
  // Exactly one of --image and --ops must go with --draw, and none of them, nor --size, is allowed
  // without it.
  if (O.DrawId) {
    if (!O.Image && !O.Ops) Fail("--draw needs --image FILE or --ops");
    if (O.Image && O.Ops) Fail("--ops prints the drawing instead of writing an image: give --image or --ops");
  } else if (O.Image || O.Ops || SizeGiven) {
    Fail("--image, --size and --ops go with --draw");
  }
  if (O.Image) {
    // Unlike the table's extension, the image's extension is compared ignoring case, so "OUT.PNG"
    // is written as PNG.
    const std::string E = Lower(Extension(*O.Image));
    if (E != ".png" && E != ".svg") Fail("--image: the file name must end in .png or .svg: \"" + *O.Image + "\"");
    O.ImageSvg = E == ".svg";
  }
  return O;
}

const char* UsageHint() {
  return "Usage: quillmark-report [OPTIONS] [TABLE]\n"
         "Try 'quillmark-report --help' for the options.\n";
}

const char* UsageText() {
  // The default size given here must match the Width and Height defaults of TReportOptions.
  return "Usage: quillmark-report [OPTIONS] [TABLE]\n"
         "\n"
         "Prints the report that the Quillmark window writes for a prediction table, one line\n"
         "per report line, and writes the same ROC and vote files. TABLE is a tagged table\n"
         "(.txt, .TXT) or a Weka prediction listing (.out, .OUT).\n"
         "\n"
         "Options (the actions run in this order, whatever the order given):\n"
         "  --sdf PATH        use this SD file instead of the one the table names\n"
         "  --model N         switch to model N (1 = the first) and print its matrix and accuracies\n"
         "  --class C         per-class report of class C (0 = the first) and its ROC<C>.csv\n"
         "                    beside the SD file; repeatable; 'all' for every class\n"
         "  --vote LIST       majority vote of the models in LIST (1-based, comma-separated),\n"
         "                    'all' or 'none'; writes Vote.txt beside the SD file\n"
         "  --formulas        one line per SD record: ID, formula and molecular weight,\n"
         "                    separated by tabs; TABLE may be omitted when --sdf is given\n"
         "  --draw ID         draw SD record ID as the viewer does, either\n"
         "    --image FILE    into a PNG or SVG image (by FILE's extension), or\n"
         "    --ops           as drawing operations on standard output, one per line\n"
         "    --size WxH      the drawing area in pixels (default 422x288)\n"
         "  --help            show this text\n"
         "\n"
         "Exit status: 0 success; 1 a reader or file error (its message on standard error);\n"
         "2 a usage error.\n";
}

}  // namespace qmreport
