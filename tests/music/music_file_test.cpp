// The music file itself: three independent readers agree that it is the
// Impulse Tracker song the demo's timeline needs, made of our own mono 16-bit
// voices, with patterns that use the tracker's means of movement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <regex>
#include <set>
#include <string>

#include "demo_song.h"

namespace {

using namespace demo_song;

constexpr double SHORTEST_SECONDS = 3 * 60;
constexpr double LONGEST_SECONDS = 3 * 60 + 40;
// 128 rows at speed 6 and 125 BPM.
constexpr double ORDER_SECONDS = 15.36;

// The first capture of `pattern` in a tool's output, or "" with a failure.
std::string field(const std::string& output, const std::string& pattern) {
    std::smatch m;
    if (std::regex_search(output, m, std::regex(pattern)))
        return m[1];
    ADD_FAILURE() << "no match for /" << pattern << "/ in:\n" << output;
    return "";
}

uint32_t little(const std::vector<char>& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b.at(at + i));
    return v;
}

// The flags byte of every sample header ("IMPS"), as the file stores them.
std::vector<uint8_t> sampleFlags(const std::vector<char>& b) {
    const uint32_t orders = little(b, 0x20, 2), instruments = little(b, 0x22, 2), samples = little(b, 0x24, 2);
    std::vector<uint8_t> flags;
    for (uint32_t s = 0; s < samples; ++s) {
        const uint32_t header = little(b, 0xC0 + orders + 4 * instruments + 4 * s, 4);
        EXPECT_EQ(std::string(&b.at(header), 4), "IMPS") << "sample " << s + 1;
        flags.push_back(static_cast<uint8_t>(b.at(header + 0x12)));
    }
    return flags;
}

// Calls visit(pattern, row, channel) for every cell the song plays.
template <typename Visit>
void forEachCell(Visit visit) {
    openmpt::module& m = module();
    for (int order = 0; order < m.get_num_orders(); ++order) {
        const int pattern = m.get_order_pattern(order);
        for (int row = 0; row < m.get_pattern_num_rows(pattern); ++row)
            for (int channel = 0; channel < m.get_num_channels(); ++channel) visit(pattern, row, channel);
    }
}

TEST(MusicFile, LibopenmptReadsAThirteenOrderSongThatEnds) {
    openmpt::module& m = module();
    EXPECT_EQ(m.get_metadata("type"), "it");
    EXPECT_GE(m.get_num_orders(), ORDERS);
    EXPECT_GE(m.get_duration_seconds(), SHORTEST_SECONDS);
    EXPECT_LE(m.get_duration_seconds(), LONGEST_SECONDS);

    // Played without repeats from its last order it stops after that order:
    // no jump leads back into the song.
    m.set_repeat_count(0);
    m.ctl_set_text("play.at_end", "stop");  // no fade-out tail
    m.set_position_order_row(LAST_ORDER, 0);
    constexpr int RATE = 44100;
    float buffer[4096];
    size_t frames = 0;
    while (size_t n = m.read(RATE, 4096, buffer)) frames += n;
    EXPECT_NEAR(static_cast<double>(frames) / RATE, ORDER_SECONDS, 0.1);
}

TEST(MusicFile, OpenMpt123InfoAgrees) {
    const std::string openmpt123 = tool(OPENMPT123_EXECUTABLE, "openmpt123");
    if (openmpt123.empty())
        return;
    const CommandResult info = run("'" + openmpt123 + "' --info '" + PATH + "'");
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(field(info.output, R"(Type\.*: (\w+))"), "it");
    EXPECT_GE(std::stoi("0" + field(info.output, R"(Orders\.*: (\d+))")), ORDERS);
    const std::string minutes = field(info.output, R"(Duration\.*: (\d+):)");
    const std::string seconds = field(info.output, R"(Duration\.*: \d+:([\d.]+))");
    const double length = std::stoi("0" + minutes) * 60 + std::stod("0" + seconds);
    EXPECT_NEAR(length, module().get_duration_seconds(), 0.01);
}

