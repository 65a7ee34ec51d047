// Every model the demo loads from data/, with the builder that makes it.
#pragma once

#include <string>
#include <vector>

#include "model3ds.h"

namespace models {

struct ModelEntry {
    std::string fileName;
    model3ds::Scene (*build)();
};

const std::vector<ModelEntry>& modelCatalogue();

}  // namespace models
