// How a capture ends, on the stand-in demo (standin_demo.cpp): MP4s of the
// right length at every allowed rate (the frames and their sound travel to
// ffmpeg together, so neither can hold the other up); what it does with a
// path that is a FIFO, a device, a link or a socket; a signal while it is
// stuck behind a reader that has stopped reading, and an abort, neither of
// which may leave a file, an ffmpeg or a private Xvfb behind; and a demo that
// goes on long after its music.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <fstream>

#include "capture_fixtures.h"
#include "capture_session.h"
#include "progress_report.h"
#include "standin_song.h"

using namespace capture_test;

namespace {

constexpr int RATE = 44100;

class Ending : public ::testing::Test {
protected:
    Ending() { itwriter::saveModule(standin_song::module(), song.file(standin_song::FILE_NAME)); }

    Environment environment(Environment extra = {}) const {
        extra.insert(extra.begin(), {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
        return extra;
    }
    std::vector<std::string> command(std::vector<std::string> options) const {
        options.insert(options.begin(), STANDIN_PROGRAM);
        return options;
    }
    RunResult capture(std::vector<std::string> options, Environment extra = {}) {
        return run(command(std::move(options)), environment(std::move(extra)), song.path());
    }
    // Nothing of the capture is left: no file beside the output, no ffmpeg.
    void expectNothingLeft() {
        EXPECT_TRUE(out.entries().empty()) << "left behind: " << out.entries().front();
        EXPECT_TRUE(processesMentioning(out.path()).empty()) << "a program still runs on the output";
    }

    TempDir song;
    TempDir out;
};

void expectLength(const std::string& video, int fps, double seconds) {
    SCOPED_TRACE(video + " at " + std::to_string(fps) + " fps");
    EXPECT_EQ(probe(video, "v:0", "codec_name"), "h264");
    EXPECT_EQ(probe(video, "v:0", "nb_read_frames"), std::to_string(std::lround(seconds * fps)));
    EXPECT_NEAR(std::stod("0" + probe(video, "v:0", "duration")), seconds, 1e-6);
    EXPECT_EQ(probe(video, "a:0", "codec_name"), "aac");
    EXPECT_EQ(probe(video, "a:0", "sample_rate"), std::to_string(RATE));
    // Where the sound ends; AAC comes in packets of 1024 samples, the last
    // one padded. (A streamed MP4 starts its sound before zero, where the
    // encoder's delay is cut off.)
    const double soundEnd = std::stod(probe(video, "a:0", "start_time")) + std::stod(probe(video, "a:0", "duration"));
    EXPECT_NEAR(soundEnd, seconds, 1024.0 / RATE);
}

class EveryRate : public Ending, public ::testing::WithParamInterface<int> {};

TEST_P(EveryRate, Mp4HasItsLengthInPicturesAndSound) {
    const int fps = GetParam();
    const std::string video = out.file("clip.mp4");
    const RunResult result = capture({"--fps", std::to_string(fps), "--end", "2", "-o", video});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(out.entries(), std::vector<std::string>{"clip.mp4"});
    expectLength(video, fps, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, EveryRate, ::testing::Values(1, 24, 60, 144, 240));

// Reads everything written into a FIFO, on a thread of its own.
class FifoReader {
public:
    explicit FifoReader(const std::string& fifo)
        : thread_([this, fifo] {
              std::ifstream in(fifo, std::ios::binary);
              bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
          }) {}
    std::string finish() {
        thread_.join();
        return bytes_;
    }

private:
    std::string bytes_;
    std::thread thread_;
};

TEST_F(Ending, AFifoIsWrittenAsItIsAndStaysAFifo) {
    const std::string fifo = out.file("stream");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FifoReader reader(fifo);
    const RunResult result = capture({"--fps", "24", "--end", "1", "-o", fifo});
    const std::string bytes = reader.finish();
    ASSERT_EQ(result.status, 0) << result.errors;
    struct stat info {};
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(out.entries(), std::vector<std::string>{"stream"});
    // What the reader got is a whole MP4, streamable as it came.
    TempDir received;
    std::ofstream(received.file("got.mp4"), std::ios::binary) << bytes;
    expectLength(received.file("got.mp4"), 24, 1.0);
}

// Run as root, as CI does, a capture that replaced what is at its path would
// replace the machine's /dev/null.
TEST_F(Ending, DevNullIsWrittenAsItIsNeverReplaced) {
    for (const char* kind : {"--end", "--frame"}) {
        SCOPED_TRACE(kind);
        const RunResult result = capture({kind, "1", "-o", "/dev/null"});
        ASSERT_EQ(result.status, 0) << result.errors;
        struct stat info {};
        ASSERT_EQ(lstat("/dev/null", &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device was replaced";
        EXPECT_EQ(info.st_rdev, makedev(1, 3));
    }
    for (const auto& entry : std::filesystem::directory_iterator("/dev")) {
        EXPECT_NE(entry.path().filename().string().rfind(".null.", 0), 0u) << "left in /dev: " << entry.path();
    }
}

TEST_F(Ending, ALinkIsFollowedToItsFileAndStaysALink) {
    struct Case {
        const char* name;
        bool fileExists;
    };
    for (const Case& c : {Case{"to an older file", true}, Case{"to a file still to be made", false}}) {
        SCOPED_TRACE(c.name);
        TempDir place;
        const std::string file = place.file("real.mp4");
        if (c.fileExists) {
            std::ofstream(file) << "an older file";
        }
        // A relative link, through a second link.
        std::filesystem::create_symlink("real.mp4", place.file("link1.mp4"));
        std::filesystem::create_symlink(place.file("link1.mp4"), place.file("link2.mp4"));
        const RunResult result = capture({"--end", "1", "-o", place.file("link2.mp4")});
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_TRUE(std::filesystem::is_symlink(place.file("link1.mp4")));
        EXPECT_TRUE(std::filesystem::is_symlink(place.file("link2.mp4")));
        EXPECT_EQ(place.entries(), (std::vector<std::string>{"link1.mp4", "link2.mp4", "real.mp4"}));
        expectLength(file, 60, 1.0);
    }
}

TEST_F(Ending, SocketsAndLinkLoopsAreRefused) {
    const std::string socketPath = out.file("socket");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::filesystem::create_symlink("loop-b", out.file("loop-a"));
    std::filesystem::create_symlink("loop-a", out.file("loop-b"));
    struct Case {
        std::string path;
        const char* message;
    };
    for (const Case& c : {Case{socketPath, "it is a socket"}, Case{out.file("loop-a"), "cannot write"}}) {
        const RunResult result = capture({"--end", "1", "-o", c.path});
        EXPECT_EQ(result.status, 2) << c.path;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
    EXPECT_EQ(out.entries(), (std::vector<std::string>{"loop-a", "loop-b", "socket"}));
    close(listener);
}

// Without an EGL driver there is no offscreen GL: the capture starts an
// Xvfb of its own, which must not outlive it either.
const std::pair<std::string, std::optional<std::string>> NO_EGL = {"__EGL_VENDOR_LIBRARY_FILENAMES",
                                                                   "/nonexistent.json"};

// The private Xvfb a running capture has started, once it is there.
std::optional<pid_t> privateXvfb(pid_t capture) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        const std::vector<pid_t> found = childrenNamed(capture, "Xvfb");
        if (!found.empty()) {
            return found.front();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

TEST_F(Ending, AnAbortLeavesNoTemporaryFileNorHelperProgram) {
    for (const bool xvfb : {false, true}) {
        SCOPED_TRACE(xvfb ? "on a private Xvfb" : "offscreen");
        Environment extra = {{"STANDIN_ABORT_AT", "30"}};
        if (xvfb) {
            extra.push_back(NO_EGL);
        }
        Started started = start(command({"-o", out.file("out.mp4")}), environment(extra), song.path());
        const std::optional<pid_t> server = xvfb ? privateXvfb(started.pid) : std::nullopt;
        const RunResult result = wait(started);
        EXPECT_EQ(result.status, 128 + SIGABRT) << result.errors;
        expectNothingLeft();
        if (xvfb) {
            ASSERT_TRUE(server) << "no private Xvfb was started";
            EXPECT_TRUE(endsWithin(*server, 5.0)) << "the private Xvfb outlived the capture";
        }
    }
}

// Opens a FIFO for reading and never reads: the writer stops once it is full.
class StalledReader {
public:
    explicit StalledReader(const std::string& fifo) : fd_(open(fifo.c_str(), O_RDONLY | O_NONBLOCK)) {}
    ~StalledReader() { close(fd_); }
    // Waits until the FIFO is full: it holds data and has taken no more for
    // a second (a writer blocks once the next write does not fit, which may
    // leave a little room). False after `seconds`.
    bool waitUntilFull(int seconds) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int before = -1;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            int held = 0;
            if (ioctl(fd_, FIONREAD, &held) != 0 || std::chrono::steady_clock::now() > until) {
                return false;
            }
            if (held > 0 && held == before) {
                return true;
            }
            before = held;
        }
    }

private:
    int fd_;
};

TEST_F(Ending, ASignalEndsACaptureStuckBehindAFullFifoWithinASecond) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int signal;
        bool xvfb;
    };
    // Endless noise keeps the demo writing into the full FIFO; a short one
    // is stuck in the encoder's finish instead.
    const Case cases[] = {
        {"while rendering", {"--fps", "60"}, SIGTERM, false},
        {"while rendering", {"--fps", "60"}, SIGINT, false},
        {"while rendering", {"--fps", "60"}, SIGHUP, false},
        {"while finishing", {"--fps", "60", "--end", "1.5"}, SIGTERM, false},
        {"while rendering on a private Xvfb", {"--fps", "60"}, SIGTERM, true},
        {"while finishing on a private Xvfb", {"--fps", "60", "--end", "1.5"}, SIGTERM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(c.signal));
        const std::string fifo = out.file("stream");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        {
            StalledReader reader(fifo);
            std::vector<std::string> options = c.options;
            options.insert(options.end(), {"-o", fifo});
            Environment extra = {{"STANDIN_NOISE", "1"}, {"STANDIN_OUTLIVE_MUSIC", "1"}};
            if (c.xvfb) {
                extra.push_back(NO_EGL);
            }
            Started started = start(command(options), environment(extra), song.path());
            const std::optional<pid_t> server = c.xvfb ? privateXvfb(started.pid) : std::nullopt;
            ASSERT_TRUE(reader.waitUntilFull(30)) << "the capture never filled the FIFO";
            ASSERT_EQ(waitpid(started.pid, nullptr, WNOHANG), 0) << "the capture ended by itself";
            const auto signalled = std::chrono::steady_clock::now();
            kill(started.pid, c.signal);
            const RunResult result = wait(started, 10);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
            EXPECT_LT(seconds, 1.0);
            EXPECT_EQ(result.status, 128 + c.signal) << result.errors;
            EXPECT_NE(result.errors.find("interrupted; nothing was written"), std::string::npos) << result.errors;
            if (c.xvfb) {
                ASSERT_TRUE(server) << "no private Xvfb was started";
                EXPECT_TRUE(endsWithin(*server, 5.0)) << "the private Xvfb outlived the capture";
            }
        }
        std::filesystem::remove(fifo);
        expectNothingLeft();
    }
}

TEST_F(Ending, ADemoThatOutlivesItsMusicIsStoppedAfterTheBound) {
    // At 60 fps the bound is a time; at 10 fps a number of frames.
    for (const int fps : {60, 10}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        const std::string video = out.file("long.mp4");
        const RunResult result = capture({"--fps", std::to_string(fps), "-o", video}, {{"STANDIN_OUTLIVE_MUSIC", "1"}});
        ASSERT_EQ(result.status, 0) << result.errors;
        const double bound = static_cast<double>(CaptureSession::framesAfterTheMusic(fps)) / fps;
        const std::string message =
            "and the demo was still running " + ProgressReport::formatTime(bound) + " later: stopped there";
        EXPECT_NE(result.errors.find(message), std::string::npos) << result.errors;
        // The bound counts from the frame in which the song's last row ended.
        const double songSeconds = standin_song::ORDERS * standin_song::orderSeconds();
        EXPECT_NEAR(std::stod("0" + probe(video, "v:0", "duration")), songSeconds + bound, 1.0 / fps);
    }
}

TEST_F(Ending, AProgramWithoutMusicIsStoppedAfterTheBoundFromItsStart) {
    const int fps = 10;
    const std::string video = out.file("silent.mp4");
    const RunResult result = capture({"--fps", std::to_string(fps), "-o", video}, {{"STANDIN_NO_MUSIC", "1"}});
    ASSERT_EQ(result.status, 0) << result.errors;
    const double bound = static_cast<double>(CaptureSession::framesAfterTheMusic(fps)) / fps;
    EXPECT_NE(result.errors.find("plays no music and was still running after " + ProgressReport::formatTime(bound)),
              std::string::npos)
        << result.errors;
    EXPECT_NEAR(std::stod("0" + probe(video, "v:0", "duration")), bound, 1.0 / fps);
}

}  // namespace
