/*
 * Holds the demo's scene windows and answers, by linear search and simple arithmetic, the
 * questions asked for each order: which scene it belongs to, how many timed and settle frames to
 * render, and after which order to stop.
 */
#include "scene_plan.h"

int ScenePlan::sceneOf(std::uint32_t order) const {
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (order >= scenes[i].firstOrder && order <= scenes[i].lastOrder) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ScenePlan::framesPerOrder(int scene) const {
    const SceneWindow& s = scenes[static_cast<std::size_t>(scene)];
    if (!s.timed) {
        return 0;
    }
    const int orders = static_cast<int>(s.lastOrder - s.firstOrder + 1);
    // Rounds up, so 300 frames over room's 5 orders gives 60 per order, over sky's 3 gives 100,
    // and 301 over 5 gives 61.
    return (framesPerScene + orders - 1) / orders;
}

std::uint32_t ScenePlan::lastOrder() const {
    // Stays 0 when no scene is timed.
    std::uint32_t last = 0;
    for (const SceneWindow& scene : scenes) {
        if (scene.timed) {
            last = scene.lastOrder;
        }
    }
    return last;
}

int ScenePlan::settleFramesOf(int scene) const {
    return scenes[static_cast<std::size_t>(scene)].timed ? settleFrames : 1;
}

ScenePlan demoScenes(int framesPerScene, const std::string& only) {
    ScenePlan plan;
    plan.framesPerScene = framesPerScene;
    plan.scenes = {
        {"opening", 0, 1}, {"room", 2, 6}, {"room+cube", 7, 7}, {"receding room", 8, 9}, {"sky", 10, 12},
    };
    for (SceneWindow& scene : plan.scenes) {
        // A name matching none of the five leaves every scene untimed.
        scene.timed = only.empty() || scene.name == only;
    }
    return plan;
}
