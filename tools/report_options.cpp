#include "report_options.h"

#include <cctype>
#include <charconv>

namespace qmreport {

namespace {

// A plain decimal number, no sign, no blanks: what a user types for a model, class or record.
std::optional<std::int32_t> parseCount(const std::string& s) {
  std::int32_t v = 0;
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string extension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

[[noreturn]] void fail(const std::string& message) { throw UsageError(message); }

std::int32_t needCount(const std::string& option, const std::string& v, std::int32_t min) {
  const auto n = parseCount(v);
  if (!n || *n < min)
    fail(option + ": expected " + (min > 0 ? "a number from 1 on" : "a number from 0 on") + ", got \"" + v +
         "\"");
  return *n;
}

VoteRequest parseVote(const std::string& v) {
  VoteRequest r;
  if (v == "all") {
    r.all = true;
    return r;
  }
  if (v == "none") return r;
  std::size_t start = 0;
  while (true) {
    const auto comma = v.find(',', start);
    const std::string item = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto n = parseCount(item);
    if (!n || *n < 1)
      fail("--vote: expected model numbers from 1 on separated by commas, \"all\" or \"none\", got \"" + v +
           "\"");
    r.models.push_back(*n);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return r;
}

void parseSize(const std::string& v, ReportOptions& o) {
  const auto x = v.find('x');
  const auto w = x == std::string::npos ? std::nullopt : parseCount(v.substr(0, x));
  const auto h = x == std::string::npos ? std::nullopt : parseCount(v.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxImageSide || *h > kMaxImageSide)
    fail("--size: expected WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxImageSide) + ", got \"" +
         v + "\"");
  o.width = *w;
  o.height = *h;
}

}  // namespace

ReportOptions parseReportArgs(const std::vector<std::string>& args) {
  ReportOptions o;
  bool haveTable = false, sizeGiven = false, optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      if (haveTable) fail("more than one TABLE: \"" + o.table + "\" and \"" + a + "\"");
      o.table = a;
      haveTable = true;
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    std::optional<std::string> inlineValue;  // --opt=VALUE
    if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = a.substr(eq + 1);
      a = a.substr(0, eq);
    }
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) fail(a + ": missing value");
      return args[++i];
    };
    auto once = [&](bool given) {
      if (given) fail(a + " given twice");
    };
    auto noValue = [&] {
      if (inlineValue) fail(a + " takes no value");
    };

    if (a == "--help" || a == "-h") {
      noValue();
      o.help = true;
    } else if (a == "--sdf") {
      once(o.structureFile.has_value());
      o.structureFile = value();
    } else if (a == "--model") {
      once(o.model.has_value());
      o.model = needCount(a, value(), 1);
    } else if (a == "--class") {
      const std::string v = value();
      ClassRequest c;
      if (v == "all")
        c.all = true;
      else
        c.cls = needCount(a, v, 0);
      o.classes.push_back(c);
    } else if (a == "--vote") {
      once(o.vote.has_value());
      o.vote = parseVote(value());
    } else if (a == "--formulas") {
      noValue();
      o.formulas = true;
    } else if (a == "--draw") {
      once(o.drawId.has_value());
      o.drawId = needCount(a, value(), 1);
    } else if (a == "--image") {
      once(o.image.has_value());
      o.image = value();
    } else if (a == "--size") {
      once(sizeGiven);
      sizeGiven = true;
      parseSize(value(), o);
    } else if (a == "--plot") {
      once(o.plot.has_value());
      const std::string v = value();
      if (v != "roc" && v != "pr") fail("--plot: expected roc or pr, got \"" + v + "\"");
      o.plot = v == "roc" ? PlotKind::Roc : PlotKind::PrecisionRecall;
    } else if (a == "--ops") {
      noValue();
      o.ops = true;
    } else {
      fail("unknown option " + a);
    }
  }
  if (o.help) return o;

  if (haveTable) {
    o.format = results::tableFormatOf(o.table);
    if (!o.format)
      fail("TABLE must end in .txt or .TXT (tagged table) or .out or .OUT (Weka listing): \"" + o.table +
           "\"");
  } else {
    if (!o.structureFile || !(o.formulas || o.drawId))
      fail(o.structureFile ? "without TABLE only --formulas and --draw can run" : "TABLE missing");
    if (o.model || !o.classes.empty() || o.vote) fail("--model, --class and --vote need a TABLE");
  }
  if (o.plot) {
    if (o.drawId) fail("--plot and --draw each make a picture: give one of them");
    if (o.classes.size() != 1 || o.classes.front().all) fail("--plot needs exactly one --class C");
    if (!o.image && !o.ops) fail("--plot needs --image FILE or --ops");
    if (o.image && o.ops) fail("--ops prints the drawing instead of writing an image: give --image or --ops");
  } else if (o.drawId) {
    if (!o.image && !o.ops) fail("--draw needs --image FILE or --ops");
    if (o.image && o.ops) fail("--ops prints the drawing instead of writing an image: give --image or --ops");
  } else if (o.image || o.ops || sizeGiven) {
    fail("--image, --size and --ops go with --draw");
  }
  if (o.image) {
    const std::string E = lower(extension(*o.image));
    if (E != ".png" && E != ".svg")
      fail("--image: the file name must end in .png or .svg: \"" + *o.image + "\"");
    o.imageSvg = E == ".svg";
  }
  return o;
}

const char* usageHint() {
  return "Usage: quillmark-report [OPTIONS] [TABLE]\n"
         "Try 'quillmark-report --help' for the options.\n";
}

const char* usageText() {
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
         "  --plot roc|pr     with one --class C: its ROC or precision-recall curve under the\n"
         "                    current model, into --image FILE or as --ops (--size as above)\n"
         "  --help            show this text\n"
         "\n"
         "Exit status: 0 success; 1 a reader or file error (its message on standard error);\n"
         "2 a usage error.\n";
}

}  // namespace qmreport
