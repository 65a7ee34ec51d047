// The child runner tells the five endings of a load apart, so that the fuzz
// tests can trust its tally.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "fuzz/child_run.h"

namespace {

using fuzz::ChildLimits;
using fuzz::Outcome;
using fuzz::runInChild;

struct EndingCase {
    const char* what;
    void (*load)();
    Outcome expected;
};

volatile int* nowhere = nullptr;

// AddressSanitizer ends a process whose allocation fails with its own report
// instead of throwing std::bad_alloc.
#ifdef __SANITIZE_ADDRESS__
constexpr Outcome ADDRESS_LIMIT_OUTCOME = Outcome::Crashed;
#else
constexpr Outcome ADDRESS_LIMIT_OUTCOME = Outcome::Runaway;
#endif

const EndingCase endings[] = {
    {"returns", [] {}, Outcome::Loaded},
    {"throws -1", [] { throw -1; }, Outcome::Refused},
    {"throws another int", [] { throw 3; }, Outcome::Crashed},
    {"writes through a null pointer", [] { *nowhere = 1; }, Outcome::Crashed},
    {"aborts", [] { std::abort(); }, Outcome::Crashed},
    {"never returns",
     [] {
         for (;;) {
             std::raise(0);
         }
     },
     Outcome::Hung},
    {"asks for more than its address space", [] { std::vector<char> huge(std::size_t{8} << 30); },
     ADDRESS_LIMIT_OUTCOME},
    {"fills more memory than its budget",
     [] {
         std::vector<char*> blocks;
         for (int i = 0; i < 8; ++i) {
             blocks.push_back(static_cast<char*>(std::malloc(std::size_t{16} << 20)));
             std::memset(blocks.back(), 1, std::size_t{16} << 20);
         }
         for (char* block : blocks) {
             std::free(block);
         }
     },
     Outcome::Runaway},
};

TEST(ChildRunTest, EachEndingOfALoadIsToldApart) {
    for (const EndingCase& ending : endings) {
        ChildLimits limits;
        // A load that never returns costs its whole time limit, so that one
        // is short; a runaway is caught as soon as it passes its budget, and
        // gets time enough to get there on a machine busy with other tests.
        limits.seconds = ending.expected == Outcome::Hung ? 2.0 : 20.0;
        limits.residentBytes = std::size_t{64} << 20;
        const fuzz::ChildResult result = runInChild(ending.load, limits);
        EXPECT_STREQ(fuzz::outcomeName(result.outcome), fuzz::outcomeName(ending.expected))
            << ending.what << " (" << result.detail << ")";
    }
}

}  // namespace
