/*
 * Resizes every per-atom vector to NAtom + NP entries and every per-bond vector to NBond + NP with
 * std::vector::resize; with NAtom = 5 the atom arrays hold 15 entries, of which 1..5 are used.
 */
#include "molmodel.h"

namespace molview {

void TMolModel::SizeArrays() {
  const auto NA = static_cast<std::size_t>(NAtom) + NP;
  const auto NB = static_cast<std::size_t>(NBond) + NP;
  for (auto* A : {&XS, &YS}) A->resize(NA);
  for (auto* A : {&AtomX, &AtomY, &AtomZ, &AW}) A->resize(NA);
  AtomSym.resize(NA);
  for (auto* A : {&MasDif, &Charge, &H0}) A->resize(NA);
  for (auto* A : {&Stereo, &Hydrog, &SterBox, &Valence, &ReaType, &ReaNo, &AAMapNo, &IReFlag,
                  &EChFlag, &SceVale, &Period})
    A->resize(NA);
  ValeRow.resize(NA);
  for (auto* A : {&At1, &At2}) A->resize(NB);
  for (auto* A : {&BondTyp, &BStereo, &BTopol}) A->resize(NB);
}

} // namespace molview