TEST(MusicFile, XmpReadsAndPlaysItForTheSameLength) {
    const std::string xmp = tool(XMP_EXECUTABLE, "xmp");
    if (xmp.empty())
        return;
    const CommandResult load = run("'" + xmp + "' --norc --nocmd --load-only -v '" + std::string(PATH) + "'");
    ASSERT_EQ(load.status, 0) << load.output;
    EXPECT_EQ(field(load.output, R"(Module type\s*: (Impulse Tracker))"), "Impulse Tracker");
    EXPECT_EQ(std::stoi("0" + field(load.output, R"(Samples\s*: (\d+))")), module().get_num_samples());

    // Mixed to raw 16-bit mono at a low rate: its length and that the groove
    // is heard, as xmp plays it.
    constexpr int RATE = 8000;
    const CommandResult mix =
        run("'" + xmp + "' --norc --nocmd -q -m -f " + std::to_string(RATE) + " -c '" + PATH + "' 2>/dev/null");
    ASSERT_EQ(mix.status, 0);
    const size_t frames = mix.output.size() / 2;
    EXPECT_NEAR(static_cast<double>(frames) / RATE, module().get_duration_seconds(), 0.5);
    double sumSquares = 0;
    const size_t grooveFrom = frames * 3 / 13, grooveTo = frames * 9 / 13;
    for (size_t i = grooveFrom; i < grooveTo; ++i) {
        int16_t v;
        std::memcpy(&v, mix.output.data() + 2 * i, sizeof v);
        sumSquares += double(v) * v;
    }
    EXPECT_GT(std::sqrt(sumSquares / (grooveTo - grooveFrom)) / 32768.0, 0.05) << "xmp plays the room in silence";
}

TEST(MusicFile, EveryVoiceIsOurOwnMono16BitSampleAndIsPlayed) {
    const std::vector<uint8_t> flags = sampleFlags(bytes());
    ASSERT_EQ(static_cast<int>(flags.size()), module().get_num_samples());
    for (size_t s = 0; s < flags.size(); ++s) {
        SCOPED_TRACE("sample " + std::to_string(s + 1));
        EXPECT_TRUE(flags[s] & 0x01) << "has data";
        EXPECT_TRUE(flags[s] & 0x02) << "16-bit";
        EXPECT_FALSE(flags[s] & 0x04) << "mono";
    }

    std::set<int> played;
    forEachCell([&](int pattern, int row, int channel) {
        played.insert(
            module().get_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_instrument));
    });
    for (int s = 1; s <= static_cast<int>(flags.size()); ++s)
        EXPECT_TRUE(played.count(s)) << "sample " << s << " is never played";

    // The voices the piece needs, by the names the generator gives them.
    const std::vector<std::string> names = module().get_sample_names();
    const auto has = [&](const std::string& part) {
        for (const std::string& n : names)
            if (n.find(part) != std::string::npos)
                return true;
        return false;
    };
    for (const char* voice : {"kick", "clap", "hat", "bass", "pad", "lead", "pluck", "static"})
        EXPECT_TRUE(has(voice)) << "no " << voice << " among the samples";
}

TEST(MusicFile, PatternsUseTheVolumeColumnAndTheEffectsThatMakeItMove) {
    openmpt::module& m = module();
    std::set<int> volumes;
    std::set<std::string> effects;
    forEachCell([&](int pattern, int row, int channel) {
        const auto format = [&](int command) {
            return m.format_pattern_row_channel_command(pattern, row, channel, command);
        };
        if (format(openmpt::module::command_volumeffect) == "v")
            volumes.insert(m.get_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_volume));
        const std::string letter = format(openmpt::module::command_effect);
        // Sxy is a family: the note cut is SCx.
        effects.insert(letter == "S" ? letter + format(openmpt::module::command_parameter).substr(0, 1) : letter);
    });
    EXPECT_GE(volumes.size(), 16u) << "notes are shaped by the volume column";
    const struct {
        const char* effect;
        const char* meaning;
    } MOVES[] = {
        {"D", "volume slide"}, {"E", "pitch slide down"}, {"F", "pitch slide up"}, {"G", "portamento"},
        {"H", "vibrato"},      {"J", "arpeggio"},         {"SC", "note cut"},
    };
    for (const auto& move : MOVES) EXPECT_GT(effects.count(move.effect), 0u) << "no " << move.meaning;
}

}  // namespace
