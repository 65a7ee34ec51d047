/*
 * Builds damaged copies of a file's bytes, each labelled with what was done. allMutants joins
 * truncations, field edits and seeded random copies in that order. readField and writeField
 * interpret a Field's width and byte order; fieldMutants reads each stored value through them and
 * writes its edits back the same way. Random copies depend only on the seed, through a local
 * SplitMix64 wrapper.
 */
#include "fuzz/mutants.h"

#include <algorithm>

#include "splitmix64.h"

namespace fuzz {

namespace {

// The generators' SplitMix64: a fixed, library-independent sequence for a
// seed, so that a mutant reported on one machine is the same mutant on another.
class Random {
public:
    explicit Random(uint64_t seed) : stream(seed) {}
    uint64_t next() { return stream.next(); }
    // A bound of 0 returns 0 rather than dividing by zero.
    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(next() % bound); }

private:
    SplitMix64 stream;
};

}  // namespace

// The caller must keep offset + width within the bytes, because indexing is unchecked. Example:
// bytes 01 02 with width 2 read as 0x0102 big-endian and 0x0201 little-endian.
uint32_t readField(const Bytes& bytes, const Field& field) {
    uint32_t value = 0;
    for (int i = 0; i < field.width; ++i) {
        const int shift = field.bigEndian ? 8 * (field.width - 1 - i) : 8 * i;
        value |= static_cast<uint32_t>(bytes[field.offset + i]) << shift;
    }
    return value;
}

// Only the low width bytes of value are stored. Writing 0x12345 into a 2-byte field keeps 0x2345.
void writeField(Bytes& bytes, const Field& field, uint32_t value) {
    for (int i = 0; i < field.width; ++i) {
        const int shift = field.bigEndian ? 8 * (field.width - 1 - i) : 8 * i;
        bytes[field.offset + i] = static_cast<uint8_t>(value >> shift);
    }
}

std::vector<Mutant> cutMutants(const Bytes& original, std::size_t cuts) {
    std::vector<Mutant> mutants;
    // The lengths run from 0 to min(cuts, size) - 1, so the full file never appears. A 100-byte
    // file with 300 cuts gives 100 mutants.
    for (std::size_t length = 0; length < std::min(cuts, original.size()); ++length) {
        mutants.push_back({"cut to " + std::to_string(length) + " bytes",
                           Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length))});
    }
    return mutants;
}

std::vector<Mutant> fieldMutants(const Bytes& original, const std::vector<Field>& fields, std::size_t limit) {
    std::vector<Mutant> mutants;
    for (const Field& field : fields) {
        // Any width other than 4 is edited with 16-bit limits.
        const bool wide = field.width == 4;
        const uint32_t largest = wide ? 0x7FFFFFFFu : 0x7FFFu;
        const uint32_t mostNegative = wide ? 0x80000000u : 0x8000u;
        const uint32_t allBits = wide ? 0xFFFFFFFFu : 0xFFFFu;
        const struct {
            const char* label;
            uint32_t value;
        } edits[] = {
            {"0", 0},
            {"1", 1},
            {"one more", readField(original, field) + 1},
            {"largest", largest},
            {"most negative", mostNegative},
            {"-1", allBits},
        };
        for (const auto& edit : edits) {
            // The limit counts edits across all fields. With 400 and six edits per field, the
            // first 66 fields get all six edits and the 67th gets four.
            if (mutants.size() >= limit) {
                return mutants;
            }
            Bytes bytes = original;
            writeField(bytes, field, edit.value);
            mutants.push_back(
                {field.name + " at " + std::to_string(field.offset) + " set to " + edit.label, std::move(bytes)});
        }
    }
    return mutants;
}

std::vector<Mutant> randomMutants(const Bytes& original, std::size_t count, uint64_t seed) {
    std::vector<Mutant> mutants;
    Random random(seed);
    // An empty original yields no copies, since indexing its first byte would be out of range.
    for (std::size_t n = 0; n < count && !original.empty(); ++n) {
        Bytes bytes = original;
        // From 1 to 8 writes are made; two writes may land on the same byte.
        const std::size_t changes = 1 + random.below(8);
        for (std::size_t k = 0; k < changes; ++k) {
            bytes[random.below(bytes.size())] = static_cast<uint8_t>(random.next());
        }
        std::string what = "random copy " + std::to_string(n) + " of seed " + std::to_string(seed);
        // Copies 3, 7, 11 and so on are also cut, to a random length from 0 to size - 1, so they
        // are always shorter.
        if (n % 4 == 3) {
            bytes.resize(random.below(bytes.size()));
            what += ", cut to " + std::to_string(bytes.size()) + " bytes";
        }
        mutants.push_back({what, std::move(bytes)});
    }
    return mutants;
}

std::vector<Mutant> allMutants(const Bytes& original, const std::vector<Field>& fields, const MutationPlan& plan) {
    std::vector<Mutant> mutants = cutMutants(original, plan.cuts);
    std::vector<Mutant> edited = fieldMutants(original, fields, plan.fields);
    std::vector<Mutant> damaged = randomMutants(original, plan.random, plan.seed);
    mutants.insert(mutants.end(), std::make_move_iterator(edited.begin()), std::make_move_iterator(edited.end()));
    mutants.insert(mutants.end(), std::make_move_iterator(damaged.begin()), std::make_move_iterator(damaged.end()));
    return mutants;
}

}  // namespace fuzz
