// Drawing one structure on a canvas: fitting, bonds, atom labels and the formula line, run in
// that order by drawStructure. The steps read the molecule and the settings and never change
// them; where things landed (pixel positions, scale, the formula text) goes into a
// StructureLayout. Pixel coordinates: origin top left, y down; model: y up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "draw_settings.h"
#include "messages.h"
#include "molecule.h"

namespace molview {

inline constexpr double kFitMargin = 0.1;  // margin fraction of the fitting

// Where one drawing of a molecule landed.
struct StructureLayout {
  PixelRect clientRect;
  double moleculeArea = 0;  // fraction of the client area the drawing may use
  // Pixel x = scale * model x + xOffset (y is mirrored within the screen box afterwards).
  double scale = 0, xOffset = 0, yOffset = 0;
  // Pixel position of each atom, indexed like Molecule::atoms.
  std::vector<PixelPoint> atomPositions;
  std::string formulaText;  // the formula as drawn, with a leading blank

  // Position of atom `number` (1-based).
  const PixelPoint& position(std::int32_t number) const {
    return atomPositions[static_cast<std::size_t>(number) - 1];
  }
};

// The whole drawing into clientRect. When the client area is too small for a positive scale
// only the formula line is drawn.
StructureLayout drawStructure(const Molecule& molecule, const DrawSettings& settings, Canvas& canvas,
                              const PixelRect& clientRect, const MessageFn& onMessage = {});

// Fitting: maps the model coordinates into layout.clientRect and fills atomPositions. Answers
// false (and leaves atomPositions as they were) when atoms exist but the screen box is empty,
// so the scale would not be positive.
bool fitToClient(const Molecule& molecule, StructureLayout& layout);

struct ModelBox {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};
// Extent of the atoms' model x and y; the molecule must have atoms.
ModelBox boundingBox(const std::vector<Atom>& atoms);

struct ModelPoint {
  double x = 0, y = 0, z = 0;
};
// Mean position of the atoms; nullopt without atoms.
std::optional<ModelPoint> centroid(const std::vector<Atom>& atoms);

// Bonds in record order. Answers false when it stopped at two coincident atoms of a double
// bond, after a Warning naming them; the remaining bonds are then not drawn.
bool drawBonds(const Molecule& molecule, const DrawSettings& settings, const StructureLayout& layout,
               Canvas& canvas, const MessageFn& onMessage = {});
// "Two atoms C(no. 3) and C(no. 7) occupy equal position"
std::string coincidentAtomsText(const Molecule& molecule, std::int32_t first, std::int32_t second);

// Atom labels with their implicit hydrogens, charges and the red parity asterisk.
void drawAtomLabels(const Molecule& molecule, const DrawSettings& settings, const StructureLayout& layout,
                    Canvas& canvas, const MessageFn& onMessage = {});
// The hydrogen group of atom `number` (1-based), and its charge.
void drawHydrogens(const Molecule& molecule, const DrawSettings& settings, const StructureLayout& layout,
                   Canvas& canvas, std::int32_t number, const MessageFn& onMessage = {});
// The charge sign of atom `number`; afterHydrogen moves it past the atom's "H". An atom number
// outside the molecule draws nothing and gives the Plain message "ERROR: CHARGE DRAW".
void drawCharge(const Molecule& molecule, const DrawSettings& settings, const StructureLayout& layout,
                Canvas& canvas, bool afterHydrogen, std::int32_t number, const MessageFn& onMessage = {});
// Element colour of a label symbol (black for carbon and every symbol outside the table).
Color elementColor(const std::string& symbol);

// The formula with lowered counts and "MW " with the weight, along the bottom of
// layout.clientRect; sets layout.formulaText.
void drawFormulaLine(const Molecule& molecule, const DrawSettings& settings, StructureLayout& layout,
                     Canvas& canvas);

}  // namespace molview
