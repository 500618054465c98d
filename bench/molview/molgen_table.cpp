// Writes a CSV table of generated compounds for timing the tool and RDKit on the same input:
//   molview_molgen_table ROWS FILE.csv
// Columns id, class (two classes, fixed pseudo-random), pred, proba, smiles.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "molgen.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: molview_molgen_table ROWS FILE.csv\n";
    return 2;
  }
  const std::size_t rows = std::strtoull(argv[1], nullptr, 10);
  std::ofstream out(argv[2]);
  out << "id,class,pred,proba,smiles\n";
  std::uint64_t s = 12345;
  for (std::size_t k = 0; k < rows; ++k) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    const unsigned r = static_cast<unsigned>(s >> 33);
    const char* cls = r % 2 ? "active" : "inactive";
    const char* pred = (r >> 1) % 5 == 0 ? (r % 2 ? "inactive" : "active") : cls;
    out << 'm' << k + 1 << ',' << cls << ',' << pred << ",0." << 5 + (r >> 4) % 5 << ','
        << molgen::smilesAt(k) << '\n';
  }
  return out ? 0 : 1;
}
