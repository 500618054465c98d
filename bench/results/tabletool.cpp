// Writes a generated table, or reads one the way the window does, so that peak memory can be
// measured from outside (/usr/bin/time -v):
//   results_tabletool gen FILE COMPOUNDS MODELS
//   results_tabletool load FILE
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "clsreports.h"
#include "tablegen.h"

int main(int argc, char** argv) {
  const std::string Cmd = argc > 1 ? argv[1] : "";
  if (Cmd == "gen" && argc == 5) {
    std::ofstream(argv[2], std::ios::binary) << MakeTable(std::atoi(argv[3]), std::atoi(argv[4]));
    return 0;
  }
  if (Cmd == "load" && argc == 3) {
    TClsTbl T;
    T.ReadTxt(argv[2]);
    std::vector<std::string> Lines;
    TStringsSink M(Lines);
    M.AddLines(T.ClsStat.Confusions());
    ShowGeneralStats(M, T);
    for (const std::string& L : Lines) std::cout << L << '\n';
    return 0;
  }
  std::cerr << "usage: results_tabletool gen FILE COMPOUNDS MODELS | load FILE\n";
  return 2;
}
