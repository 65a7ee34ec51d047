// Checks a module against what the IT format and its readers accept, so that
// writeModule() never produces a file a player would misread.
#pragma once

#include "itwriter.h"

namespace itwriter {

// Throws std::invalid_argument naming the first offending item.
void validateModule(const Module& module);

}  // namespace itwriter
