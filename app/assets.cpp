/*
 * Loads every data file the scenes draw, checks each against what the scenes assume, and destroys
 * it all again at the end. loadData fills the globals of demo_state in a fixed order: the music
 * prepared by prepareData, the fonts with their width and glyph checks, the light, the render
 * targets, the pictures, the meshes with the physics bodies built on them, the cube display list,
 * and the flare textures handed to the lens flare. A failed check throws -1 and stops the order
 * there, and destroyAssets undoes whatever was made.
 */
#include "assets.h"

#include <cstdio>
#include <string>

#include "data_requirements.h"
#include "demo_state.h"
#include "graphics/render_types.h"

namespace {

constexpr const char* MUSIC_FILE = "data/velmora-mono.it";

// Loaded but not the way the scenes draw it: refused as a file that cannot be
// read is, and the file and the reason go to the error stream, since the box
// only says that the data could not be loaded.
void require(const std::string& fault, const char* fileName) {
    // An empty fault string means the data fits; throwing the int -1 leaves loadData at once, so
    // every later asset stays null.
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", fileName, fault.c_str());
        throw -1;
    }
}

// Every caption in turn, and the channel number's digits.
void requireCaptionsFit() {
    // Starting from the ten digits lets the one glyph check below cover the channel number and
    // every caption character together.
    std::string text = "0123456789";
    for (const std::string& caption : gCaptions) {
        // The width limit reads the border offset, so this must run after setBorderOffset: with
        // offset 2 a caption may be up to 1024 - 2 * 2 = 1020 pixels wide.
        require(captionFault(gBigFont->advance(caption), gBigFont->getBorderOffset()), "data/big_font.ttf");
        text += caption;
    }
    require(glyphFault(gBigFont->missingGlyphs(text)), "data/big_font.ttf");
}

void requireHexDigits() {
    std::string digits;
    for (const char* digit : gHexDigits) {
        digits += digit;
    }
    require(glyphFault(gSmallFont->missingGlyphs(digits)), "data/small_font.ttf");
}

Texture* loadPicture(const char* fileName) { return new Texture(fileName, TEX_BILINEAR); }

Texture* renderTexture(unsigned width, unsigned height) { return new Texture(width, height, false, false); }

// The placement the modelview stack holds after loadIdentity, read back the way
// the scenes read the turning cube's.
Matrix4 identityPlacement() {
    Matrix4 placement;
    // Pushed and popped so that reading the identity back leaves the caller's modelview matrix as
    // it was.
    gGraphics->pushMatrix();
    gGraphics->loadIdentity();
    gGraphics->getMatrix(MATRIX_MODELVIEW, &placement.m[0][0]);
    gGraphics->popMatrix();
    return placement;
}

// A coin lying flat (its z axis pointing down), pulled down by a constant
// force and slowed by damping so that it settles.
Body* makeCoin(float x, const Vector3& size) {
    Body* coin = new Body(gPhysics, Vector3(x, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), gDollarMesh);
    // The mesh's extents give the dimensions for the mass, so gDollarMesh must be loaded before
    // any coin is made.
    coin->setMass(0.75f, size.x, size.y, size.z);
    coin->setForce(Vector3(0.0f, -1.0f, 0.0f));
    coin->setAngularDamping(Vector3(0.3f, 0.3f, 0.3f));
    coin->setLinearDamping(0.3f);
    return coin;
}

}  // namespace

void prepareData() { Sound::prepareMusic(MUSIC_FILE); }

