// Runs one loader over damaged copies of data files, each load in its own
// child process, and tallies how the loads ended. Environment variables let a
// person run longer than the test does:
//   OSTREL_FUZZ_SEED    seed of the random copies (default 1)
//   OSTREL_FUZZ_RANDOM  random copies per file (default: the loader's own)
//   OSTREL_FUZZ_CUTS    truncations per file, at lengths 0 .. n-1 (default 300)
//   OSTREL_FUZZ_FIELDS  edits of length, count and offset fields per file (default: the loader's own)
//   OSTREL_FUZZ_MILLISECONDS  time limit of one load (default 2000)
//   OSTREL_FUZZ_KEEP    a folder to keep every copy that crashed, hung or ran away
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/child_run.h"
#include "fuzz/mutants.h"

namespace fuzz {

struct Loader {
    std::string name;
    std::vector<std::string> files;  // data files to damage, relative to the repository root
    std::function<std::vector<Field>(const Bytes&)> fields;
    // Damage of this format's own beyond cuts, field edits and random bytes.
    std::function<std::vector<Mutant>(const Bytes&)> extraMutants;
    std::function<void(const std::string& path)> load;  // throws int -1 for a file it refuses
    std::size_t randomPerFile = 100;
    std::size_t fieldsPerFile = 400;
};

struct Tally {
    std::size_t tried = 0;
    std::size_t loaded = 0;
    std::size_t refused = 0;
    std::size_t crashed = 0;
    std::size_t hung = 0;
    std::size_t runaway = 0;
    double slowestSeconds = 0;
    std::vector<std::string> failures;  // "what: how", for every crash, hang and runaway
    bool originalsLoaded = true;        // every undamaged file loaded
};

// Loads each undamaged file, then every damaged copy, and prints the tally.
Tally fuzzLoader(const Loader& loader, ChildLimits limits = {});

}  // namespace fuzz

namespace fuzz {

// Fails the current test for each crash, hang and runaway (naming the damage
// that caused it), and when an undamaged file did not load.
void expectNoFailures(const Tally& tally);

}  // namespace fuzz
