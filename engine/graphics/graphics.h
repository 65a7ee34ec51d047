// Graphics: the application's one window and OpenGL context, and everything
// drawn through it: render state and matrices, primitives, the camera, the lens
// flare and screen effects. The implementation is split by concern into the
// graphics_*.cpp files beside this header. At most one Graphics exists.
#pragma once

#include <string>

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/vector3.h"

enum GraphicsFlags : unsigned {
    GFX_NICEST = 0x01,
    GFX_FASTEST = 0x02,
    GFX_VSYNC = 0x10,
    GFX_POPUP = 0x20,
    GFX_CENTERED = 0x40,
    GFX_EXTENSIONS = 0x100,
};

// Shows a system-modal error box captioned with the engine's banner.
void errorBox(const std::string& message);

// The window's drawable height in pixels, as last created or resized; 0 before
// the first window. For code that turns top-down rectangles into OpenGL's
// bottom-up window coordinates without holding the Graphics (texture copies).
unsigned drawableHeight();

class Graphics {
public:
    static constexpr unsigned GLYPH_LIST_BASE = 1000;

    // ---- creation, window, bitmap text (graphics.cpp) ----
    Graphics();
    Graphics(const std::string& title, int iconId, unsigned width, unsigned height, int bitsPerPixel,
             unsigned refreshRate, int depthBits, int stencilBits, int samples, bool windowed, unsigned flags);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    unsigned getWidth() const { return width; }
    unsigned getHeight() const { return height; }
    int getBitsPerPixel() const { return bitsPerPixel; }
    int getRefreshRate() const { return refreshRate; }
    std::string getVendor() const { return vendor; }
    std::string getVersion() const { return version; }
    std::string getRenderer() const { return renderer; }

    int printText(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void drawText(int x, int y, const std::string& text);
    int textWidth(const std::string& text) const;
    int showCursor(bool on);

    // ---- clock and frame presentation (graphics_present.cpp) ----
    void presentFrame();
    float getFrameRate() const;
    float getMinFrameRate() const;
    float getMaxFrameRate() const;
    float getAverageFrameRate() const;
    void resetFrameRate();

    // ---- render state and matrices (graphics_state.cpp) ----
    // Fixed translations into OpenGL; nothing is cached. Selector arguments are
    // the numbers of graphics/render_types.h, passed as ints because scenes
    // pass the numbers; a value outside a table does nothing or falls back as
    // render_types.h says. Matrices, texturing, points and cursors are in
    // graphics_matrices.cpp, graphics_texturing.cpp, graphics_points.cpp and
    // graphics_cursor.cpp.

    void loadIdentity();
    void pushMatrix();
    void popMatrix();
    void setMatrixMode(int kind);
    // Leave the given stack current.
    void pushMatrixOf(int kind);
    void popMatrixOf(int kind);
    // Kinds 1 to 4; 4 is projection x modelview. Other kinds leave out unchanged.
    void getMatrix(int kind, float out[16]) const;
    void getMatrixDouble(int kind, double out[16]) const;
    void multMatrix(const float m[16]);
    void multMatrix(const Matrix4& m);
    void loadMatrix(const float m[16]);
    void loadMatrix(const Matrix4& m);
    void translate(float x, float y, float z);
    void translate(const Vector3& offset);
    // Degrees about x, then y, then z.
    void rotate(float x, float y, float z);
    void rotate(const Vector3& degrees);
    void scale(float x, float y, float z);
    void scale(const Vector3& factors);
    void perspective(float fovy, float aspect, float zNear, float zFar);
    void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX, float upY,
                float upZ);
    void pushAttributes();
    void popAttributes();
    // False, and the viewport unchanged, for a size of 0 or less.
    bool setViewport(int width, int height);
    // Pixel projection with the origin at the top left, y down. Pushes one
    // matrix on the projection and modelview stacks; end2D/end3D pop them. All
    // four leave the modelview stack current.
    void begin2D(unsigned width, unsigned height);
    void end2D(bool flush = false);
    // begin2D for thin bands drawn as one triangle each
    // (Texture::drawRegionToRightEdge), whose far corner lies 2 * bandHeight
    // widths to the right: the viewport and the projection reach that far, so
    // no band is clipped, and a pixel maps where begin2D maps it (to the last
    // bit when width is a power of two). endBands2D puts the viewport back.
    void beginBands2D(unsigned width, unsigned height, unsigned bandHeight);
    void endBands2D(bool flush = false);
    // Aspect from this object's width and height, not the window's.
    void begin3D(float zNear, float zFar, float fovy = 45.0f);
    void end3D(bool flush = false);
    // Note the argument order; glFrustum receives left, right, bottom, top.
    void frustum(float top, float bottom, float left, float right, float zNear, float zFar);
    // Does not enable the scissor test.
    void scissor(int x, int y, int width, int height);

