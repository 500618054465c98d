// Writes a generated table, or reads one the way the window does, so that peak memory can be
// measured from outside (/usr/bin/time -v):
//   results_tabletool gen FILE COMPOUNDS MODELS
//   results_tabletool load FILE
//   results_tabletool gencsv FILE ROWS MODELS
//   results_tabletool loadcsv FILE
//   results_tabletool genproba FILE ROWS MODELS
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "analysis_session.h"
#include "csvgen.h"
#include "tablegen.h"

int main(int argc, char** argv) {
  const std::string Cmd = argc > 1 ? argv[1] : "";
  if (Cmd == "gen" && argc == 5) {
    std::ofstream(argv[2], std::ios::binary) << MakeTable(std::atoi(argv[3]), std::atoi(argv[4]));
    return 0;
  }
  if (Cmd == "gencsv" && argc == 5) {
    std::ofstream(argv[2], std::ios::binary) << MakeCsvTable(std::atoi(argv[3]), std::atoi(argv[4]));
    return 0;
  }
  if (Cmd == "genproba" && argc == 5) {
    std::ofstream(argv[2], std::ios::binary) << MakeProbabilityTable(std::atoi(argv[3]), std::atoi(argv[4]));
    return 0;
  }
  if ((Cmd == "load" || Cmd == "loadcsv") && argc == 3) {
    results::AnalysisSession T;
    T.open(argv[2], Cmd == "load" ? results::TableFormat::Tagged : results::TableFormat::Csv);
    std::vector<std::string> Lines;
    results::StringsSink M(Lines);
    T.reportMatrix(M);
    for (const std::string& L : Lines) std::cout << L << '\n';
    return 0;
  }
  std::cerr << "usage: results_tabletool gen FILE COMPOUNDS MODELS | load FILE | gencsv FILE ROWS MODELS | "
               "loadcsv FILE | genproba FILE ROWS MODELS\n";
  return 2;
}
