/*
 * Builds each SMILES from a chain, a ring core with two substituent slots and two groups. smilesAt
 * scrambles the index by a stride modulo the combination count and reads the result as mixed-radix
 * digits: group b, group a, core, then chain. place fills the core's slots, and smilesList calls
 * smilesAt for 0..n-1.
 */
#include "molgen.h"

#include <array>
#include <stdexcept>

namespace molgen {

namespace {

// Chains the core hangs from (their last atom bonds to the core's first).
constexpr std::array kChains = {"",     "C",     "CC",       "CCC",       "CO",    "CCO",     "OC",
                                "NC",   "CN(C)", "ClC",      "FC(F)(F)",  "CC(C)", "CC(=O)N", "OC(=O)C",
                                "N#CC", "CS",    "CCOC(=O)", "c1ccccc1C", "C1CC1", "CCN"};
// Cores with two places for substituents: {a} inside the ring, {b} on its last atom.
constexpr std::array kCores = {"c2ccc{a}cc2{b}",       "c2cc{a}ncc2{b}",         "C2CCC{a}CC2{b}",
                               "c2ccc3cc{a}ccc3c2{b}", "c2cc{a}sc2{b}",          "c2cnc{a}nc2{b}",
                               "C2CN{a}CCN2{b}",       "c2ccc3[nH]c{a}cc3c2{b}", "c2cc{a}oc2{b}",
                               "C2CCN{a}C2{b}",        "c2cc{a}c(O)cc2{b}",      "c2ccc{a}c(F)c2{b}"};
// These groups fill both slots, and the empty one leaves a slot bare; their rings close on digit
// 5, apart from the cores' 2 and 3.
constexpr std::array kGroups = {
    "",         "F",        "Cl",       "Br",       "C",        "CC",           "OC",
    "O",        "N",        "C(=O)O",   "C(=O)N",   "C#N",      "[N+](=O)[O-]", "S(=O)(=O)N",
    "C(F)(F)F", "N5CCCCC5", "N5CCOCC5", "c5ccccc5", "c5ccncc5", "OCC(=O)O",     "NC(=O)C",
    "CC(C)C",   "OC(C)C",   "C5CC5"};

// 20 * 12 * 24 * 24 = 138,240 combinations.
constexpr std::size_t kDistinct = kChains.size() * kCores.size() * kGroups.size() * kGroups.size();
// Coprime with kDistinct: index * kStride walks every combination once, far apart.
constexpr std::size_t kStride = 99991;

// An empty group only deletes the key; a branch group is parenthesised so it hangs off its ring
// atom.
std::string place(std::string core, const std::string& key, const std::string& group, bool branch) {
  const auto at = core.find(key);
  core.replace(at, key.size(), group.empty() || !branch ? group : "(" + group + ")");
  return core;
}

}  // namespace

std::size_t distinctCount() { return kDistinct; }

std::string smilesAt(std::size_t index) {
  if (index >= kDistinct) throw std::out_of_range("molgen: index beyond the distinct SMILES");
  // Index 1 gives 99991: b = 99991 % 24 = 7 ("O"), then a = 4166 % 24 = 14 ("C(F)(F)F"), core =
  // 173 % 12 = 5, chain 14 ("N#CC").
  std::size_t i = (index * kStride) % kDistinct;
  const std::string b = kGroups[i % kGroups.size()];
  i /= kGroups.size();
  const std::string a = kGroups[i % kGroups.size()];
  i /= kGroups.size();
  const std::string core = kCores[i % kCores.size()];
  i /= kCores.size();
  // i is below kDistinct, so this last quotient already falls inside kChains.
  const std::string chain = kChains[i];
  return chain + place(place(core, "{a}", a, true), "{b}", b, false);
}

std::vector<std::string> smilesList(std::size_t n) {
  std::vector<std::string> out;
  out.reserve(n);
  for (std::size_t k = 0; k < n; ++k) out.push_back(smilesAt(k));
  return out;
}

}  // namespace molgen
