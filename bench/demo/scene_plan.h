// Which stretches of the demo are timed. Each scene is a run of orders of the
// music; in every order a few frames are rendered first without being timed
// (the timeline moves on by one stage per order, and the flash that opens
// each order in the room has died away by then), then some frames are timed.
// Between orders the music is skipped forward to the start of the next one,
// so a few hundred frames per scene cost seconds, not the whole demo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SceneWindow {
    std::string name;
    std::uint32_t firstOrder;
    std::uint32_t lastOrder;
    bool timed = true;  // otherwise its orders are only passed through
};

struct ScenePlan {
    std::vector<SceneWindow> scenes;
    int settleFrames = 45;  // per order, not timed
    int framesPerScene = 300;

    // The scene an order belongs to, or -1.
    int sceneOf(std::uint32_t order) const;
    // Timed frames in one order of the scene (the scene's share, rounded up).
    int framesPerOrder(int scene) const;
    // Untimed frames at the start of one order of the scene: one is enough
    // to move the timeline on where nothing is timed.
    int settleFramesOf(int scene) const;
    // The last order of the last timed scene: the demo is stopped after it.
    std::uint32_t lastOrder() const;
};

// The demo's five scenes, in playing order; with `only` not empty, just the
// scene of that name is timed (none when no scene has that name).
ScenePlan demoScenes(int framesPerScene, const std::string& only);
