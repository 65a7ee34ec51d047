// A recording fake of the audio layer: every call is logged as one line of
// text with its arguments, and answers come from fields a test sets.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "sound/audio_layer.h"

// The constructor makes this instance the current audio layer and the destructor clears it, so it
// must be built before the code under test runs and outlive that code's calls.
class RecordingAudioLayer : public AudioLayer {
public:
    // One formatted line per call in call order; handles print in hex, so playing the default
    // channel with restart gives channelPlay(0x33, 1).
    std::vector<std::string> calls;

    bool initResult = true;
    // Distinct defaults let a logged line show which loaded object a call was handed.
    AudioHandle musicHandle = 0x11;
    AudioHandle sampleHandle = 0x22;
    AudioHandle channelHandle = 0x33;
    AudioHandle streamHandle = 0x44;
    uint64_t position = 0;
    bool musicEnded = false;
    // setConfig stores the value and getConfig returns the last one stored, whatever the option.
    uint32_t config = 0;

    RecordingAudioLayer() { setAudioLayer(this); }
    ~RecordingAudioLayer() override { setAudioLayer(nullptr); }

    bool init(int device, unsigned frequency, unsigned flags) override {
        log("init(%d, %u, 0x%X)", device, frequency, flags);
        // The only method whose success a test can turn off; every other bool method returns log's
        // true.
        return initResult;
    }
    bool free() override { return log("free()"); }
    bool start() override { return log("start()"); }
    bool stop() override { return log("stop()"); }
    bool update(unsigned ms) override { return log("update(%u)", ms); }
    float getCPU() override {
        log("getCPU()");
        return 1.5f;
    }
    float getVolume() override {
        log("getVolume()");
        return 0.25f;
    }
    bool setVolume(float v) override { return log("setVolume(%g)", v); }
    uint32_t getConfig(unsigned option) override {
        log("getConfig(%u)", option);
        return config;
    }
    bool setConfig(unsigned option, uint32_t value) override {
        config = value;
        return log("setConfig(%u, %u)", option, value);
    }
    bool channelPlay(AudioHandle h, bool restart) override { return log("channelPlay(0x%X, %d)", h, restart); }
    bool channelStop(AudioHandle h) override { return log("channelStop(0x%X)", h); }
    int channelGetData(AudioHandle h, float* buffer, uint32_t request) override {
        log("channelGetData(0x%X, 0x%X)", h, request);
        // Fills 128 << (request & 7) floats with 1.0, so request 2 writes 512 and request 7 writes
        // 16384; the caller's buffer must hold that many.
        const int count = 128 << (request & 7);  // the real layer writes as many
        for (int i = 0; i < count; ++i) buffer[i] = 1.0f;
        return count;
    }
    uint64_t channelGetPosition(AudioHandle h, unsigned mode) override {
        log("channelGetPosition(0x%X, %u)", h, mode);
        // The same test-set position is returned for any handle and mode.
        return position;
    }
    bool channelSet3DPosition(AudioHandle h, const AudioVector* p, const AudioVector* o,
                              const AudioVector* v) override {
        return log("channelSet3DPosition(0x%X, %s, %s, %s)", h, vec(p).c_str(), vec(o).c_str(), vec(v).c_str());
    }
    AudioHandle musicLoad(const char* path, unsigned flags) override {
        log("musicLoad(%s, 0x%X)", path, flags);
        return musicHandle;
    }
    bool musicFree(AudioHandle h) override { return log("musicFree(0x%X)", h); }
    bool musicHasEnded(AudioHandle h) override {
        log("musicHasEnded(0x%X)", h);
        return musicEnded;
    }
    AudioHandle sampleLoad(const char* path, unsigned max, unsigned flags) override {
        log("sampleLoad(%s, %u, 0x%X)", path, max, flags);
        return sampleHandle;
    }
    AudioHandle sampleGetChannel(AudioHandle h, bool onlyNew) override {
        log("sampleGetChannel(0x%X, %d)", h, onlyNew);
        return channelHandle;
    }
    bool sampleStop(AudioHandle h) override { return log("sampleStop(0x%X)", h); }
    bool sampleFree(AudioHandle h) override { return log("sampleFree(0x%X)", h); }
    AudioHandle streamCreateFile(const char* path, unsigned flags) override {
        log("streamCreateFile(%s, 0x%X)", path, flags);
        return streamHandle;
    }
    bool streamFree(AudioHandle h) override { return log("streamFree(0x%X)", h); }
    uint64_t streamGetFilePosition(AudioHandle h, unsigned mode) override {
        log("streamGetFilePosition(0x%X, %u)", h, mode);
        return 1234;
    }
    bool set3DPosition(const AudioVector* p, const AudioVector* v, const AudioVector* f,
                       const AudioVector* t) override {
        return log("set3DPosition(%s, %s, %s, %s)", vec(p).c_str(), vec(v).c_str(), vec(f).c_str(), vec(t).c_str());
    }
    void apply3D() override { log("apply3D()"); }

private:
    template <typename... Args>
    bool log(const char* format, Args... args) {
        char line[256];
        std::snprintf(line, sizeof line, format, args...);
        calls.push_back(line);
        return true;
    }
    // A null vector logs as null, any other as its three components in %g form, such as (1 0 -2).
    static std::string vec(const AudioVector* v) {
        if (!v)
            return "null";
        char text[64];
        std::snprintf(text, sizeof text, "(%g %g %g)", v->x, v->y, v->z);
        return text;
    }
};
