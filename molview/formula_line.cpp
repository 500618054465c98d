// The formula line: symbols with their counts set half a text height lower, then the weight.
#include "chemistry.h"
#include "structure_drawing.h"

namespace molview {

void drawFormulaLine(const Molecule& m, const DrawSettings& settings, StructureLayout& layout, Canvas& c) {
  c.font.name = settings.fontName;
  c.font.size = settings.fontSize;
  c.font.color = kMaroon;
  const PixelRect& r = layout.clientRect;
  // Positions follow the text drawn so far; the whole text is kept however long it grows.
  std::string& text = layout.formulaText;
  text.assign(1, ' ');
  const std::int32_t h = c.textHeight("H");
  const std::int32_t symbolY = r.bottom - h - h / 2;
  const std::int32_t countY = r.bottom - h;
  for (const FormulaEntry& e : m.formula) {
    c.textOut(r.left + c.textWidth(text), symbolY, e.symbol);
    text += e.symbol;
    if (e.count > 1) {
      const std::string n = std::to_string(e.count);
      c.textOut(r.left + c.textWidth(text), countY, n);
      text += n;
    }
  }
  c.textOut(r.left + c.textWidth(text + "     "), symbolY, weightText(m.molecularWeight));
}

}  // namespace molview
