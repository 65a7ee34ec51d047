// Damaged copies of a file: cut at every byte of its start, each length or
// count field set to values a writer never produces, and bytes overwritten at
// random from a seed. Each mutant says what was done, so a failure can be
// reproduced from the report alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// A length, count or offset inside a file, as the format stores it.
struct Field {
    std::size_t offset;
    int width;  // 2 or 4 bytes
    bool bigEndian;
    std::string name;
};

struct Mutant {
    std::string what;
    Bytes bytes;
};

struct MutationPlan {
    std::size_t cuts = 300;    // truncations at lengths 0 .. cuts-1
    std::size_t fields = 400;  // at most this many field edits
    std::size_t random = 100;  // randomly damaged copies
    uint64_t seed = 1;
};

// Each field set to 0, 1, one more than it says, the largest positive value, the
// most negative value and -1 (all bits set), in that order per field.
std::vector<Mutant> fieldMutants(const Bytes& original, const std::vector<Field>& fields, std::size_t limit);

std::vector<Mutant> cutMutants(const Bytes& original, std::size_t cuts);

// One to eight bytes overwritten at random places, and every fourth copy also
// cut short at a random length. The same seed gives the same copies.
std::vector<Mutant> randomMutants(const Bytes& original, std::size_t count, uint64_t seed);

std::vector<Mutant> allMutants(const Bytes& original, const std::vector<Field>& fields, const MutationPlan& plan);

uint32_t readField(const Bytes& bytes, const Field& field);
void writeField(Bytes& bytes, const Field& field, uint32_t value);

}  // namespace fuzz
