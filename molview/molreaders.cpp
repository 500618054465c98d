// The two record readers: ReadMol2 for an SD record, ReadMol for a single molfile.
#include <optional>

#include "chemistry.h"
#include "fieldparse.h"
#include "mol2dcore.h"

namespace molview {

namespace {

// A field that holds no readable value; carries the message of the block it belongs to.
struct TFieldError {};

template <class T> T Need(std::optional<T> V) {
  if (!V) throw TFieldError{};
  return *V;
}

} // namespace

void TMol2DCore::ReadMol2(std::int32_t MolNo) {
  TMolModel& M = FMol;
  M.Display_Something = false;
  const std::string No = std::to_string(MolNo);
  const std::int32_t S = FMolStartLine[static_cast<std::size_t>(MolNo)];
  const std::int32_t End = RecordEnd(MolNo); // lines S..End-1 belong to the record

  // Counts line. A record too short to hold it, a count that is not a number and a negative
  // count all make the record unreadable.
  if (S < 0 || static_cast<std::int64_t>(S) + 3 >= End) {
    Message("Read quantity; error: Mol. no. " + No);
    return;
  }
  const std::string_view Counts = FListMol[S + 3];
  const auto NA = ReadI32Field(Counts, 1, 3);
  const auto NB = NA ? ReadI32Field(Counts, 4, 6) : std::nullopt;
  if (!NA || !NB || *NA < 0 || *NB < 0 ||
      static_cast<std::int64_t>(S) + 4 + *NA + *NB > End) {
    Message("Read quantity; error: Mol. no. " + No);
    return;
  }
  M.NAtom = *NA;
  M.NBond = *NB;
  M.SizeArrays();

  const auto AtomLists = ReadI32Field(Counts, 7, 9);
  if (!AtomLists) {
    Message("Read atom lists; error: Mol. no. " + No);
    return;
  }
  M.NAtLi = *AtomLists;
  M.Chiral = ReadU8Field(Counts, 13, 15).value_or(0); // an unreadable flag is no error
  std::int32_t* Rest[] = {&M.NSText, &M.NReaCo, &M.NReaGe, &M.NProdu, &M.NInMed, &M.NProLin};
  int Col = 16;
  for (std::int32_t* F : Rest) {
    const auto V = ReadI32Field(Counts, Col, Col + 2);
    if (!V) {
      Message("Read error: Mol. no. " + No);
      return;
    }
    *F = *V;
    Col += 3;
  }

  std::int32_t Line = S + 4;
  try {
    for (int I = 1; I <= M.NAtom; ++I, ++Line) {
      const std::string_view L = FListMol[Line];
      M.AtomX[I] = Need(ReadDecimalField(L, 1, 10));
      M.AtomY[I] = Need(ReadDecimalField(L, 11, 20));
      M.AtomZ[I] = Need(ReadDecimalField(L, 21, 30));
      M.AtomSym[I] = std::string(TrimField(L, 32, 34));
      M.MasDif[I] = Need(ReadI8Field(L, 35, 36));
      M.Charge[I] = Need(ReadI8Field(L, 37, 39));
      M.Stereo[I] = Need(ReadU8Field(L, 40, 42));
      const std::uint8_t H = Need(ReadU8Field(L, 43, 45));
      M.Hydrog[I] = H == 1 ? 0 : H;
      M.SterBox[I] = Need(ReadU8Field(L, 46, 48));
      M.Valence[I] = Need(ReadU8Field(L, 49, 51));
      M.H0[I] = Need(ReadI8Field(L, 52, 54));
      M.ReaType[I] = Need(ReadU8Field(L, 55, 57));
      M.ReaNo[I] = Need(ReadU8Field(L, 58, 60));
      M.AAMapNo[I] = Need(ReadU8Field(L, 61, 63));
      M.IReFlag[I] = Need(ReadU8Field(L, 64, 66));
      M.EChFlag[I] = Need(ReadU8Field(L, 67, 69));
      LookUpElement(M, I);
    }
  } catch (const TFieldError&) {
    Message("Read atom; error: Mol. no. " + No);
    return;
  }
  try {
    for (int I = 1; I <= M.NBond; ++I, ++Line) {
      const std::string_view L = FListMol[Line];
      M.At1[I] = Need(ReadI32Field(L, 1, 3));
      M.At2[I] = Need(ReadI32Field(L, 4, 6));
      M.BondTyp[I] = Need(ReadU8Field(L, 7, 9));
      M.BStereo[I] = Need(ReadU8Field(L, 10, 12));
      M.BTopol[I] = Need(ReadU8Field(L, 16, 18));
    }
  } catch (const TFieldError&) {
    Message("Read bond; error: Mol. no. " + No);
    return;
  }
  molview::PrepEmpiFormula(M);
  M.Display_Something = true;
}

namespace {

double StrToFloat(std::string_view Text) {
  const auto S = Trim(Text);
  if (auto V = ParseDecimal(S)) return *V;
  throw EConvertError("\"" + std::string(S) + "\" is an invalid float");
}

std::int32_t StrToInt(std::string_view Text) {
  const auto S = Trim(Text);
  if (auto V = ParseInt32(S)) return *V;
  throw EConvertError("\"" + std::string(S) + "\" is an invalid integer");
}

} // namespace

void TMol2DCore::ReadMol() {
  TMolModel& M = FMol;
  M.Display_Something = false;
  const std::int32_t Count = FListMol.Count();
  if (Count < 4) return;
  const auto NA = ReadI32Field(FListMol[3], 1, 3);
  const auto NB = NA ? ReadI32Field(FListMol[3], 4, 6) : std::nullopt;
  if (!NA || !NB || *NA < 0 || *NB < 0) {
    Message("Erreur");
    return;
  }
  if (static_cast<std::int64_t>(Count) < 4 + static_cast<std::int64_t>(*NA) + *NB) {
    Message("Input file error");
    return;
  }
  M.NAtom = *NA;
  M.NBond = *NB;
  // Every array gets its length, not only those this reader fills, so the element data and the
  // hydrogens worked out below never index past an end.
  M.SizeArrays();
  for (int I = 1; I <= M.NAtom; ++I) {
    const std::string_view L = FListMol[3 + I];
    M.AtomX[I] = StrToFloat(Field(L, 1, 10));
    M.AtomY[I] = ReadDecimalField(L, 11, 20).value_or(0);
    M.AtomZ[I] = ReadDecimalField(L, 21, 30).value_or(0);
    M.AtomSym[I] = std::string(TrimField(L, 32, 34));
    const auto Ch = ReadI8Field(L, 37, 39);
    const auto Par = Ch ? ReadU8Field(L, 40, 42) : std::nullopt;
    const auto H = Par ? ReadU8Field(L, 43, 45) : std::nullopt;
    if (!Ch || !Par || !H) {
      Message("Error");
      return;
    }
    M.Charge[I] = *Ch;
    M.Stereo[I] = *Par;
    M.Hydrog[I] = *H == 1 ? 0 : *H;
  }
  for (int I = 1; I <= M.NBond; ++I) {
    const std::string_view L = FListMol[3 + M.NAtom + I];
    M.At1[I] = StrToInt(Field(L, 1, 3));
    M.At2[I] = StrToInt(Field(L, 4, 6));
    M.BondTyp[I] = static_cast<std::uint8_t>(StrToInt(Field(L, 7, 9)));
    M.BStereo[I] = static_cast<std::uint8_t>(StrToInt(Field(L, 10, 12)));
  }
  // Hydrogens and formula too, so labels and the formula line describe this molecule.
  for (int I = 1; I <= M.NAtom; ++I) LookUpElement(M, I);
  molview::PrepEmpiFormula(M);
  M.Display_Something = true;
}

} // namespace molview
