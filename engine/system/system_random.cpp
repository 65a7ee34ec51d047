// System's random draws: one sample of the runtime generator per draw.
#include <cstdlib>

#include "system/random_draw.h"
#include "system/system.h"

namespace Ostrel {

namespace {

// Each draw takes exactly one rand() value, rescaled to 0..32767 whatever RAND_MAX is.
int nextSample() { return randomSample(std::rand()); }

}  // namespace

// For example, sample 16384 with limit 10 gives 16384 * 10 / 32768 = 5.
int System::randomInt(int limit) { return drawInt(nextSample(), limit); }

int System::randomInt(int low, int high) { return drawInt(nextSample(), low, high); }

float System::randomFloat(float scale) { return drawFloat(nextSample(), scale); }

float System::randomFloat(float low, float high) { return drawFloat(nextSample(), low, high); }

double System::randomDouble(double scale) { return drawDouble(nextSample(), scale); }

double System::randomDouble(double low, double high) { return drawDouble(nextSample(), low, high); }

}  // namespace Ostrel
