// The writer's bytes and its refusals: the packed row encoding against a
// hand-assembled pattern, every cell field read back by libopenmpt, and the
// invalid modules that must be rejected before anything is written.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <functional>
#include <stdexcept>
#include <string>

#include "itwriter.h"
#include "pattern_packing.h"

namespace {

using namespace itwriter;

// Four rows of two channels, traced byte by byte: each channel byte is the channel index plus one,
// with 0x80 set when a new mask byte follows. Row 0 sends full values (mask 0x07, note 60 for C-5,
// sample 1, volume 64) and effect 1 with parameter 6. Row 1 repeats all three, so mask 0x70
// carries no data. Row 2 has a new note 62 with repeated sample and volume (0x61), and the effect
// is repeated by 0x80. Row 3 reuses mask 0x61 through the bare channel byte 0x01, then note 64 for
// E-5.
TEST(ItWriterEncoding, PacksRowsWithRepeatBitsAndRememberedMasks) {
    Pattern p(4, 2);
    p.at(0, 0) = Cell::play(note(C, 5), 1, vol::set(64));
    p.at(0, 1) = Cell::fx(FX_SET_SPEED, 6);
    p.at(1, 0) = Cell::play(note(C, 5), 1, vol::set(64));
    p.at(2, 0) = Cell::play(note(D, 5), 1, vol::set(64));
    p.at(2, 1) = Cell::fx(FX_SET_SPEED, 6);
    p.at(3, 0) = Cell::play(note(E, 5), 1, vol::set(64));

    const std::vector<uint8_t> expected = {
        0x81, 0x07, 60,   1,  64,  // note, sample, volume in full
        0x82, 0x08, 1,    6,       // effect A06
        0,    0x81, 0x70,          // all three repeat the channel's previous values
        0,    0x81, 0x61, 62,      // new note; sample and volume repeat
        0x82, 0x80,                // the same effect as before
        0,    0x01, 64,            // mask 0x61 again, so it is not written
        0,
    };
    EXPECT_EQ(packPattern(p), expected);
}

// No cell is set, so each of the three rows is only its zero terminator, whatever the channel
// count.
TEST(ItWriterEncoding, EmptyPatternIsOneTerminatorPerRow) {
    EXPECT_EQ(packPattern(Pattern(3, 5)), std::vector<uint8_t>(3, 0));
}

// A valid baseline for the tests that follow: one 8-bit and one 16-bit sample of 64 frames each,
// and one 16-row pattern whose channel count matches the module's. Changing m.channels alone
// therefore breaks that match.
Module twoSampleModule(int channels) {
    Module m;
    m.channels = channels;
    m.samples.push_back(Sample::pcm8("a", std::vector<int8_t>(64, 40)));
    m.samples.push_back(Sample::pcm16("b", std::vector<int16_t>(64, 4000)));
    m.patterns.emplace_back(16, channels);
    m.orders = {0};
    return m;
}

// Each cell is written into an otherwise empty channel and read back through
// libopenmpt's own pattern text, so a field lost or shifted by the encoding
// shows up as a different string (the text shows values in hex).
TEST(ItWriterEncoding, EveryCellFieldReadsBackThroughLibopenmpt) {
    struct Case {
        Cell cell;
        const char* text;
    };
    // The expected text is note, sample, volume column and effect, with values in hex:
    // vol::set(33) shows as v21, and tempo 0x96 as T96. C#0 and B-9 test both ends of the note
    // range.
    const Case cases[] = {
        {Cell::play(note(C, 5), 1), "C-5 01 .. ..."},
        {Cell::play(note(Cs, 0), 2, vol::set(33)), "C#0 02v21 ..."},
        {Cell::play(note(B, 9), 1, vol::pan(64)), "B-9 01p40 ..."},
        {Cell::play(NOTE_CUT, 0), "^^^ .. .. ..."},
        {Cell::play(NOTE_OFF, 0), "=== .. .. ..."},
        {Cell::play(NOTE_FADE, 0), "~~~ .. .. ..."},
        {Cell::play(note(G, 4), 2, vol::tonePorta(4)), "G-4 02g04 ..."},
        {Cell::play(note(A, 3), 1, vol::vibrato(2)), "A-3 01h02 ..."},
        {Cell::play(note(E, 6), 1, vol::slideUp(3)), "E-6 01c03 ..."},
        {Cell::play(note(E, 6), 1, vol::fineDown(9)), "E-6 01b09 ..."},
        {Cell::fx(FX_SET_SPEED, 3), "... .. .. A03"},
        {Cell::fx(FX_SET_TEMPO, 0x96), "... .. .. T96"},
        {Cell::fx(FX_VOLUME_SLIDE, 0x0F), "... .. .. D0F"},
        {Cell::fx(FX_PORTA_DOWN, 0x12), "... .. .. E12"},
        {Cell::fx(FX_PORTA_UP, 0x34), "... .. .. F34"},
        {Cell::fx(FX_TONE_PORTA, 0x20), "... .. .. G20"},
        {Cell::fx(FX_VIBRATO, 0x48), "... .. .. H48"},
        {Cell::fx(FX_ARPEGGIO, 0x37), "... .. .. J37"},
        {Cell::fx(FX_SPECIAL, special(SPECIAL_NOTE_CUT, 2)), "... .. .. SC2"},
        {Cell::fx(FX_PATTERN_BREAK, 0x04), "... .. .. C04"},
        {Cell::fx(FX_GLOBAL_VOLUME, 0x40), "... .. .. V40"},
    };
    Module m = twoSampleModule(3);
    int row = 0;
    for (const Case& c : cases) {
        // The pattern is cleared for every case, so each module holds exactly one cell. The row
        // advances by one per case and wraps at 16, so the 21 cases cover rows 0..15 and then
        // 0..4.
        m.patterns[0] = Pattern(16, 3);
        m.patterns[0].at(row % 16, 1) = c.cell;
        openmpt::module mod(writeModule(m));
        EXPECT_EQ(mod.format_pattern_row_channel(0, row % 16, 1, 0, true), c.text);
        // Channel 0 must stay empty, so a field that spills into the neighbouring channel fails
        // the case.
        EXPECT_EQ(mod.format_pattern_row_channel(0, row % 16, 0, 0, true), "... .. .. ...");
        ++row;
    }
}

// The title is cut to 25 characters. The order count stays 4 with ORDER_SKIP in the list, so the
// skip entry is written as an order. Two patterns and two samples are read back, with no
// instruments.
TEST(ItWriterEncoding, HeaderCountsAndNamesReadBack) {
    Module m = twoSampleModule(5);
    m.name = "a name longer than the twenty-five characters kept";
    m.patterns.emplace_back(8, 5);
    m.orders = {1, 0, ORDER_SKIP, 1};
    openmpt::module mod(writeModule(m));
    EXPECT_EQ(mod.get_metadata("type"), "it");
    EXPECT_EQ(mod.get_metadata("title"), m.name.substr(0, 25));
    EXPECT_EQ(mod.get_num_orders(), 4);
    EXPECT_EQ(mod.get_num_patterns(), 2);
    EXPECT_EQ(mod.get_num_samples(), 2);
    EXPECT_EQ(mod.get_num_instruments(), 0);
    EXPECT_EQ(mod.get_sample_names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(mod.get_order_pattern(0), 1);
    EXPECT_EQ(mod.get_pattern_num_rows(1), 8);
}

// Each case spoils a fresh two-channel baseline. The writer must throw std::invalid_argument, and
// the fault text only has to appear somewhere in the message. Orders and samples are counted from
// 0 and 1 respectively in the expected texts: order 1 is the second entry, and sample 3 is beyond
// the two samples.
TEST(ItWriterEncoding, RejectsInvalidModulesNamingTheFault) {
    struct Case {
        const char* fault;
        std::function<void(Module&)> spoil;
    };
    const Case cases[] = {
        {"the order list is empty", [](Module& m) { m.orders.clear(); }},
        {"order 1 names pattern 3",
         [](Module& m) {
             // Only pattern 0 exists, so the second order entry points nowhere.
             m.orders = {0, 3};
         }},
        {"channels must be 1..64", [](Module& m) { m.channels = 65; }},
        {"tempo must be 32..255", [](Module& m) { m.tempo = 31; }},
        {"speed must be 1..255", [](Module& m) { m.speed = 0; }},
        {"global volume must be 0..128", [](Module& m) { m.globalVolume = 129; }},
        {"channel pan has 1 entries for 2 channels", [](Module& m) { m.channelPan = {0}; }},
        {"pattern 0 has 2 channels, the module 3", [](Module& m) { m.channels = 3; }},
        {"sample 3 does not exist", [](Module& m) { m.patterns[0].at(5, 1) = Cell::play(note(C, 5), 3); }},
        {"invalid note 120", [](Module& m) { m.patterns[0].at(0, 0).note = 120; }},
        {"invalid volume column value 213", [](Module& m) { m.patterns[0].at(0, 0).volume = 213; }},
        {"invalid effect 27", [](Module& m) { m.patterns[0].at(0, 0).effect = 27; }},
        {"sample 1 loop 10..65 is not inside its 64 frames",
         [](Module& m) {
             // The loop end of 65 lies past the sample's 64 frames.
             m.samples[0].loop = {LoopMode::Forward, 10, 65};
         }},
        {"sample 2 loop 8..8",
         [](Module& m) {
             // An empty loop, where the start equals the end, is refused even though it lies
             // inside the sample.
             m.samples[1].loop = {LoopMode::PingPong, 8, 8};
         }},
        {"sample 2 has both 8-bit and 16-bit data", [](Module& m) { m.samples[1].data8 = {1}; }},
        {"sample 1 default volume must be 0..64", [](Module& m) { m.samples[0].defaultVolume = 65; }},
        {"sample 1 C-5 speed", [](Module& m) { m.samples[0].c5Speed = 0; }},
    };
    for (const Case& c : cases) {
        Module m = twoSampleModule(2);
        c.spoil(m);
        // If writeModule returns, the case failed. Any exception type other than invalid_argument
        // escapes the loop and fails the test.
        try {
            writeModule(m);
            ADD_FAILURE() << "accepted a module with: " << c.fault;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

// Rows must be 1..200 and channels at least 1. at() is bounded by the shape, so (63, 3) is the
// last valid cell of a 64×4 grid.
TEST(ItWriterEncoding, PatternGridRejectsOutOfRangeShapesAndCells) {
    EXPECT_THROW(Pattern(0, 4), std::invalid_argument);
    EXPECT_THROW(Pattern(201, 4), std::invalid_argument);
    EXPECT_THROW(Pattern(64, 0), std::invalid_argument);
    Pattern p(64, 4);
    EXPECT_THROW(p.at(64, 0), std::out_of_range);
    EXPECT_THROW(p.at(0, -1), std::out_of_range);
    EXPECT_NO_THROW(p.at(63, 3));
}

// A path that cannot be opened is reported as std::runtime_error, which is separate from the
// invalid_argument used for validation.
TEST(ItWriterEncoding, SaveReportsAnUnwritablePath) {
    EXPECT_THROW(saveModule(twoSampleModule(1), "/nonexistent-dir/x.it"), std::runtime_error);
}

}  // namespace