    // Only plane 0 exists for these two; other indices do nothing.
    void enableClipPlane(int index, bool on);
    void setClipPlane(int index, const double equation[4]);
    // Planes 0-5 keep a.x + b.y + c.z + d >= 0 inside the box.
    void setClipBox(float top, float bottom, float left, float right, float zFar, float zNear);
    void enableClipBox(bool on);

    // Colour and depth buffers.
    void clear();
    void clear(float r, float g, float b, float a);
    void clear(const class Color& color);
    void setClearColor(const class Color& color);
    void clearColor();
    void clearDepth();
    void clearStencil();
    void clearAccum();
    void setClearDepth(float depth);
    void setClearStencil(int value);
    void setColorMask(bool r, bool g, bool b, bool a);
    void flush();
    void finish();

    void setColor(float r, float g, float b, float a);
    void setColor(const class Color& color);
    // The light model's ambient colour.
    void setAmbient(float r, float g, float b, float a);
    void setAmbient(const class Color& color);
    // The current colour drives the front faces' ambient and diffuse colour.
    void enableColorMaterial(bool on);
    void setLocalViewer(bool on);
    void setSeparateSpecular(bool on);
    void enableLighting(bool on);
    void enableNormalize(bool on);
    void enableAutoNormal();
    void setSmoothShading(bool on);
    void enableDither(bool on);
    void enableMultisample(bool on);
    void enablePointSmooth(bool on);
    // A perspective-correction hint, which current drivers ignore.
    void setQualityHint(bool nicest);

    void enableDepthTest(bool on);
    void setDepthMask(bool on);
    void setDepthRange(float zNear, float zFar);
    // true: depth test always passes; false leaves the depth function alone.
    void setDepthAlways(bool on);
    void enableCulling(bool on);
    void setFrontFace(int winding);
    void setCullSide(int side);
    void setFillMode(int mode);
    // Enables the kind's offset, then sets factor and units.
    void setPolygonOffset(int kind, float factor, float units);
    void enablePolygonOffset(int kind, bool on);

    // On: source alpha, destination alpha.
    void enableBlend(bool on);
    // Enables blending with the two mapped factors.
    void setBlend(int source, int destination);
    void setBlendEquation(int equation);
    // Enables blending with source colour x destination colour.
    void setColorProductBlend();
    void enableAlphaTest(bool on);
    // Enables the alpha test.
    void setAlphaTest(float reference, int func);
    void enableStencilTest(bool on);
    void setStencilFunc(int func, int reference, unsigned mask);
    void setStencilOp(int fail, int depthFail, int pass);
    // accum = keep x accum + (1 - keep) x colour, written back scaled: trails.
    void accumulate(float keep, float scale);

    void setFogRange(float start, float end);
    void setFogColor(float r, float g, float b, float a);
    void setFogColor(const class Color& color);
    // Off only disables fog. Quality 16 is the fastest hint, anything else the
    // nicest; a mode outside 1-3 keeps the current one.
    void enableFog(bool on, int mode, int quality);

    void enableTexturing(bool on);
    // Acts on the texture bound to GL_TEXTURE_2D; 5 sets only the anisotropy.
    void setTextureFilter(int filter);
    void setTextureWrap(int wrap);
    // S and T generation only; the generation modes stay as they are.
    void enableSphereMapST(bool on);
    void enableSphereMap(bool on);
    void enableReflectionMap(bool on);
    void enableEyeLinearGen(bool on);
    void enableObjectLinearGen(bool on);
    // Cube-map texturing with normal-vector coordinates.
    void enableNormalMap(bool on);
    void bindCubeFaces(const class Texture& cubeMap);
    // Projects the depth texture with the texture matrix (eye-linear S, T, R,
    // Q from its rows) and keeps the fragments that pass the depth comparison.
    void setShadowProjection(const Matrix4& textureMatrix, const class Texture& depth);
    void enableShadowProjection(bool on);

