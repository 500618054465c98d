// Atom labels: symbols in element colours, implicit-hydrogen groups, charge signs and
// the red parity asterisk, written as opaque text over the bond ends.
#include "charge_codes.h"
#include "pixel_round.h"
#include "structure_drawing.h"

namespace molview {

// N, O, S, P, the halogens and H get colours of their own; every other symbol, carbon included, is
// black, which is also how isLabelledElement tells them apart.
Color elementColor(const std::string& symbol) {
  if (symbol == "N") return kBlue;
  if (symbol == "O") return kRed;
  if (symbol == "S") return kOlive;
  if (symbol == "P") return kFuchsia;
  if (symbol == "F" || symbol == "Cl" || symbol == "Br" || symbol == "I") return kGreen;
  if (symbol == "H") return kTeal;
  return kBlack;
}

namespace {

// Resets font name, size and colour together, because drawCharge shrinks the size and the parity
// mark turns the colour red.
void labelFont(const DrawSettings& settings, Canvas& c, Color color = kBlack) {
  c.font.name = settings.fontName;
  c.font.size = settings.fontSize;
  c.font.color = color;
}

// The elements drawn in a colour of their own.
bool isLabelledElement(const std::string& s) { return elementColor(s) != kBlack; }

}  // namespace

void drawCharge(const Molecule& m, const DrawSettings& settings, const StructureLayout& layout, Canvas& c,
                bool afterHydrogen, std::int32_t number, const MessageFn& onMessage) {
  // An atom number outside the molecule gets the charge error message and draws nothing.
  if (!m.hasAtom(number)) {
    if (onMessage) onMessage(MessageKind::Plain, "ERROR: CHARGE DRAW");
    return;
  }
  const std::int32_t thirdW = pixRound(0.33 * c.textWidth("W"));
  const std::int32_t halfH = pixRound(0.5 * c.textHeight("H"));
  labelFont(settings, c);
  // The sign is written at 90 % of the label size, after the two measurements above were taken at
  // the current font.
  c.font.size = pixRound(0.9 * settings.fontSize);
  const Atom& atom = m.atom(number);
  const PixelPoint at = layout.position(number);
  // Starts just right of the symbol, pulled back half of a third of a "W"; when the sign follows
  // the hydrogen group it moves one "H" width further right.
  std::int32_t x = at.x - pixRound(0.5 * thirdW) + c.textWidth(atom.symbol);
  if (afterHydrogen) x += c.textWidth("H");
  // Raised: the sign sits at the upper right of the symbol (or of its "H").
  const std::int32_t y = at.y - halfH - pixRound(0.4 * c.textHeight(atom.symbol));
  // Atoms whose charge label is empty get no text.
  if (const std::string label = chargeLabel(atom); !label.empty()) c.textOut(x, y, label);
}

void drawHydrogens(const Molecule& m, const DrawSettings& settings, const StructureLayout& layout, Canvas& c,
                   std::int32_t number, const MessageFn& onMessage) {
  // Counts bond ends on this atom, skipping bonds to missing atoms; a bond from the atom to itself
  // counts two ends. neighbour ends up as the last atom bonded to it.
  int bondEnds = 0;
  std::int32_t neighbour = number;
  for (const Bond& b : m.bonds) {
    const std::int32_t a1 = b.firstAtom, a2 = b.secondAtom;
    if (!m.hasAtom(a1) || !m.hasAtom(a2)) continue;
    if (a1 != number && a2 != number) continue;
    bondEnds += (a1 == number) + (a2 == number);
    neighbour = a1 == number ? a2 : a1;
  }
  const std::int32_t halfH = pixRound(0.5 * c.textHeight("H"));
  labelFont(settings, c);
  const Atom& atom = m.atom(number);
  const PixelPoint at = layout.position(number);
  const std::int32_t widthH = c.textWidth("H");
  const int h = atom.hydrogens;

  // Default placement: the "H" just right of the symbol, the count as a subscript right of the
  // "H".
  std::int32_t hx = at.x + pixRound(0.69 * c.textWidth(atom.symbol));
  const std::int32_t hy = at.y - halfH;
  std::int32_t countX = hx + pixRound(0.9 * widthH) + 1;
  const std::int32_t countY = hy + pixRound(0.3 * c.textHeight("H"));
  bool chargeAfterH = true;
  // A lone neighbour to the right: the group goes before the symbol (H3C, HO).
  if (bondEnds == 1 && at.x < layout.position(neighbour).x) {
    if (h > 1) {
      hx = at.x - pixRound(2.3 * widthH);
      countX = hx + pixRound(0.9 * widthH) + 1;
    } else {
      hx = at.x - pixRound(1.6 * widthH);
    }
    chargeAfterH = false;
  }
  // No hydrogens: the charge always sits right of the symbol.
  if (h == 0) {
    chargeAfterH = false;
    if (isChargedOrRadical(atom)) drawCharge(m, settings, layout, c, chargeAfterH, number, onMessage);
  }
  if (h > 0) {
    labelFont(settings, c);
    if (settings.terminalGroupLabels) {
      // The opaque space blanks one more pixel column left of the "H".
      c.textOut(hx - 1, hy, " ");
      c.textOut(hx, hy, "H");
    }
    if (isChargedOrRadical(atom)) drawCharge(m, settings, layout, c, chargeAfterH, number, onMessage);
  }
  // The count is written only for two or more hydrogens, and only when terminal group labels are
  // on.
  if (h > 1) {
    labelFont(settings, c);
    if (settings.terminalGroupLabels) c.textOut(countX, countY, std::to_string(h));
  }
}

// Atoms are numbered from 1 to atomCount and labelled in that order, each over the ends of the
// bonds already drawn.
void drawAtomLabels(const Molecule& m, const DrawSettings& settings, const StructureLayout& layout, Canvas& c,
                    const MessageFn& onMessage) {
  labelFont(settings, c);
  const std::int32_t thirdW = pixRound(0.33 * c.textWidth("W"));
  const std::int32_t halfH = pixRound(0.5 * c.textHeight("H"));
  for (std::int32_t number = 1; number <= m.atomCount(); ++number) {
    const Atom& atom = m.atom(number);
    const std::string& symbol = atom.symbol;
    const PixelPoint at = layout.position(number);
    const std::int32_t x = at.x - thirdW, y = at.y - halfH;
    // Coloured elements always show their symbol (black when colorAtoms is off) plus their
    // hydrogen group and charge.
    if (isLabelledElement(symbol)) {
      labelFont(settings, c, settings.colorAtoms ? elementColor(symbol) : kBlack);
      c.textOut(x, y, symbol);
      drawHydrogens(m, settings, layout, c, number, onMessage);
    } else if (symbol == "C") {
      // Skeletal carbon: only methyl/methane groups and charged carbons get text.
      if (isChargedOrRadical(atom) || atom.hydrogens == 3 || atom.hydrogens == 4) {
        labelFont(settings, c);
        if (settings.terminalGroupLabels) c.textOut(x, y, "C");
        drawHydrogens(m, settings, layout, c, number, onMessage);
      }
    } else {
      // Elements outside the colour list show their symbol and charge but never hydrogens.
      labelFont(settings, c);
      c.textOut(x, y, symbol);
      drawCharge(m, settings, layout, c, false, number, onMessage);
    }
    // Parity 7 adds a red asterisk below and right of the atom; the next atom's labelFont restores
    // the colour.
    if (atom.parity == 7) {
      c.font.color = kRed;
      c.textOut(at.x + thirdW, at.y + thirdW, "*");
    }
  }
}

}  // namespace molview
