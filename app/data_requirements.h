// What the scenes take for granted about the data they draw, beyond what the
// loaders check: a picture, a model or a font can be a sound file and still
// not fit the way a scene uses it. Each check returns what is wrong, or an
// empty string when the data will do; loadData refuses data that does not fit
// (status -1, "Can't load data..."), so that no scene meets it mid-run.
#pragma once

#include <string>

// The room draws the television node by node and this top-level node, the
// glass, alone with the sphere map.
constexpr int TV_GLASS_NODE = 13;

// The television needs the glass node and every node before it.
std::string televisionFault(int topLevelNodes);
// The TV static rolls a picture through the screen and wraps its row with
// (height - 1) as a mask: only a power-of-two height wraps in place.
std::string rollingPictureFault(unsigned height);
// The birds are centred on the screen in unsigned pixels: a picture wider or
// taller than the screen would land some four billion pixels away.
std::string centredSpriteFault(unsigned width, unsigned height);
// A caption is centred on the screen and drawn with copies a border offset to
// either side; a copy whose start falls left of the screen is not drawn at all
// (its raster position is invalid), so the widest caption must leave room.
std::string captionFault(float captionWidth, int borderOffset);
// Characters the demo writes that the font has no glyph for (as listed by
// Font::missingGlyphs): they would come out as blanks or boxes.
std::string glyphFault(const std::string& missingCharacters);
