// Small builders of connection-table text and temporary files for the viewer tests.
#pragma once

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "structure_file.h"

namespace molview::test {

struct AtomSpec {
  std::string Sym;
  int Charge = 0;
};
struct BondSpec {
  int A1, A2, Type;
};
struct MolSpec {
  std::vector<AtomSpec> Atoms;
  std::vector<BondSpec> Bonds;
};

// One atom line in the V2000 columns, all fields after the symbol written out.
inline std::string AtomLine(double X, double Y, const std::string& Sym, int Charge = 0) {
  char B[128];
  std::snprintf(B, sizeof B, "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0  0  0  0  0  0  0", X, Y, 0.0,
                Sym.c_str(), Charge);
  return B;
}

inline std::string BondLine(int A1, int A2, int Type, int Stereo = 0) {
  char B[64];
  std::snprintf(B, sizeof B, "%3d%3d%3d%3d  0  0  0", A1, A2, Type, Stereo);
  return B;
}

inline std::string CountsLine(int NAtom, int NBond) {
  char B[64];
  std::snprintf(B, sizeof B, "%3d%3d  0  0  0  0  0  0  0  0999 V2000", NAtom, NBond);
  return B;
}

// A molfile's lines: three header lines, counts, atoms on a row, bonds, M  END.
inline std::vector<std::string> MolLines(const MolSpec& M, const std::string& Name = "mol") {
  std::vector<std::string> L{Name, "  test", ""};
  L.push_back(CountsLine(static_cast<int>(M.Atoms.size()), static_cast<int>(M.Bonds.size())));
  for (std::size_t I = 0; I < M.Atoms.size(); ++I)
    L.push_back(AtomLine(1.5 * static_cast<double>(I), 0.5, M.Atoms[I].Sym, M.Atoms[I].Charge));
  for (const auto& B : M.Bonds) L.push_back(BondLine(B.A1, B.A2, B.Type));
  L.push_back("M  END");
  return L;
}

inline std::string Join(const std::vector<std::string>& Lines, const std::string& Eol = "\n") {
  std::string S;
  for (const auto& L : Lines) S += L + Eol;
  return S;
}

// An SD file's text: each record followed by a "$$$$" line.
inline std::string SdText(const std::vector<std::vector<std::string>>& Records,
                          const std::string& Eol = "\n") {
  std::string S;
  for (const auto& R : Records) S += Join(R, Eol) + "$$$$" + Eol;
  return S;
}

// A structure file whose messages are collected, texts and kinds apart.
struct Viewer {
  std::vector<std::string> Messages;
  std::vector<molview::MessageKind> Kinds;
  molview::StructureFile Core{[this](molview::MessageKind K, const std::string& M) {
    Kinds.push_back(K);
    Messages.push_back(M);
  }};
};

// ctest runs test cases side by side, each in its own process: the pid keeps their files apart.
inline std::string WriteTemp(const std::string& Name, const std::string& Content) {
  const std::string Path = ::testing::TempDir() + "molview_" + std::to_string(::getpid()) + "_" + Name;
  std::ofstream(Path, std::ios::binary) << Content;
  return Path;
}

}  // namespace molview::test
