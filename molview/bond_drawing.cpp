// Bond drawing: lines, wedges, the offset or centred second line of double bonds,
// and the made/broken marks of reacting bonds.
#include <algorithm>
#include <cmath>

#include "bond_codes.h"
#include "pixel_round.h"
#include "structure_drawing.h"

namespace molview {

std::string coincidentAtomsText(const Molecule& m, std::int32_t first, std::int32_t second) {
  return "Two atoms " + m.atom(first).symbol + "(no. " + std::to_string(first) + ") and " +
         m.atom(second).symbol + "(no. " + std::to_string(second) + ") occupy equal position";
}

namespace {

constexpr Color kBondColor = kBlack;
constexpr Color kHashedColor = kSilver;

class BondDrawer {
public:
  BondDrawer(const Molecule& m, const DrawSettings& settings, const StructureLayout& layout, Canvas& c,
             const MessageFn& onMessage)
      : m_(m),
        layout_(layout),
        c_(c),
        onMessage_(onMessage),
        spacing_(std::min(settings.bondSpacing, kMaxBondSpacing)),
        wedgeWidth_(std::min(settings.wedgeWidth, kMaxWedgeWidth)) {}

  bool run();

private:
  void single();
  void wedge();
  bool twoLines();
  void offsetLayout();
  void centredLayout();
  void threeLines(bool dotted);
  void dashed();
  void shortenInnerLine();
  void mark(BondMark kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void madeMark(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void brokenMark(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

  // The bond at offset (ox, oy), drawn from the first atom's end to the second's.
  void line(std::int32_t ox, std::int32_t oy) {
    c_.moveTo(xi_ + ox, yi_ + oy);
    c_.lineTo(xj_ + ox, yj_ + oy);
  }
  // Perpendicular offsets of an oblique bond for half-distance w.
  void perpendicular(double w) {
    slope_ = double(yi_ - yj_) / double(xi_ - xj_);
    const double a = std::atan(slope_);
    dx_ = pixRound(std::fabs(w * std::sin(a)) + 0.5);
    dy_ = pixRound(std::fabs(w * std::cos(a)) + 0.5);
  }
  // Positive: the point lies below the bond's line in model coordinates (y up).
  double sideTest(double x, double y) const {
    const Atom& i = m_.atom(i_);
    const Atom& j = m_.atom(j_);
    if (j.x != i.x) return (j.y - i.y) * (x - i.x) / (j.x - i.x) + (i.y - y);
    return x - i.x;
  }
  void countSide(std::int32_t number) {
    const Atom& a = m_.atom(number);
    const double side = sideTest(a.x, a.y);
    if (side > 0)
      ++rightCount_;
    else if (side < 0)
      ++leftCount_;
  }

  const Molecule& m_;
  const StructureLayout& layout_;
  Canvas& c_;
  const MessageFn& onMessage_;
  const int spacing_, wedgeWidth_;

  // The bond being drawn: its atom numbers, their pixel positions and its meaning.
  std::int32_t i_ = 0, j_ = 0, xi_ = 0, yi_ = 0, xj_ = 0, yj_ = 0;
  const BondCodeInfo* info_ = nullptr;
  int stereo_ = 0;
  bool horizontal_ = false, vertical_ = false;

  // Working values carried between the steps of one bond (offset_ also between bonds).
  int offset_ = 0, dx_ = 0, dy_ = 0;
  double slope_ = 0;
  int rightCount_ = 0, leftCount_ = 0, bondsAtI_ = 0, bondsAtJ_ = 0;
  std::int32_t innerX1_ = 0, innerY1_ = 0, innerX2_ = 0, innerY2_ = 0;
};

bool BondDrawer::run() {
  c_.pen.color = kBondColor;
  c_.pen.width = 1;
  offset_ = spacing_;
  for (const Bond& b : m_.bonds) {
    i_ = b.firstAtom;
    j_ = b.secondAtom;
    if (!m_.hasAtom(i_) || !m_.hasAtom(j_)) continue;
    const PixelPoint pi = layout_.position(i_), pj = layout_.position(j_);
    xi_ = pi.x;
    yi_ = pi.y;
    xj_ = pj.x;
    yj_ = pj.y;
    horizontal_ = yi_ == yj_;
    vertical_ = xi_ == xj_;
    info_ = &bondCodeInfo(b.code);
    stereo_ = b.stereo;
    switch (info_->shape) {
      case BondShape::Single:
        if (stereo_ == 0)
          single();
        else
          wedge();
        break;
      case BondShape::Double:
      case BondShape::DottedDouble:
      case BondShape::Aromatic:
        if (!twoLines()) return false;
        break;
      case BondShape::Triple:
        threeLines(false);
        break;
      case BondShape::DottedSingle:
        c_.pen.style = PenStyle::Dot;
        line(0, 0);
        break;
      case BondShape::DottedTriple:
        threeLines(true);
        break;
      case BondShape::DashDot:
      case BondShape::DashDotDot:
        dashed();
        break;
      case BondShape::None:
        break;
    }
  }
  return true;
}

void BondDrawer::mark(BondMark kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (kind == BondMark::Made) madeMark(x1, y1, x2, y2);
  if (kind == BondMark::Broken) brokenMark(x1, y1, x2, y2);
}

void BondDrawer::single() {
  c_.pen.style = PenStyle::Solid;
  line(0, 0);
  mark(info_->firstMark, xi_, yi_, xj_, yj_);
}

// Point at the first atom, wide end at the second. Wedges carry no reaction marks.
void BondDrawer::wedge() {
  if (stereo_ == 1) {
    c_.pen.color = kBondColor;
    c_.brush.color = kBondColor;
    c_.brush.style = BrushStyle::Solid;
  } else if (stereo_ == 6) {
    c_.pen.color = kHashedColor;
    c_.brush.color = kHashedColor;
  }
  // Any other stereo code is an open wedge: black outline on the white brush.
  offset_ = wedgeWidth_;
  c_.pen.style = PenStyle::Solid;
  if (horizontal_) c_.polygon({{xi_, yi_}, {xj_, yj_ + offset_}, {xj_, yj_ - offset_}});
  if (vertical_) c_.polygon({{xi_, yi_}, {xj_ + offset_, yj_}, {xj_ - offset_, yj_}});
  if (!horizontal_ && !vertical_) {
    offset_ = pixRound(wedgeWidth_ / 2.0);
    perpendicular(offset_ + 0.5);
    if (slope_ < 0)
      c_.polygon({{xi_, yi_}, {xj_ + dx_, yj_ + dy_}, {xj_ - dx_, yj_ - dy_}});
    else
      c_.polygon({{xi_, yi_}, {xj_ + dx_, yj_ - dy_}, {xj_ - dx_, yj_ + dy_}});
  }
  c_.pen.color = kBondColor;
  c_.brush.color = kWhite;
  c_.brush.style = BrushStyle::Solid;
}

bool BondDrawer::twoLines() {
  offset_ = spacing_ + 1;
  c_.pen.style = info_->shape == BondShape::DottedDouble ? PenStyle::Dot : PenStyle::Solid;
  c_.pen.color = kBondColor;
  const Atom& ai = m_.atom(i_);
  const Atom& aj = m_.atom(j_);
  if (ai.x == aj.x && ai.y == aj.y) {
    if (onMessage_) onMessage_(MessageKind::Warning, coincidentAtomsText(m_, i_, j_));
    return false;
  }
  rightCount_ = leftCount_ = bondsAtI_ = bondsAtJ_ = 0;
  for (const Bond& z : m_.bonds) {
    const std::int32_t iz = z.firstAtom, jz = z.secondAtom;
    if (!m_.hasAtom(iz) || !m_.hasAtom(jz)) continue;
    bondsAtI_ += (iz == i_) + (jz == i_);
    bondsAtJ_ += (iz == j_) + (jz == j_);
    const bool izOn = iz == i_ || iz == j_, jzOn = jz == i_ || jz == j_;
    if (izOn && !jzOn) countSide(jz);
    if (jzOn && !izOn) countSide(iz);
  }
  if (rightCount_ == leftCount_) {
    // Tied neighbours (or none off the bond's line): the centroid's side wins.
    const ModelPoint centre = *centroid(m_.atoms);
    if (sideTest(centre.x, centre.y) > 0)
      ++rightCount_;
    else
      leftCount_ = rightCount_ + 1;
  }
  if (bondsAtI_ > 1 && bondsAtJ_ > 1)
    offsetLayout();
  else
    centredLayout();
  return true;
}

// Ring-like bond: the full line, and a shortened inner line toward the side with more neighbours.
void BondDrawer::offsetLayout() {
  offset_ = spacing_ + 1;
  int ox = 0, oy = 0;
  if (horizontal_) {
    ox = 0;
    oy = rightCount_ > leftCount_ ? offset_ : -offset_;
  }
  if (vertical_) {
    // The positive side of the side test is +x on screen only when the model bond leans with a
    // positive slope (or stands exactly upright); a point right of the first atom tells which.
    const Atom& ai = m_.atom(i_);
    const bool positiveIsRight = sideTest(ai.x + 1.0, ai.y) >= 0;
    ox = (rightCount_ > leftCount_) == positiveIsRight ? offset_ : -offset_;
    oy = 0;
  }
  if (!horizontal_ && !vertical_) {
    perpendicular(offset_ - 0.5);
    if (slope_ < 0) {
      if (rightCount_ > leftCount_) {
        ox = dx_;
        oy = dy_;
      } else {
        ox = -dx_;
        oy = -dy_;
      }
    } else {
      if (leftCount_ > rightCount_) {
        ox = dx_;
        oy = -dy_;
      } else {
        ox = -dx_;
        oy = dy_;
      }
    }
  }
  innerX1_ = xi_ + ox;
  innerY1_ = yi_ + oy;
  innerX2_ = xj_ + ox;
  innerY2_ = yj_ + oy;
  line(0, 0);
  mark(info_->firstMark, xi_, yi_, xj_, yj_);
  if (info_->shape == BondShape::Aromatic) c_.pen.style = PenStyle::Dot;
  shortenInnerLine();
  c_.moveTo(innerX1_, innerY1_);
  c_.lineTo(innerX2_, innerY2_);
  mark(info_->secondMark, innerX1_, innerY1_, innerX2_, innerY2_);
  c_.pen.style = PenStyle::Solid;
}

// Terminal or chain bond: two lines either side of the axis, the axis itself left empty.
void BondDrawer::centredLayout() {
  offset_ = pixRound(spacing_ / 2.0);
  auto pair = [this](int ox1, int oy1, int ox2, int oy2) {
    line(ox1, oy1);
    mark(info_->firstMark, xi_ + ox1, yi_ + oy1, xj_ + ox1, yj_ + oy1);
    if (info_->shape == BondShape::Aromatic) c_.pen.style = PenStyle::Dot;
    line(ox2, oy2);
    mark(info_->secondMark, xi_ + ox2, yi_ + oy2, xj_ + ox2, yj_ + oy2);
    c_.pen.style = PenStyle::Solid;
  };
  if (horizontal_) pair(0, offset_, 0, -offset_);
  if (vertical_) pair(-offset_, 0, offset_, 0);
  if (!horizontal_ && !vertical_) {
    perpendicular(offset_ - 0.5);
    if (slope_ < 0)
      pair(-dx_, -dy_, dx_, dy_);
    else
      pair(dx_, -dy_, -dx_, dy_);
  }
}

void BondDrawer::threeLines(bool dotted) {
  offset_ = spacing_;
  c_.pen.style = dotted ? PenStyle::Dot : PenStyle::Solid;
  c_.pen.color = kBondColor;
  line(0, 0);
  // The middle line carries no mark; a dotted triple bond has none at all.
  auto sides = [this](int ox1, int oy1, int ox2, int oy2) {
    line(ox1, oy1);
    mark(info_->firstMark, xi_ + ox1, yi_ + oy1, xj_ + ox1, yj_ + oy1);
    line(ox2, oy2);
    mark(info_->secondMark, xi_ + ox2, yi_ + oy2, xj_ + ox2, yj_ + oy2);
  };
  if (horizontal_) sides(0, offset_, 0, -offset_);
  if (vertical_) sides(offset_, 0, -offset_, 0);
  if (!horizontal_ && !vertical_) {
    offset_ = pixRound(spacing_ / 2.0);
    perpendicular(offset_ + 0.5);
    if (slope_ < 0)
      sides(dx_, dy_, -dx_, -dy_);
    else
      sides(dx_, -dy_, -dx_, dy_);
  }
}

// Codes 8 and 9: a thin silver line; the pen width is given back, the style is not.
void BondDrawer::dashed() {
  const std::int32_t saved = c_.pen.width;
  c_.pen.width = 1;
  c_.pen.style = info_->shape == BondShape::DashDot ? PenStyle::DashDot : PenStyle::DashDotDot;
  c_.pen.color = kHashedColor;
  line(0, 0);
  c_.pen.width = saved;
  c_.pen.color = kBondColor;
}

// Shortens the inner line to 80 % about its midpoint.
void BondDrawer::shortenInnerLine() {
  const std::int32_t midX = pixRound((innerX1_ + innerX2_) / 2.0);
  const std::int32_t midY = pixRound((innerY1_ + innerY2_) / 2.0);
  innerX1_ = pixRound((innerX1_ - midX) * 0.8) + midX;
  innerX2_ = pixRound((innerX2_ - midX) * 0.8) + midX;
  innerY1_ = pixRound((innerY1_ - midY) * 0.8) + midY;
  innerY2_ = pixRound((innerY2_ - midY) * 0.8) + midY;
}

// A thick green stroke over the middle third of the segment.
void BondDrawer::madeMark(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  c_.pen.color = kGreen;
  c_.pen.width = 3;
  const std::int32_t xb1 = pixRound((x1 + 2.0 * x2) / 3), yb1 = pixRound((y1 + 2.0 * y2) / 3);
  const std::int32_t xb2 = pixRound((2.0 * x1 + x2) / 3), yb2 = pixRound((2.0 * y1 + y2) / 3);
  c_.moveTo(xb1, yb1);
  c_.lineTo(xb2, yb2);
  c_.pen.color = kBondColor;
  c_.pen.width = 1;
}

// A thick red tick across the segment's midpoint; shorter on the lines of a triple bond.
void BondDrawer::brokenMark(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  c_.pen.color = kRed;
  c_.pen.width = 3;
  const bool shortTick = info_->shape == BondShape::Triple;
  int length = shortTick ? spacing_ - 2 : spacing_ - 1;
  const std::int32_t xb = pixRound((x1 + x2) / 2.0), yb = pixRound((y1 + y2) / 2.0);
  auto verticalTick = [&] {
    c_.moveTo(xb, yb);
    c_.lineTo(xb, yb + length);
    c_.moveTo(xb, yb);
    c_.lineTo(xb, yb - length);
  };
  auto horizontalTick = [&] {
    c_.moveTo(xb, yb);
    c_.lineTo(xb + length, yb);
    c_.moveTo(xb, yb);
    c_.lineTo(xb - length, yb);
  };
  if (y1 == y2) verticalTick();
  if (x1 == x2) horizontalTick();
  if (y1 != y2 && x1 != x2) {
    length = shortTick ? spacing_ - 2 : spacing_;
    const double s = double(y1 - y2) / double(x1 - x2);
    const double p = -1.0 / s;
    // |p| > 1: the segment is less steep than 45 degrees, so the tick stands upright.
    if (std::fabs(p) > 1)
      verticalTick();
    else
      horizontalTick();
  }
  c_.pen.color = kBondColor;
  c_.pen.width = 1;
}

}  // namespace

bool drawBonds(const Molecule& m, const DrawSettings& settings, const StructureLayout& layout, Canvas& c,
               const MessageFn& onMessage) {
  return BondDrawer(m, settings, layout, c, onMessage).run();
}

}  // namespace molview
