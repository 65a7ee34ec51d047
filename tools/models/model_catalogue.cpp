/*
 * Pairs each output file name with the builder that makes it. The list is built on first use and
 * shared by every later call.
 */
#include "model_catalogue.h"

#include "models.h"

namespace models {

const std::vector<ModelEntry>& modelCatalogue() {
    static const std::vector<ModelEntry> catalogue = {
        {"faces.3ds", buildContainer}, {"dollar.3ds", buildCoin}, {"tv.3ds", buildTelevision},
        {"screen.3ds", buildScreen},   {"sofa.3ds", buildSofa},   {"sky.3ds", buildSkyDome},
    };
    return catalogue;
}

}  // namespace models
