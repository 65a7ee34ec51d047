// Running the capture program as a person would, and reading what it wrote:
// a temporary directory per test, a program run with a deadline and its
// stderr kept (or started, to be signalled), ffprobe's view of a video, PNGs
// decoded (DevIL, as the engine loads pictures) and the
// 16-bit stereo WAV the capture writes.
#pragma once

#include <IL/il.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace capture_test {

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/ostrel-capture-XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "";
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names of everything in it, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

struct RunResult {
    int status = -1;  // exit status; 128 + signal when killed; -1 when it overran its deadline
    std::string errors;
};

// Environment changes: a value sets the variable, none removes it.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A program started in the background, its stderr kept in a file. One that
// a failed test leaves without waiting for it is killed, not left running.
struct Started {
    pid_t pid = -1;
    std::string errorsFile;

    Started(pid_t p, std::string file) : pid(p), errorsFile(std::move(file)) {}
    Started(Started&& other) noexcept : pid(std::exchange(other.pid, -1)), errorsFile(std::move(other.errorsFile)) {}
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    Started& operator=(Started&&) = delete;
    ~Started() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            unlink(errorsFile.c_str());
        }
    }
};

inline Started start(const std::vector<std::string>& arguments, const Environment& environment = {},
                     const std::string& directory = "") {
    char stderrPattern[] = "/tmp/ostrel-capture-stderr-XXXXXX";
    const int stderrFd = mkstemp(stderrPattern);
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : environment) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            _exit(126);
        }
        dup2(stderrFd, STDERR_FILENO);
        dup2(stderrFd, STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(stderrFd);
    return Started(pid, stderrPattern);
}

// Waits for a started program; one still running at the deadline is killed.
inline RunResult wait(Started& started, int deadlineSeconds = 90) {
    const pid_t pid = std::exchange(started.pid, -1);
    RunResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != -1) {
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::ifstream in(started.errorsFile);
    result.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    unlink(started.errorsFile.c_str());
    return result;
}

inline RunResult run(const std::vector<std::string>& arguments, const Environment& environment = {},
                     const std::string& directory = "", int deadlineSeconds = 90) {
    Started started = start(arguments, environment, directory);
    return wait(started, deadlineSeconds);
}

// The processes whose command line mentions `text` (a helper program left
// running on the test's files, say).
inline std::vector<pid_t> processesMentioning(const std::string& text) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (line.find(text) != std::string::npos) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return found;
}

// The state letter and the parent in /proc/PID/stat; 0 and -1 when there is
// no such process.
inline std::pair<char, pid_t> processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The name, in parentheses, may hold spaces: the state follows the last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return {0, -1};
    }
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t parent = -1;
    rest >> state >> parent;
    return {state, parent};
}

// The children of `parent` whose program is `name`.
inline std::vector<pid_t> childrenNamed(pid_t parent, const std::string& name) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string number = entry.path().filename().string();
        if (number.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(number));
        std::ifstream comm(entry.path() / "comm");
        std::string program;
        std::getline(comm, program);
        if (program == name && processState(pid).second == parent) {
            found.push_back(pid);
        }
    }
    return found;
}

// Whether `pid` has ended (or is only a zombie) within `seconds`.
inline bool endsWithin(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const char state = processState(pid).first;
        if (state == 0 || state == 'Z') {
            return true;
        }
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// ffprobe's answer for one entry of one stream ("v:0", "a:0"); empty when
// there is no such stream.
inline std::string probe(const std::string& file, const std::string& stream, const std::string& entry) {
    const std::string command = std::string(FFPROBE_PROGRAM) + " -v error -count_frames -select_streams " + stream +
                                " -show_entries stream=" + entry + " -of default=noprint_wrappers=1:nokey=1 '" + file +
                                "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top down
    bool operator==(const Picture& o) const { return width == o.width && height == o.height && rgb == o.rgb; }
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

inline Picture readPng(const std::string& path) {
    static const bool initialised = [] {
        ilInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        return true;
    }();
    (void)initialised;
    Picture picture;
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    if (ilLoadImage(path.c_str()) && ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE)) {
        picture.width = ilGetInteger(IL_IMAGE_WIDTH);
        picture.height = ilGetInteger(IL_IMAGE_HEIGHT);
        const std::uint8_t* data = ilGetData();
        picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 3);
    }
    ilDeleteImages(1, &image);
    return picture;
}

struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// The canonical 44-byte header the capture writes, then the samples.
inline Wav readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav wav;
    if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 36, bytes.begin() + 40) != "data") {
        return wav;
    }
    auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    wav.channels = u16(22);
    wav.rate = static_cast<int>(u32(24));
    wav.bits = u16(34);
    const std::size_t dataBytes = std::min<std::size_t>(u32(40), bytes.size() - 44);
    wav.samples.resize(dataBytes / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav;
}

}  // namespace capture_test