    void setPointSize(float size);
    void enablePointSprites(bool on);
    // Attenuation: constant, linear, quadratic. The maximum is clamped to the
    // driver's current maximum point size.
    void setPointSprites(float maxSize, const Vector3& attenuation);
    void setPointSprites(float maxSize);

    // Kinds of render_types.h (SystemCursor); returns the kind set before.
    int setSystemCursor(int kind);
    // The built-in image with this resource id as the cursor, its hot spot in
    // the middle; an id of 0 or less, or one with no image, changes nothing.
    void setResourceCursor(int resourceId);
    // The desktop's size, not the window's.
    void getScreenSize(int& width, int& height) const;

    // ---- primitives and shapes (graphics_primitives.cpp) ----
    // Emitters only send vertices and need an open primitive; the shapes
    // marked self-contained open and close their own. The cube, sphere and box
    // are in graphics_shapes.cpp.

    void beginPoints();
    void beginLines();
    void beginTriangles();
    void beginQuads();
    void end();
    void setPixelZoom(float x, float y);
    void setLineWidth(float width);

    // Emitters.
    void vertex(float x, float y, float z);
    void colorVertex(float x, float y, float z, const class Color& color);
    void line2D(int x1, int y1, int x2, int y2);
    void gradientLine2D(int x1, int y1, int x2, int y2, const class Color& c1, const class Color& c2);
    void segment3D(float x1, float y1, float z1, float x2, float y2, float z2);
    void colorSegment3D(float x1, float y1, float z1, float x2, float y2, float z2, const class Color& c1,
                        const class Color& c2);
    // (x, y) is the top-left corner, the quad extends down to y - h.
    void quadVertices(float x, float y, float z, float w, float h);
    // Winds the other way round from quadVertices.
    void colorQuadVertices(float x, float y, float z, float w, float h, const class Color& color);
    // Six counter-clockwise faces with normals and texture coordinates; open
    // with beginQuads.
    void cube(float size);
    void cubeAt(float x, float y, float z, float size);

    // Self-contained.
    void rectOutline(int x1, int y1, int x2, int y2);
    void rectOutline(int x1, int y1, int x2, int y2, const class Color& color);
    void fillRect(int x1, int y1, int x2, int y2);
    void fillRect(int x1, int y1, int x2, int y2, const class Color& color);
    // On the module's quadric; inside turns the normals inwards.
    void sphere(float radius, int slices, int stacks, bool inside, bool textured);
    // Six one-quad strips without normals. textures may be null (binds nothing).
    void box(float x, float y, float z, float width, float height, float depth, const struct BoxTextures* textures);
    // Rotates the current matrix by y, then x, then z degrees and leaves it so.
    void rotatedBox(float x, float y, float z, float angleX, float angleY, float angleZ, float width, float height,
                    float depth, const struct BoxTextures* textures);
    void centeredBox(float width, float height, float depth);

    // Display lists, owned by the caller. beginList returns the new name.
    unsigned beginList();
    void endList();
    void callList(unsigned list);
    void deleteList(unsigned list);

