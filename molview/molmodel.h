// The molecule model of the structure viewer: one record of an SD file or one molfile.
// Atoms are numbered 1..NAtom and bonds 1..NBond in record order; entry 0 of every per-atom and
// per-bond array is unused. The readers size every per-atom array to NAtom + NP entries and every
// per-bond array to NBond + NP, so code that stays within 1..NAtom / 1..NBond never indexes past
// the end. Model coordinates have y up; pixel positions (XS, YS) have y down.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace molview {

inline constexpr int MAXVALE = 5;        // valences per element and per atom
inline constexpr int SUMELEM = 103;      // rows of ELEM; capacity of the formula arrays
inline constexpr int MAXSUMMOL = 100000; // most SD records the index holds
inline constexpr int NP = 10;            // spare entries of every per-atom and per-bond array

// Allowed valences of an atom's element, entries 1..MAXVALE (entry 0 unused).
using TValeRow = std::array<std::uint8_t, MAXVALE + 1>;

struct TRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct TMolModel {
  // True only while the arrays hold a record that a reader finished without error.
  bool Display_Something = false;

  double MolArea = 0; // fraction of the client area used by the drawing

  // Counts line.
  std::int32_t NAtom = 0;
  std::int32_t NBond = 0;
  std::int32_t NAtLi = 0;
  std::uint8_t Chiral = 0;
  std::int32_t NSText = 0;
  std::int32_t NReaCo = 0;
  std::int32_t NReaGe = 0;
  std::int32_t NProdu = 0;
  std::int32_t NInMed = 0;
  std::int32_t NProLin = 0;

  // Pixel position of each atom, written by the fitting step at every paint.
  std::vector<std::int32_t> XS, YS;

  // Atom block.
  std::vector<double> AtomX, AtomY, AtomZ;
  double CentrX = 0, CentrY = 0, CentrZ = 0;
  std::vector<std::string> AtomSym; // trimmed, case kept, at most 3 characters
  std::vector<std::int8_t> MasDif;
  // Charge code: 0 none, 1 = +3, 2 = +2, 3 = +1, 4 = doublet radical, 5 = -1, 6 = -2, 7 = -3.
  std::vector<std::int8_t> Charge;
  std::vector<std::uint8_t> Stereo; // 7 marks the atom with a red asterisk
  // Implicit hydrogens worked out per record (the file's hydrogen-count field is only validated).
  std::vector<std::uint8_t> Hydrog;
  std::vector<std::uint8_t> SterBox;
  std::vector<std::uint8_t> Valence;
  std::vector<std::int8_t> H0;
  std::vector<std::uint8_t> ReaType;
  std::vector<std::uint8_t> ReaNo;
  std::vector<std::uint8_t> AAMapNo;
  std::vector<std::uint8_t> IReFlag;
  std::vector<std::uint8_t> EChFlag;

  // Bond block. At1/At2 are stored as read and may lie outside 1..NAtom: check before indexing.
  std::vector<std::int32_t> At1, At2;
  std::vector<std::uint8_t> BondTyp;
  std::vector<std::uint8_t> BStereo;
  std::vector<std::uint8_t> BTopol;

  // Element data per atom (all 0 when the symbol is not in ELEM) and the worked-out bond sum.
  std::vector<TValeRow> ValeRow;
  std::vector<std::uint8_t> SceVale;
  std::vector<std::uint8_t> Period;
  std::vector<double> AW;

  // Empirical formula, entries 1..SumEmpi in print order. An entry holds the atoms' whole symbol,
  // so the rare three-character symbol keeps an entry of its own.
  std::uint8_t SumEmpi = 0;
  std::array<std::string, SUMELEM + 1> AtomEmp{};
  std::array<std::int32_t, SUMELEM + 1> CoefEmp{};
  std::string NamEmpi; // the formula text as drawn, rebuilt at every paint
  double MW = 0;

  // Model-to-pixel mapping and the client rectangle of the current paint.
  double Slope = 0, XIcept = 0, YIcept = 0;
  TRect R;

  // Drawing settings.
  std::uint8_t DrawStyle = 1; // 1 = terminal groups labelled, 2 = not labelled
  std::uint8_t DTSpace = 3;   // pixels between the lines of double and triple bonds
  std::uint8_t SBWidth = 2;   // half-width of the wide end of a wedge
  bool AtomColor = true;      // hetero-atom labels in element colours
  std::int32_t FontSizeForAtom = 9;
  std::string FontNameForAtom = "Times New Roman";

  // Gives every per-atom array NAtom + NP entries and every per-bond array NBond + NP entries;
  // entries that already existed keep their values. Counts must not be negative.
  void SizeArrays();
};

} // namespace molview
