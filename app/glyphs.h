// The 16 x 16 glyphs of the record-browsing buttons, drawn in code.
#pragma once

#include <QPixmap>

namespace app {

enum class Glyph { First, Previous, GoTo, Next, Last };

// One black glyph on a transparent ground.
QPixmap glyphPixmap(Glyph glyph);

}  // namespace app
