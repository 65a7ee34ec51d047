/*
 * Turns each assumption the scenes make about the loaded data into a check that returns an empty
 * string when it holds and a readable reason when it does not.
 */
#include "data_requirements.h"

#include <cstdio>

#include "demo_state.h"

std::string televisionFault(int topLevelNodes) {
    if (topLevelNodes > TV_GLASS_NODE) {
        return "";
    }
    return "the television needs " + std::to_string(TV_GLASS_NODE + 1) + " top-level nodes (node " +
           std::to_string(TV_GLASS_NODE) + " is its glass), this model has " + std::to_string(topLevelNodes);
}

std::string rollingPictureFault(unsigned height) {
    // Clearing the lowest set bit leaves zero only for a power of two: 256 & 255 is 0, while 384 &
    // 383 is 256; zero is ruled out first because it would pass the mask test too.
    if (height != 0 && (height & (height - 1)) == 0) {
        return "";
    }
    return "the rolling picture's height must be a power of two, it is " + std::to_string(height);
}

std::string centredSpriteFault(unsigned width, unsigned height) {
    if (width <= SCREEN_W && height <= SCREEN_H) {
        return "";
    }
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) + ", larger than the " +
           std::to_string(SCREEN_W) + " x " + std::to_string(SCREEN_H) + " screen it is centred on";
}

std::string captionFault(float captionWidth, int borderOffset) {
    // Room for the centred caption and its border copies on both sides: 1024 - 2 * 2 = 1020 with
    // an offset of 2.
    const float room = static_cast<float>(SCREEN_W) - 2.0f * static_cast<float>(borderOffset);
    // Written so that a NaN width fails too.
    if (captionWidth >= 0.0f && captionWidth <= room) {
        return "";
    }
    char text[128];
    std::snprintf(text, sizeof text, "a caption is %.0f pixels wide, more than the %.0f the screen has room for",
                  captionWidth, room);
    return text;
}

std::string glyphFault(const std::string& missingCharacters) {
    if (missingCharacters.empty()) {
        return "";
    }
    return "the font has no glyph for \"" + missingCharacters + "\"";
}
