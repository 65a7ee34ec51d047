/*
 * Builds each model's material as a fresh value that a scene then adds. All but the fabric go
 * through one helper that sets the same light grey ambient and diffuse, so they differ only in
 * name, map file, specular colour and shininess. The fabric is filled in field by field and names
 * no texture map.
 */
#include "materials.h"

namespace models {

namespace {

// Textured materials keep a light diffuse colour so the map shows as painted
// under the modulating texture environment.
model3ds::Material textured(const char* name, const char* map, model3ds::Rgb specular, float shininess) {
    model3ds::Material m;
    m.name = name;
    // The ambient and diffuse are neutral grey rather than the material's own colour, so the map
    // alone gives the hue and the texture sets no tint on it.
    m.ambient = {0.35f, 0.35f, 0.35f};
    m.diffuse = {0.9f, 0.9f, 0.9f};
    m.specular = specular;
    m.shininess = shininess;
    m.textureMap = map;
    return m;
}

}  // namespace

model3ds::Material woodMaterial() { return textured("Walnut", "wood.jpg", {0.3f, 0.25f, 0.2f}, 0.3f); }

model3ds::Material bakeliteMaterial() { return textured("Bakelite", "dark.jpg", {0.4f, 0.4f, 0.4f}, 0.5f); }

model3ds::Material metalMaterial() { return textured("Chrome", "metal.jpg", {0.9f, 0.9f, 0.9f}, 0.8f); }

model3ds::Material grilleMaterial() { return textured("Cloth", "grille.jpg", {0.05f, 0.05f, 0.05f}, 0.0f); }

model3ds::Material glassMaterial() { return textured("TubeGlass", "glass.jpg", {1, 1, 1}, 0.9f); }

model3ds::Material screenMaterial() { return textured("Phosphor", "screen.jpg", {0, 0, 0}, 0.0f); }

model3ds::Material goldMaterial() { return textured("Gold", "gold.jpg", {1.0f, 0.85f, 0.5f}, 0.8f); }

// It has no textureMap, which suits the sofa's builders, since they are made untextured and store
// no texels.
model3ds::Material fabricMaterial() {
    model3ds::Material m;
    m.name = "Fabric";
    m.ambient = {0.25f, 0.22f, 0.22f};
    m.diffuse = {0.55f, 0.5f, 0.5f};
    m.specular = {0.05f, 0.05f, 0.05f};
    m.shininess = 0.1f;
    return m;
}

model3ds::Material skyMaterial() { return textured("SkyDome", "skymap.jpg", {0, 0, 0}, 0.0f); }

}  // namespace models
