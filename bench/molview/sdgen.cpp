#include "sdgen.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace molview::bench {

std::string RecordText(int NAtom, std::int64_t Id) {
  static const char* Syms[] = {"C", "C", "C", "N",  "C", "C", "O", "C",
                               "C", "S", "C", "Cl", "C", "C", "F", "Br"};
  std::vector<std::pair<int, int>> Bonds;
  for (int I = 2; I <= NAtom; ++I) Bonds.emplace_back(I - 1, I);
  for (int I = 6; I <= NAtom; I += 6) Bonds.emplace_back(I - 5, I);
  char B[160];
  std::string S;
  S.reserve(static_cast<std::size_t>(NAtom) * 100 + 200);
  S += "Compound " + std::to_string(Id) + "\n  Quillmk  bench generator 2D\n\n";
  std::snprintf(B, sizeof B, "%3d%3zu  0  0  0  0  0  0  0  0999 V2000\n", NAtom, Bonds.size());
  S += B;
  for (int I = 1; I <= NAtom; ++I) {
    const double X = 0.866 * I;
    const double Y = (I % 2 ? 0.5 : -0.5) + 0.001 * static_cast<double>(Id % 97);
    std::snprintf(B, sizeof B, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n", X, Y, 0.0,
                  Syms[(I * 7 + Id) % 16]);
    S += B;
  }
  int K = 0;
  for (auto [A1, A2] : Bonds) {
    std::snprintf(B, sizeof B, "%3d%3d%3d  0  0  0  0\n", A1, A2, (++K % 5 == 0) ? 2 : 1);
    S += B;
  }
  S += "M  END\n> <ID>\n" + std::to_string(Id) + "\n\n> <CLASS>\n" + std::to_string(Id % 3) + "\n\n";
  return S;
}

std::uint64_t EnsureSdFile(const std::string& Path, int Records) {
  // A stamp beside the file says for which count it was written; a file of the same name from
  // another run or another count is rewritten.
  const std::string Stamp = Path + ".records";
  std::error_code Ec;
  if (std::filesystem::exists(Path, Ec)) {
    std::ifstream In(Stamp);
    int Had = -1;
    if (In >> Had && Had == Records) return std::filesystem::file_size(Path);
  }
  // Twenty-one record shapes, repeated; only the number in the header and data items changes.
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  if (!Out) throw std::runtime_error("cannot write " + Path);
  for (int R = 1; R <= Records; ++R) {
    Out << RecordText(15 + R % 21, R) << "$$$$\n";
  }
  Out.close();
  std::ofstream(Stamp) << Records << '\n';
  return std::filesystem::file_size(Path);
}

}  // namespace molview::bench
