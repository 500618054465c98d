/*
 * Writes the batch tool's benchmark inputs: a tagged prediction table and an SD file. Each is
 * drawn from its own fixed Lcg seed, so the same arguments give the same bytes. Both build one
 * line or record at a time in a string and stream it out. Table compound i matches SD record i,
 * whose ID item is i.
 */
#include "largeinputs.h"

#include "bench_random.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qmbench {

namespace {

// A path that cannot be opened throws, rather than leaving a failed stream that would drop the
// output unnoticed.
std::ofstream OpenOut(const std::string& Path) {
  std::ofstream F(Path, std::ios::binary);
  if (!F) throw std::runtime_error("cannot write " + Path);
  return F;
}

}  // namespace

void WriteLargeTable(const std::string& Path, const std::string& SdfName, int NCompounds, int NModels,
                     int NCls) {
  std::ofstream F = OpenOut(Path);
  Lcg R(20261212);
  std::string S = "#SDF " + SdfName + "\n#Classes " + std::to_string(NCls) + "\n#Predictions " +
                  std::to_string(NModels) + "\n#Weights";
  for (int M = 0; M < NModels; ++M) S += " 1";
  F << S << '\n';
  char Buf[32];
  for (int I = 1; I <= NCompounds; ++I) {
    const int Exp = R.Below(NCls);
    S = std::to_string(I) + ' ' + std::to_string(Exp);
    std::vector<int> Conf(static_cast<std::size_t>(NModels));
    for (int M = 0; M < NModels; ++M) {
      const int Roll = R.Below(100);
      // Roll 0..1 gives "?" (2 %) and 2..71 gives the experimental class. From 72 up, any class is
      // drawn, the experimental one included.
      if (Roll < 2) {
        S += " ?";
      } else {
        const int P = Roll < 72 ? Exp : R.Below(NCls);
        S += ' ' + std::to_string(P);
      }
      Conf[static_cast<std::size_t>(M)] = 300 + R.Below(700);  // 0.300 .. 0.999
    }
    // Confidences follow all of the line's predictions, so they are collected first; a draw of
    // 457, for example, is written as " 0.457".
    for (int C : Conf) {
      std::snprintf(Buf, sizeof Buf, " 0.%03d", C);
      S += Buf;
    }
    F << S << '\n';
  }
}

void WriteLargeSdf(const std::string& Path, int NRecords) {
  std::ofstream F = OpenOut(Path);
  Lcg R(4242);
  static const char* Subst[] = {"O", "N", "Cl", "F", "C", "S", "Br", "O"};
  char Buf[128];
  for (int Rec = 1; Rec <= NRecords; ++Rec) {
    struct A {
      double X, Y;
      std::string Sym;
      int Charge;
    };
    struct B {
      int A1, A2, Type, Stereo;
    };
    std::vector<A> Atoms;
    std::vector<B> Bonds;
    const int Rings = 3 + R.Below(3);  // 3..5 rings in a row, like oligophenyls
    int PrevFirst = 0, LastFirst = 0;
    for (int K = 0; K < Rings; ++K) {
      const int First = static_cast<int>(Atoms.size()) + 1;
      const double Cx = 3.0 * K;
      for (int J = 0; J < 6; ++J) {
        const double Ang = J * M_PI / 3;  // atom 0 on the right, atom 3 on the left
        Atoms.push_back({Cx + std::cos(Ang), std::sin(Ang), J == 2 && K == 1 ? "N" : "C", 0});
      }
      for (int J = 0; J < 6; ++J) Bonds.push_back({First + J, First + (J + 1) % 6, J % 2 == 0 ? 2 : 1, 0});
      if (K > 0) Bonds.push_back({PrevFirst, First + 3, 1, 0});  // right atom of the ring before
      // One or two substituents per ring, up and down.
      const int NSub = 1 + R.Below(2);
      for (int S = 0; S < NSub; ++S) {
        // The first substituent hangs off ring atom 1 (60°) and the second off atom 5 (300°). Each
        // sits at twice the ring radius along that direction.
        const int J = S == 0 ? 1 : 5;
        const double Ang = J * M_PI / 3;
        const char* Sym = Subst[R.Below(8)];
        // Charge field 3 is the V2000 code for +1. Only an N substituent on a ring where Rec + K
        // is a multiple of 17 gets it.
        const int Charge = (Rec + K) % 17 == 0 && std::string(Sym) == "N" ? 3 : 0;
        Atoms.push_back({Cx + 2 * std::cos(Ang), 2 * std::sin(Ang), Sym, Charge});
        // The substituent was just pushed, so its 1-based number is Atoms.size(). Stereo 1 marks a
        // wedge, given only to the first ring's second substituent.
        Bonds.push_back({First + J, static_cast<int>(Atoms.size()), 1, S == 1 && K == 0 ? 1 : 0});
      }
      PrevFirst = First;
      LastFirst = First;
    }
    // A nitrile on the right end.
    const double Tx = 3.0 * (Rings - 1) + 2;
    Atoms.push_back({Tx, 0, "C", 0});
    Atoms.push_back({Tx + 1, 0, "N", 0});
    // After both nitrile atoms are pushed, Nc is the carbon's 1-based number and Nc + 1 the
    // nitrogen's. The carbon sits one unit right of the last ring's atom 0.
    const int Nc = static_cast<int>(Atoms.size()) - 1;
    Bonds.push_back({LastFirst, Nc, 1, 0});
    Bonds.push_back({Nc, Nc + 1, 3, 0});

    std::string S = "compound " + std::to_string(Rec) + "\n  Quillmk  bench 2D\n\n";
    std::snprintf(Buf, sizeof Buf, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", Atoms.size(), Bonds.size());
    S += Buf;
    for (const A& At : Atoms) {
      std::snprintf(Buf, sizeof Buf, "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0  0  0  0  0  0  0\n", At.X,
                    At.Y, 0.0, At.Sym.c_str(), At.Charge);
      S += Buf;
    }
    for (const B& Bd : Bonds) {
      std::snprintf(Buf, sizeof Buf, "%3d%3d%3d%3d  0  0  0\n", Bd.A1, Bd.A2, Bd.Type, Bd.Stereo);
      S += Buf;
    }
    S += "M  END\n> <ID>\n" + std::to_string(Rec) + "\n\n$$$$\n";
    F << S;
  }
}

}  // namespace qmbench
