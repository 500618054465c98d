// Prints what the chemistry pass gives each structure of a file, for rdkit_features.py to hold
// against RDKit's own values: a .smi file (SMILES first on each line) or an SD file.
//   index <TAB> on-bits (comma-separated) <TAB> scaffold <TAB> generic scaffold <TAB> MW <TAB>
//   logP <TAB> TPSA <TAB> heavy atoms
// or index <TAB> "unreadable" <TAB> reason. Reals with 17 significant digits.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "chem_features.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: chem_features_dump FILE.smi|FILE.sdf\n";
    return 2;
  }
  const std::string path = argv[1];
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot open " << path << '\n';
    return 1;
  }
  std::vector<std::string> texts;
  const bool sd = path.ends_with(".sdf");
  std::string line, record;
  bool inBlock = true;
  while (std::getline(in, line)) {
    if (!sd) {
      texts.push_back(line.substr(0, line.find_first_of(" \t")));
      continue;
    }
    if (line == "$$$$") {
      texts.push_back(record);
      record.clear();
      inBlock = true;
    } else if (inBlock) {
      record += line + '\n';
      if (line.starts_with("M  END")) inBlock = false;
    }
  }
  molview::StructureInputs inputs;
  inputs.count = texts.size();
  inputs.kind = sd ? molview::StructureText::Molblock : molview::StructureText::Smiles;
  inputs.text = [&](std::size_t k) { return texts[k]; };
  const molview::ChemFeatures f = molview::computeChemFeatures(inputs, {true, molview::kAllDescriptors});
  std::size_t nextBad = 0;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (!f.readable[k]) {
      std::cout << k << "\tunreadable\t" << f.unreadable.at(nextBad++).reason << '\n';
      continue;
    }
    std::string bits;
    const molview::FingerprintWords& w = f.fingerprints.words(k);
    for (std::size_t b = 0; b < molview::kFingerprintBits; ++b)
      if ((w[b / 64] >> (b % 64)) & 1) bits += (bits.empty() ? "" : ",") + std::to_string(b);
    const molview::Descriptors& d = f.descriptors[k];
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%.17g\t%.17g\t%.17g", d.weight, d.logP, d.tpsa);
    std::cout << k << '\t' << bits << '\t' << d.scaffold << '\t' << d.genericScaffold << '\t' << numbers
              << '\t' << d.heavyAtoms << '\n';
  }
}
