// Model-to-pixel fitting: one scale for both axes, bounding box centred in a screen box
// that leaves a margin top and left and a wider band right and bottom.
#include <algorithm>

#include "pixel_round.h"
#include "structure_drawing.h"

namespace molview {

ModelBox boundingBox(const std::vector<Atom>& atoms) {
  ModelBox b{atoms[0].x, atoms[0].x, atoms[0].y, atoms[0].y};
  for (const Atom& a : atoms) {
    if (a.x < b.xMin) b.xMin = a.x;
    if (a.x > b.xMax) b.xMax = a.x;
    if (a.y < b.yMin) b.yMin = a.y;
    if (a.y > b.yMax) b.yMax = a.y;
  }
  return b;
}

std::optional<ModelPoint> centroid(const std::vector<Atom>& atoms) {
  if (atoms.empty()) return std::nullopt;
  double sx = 0, sy = 0, sz = 0;
  for (const Atom& a : atoms) {
    sx += a.x;
    sy += a.y;
    sz += a.z;
  }
  const auto n = static_cast<double>(static_cast<std::int32_t>(atoms.size()));
  return ModelPoint{sx / n, sy / n, sz / n};
}

bool fitToClient(const Molecule& m, StructureLayout& layout) {
  const PixelRect& r = layout.clientRect;
  layout.moleculeArea = m.atoms.empty() ? 0.05 : 0.9;
  std::int32_t margin = std::min(r.right, r.bottom);
  margin = pixRound(layout.moleculeArea * kFitMargin * margin);
  if (margin < 20) margin = 20;
  const std::int32_t xMin = r.left + margin;
  const std::int32_t xMax = pixRound(r.right * layout.moleculeArea - margin);
  const std::int32_t yMin = r.top + margin;
  const std::int32_t yMax = pixRound(r.bottom * layout.moleculeArea - margin);
  // A box without room would give a zero or negative scale, i.e. a collapsed or mirrored picture.
  if (m.atoms.empty()) return true;
  if (xMax <= xMin || yMax <= yMin) return false;

  const ModelBox box = boundingBox(m.atoms);
  // A zero extent is taken as one model unit, so a single atom or a straight chain still fits.
  const double fx = box.xMax != box.xMin ? (xMax - xMin) / (box.xMax - box.xMin) : double(xMax - xMin);
  const double fy = box.yMax != box.yMin ? (yMax - yMin) / (box.yMax - box.yMin) : double(yMax - yMin);
  layout.scale = fx > fy ? fy : fx;
  const double xc = (box.xMax + box.xMin) * 0.5, yc = (box.yMax + box.yMin) * 0.5;
  const double xsc = (xMin + xMax) * 0.5, ysc = (yMin + yMax) * 0.5;
  layout.xOffset = xsc - xc * layout.scale;
  layout.yOffset = ysc - yc * layout.scale;

  // Coordinates near the double limit can put a position at the 32-bit limits; the drawing adds
  // offsets to positions, so they are held where that cannot overflow.
  static constexpr std::int32_t kPixelLimit = 1 << 24;
  auto pixel = [](double v) { return std::clamp(pixRound(v), -kPixelLimit, kPixelLimit); };
  layout.atomPositions.resize(m.atoms.size());
  for (std::size_t i = 0; i < m.atoms.size(); ++i) {
    const Atom& a = m.atoms[i];
    // Flip y: rounding first, then mirror within the band yMin..yMax.
    layout.atomPositions[i] = {pixel(layout.scale * a.x + layout.xOffset),
                               (yMax + margin) - pixel(layout.scale * a.y + layout.yOffset)};
  }
  return true;
}

}  // namespace molview
