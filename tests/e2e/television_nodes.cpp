// Writes a television model with a chosen number of top-level nodes, each a
// small box of its own, for the end-to-end tests of a model the room cannot
// draw:
//   television_nodes NODES DEST.3ds
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "model3ds.h"

int main(int argc, char** argv) {
    const int nodes = argc == 3 ? std::atoi(argv[1]) : 0;
    if (nodes < 1 || nodes > 99) {
        std::fprintf(stderr, "usage: television_nodes NODES(1-99) DEST.3ds\n");
        return 2;
    }
    try {
        model3ds::Scene scene;
        scene.addMaterial({"Grey"});
        for (int i = 0; i < nodes; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "tv%02d", i);
            const float x = static_cast<float>(i);
            scene.addMesh(model3ds::makeBox(name, {x, 0.0f, 0.0f}, {x + 0.5f, 0.5f, 0.5f}, "Grey"));
            model3ds::Node node;
            node.name = name;
            node.position = {x + 0.25f, 0.25f, 0.25f};
            scene.addNode(node);
        }
        scene.save(argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "television_nodes: %s\n", error.what());
        return 1;
    }
    return 0;
}
