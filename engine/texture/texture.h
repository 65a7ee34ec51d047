// Texture: one OpenGL texture object, loaded from a picture through DevIL or
// created empty as a render target, drawn as textured quads and filled from the
// frame buffer. Pictures arrive bottom row first (the Graphics constructor sets
// DevIL's origin to the lower left), so texture coordinate v = 1 is the top of
// the picture. Every constructor failure throws int -1 and leaves no DevIL
// image and no GL texture behind.
#pragma once

#include <cstdint>
#include <string>

// Filtering of a loaded texture; the same numbers select the filter of the
// bound texture in Graphics::setTextureFilter. Loading refuses 0; 6 and above
// leave OpenGL's default filters.
enum TextureFilter : int {
    TEX_NEAREST = 1,
    TEX_BILINEAR = 2,
    TEX_BILINEAR_MIPMAP = 3,
    TEX_TRILINEAR = 4,
    TEX_ANISOTROPIC = 5,
};

class Texture {
public:
    // A picture file uploaded as BGRA with the given TextureFilter value;
    // filters 3 to 5 build the mipmap chain. PNG and JPEG files are recognised
    // by their content and checked for damage before DevIL decodes them; other
    // formats are whatever DevIL reads.
    Texture(const char* fileName, int filter);
    // An empty render target filled with transparent black: a colour texture,
    // a depth texture or a cube map of six width x height faces. Throws for a
    // zero size, for cube and depth together, and for a cube map that is not
    // square.
    Texture(unsigned width, unsigned height, bool cubeMap, bool depth);
    // A cube map from six picture files in the order +X, -X, +Y, -Y, +Z, -Z.
    // The faces must be square and of one size.
    Texture(const char* const fileNames[6], int filter);
    // A cube map holding copies of six 2D textures (order as above), sized
    // after the first; the sources stay with their owners.
    explicit Texture(const Texture* const faces[6]);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Binds to GL_TEXTURE_2D, or to GL_TEXTURE_CUBE_MAP for a cube map.
    void bind() const;
    // Binds a cube map to GL_TEXTURE_CUBE_MAP; a 2D texture binds nothing.
    void bindCubeFaces() const;

    unsigned getId() const { return id; }
    unsigned getWidth() const { return width; }
    unsigned getHeight() const { return height; }
    int getBytesPerPixel() const { return bytesPerPixel; }
    // The picture's pixels belong to DevIL and are released when loading
    // ends, so no texture holds any afterwards: always null, never a pointer
    // into freed memory.
    const unsigned char* getPixels() const { return nullptr; }
    int getFilter() const { return filter; }
    std::string getFilterName() const;
    bool isMipmapped() const { return mipmapped; }
    bool isCubeMap() const { return cubeMap; }

    // Hands the GL texture name to the caller, who deletes it from now on;
    // this object is left without one (id 0).
    unsigned release();

    // ---- drawing (texture_draw.cpp) ----
    // Each emits one quad (four texture coordinates and vertices) inside a
    // beginQuads/end pair opened by the caller, who also binds the texture.

    // Screen pixels in the top-left 2D mode: (x, y) is the picture's top left.
    void draw(int x, int y, int width, int height) const;
    // Source rectangle in picture pixels from the left and top edges.
    void drawRegion(int srcX, int srcY, unsigned srcWidth, unsigned srcHeight, int x, int y, int width,
                    int height) const;
    void drawRegion(float srcX, float srcY, float srcWidth, float srcHeight, int x, int y, int width, int height) const;
    // The pixels drawRegion paints, for a band across the screen from x = 0 to
    // (at least) its right edge, as ONE triangle (between beginTriangles and
    // end, in Graphics::beginBands2D) whose long edge passes just beyond the
    // band's bottom-right pixel. A software rasteriser shades whole 4 x 4
    // blocks: a thin band's two triangles both touch half of its blocks, one
    // triangle touches each block once. The triangle also covers the band's
    // rows right of its right edge, so it paints nothing more only where that
    // is off the screen. Exactly the quad's pixels for a picture whose sides
    // are powers of two; a band starting elsewhere than x = 0 covers the same
    // pixels but may be interpolated differently in the last bit.
    void drawRegionToRightEdge(int srcX, int srcY, unsigned srcWidth, unsigned srcHeight, int x, int y, int width,
                               int height) const;
    // A width x height rectangle centred on (x, y, z), facing +z, y up.
    void drawInSpace(float x, float y, float z, float width, float height) const;
    void drawRegionInSpace(float x, float y, float z, float width, float height, int srcX, int srcY, int srcWidth,
                           int srcHeight) const;

    // ---- frame-buffer copies (texture_copy.cpp) ----

    // Replaces the texture with the frame buffer's width x height pixels whose
    // top-left corner is (x, y) from the top of the drawable; a size of 0 or
    // less copies one pixel in that direction. A cube map takes the same
    // rectangle into every face.
    void copyFromScreen(int x, int y, int width, int height);
    // Overwrites the texture's lower-left width x height corner with the frame
    // buffer's lower-left corner; the texture keeps its size.
    void copyFromScreenSub(int width, int height);

private:
    void createEmptyCubeMap();
    void deleteAndThrow();

    uint32_t id = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t bytesPerPixel = 0;
    int32_t filter = 0;
    bool mipmapped = false;
    bool cubeMap = false;
};