void loadData() {
    gSound->loadMusic(MUSIC_FILE, false, false);

    gBigFont = new Font("data/big_font.ttf", 56, FONT_PIXMAP);
    gSmallFont = new Font("data/small_font.ttf", 14, FONT_BITMAP);
    gBigFont->setBorderOffset(2);
    requireCaptionsFit();
    requireHexDigits();

    gSpot = new Light(LIGHT_SPOT);
    gSpot->setAmbient(0.5f, 0.5f, 0.5f, 1.0f);
    gSpot->setSpotCutoff(30.0f);
    gSpot->setSpotExponent(64.0f);

    gPanelTex = renderTexture(256, 256);
    gSnapshotTex = renderTexture(256, 256);
    gCaptionTex = renderTexture(1024, 64);
    gScreenTex = renderTexture(1024, 1024);

    gEyeTex = loadPicture("data/eye.jpg");
    gNoiseTex = loadPicture("data/noise.jpg");
    gFlashTex = loadPicture("data/flash.jpg");
    gTvTex = loadPicture("data/tv.jpg");
    gFaceTex = loadPicture("data/face.jpg");
    require(rollingPictureFault(gFaceTex->getHeight()), "data/face.jpg");
    gBbTex = loadPicture("data/bb.png");
    gBirdsTex = loadPicture("data/birds.png");
    require(centredSpriteFault(gBirdsTex->getWidth(), gBirdsTex->getHeight()), "data/birds.png");
    gFormTex = loadPicture("data/form.png");
    gSkyTex = loadPicture("data/sky.jpg");
    gCloudsTex = loadPicture("data/clouds.jpg");

    gFacesMesh = new Mesh("data/faces.3ds", "data", 0, false);
    gFacesBody = new Body(gPhysics, Vector3::ZERO, gFacesMesh);
    // Zero mass makes this the container the coins rattle in, moved only through setMatrix; it
    // stays at the identity placement until the cube pass turns it.
    gFacesBody->setMass(0.0f, 0.0f, 0.0f, 0.0f);
    gFacesBody->setMatrix(identityPlacement());

    gDollarMesh = new Mesh("data/dollar.3ds", "data", 2, true);
    // Read once and shared by the three coins, which start side by side at x = 0.5, -0.5 and 0.
    const Vector3 coinSize = gDollarMesh->getSize();
    gDollarBody1 = makeCoin(0.5f, coinSize);
    gDollarBody2 = makeCoin(-0.5f, coinSize);
    gDollarBody3 = makeCoin(0.0f, coinSize);

    // A 2-unit cube recorded once as quads; the cube pass scales and replays it for every shell.
    gCubeList = gGraphics->beginList();
    gGraphics->beginQuads();
    gGraphics->cube(2.0f);
    gGraphics->end();
    gGraphics->endList();

    gTvMesh = new Mesh("data/tv.3ds", "data", 2, true);
    // The room draws node 13 as the glass, so a model with 13 or fewer top-level nodes is refused
    // here.
    require(televisionFault(gTvMesh->getNodeCount()), "data/tv.3ds");
    gScreenMesh = new Mesh("data/screen.3ds", "data", 2, false);
    gSofaMesh = new Mesh("data/sofa.3ds", "data", 0, true);
    gSkyMesh = new Mesh("data/sky.3ds", "data", 2, false);

    static const char* const flareFiles[6] = {"data/flare1.jpg", "data/flare2.jpg", "data/streaks.jpg",
                                              "data/halo.jpg",   "data/rays.jpg",   "data/sun.jpg"};
    for (int i = 0; i < 6; ++i) {
        gFlareTex[i] = loadPicture(flareFiles[i]);
    }
    // All six textures must exist before this call, which takes the array whole.
    gGraphics->initLensFlare(gFlareTex);
}

void destroyAssets() {
    // Torn down roughly in the reverse of loadData, with each body destroyed before the mesh it
    // was built on; destroyOwned skips any pointer still null from an unfinished load.
    for (int i = 5; i >= 0; --i) {
        destroyOwned(gFlareTex[i]);
    }
    destroyOwned(gSkyMesh);
    destroyOwned(gSofaMesh);
    destroyOwned(gScreenMesh);
    destroyOwned(gTvMesh);
    // The list is deleted only while the graphics module exists, but the handle is zeroed either
    // way.
    if (gGraphics) {
        gGraphics->deleteList(gCubeList);
    }
    gCubeList = 0;
    destroyOwned(gFacesBody);
    destroyOwned(gFacesMesh);
    destroyOwned(gDollarBody3);
    destroyOwned(gDollarBody2);
    destroyOwned(gDollarBody1);
    destroyOwned(gDollarMesh);
    destroyOwned(gCloudsTex);
    destroyOwned(gSkyTex);
    destroyOwned(gFormTex);
    destroyOwned(gBirdsTex);
    destroyOwned(gBbTex);
    destroyOwned(gFaceTex);
    destroyOwned(gTvTex);
    destroyOwned(gFlashTex);
    destroyOwned(gNoiseTex);
    destroyOwned(gEyeTex);
    destroyOwned(gScreenTex);
    destroyOwned(gCaptionTex);
    destroyOwned(gSnapshotTex);
    destroyOwned(gPanelTex);
    destroyOwned(gSpot);
    destroyOwned(gSmallFont);
    destroyOwned(gBigFont);
}