    // ---- camera (graphics_camera.cpp) ----
    // The camera looks along its own -z with +y up. Aiming and turning change
    // only the orientation; updateView builds the matrix for multMatrix.
    void setCameraPosition(float x, float y, float z);
    void setCameraPosition(const Vector3& p);
    Vector3 getCameraPosition() const;
    // A target equal to the camera position leaves the orientation alone.
    void cameraLookAt(float x, float y, float z);
    void cameraLookAt(const Vector3& target);
    void placeCamera(float x, float y, float z, float targetX, float targetY, float targetZ);
    void placeCamera(const Vector3& cameraPosition, const Vector3& target);
    void cameraLookAlong(const Vector3& direction);
    // Turns about a unit world axis, in radians.
    void rotateCamera(const Vector3& axis, float angle);
    // Yaw, then pitch, then roll, each about the axes the previous turn left;
    // the accumulated angles are kept inside (-2 pi, 2 pi).
    void turnCamera(float pitchAngle, float yawAngle, float rollAngle);
    // These two accumulate their angle without wrapping it.
    void pitchCamera(float angle);
    void rollCamera(float angle);
    // Turns by the cursor's travel from the window centre and re-centres it.
    // With limitPitch 1, a move that would carry the mouse pitch past pi/3
    // either way is clamped and applies no turn at all.
    void mouseLook(unsigned char limitPitch);
    Vector3 getCameraForward() const;
    void updateView();
    Matrix4 getViewMatrix() const;
    const float* getViewMatrixData() const;
    void setMouseSpeed(float radiansPerPixel) { mouseSpeed = radiansPerPixel; }
    float getMouseSpeed() const { return mouseSpeed; }
    float getYaw() const { return yaw; }
    float getPitch() const { return pitch; }
    float getRoll() const { return roll; }
    void setFixedUp(bool on) { fixedUp = on; }

    // ---- lens flare (graphics_flare.cpp) ----
    // Takes the six flare pictures in the order flare1, flare2, streaks, halo,
    // rays, sun; they stay with the caller and must outlive every draw.
    void initLensFlare(const class Texture* const textures[6]);
    // Fourteen additive sprites centred where lightPosition projects under the
    // given 3D matrices (bottom-left window coordinates, used as they are),
    // drawn in the caller's 2D mode with texturing and blending already set.
    // Every call, visible or not, advances the sprites' rotation phase by
    // 0.05 degrees. The slot (0..4) names the caller's flare; nothing reads it.
    void drawLensFlare(bool visible, int slot, const Vector3& lightPosition, const double modelview[16],
                       const double projection[16], const class Color& color);
    // One textured square (left, top)-(right, bottom), turned by angle degrees
    // about (x, y).
    void drawRotatedSprite(const class Texture& texture, float x, float y, float left, float top, float right,
                           float bottom, float angle);

    // ---- screen effects and projection tools (graphics_screen.cpp) ----
    // Rectangles are x, y, width, height in pixels with y measured down from
    // the top of the drawable. A null texture or a size of 0 or less returns
    // false and does nothing.
    bool copyScreenToTexture(int x, int y, int w, int h, const class Texture* texture);
    // Copy the depth or stencil rectangle to the current raster position; the
    // texture is only bound.
    bool copyDepthRect(int x, int y, int w, int h, const class Texture* texture);
    bool copyStencilRect(int x, int y, int w, int h, const class Texture* texture);
    // count copies of the texture, scaled by (scaleX, scaleY), at (x, y) of a
    // viewWidth x viewHeight top-left view: each further copy sits step pixels
    // further along (dirX, dirY), with alpha / (i + 1) and a window zoomed
    // further toward the texture's centre. Both matrix stacks are restored,
    // modelview left current; blending and texturing are the caller's.
    void drawBlurTrail(const class Texture* texture, int count, float zoom, float alpha, float step, float scaleX,
                       float scaleY, float dirX, float dirY, int x, int y, int viewWidth, int viewHeight);
    // Multiplies the projection by a frustum shifted for an eye offset so that
    // the plane at the focus distance stays put, then loads the modelview with
    // the eye translation (modelview left current).
    void setFocusFrustum(float left, float right, float top, float bottom, float nearPlane, float farPlane, float eyeX,
                         float eyeY, float focus);
    // True when the depth buffer holds something nearer at the point's pixel;
    // false for a point that projects outside the viewport.
    bool isPointOccluded(float x, float y, float z);
    // Window to world under the current matrices and viewport; the GLU result.
    int unProject(double winX, double winY, double winZ, double* objX, double* objY, double* objZ);

private:
    unsigned width = 0;
    unsigned height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
    bool windowed = true;
    bool vsync = false;
    std::string vendor;
    std::string version;
    std::string renderer;

    // Camera state, given its initial values by the constructor.
    float mouseSpeed = 0.0005f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    Quaternion orientation = Quaternion::IDENTITY;
    Vector3 position = Vector3::ZERO;
    bool fixedUp = true;
    Vector3 upAxis = Vector3::AXIS_Y;
    Matrix4 viewMatrix = Matrix4::IDENTITY;
};
