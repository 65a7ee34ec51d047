// The OS layer with scripted clocks as well as recorded dialogs: time moves
// only when a test says so. Window, context, events and input stay real (SDL).
// Installed for its lifetime.
#pragma once

#include <cstdint>
#include <vector>

#include "support/recorded_dialogs_os.h"

class ScriptedOs : public RecordedDialogsOs {
public:
    // Both millisecond clocks read this value.
    std::uint32_t milliseconds = 0;
    // The high-resolution counter; absent when hasCounter is false.
    bool hasCounter = true;
    std::int64_t counter = 0;
    std::int64_t frequency = 1000000;
    // Pretends a window exists, so the run loop turns without a display.
    bool pretendWindow = false;
    // Joysticks by id, each reporting 0..65535 on every axis.
    std::vector<platform::JoystickState> joysticks;

    std::uint32_t tickCount() override { return milliseconds; }
    std::uint32_t multimediaTime() override { return milliseconds; }
    bool performanceCounter(std::int64_t& value) override {
        value = counter;
        return hasCounter;
    }
    bool performanceFrequency(std::int64_t& value) override {
        value = frequency;
        return hasCounter;
    }
    bool windowExists() override { return pretendWindow || SdlOs::windowExists(); }
    int joystickSlots() override { return static_cast<int>(joysticks.size()); }
    bool joystickState(int id, platform::JoystickState& state) override {
        if (id < 0 || id >= joystickSlots()) {
            state = platform::JoystickState{};
            return false;
        }
        state = joysticks[static_cast<std::size_t>(id)];
        return true;
    }
    bool joystickCaps(int id, platform::JoystickCaps& caps) override {
        caps = platform::JoystickCaps{};
        for (std::uint32_t& max : caps.axisMax) {
            max = 65535;
        }
        return id >= 0 && id < joystickSlots();
    }
};
