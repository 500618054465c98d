#include "chemistry.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "elements.h"

namespace molview {

void LookUpElement(TMolModel& M, int I) {
  M.ValeRow[I] = TValeRow{};
  M.Period[I] = 0;
  M.AW[I] = 0;
  if (const ELEMENT* E = FindElement(M.AtomSym[I])) {
    M.ValeRow[I] = E->V;
    M.Period[I] = E->P;
    M.AW[I] = E->AW;
  }
}

namespace {

// Bond-order contribution of a bond code; aromatic (4) also counts towards the aromatic tally.
int BondValence(int Code) {
  switch (Code) {
  case 1: case 5: case 8: case 18: case 81: return 1;
  case 2: case 6: case 12: case 21: case 28: case 82: case 4: return 2;
  case 3: case 7: case 13: case 23: case 31: case 32: return 3;
  default: return 0;
  }
}

// Valence sum added by a charge code: the magnitude of the charge, 1 for the radical.
int ChargeValence(int Code) {
  switch (Code) {
  case 1: case 7: return 3;
  case 2: case 6: return 2;
  case 3: case 4: case 5: return 1;
  default: return 0;
  }
}

// Smallest or largest K in 1..MAXVALE with V[K] >= Sum; 0 when none.
int PickValence(const TValeRow& V, int Sum, bool Largest) {
  int Found = 0;
  for (int K = 1; K <= MAXVALE; ++K) {
    if (V[K] >= Sum) {
      Found = K;
      if (!Largest) break;
    }
  }
  return Found;
}

} // namespace

void NumAttaHydr(TMolModel& M) {
  // One pass over the bonds gives every atom its bond-order sum and aromatic tally; a bond from
  // an atom to itself counts once.
  std::vector<int> Sums(static_cast<std::size_t>(M.NAtom) + 1, 0), Aromatic(Sums.size(), 0);
  for (int J = 1; J <= M.NBond; ++J) {
    const int A = M.At1[J], B = M.At2[J];
    if (A < 1 || A > M.NAtom || B < 1 || B > M.NAtom) continue;
    const int V = BondValence(M.BondTyp[J]);
    const int Ar = M.BondTyp[J] == 4 ? 1 : 0;
    Sums[A] += V;
    Aromatic[A] += Ar;
    if (B != A) {
      Sums[B] += V;
      Aromatic[B] += Ar;
    }
  }
  for (int I = 1; I <= M.NAtom; ++I) {
    int Sum = Sums[I];
    const int Code = M.Charge[I];
    int H = 0;
    if (Aromatic[I] == 2) {
      // Two aromatic bonds make three, not four; a neutral pyrrole-type N or thiophene-type S
      // already has its full valence from the ring.
      --Sum;
      if (M.AtomSym[I] == "N" && Sum == 4 && Code == 0) --Sum;
      if (M.AtomSym[I] == "S" && Sum == 3 && Code == 0) --Sum;
    }
    // Only elements up to calcium get implicit hydrogens.
    if (M.AW[I] < 41.0) {
      const TValeRow& V = M.ValeRow[I];
      if (Code == 0) {
        if (const int K = PickValence(V, Sum, false)) H = V[K] - Sum;
        if (Sum == 0) H = V[2];
      } else {
        Sum += ChargeValence(Code);
        const bool Largest = Code <= 4 ? M.Period[I] > 4 : M.Period[I] < 4;
        if (const int K = PickValence(V, Sum, Largest)) H = V[K] - Sum;
      }
    }
    M.SceVale[I] = static_cast<std::uint8_t>(std::clamp(Sum, 0, 255));
    M.Hydrog[I] = static_cast<std::uint8_t>(H);
  }
}

void PrepEmpiFormula(TMolModel& M) {
  NumAttaHydr(M);
  int N = 0;
  auto Find = [&](std::string_view Sym) {
    for (int E = 1; E <= N; ++E)
      if (M.AtomEmp[E] == Sym) return E;
    return 0;
  };
  // Symbols group by their full text, so a three-character symbol keeps its own entry. A record
  // with more distinct symbols than the table holds leaves the surplus out of the formula.
  for (int I = 1; I <= M.NAtom; ++I) {
    if (const int E = Find(M.AtomSym[I])) {
      ++M.CoefEmp[E];
    } else if (N < SUMELEM) {
      ++N;
      M.AtomEmp[N] = M.AtomSym[I];
      M.CoefEmp[N] = 1;
    }
  }
  std::int64_t HSum = 0;
  for (int I = 1; I <= M.NAtom; ++I) HSum += M.Hydrog[I];
  if (const int E = Find("H")) {
    M.CoefEmp[E] += static_cast<std::int32_t>(HSum);
  } else if (HSum > 0 && N < SUMELEM) {
    ++N;
    M.AtomEmp[N] = "H";
    M.CoefEmp[N] = static_cast<std::int32_t>(HSum);
  }
  for (int E = N + 1; E <= SUMELEM; ++E) {
    M.AtomEmp[E].clear();
    M.CoefEmp[E] = 0;
  }
  M.SumEmpi = static_cast<std::uint8_t>(N);

  M.MW = 0;
  for (int E = 1; E <= N; ++E)
    if (const ELEMENT* El = FindElement(M.AtomEmp[E])) M.MW += M.CoefEmp[E] * El->AW;

  // Print order: C first, H second, the rest by character codes. Without carbon the first
  // entry stays where the atom block put it, and H sorts with the rest.
  auto Swap = [&](int A, int B) {
    std::swap(M.AtomEmp[A], M.AtomEmp[B]);
    std::swap(M.CoefEmp[A], M.CoefEmp[B]);
  };
  const bool HasC = Find("C") != 0, HasH = Find("H") != 0;
  for (int I = 1; I <= N; ++I) {
    if (M.AtomEmp[I] == "C") Swap(I, 1);
    // A formula of hydrogen alone has no second entry to trade places with.
    if (M.AtomEmp[I] == "H" && N >= 2) Swap(I, 2);
  }
  const int K = 1 + (HasC ? 1 : 0) + (HasH ? 1 : 0);
  for (int I = K; I <= N; ++I) {
    int Min = I;
    for (int J = I + 1; J <= N; ++J)
      if (M.AtomEmp[J] < M.AtomEmp[Min]) Min = J;
    if (Min != I) Swap(I, Min);
  }
}

std::string FormulaText(const TMolModel& M) {
  std::string S;
  for (int E = 1; E <= M.SumEmpi; ++E) {
    S += M.AtomEmp[E];
    if (M.CoefEmp[E] > 1) S += std::to_string(M.CoefEmp[E]);
  }
  return S;
}

std::string WeightText(double MW) {
  // to_chars rounds the binary value itself and ignores the C locale.
  char Buf[64];
  auto [End, Ec] = std::to_chars(Buf, Buf + sizeof Buf, MW, std::chars_format::fixed, 3);
  return "MW " + (Ec == std::errc() ? std::string(Buf, End) : std::string("0.000"));
}

} // namespace molview
