// Start-up failures through the demo's own startUp, each in a child process
// (it ends with exit): the question answered No, the boxes recorded and
// written to the error stream, where the test reads the message and the exit
// status.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "startup.h"
#include "support/recorded_dialogs_os.h"

namespace {

class AnsweringOs : public RecordedDialogsOs {
public:
    AnsweringOs() { answers.push_back(platform::DialogAnswer::No); }
    platform::DialogAnswer showDialog(const platform::Dialog& dialog) override {
        std::fprintf(stderr, "[%s] %s\n", dialog.caption.c_str(), dialog.text.c_str());
        return RecordedDialogsOs::showDialog(dialog);
    }
};

// The data folder the tests start from: the repository's.
const std::filesystem::path repository = std::filesystem::current_path();

void startUpIn(const std::filesystem::path& folder) {
    static AnsweringOs os;
    std::filesystem::current_path(folder);
    startUp();
    std::exit(0);
}

// A private data/ of links to the real files, less one.
std::filesystem::path dataWithout(const char* removed) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarvex-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    for (const auto& entry : std::filesystem::directory_iterator(repository / "data")) {
        if (entry.path().filename() != removed) {
            std::filesystem::create_symlink(entry.path(), folder / "data" / entry.path().filename());
        }
    }
    return folder;
}

TEST(StartUpFailure, EachFailureShowsItsMessageAndEndsWithTheThrownStatus) {
    // Forked where it stands: this process has started no thread, and the
    // folders are made once, here.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::filesystem::path withoutSun = dataWithout("sun.jpg");
    const std::filesystem::path nothing = withoutSun / "empty";
    std::filesystem::create_directory(nothing);
    EXPECT_EXIT(startUpIn(nothing), ::testing::ExitedWithCode(255), "\\[Error!\\] Can't load data\\.\\.\\.")
        << "no data folder";
    EXPECT_EXIT(startUpIn(withoutSun), ::testing::ExitedWithCode(255), "\\[Error!\\] Can't load data\\.\\.\\.")
        << "the last file loaded missing";
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            startUpIn(repository);
        },
        ::testing::ExitedWithCode(255), "\\[Error!\\] Can't create Sound module\\.\\.\\.")
        << "no audio device";
    std::filesystem::remove_all(withoutSun);
}

}  // namespace
