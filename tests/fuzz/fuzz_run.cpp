/*
 * Runs one loader over every one of its data files and tallies how each load ends. Environment
 * variables adjust the time limit and the mutation plan before any file is read. For each file,
 * the undamaged bytes are loaded first in a child process, then the cut, field, random and
 * format-specific mutants are built. Each mutant is written over one scratch path and loaded in a
 * child under the same limits. Crashes, hangs and runaways become failure lines; with a keep
 * folder set, their bytes are also saved under the loader's name and a running index.
 * expectNoFailures turns the tally into test failures.
 */
#include "fuzz/fuzz_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fuzz {

namespace {

// An unset or empty variable gives the fallback. Any other text goes through strtoull, so text
// without leading digits, such as "abc", gives 0 rather than the fallback.
std::size_t fromEnvironment(const char* name, std::size_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) : fallback;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, which fuzzLoader reports as missing
    // or empty.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& bytes) {
    // Truncating matters because every mutant reuses one path: without it, a cut copy written
    // after a longer one would keep the longer one's tail.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One scratch file per process, named with the original's extension (the
// picture loader chooses its decoder by it), removed when the run ends.
class ScratchFile {
public:
    // The folder is named with the process id, so test processes running side by side never share
    // a scratch file.
    explicit ScratchFile(const std::string& extension)
        : folder(std::filesystem::path(::testing::TempDir()) / ("ostrel_fuzz_" + std::to_string(getpid()))),
          path((folder / ("mutant" + extension)).string()) {
        std::filesystem::create_directories(folder);
    }
    ~ScratchFile() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(folder, ignored);
    }
    // Copies are forbidden because each copy's destructor would remove the same folder.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::filesystem::path folder;
    std::string path;
};

// Saved files are named loader_index plus the extension. The index counts mutants across all files
// in the order they were tried, so with the same seed and settings a saved copy can be matched to
// its place in the run.
void keep(const std::string& folder, const Loader& loader, std::size_t index, const Bytes& bytes,
          const std::string& extension) {
    std::filesystem::create_directories(folder);
    writeFile((std::filesystem::path(folder) / (loader.name + "_" + std::to_string(index) + extension)).string(),
              bytes);
}

// Loaded and Refused return early. The other three outcomes fall through to record a failure line.
// slowestSeconds covers every result, including loads that succeeded.
void count(Tally& tally, const ChildResult& result, const std::string& what) {
    ++tally.tried;
    tally.slowestSeconds = std::max(tally.slowestSeconds, result.seconds);
    switch (result.outcome) {
    case Outcome::Loaded: ++tally.loaded; return;
    case Outcome::Refused: ++tally.refused; return;
    case Outcome::Crashed: ++tally.crashed; break;
    case Outcome::Hung: ++tally.hung; break;
    case Outcome::Runaway: ++tally.runaway; break;
    }
    tally.failures.push_back(what + ": " + outcomeName(result.outcome) + ", " + result.detail);
}

}  // namespace

Tally fuzzLoader(const Loader& loader, ChildLimits limits) {
    // The fallback is the given limit in milliseconds, so the division restores seconds. For
    // example, a limit of 2 s becomes a fallback of 2000, and OSTREL_FUZZ_MILLISECONDS=500 gives
    // 0.5 s.
    limits.seconds = static_cast<double>(
                         fromEnvironment("OSTREL_FUZZ_MILLISECONDS", static_cast<std::size_t>(limits.seconds * 1000))) /
                     1000;
    MutationPlan plan;
    plan.seed = fromEnvironment("OSTREL_FUZZ_SEED", plan.seed);
    plan.cuts = fromEnvironment("OSTREL_FUZZ_CUTS", plan.cuts);
    // Field edits and random copies fall back to the loader's own counts, while cuts and the seed
    // fall back to MutationPlan's defaults.
    plan.fields = fromEnvironment("OSTREL_FUZZ_FIELDS", loader.fieldsPerFile);
    plan.random = fromEnvironment("OSTREL_FUZZ_RANDOM", loader.randomPerFile);
    const char* keepFolder = std::getenv("OSTREL_FUZZ_KEEP");

    Tally tally;
    std::size_t index = 0;
    for (const std::string& file : loader.files) {
        const std::string extension = std::filesystem::path(file).extension().string();
        // A new scratch file per data file carries that file's extension; its folder is removed at
        // the end of each iteration.
        const ScratchFile scratch(extension);
        const Bytes original = readFile(file);
        // An empty original is reported and skipped, since its mutants would all be empty.
        if (original.empty()) {
            tally.originalsLoaded = false;
            tally.failures.push_back(file + ": missing or empty");
            continue;
        }
        writeFile(scratch.path, original);
        // The original's load is not counted in the tally; it only clears originalsLoaded.
        if (runInChild([&] { loader.load(scratch.path); }, limits).outcome != Outcome::Loaded) {
            tally.originalsLoaded = false;
        }

        // Mutants are ordered as cuts, field edits, random copies, then the format's extras. The
        // keep index follows this order.
        std::vector<Mutant> mutants = allMutants(original, loader.fields(original), plan);
        if (loader.extraMutants) {
            std::vector<Mutant> extra = loader.extraMutants(original);
            mutants.insert(mutants.end(), std::make_move_iterator(extra.begin()), std::make_move_iterator(extra.end()));
        }
        for (const Mutant& mutant : mutants) {
            writeFile(scratch.path, mutant.bytes);
            const ChildResult result = runInChild([&] { loader.load(scratch.path); }, limits);
            count(tally, result, file + ", " + mutant.what);
            // Only Crashed, Hung and Runaway count as failures; a refusal is an accepted answer to
            // damage.
            const bool failed = result.outcome != Outcome::Loaded && result.outcome != Outcome::Refused;
            if (failed && keepFolder) {
                keep(keepFolder, loader, index, mutant.bytes, extension);
            }
            ++index;
        }
    }
    std::printf(
        "fuzz %s (seed %llu): tried %zu, loaded %zu, refused %zu, crashed %zu, hung %zu, runaway %zu;"
        " slowest load %.3f s\n",
        loader.name.c_str(), static_cast<unsigned long long>(plan.seed), tally.tried, tally.loaded, tally.refused,
        tally.crashed, tally.hung, tally.runaway, tally.slowestSeconds);
    return tally;
}

}  // namespace fuzz

namespace fuzz {

// Requiring tried > 0 catches a run where every data file was missing, which would otherwise
// record no mutant at all.
void expectNoFailures(const Tally& tally) {
    EXPECT_TRUE(tally.originalsLoaded) << "an undamaged file did not load";
    EXPECT_GT(tally.tried, 0u);
    for (const std::string& failure : tally.failures) {
        ADD_FAILURE() << failure;
    }
}

}  // namespace fuzz
