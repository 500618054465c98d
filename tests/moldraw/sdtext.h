// Writes small MDL connection-table records (V2000 columns) for the widget tests and the
// benchmark, independent of the C locale.
#pragma once

#include <charconv>
#include <string>
#include <vector>

namespace molview::testing {

struct SdAtom {
  double X, Y;
  std::string Sym;
  int Charge = 0;  // charge code of the atom block
  int Parity = 0;
};

struct SdBond {
  int A1, A2, Typ, Stereo = 0;
};

inline std::string SdPad(const std::string& S, std::size_t W, bool Left = false) {
  if (S.size() >= W) return S;
  return Left ? S + std::string(W - S.size(), ' ') : std::string(W - S.size(), ' ') + S;
}

inline std::string SdNum(double V) {
  char B[32];
  auto R = std::to_chars(B, B + sizeof B, V, std::chars_format::fixed, 4);
  return SdPad(std::string(B, R.ptr), 10);
}

inline std::string SdInt(int V, std::size_t W = 3) { return SdPad(std::to_string(V), W); }

// One record with its "$$$$" line.
inline std::vector<std::string> SdRecord(const std::string& Name, const std::vector<SdAtom>& Atoms,
                                         const std::vector<SdBond>& Bonds) {
  std::vector<std::string> L = {Name, "  moldraw-test", ""};
  L.push_back(SdInt(int(Atoms.size())) + SdInt(int(Bonds.size())) + "  0  0  0  0  0  0  0  0999 V2000");
  for (const auto& A : Atoms)
    L.push_back(SdNum(A.X) + SdNum(A.Y) + SdNum(0) + " " + SdPad(A.Sym, 3, true) + " 0" + SdInt(A.Charge) +
                SdInt(A.Parity) + "  0  0  0  0  0  0  0  0  0");
  for (const auto& B : Bonds)
    L.push_back(SdInt(B.A1) + SdInt(B.A2) + SdInt(B.Typ) + SdInt(B.Stereo) + "  0  0");
  L.push_back("M  END");
  L.push_back("$$$$");
  return L;
}

}  // namespace molview::testing
