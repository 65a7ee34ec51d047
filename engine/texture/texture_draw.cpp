// A texture emitted as one quad, on the screen or in space. Pictures are
// stored bottom row first, so v = 1 is their top edge: in the top-left 2D mode
// the top of the picture goes to the smaller y.
#include <GL/gl.h>

#include "texture/texture.h"

namespace {

struct Band {
    float uLeft, uRight, vTop, vBottom;
};

// Source rectangle in pixels from the picture's left and top edges.
Band bandOf(float srcX, float srcY, float srcWidth, float srcHeight, unsigned width, unsigned height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    Band band;
    band.uLeft = srcX / w;
    band.vTop = 1.0f - srcY / h;
    band.uRight = band.uLeft + srcWidth / w;
    band.vBottom = band.vTop - srcHeight / h;
    return band;
}

void emitScreenBand(const Band& band, int x, int y, int width, int height) {
    glTexCoord2f(band.uLeft, band.vBottom);
    glVertex2i(x, y + height);
    glTexCoord2f(band.uRight, band.vBottom);
    glVertex2i(x + width, y + height);
    glTexCoord2f(band.uRight, band.vTop);
    glVertex2i(x + width, y);
    glTexCoord2f(band.uLeft, band.vTop);
    glVertex2i(x, y);
}

}  // namespace

void Texture::draw(int x, int y, int width, int height) const {
    glTexCoord2i(0, 0);
    glVertex2i(x, y + height);
    glTexCoord2i(1, 0);
    glVertex2i(x + width, y + height);
    glTexCoord2i(1, 1);
    glVertex2i(x + width, y);
    glTexCoord2i(0, 1);
    glVertex2i(x, y);
}

void Texture::drawRegion(int srcX, int srcY, unsigned srcWidth, unsigned srcHeight, int x, int y, int width,
                         int height) const {
    drawRegion(static_cast<float>(srcX), static_cast<float>(srcY), static_cast<float>(srcWidth),
               static_cast<float>(srcHeight), x, y, width, height);
}

void Texture::drawRegion(float srcX, float srcY, float srcWidth, float srcHeight, int x, int y, int width,
                         int height) const {
    emitScreenBand(bandOf(srcX, srcY, srcWidth, srcHeight, this->width, this->height), x, y, width, height);
}

// The texture coordinates are affine in the position, so the far corner's are
// the band's own carried on. For whole-pixel bands of pictures whose sides are
// powers of two, every coordinate and every difference between them is exact,
// and the rasteriser's interpolation comes out as for the quad, to the last
// bit. With the far corner 2 * height widths to the right, the long edge
// crosses the band's last pixel row exactly at its right edge.
void Texture::drawRegionToRightEdge(int srcX, int srcY, unsigned srcWidth, unsigned srcHeight, int x, int y, int width,
                                    int height) const {
    const Band band = bandOf(static_cast<float>(srcX), static_cast<float>(srcY), static_cast<float>(srcWidth),
                             static_cast<float>(srcHeight), this->width, this->height);
    const int reach = 2 * height;
    glTexCoord2f(band.uLeft, band.vBottom);
    glVertex2i(x, y + height);
    glTexCoord2f(band.uLeft + static_cast<float>(reach) * (band.uRight - band.uLeft), band.vTop);
    glVertex2i(x + reach * width, y);
    glTexCoord2f(band.uLeft, band.vTop);
    glVertex2i(x, y);
}

void Texture::drawInSpace(float x, float y, float z, float width, float height) const {
    const float hw = 0.5f * width;
    const float hh = 0.5f * height;
    glTexCoord2i(0, 0);
    glVertex3f(x - hw, y - hh, z);
    glTexCoord2i(1, 0);
    glVertex3f(x + hw, y - hh, z);
    glTexCoord2i(1, 1);
    glVertex3f(x + hw, y + hh, z);
    glTexCoord2i(0, 1);
    glVertex3f(x - hw, y + hh, z);
}

void Texture::drawRegionInSpace(float x, float y, float z, float width, float height, int srcX, int srcY, int srcWidth,
                                int srcHeight) const {
    const Band band = bandOf(static_cast<float>(srcX), static_cast<float>(srcY), static_cast<float>(srcWidth),
                             static_cast<float>(srcHeight), this->width, this->height);
    const float hw = 0.5f * width;
    const float hh = 0.5f * height;
    glTexCoord2f(band.uLeft, band.vBottom);
    glVertex3f(x - hw, y - hh, z);
    glTexCoord2f(band.uRight, band.vBottom);
    glVertex3f(x + hw, y - hh, z);
    glTexCoord2f(band.uRight, band.vTop);
    glVertex3f(x + hw, y + hh, z);
    glTexCoord2f(band.uLeft, band.vTop);
    glVertex3f(x - hw, y + hh, z);
}
