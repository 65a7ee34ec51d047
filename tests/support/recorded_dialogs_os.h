// The real OS layer with dialogs answered from a queue and recorded instead of
// shown, and beeps counted. A test process must never open a real box: nobody
// is there to answer it, and the test would wait forever. Installed for its
// lifetime.
#pragma once

#include <deque>
#include <vector>

#include "platform/platform_sdl.h"

class RecordedDialogsOs : public platform::SdlOs {
public:
    RecordedDialogsOs() { platform::install(this); }
    ~RecordedDialogsOs() override { platform::install(nullptr); }

    // Answers handed out in order; Cancel (a closed box) once they run out.
    std::deque<platform::DialogAnswer> answers;
    std::vector<platform::Dialog> dialogs;
    int beeps = 0;

    void beep() override { ++beeps; }
    platform::DialogAnswer showDialog(const platform::Dialog& dialog) override {
        dialogs.push_back(dialog);
        if (answers.empty()) {
            return platform::DialogAnswer::Cancel;
        }
        const platform::DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
