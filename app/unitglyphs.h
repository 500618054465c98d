// The 16 x 16 glyphs of the record-browsing buttons, drawn in code.
#pragma once

#include <QPixmap>

enum class TGlyph { First, Left, GoTo, Right, Last };

// One black glyph on a transparent ground.
QPixmap GlyphPixmap(TGlyph glyph);
