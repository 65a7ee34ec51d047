// A stand-in for the demo, linked into the capture program in place of the
// real one (same interface: startUp, runDemo, shutDown, gSystem and the
// frame). It plays standin.it from the working directory and paints each
// frame in colours that the tests read back:
//   top half:    red = 40 x music order, green = 16 x row, blue = a random draw;
//   bottom half: white, so a picture written upside down shows at once.
// It asks the start-up question and ends with status 3 unless the answer is
// No, reports a missing module in an error box as the demo does, and ends by
// itself a few frames after the song's last row.
//
// Faults for the tests to put in, through the environment:
//   STANDIN_OUTLIVE_MUSIC  it goes on after the song, until stopped;
//   STANDIN_NOISE          the whole picture is random pixels, which no
//                          encoder can make small;
//   STANDIN_ABORT_AT=N     it aborts (SIGABRT) at frame N;
//   STANDIN_NO_MUSIC       it loads no song and goes on until stopped.
#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "graphics/graphics.h"
#include "run.h"
#include "sound/sound.h"
#include "startup.h"
#include "standin_song.h"
#include "system/system.h"

Ostrel::System* gSystem = nullptr;

namespace {

Graphics* graphics = nullptr;
Sound* sound = nullptr;
int framesAtEnd = 0;
int framesPresented = 0;
constexpr int FRAMES_AFTER_SONG = 6;
constexpr int ERROR_FLAGS = Ostrel::MSG_MODAL | Ostrel::MSG_OK | Ostrel::MSG_ERROR;

[[noreturn]] void fail(const char* message) {
    gSystem->messageBox("Error!", message, ERROR_FLAGS);
    shutDown();
    std::exit(-1);
}

bool isSet(const char* name) { return std::getenv(name) != nullptr; }

void paintNoise() {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(standin_song::WIDTH) * standin_song::HEIGHT * 4);
    for (unsigned char& p : pixels) {
        p = static_cast<unsigned char>(std::rand());
    }
    glScissor(0, 0, standin_song::WIDTH, standin_song::HEIGHT);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);
    glDrawPixels(standin_song::WIDTH, standin_song::HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

void paint(int x, int y, int width, int height, int r, int g, int b) {
    glScissor(x, y, width, height);
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void startUp() {
    gSystem = new Ostrel::System(0, 60.0f);
    gSystem->randomize();
    const int answer = gSystem->messageBox("stand-in", "\nFull screen?\n",
                                           Ostrel::MSG_MODAL | Ostrel::MSG_YESNOCANCEL | Ostrel::MSG_QUESTION);
    if (answer != Ostrel::MSG_ANSWER_NO) {
        shutDown();
        std::exit(3);
    }
    try {
        graphics = new Graphics("stand-in", 100, standin_song::WIDTH, standin_song::HEIGHT, 32, 60, 16, 0, 0, true,
                                GFX_POPUP | GFX_CENTERED);
    } catch (int) {
        fail("Can't create Graphics module...");
    }
    try {
        sound = new Sound(44100, false);
        if (!isSet("STANDIN_NO_MUSIC")) {
            sound->loadMusic(standin_song::FILE_NAME, false, false);
        }
    } catch (int) {
        fail("Can't load data...");
    }
    glEnable(GL_SCISSOR_TEST);
}

void runDemo() {
    sound->setMusicVolume(10000);
    sound->update(100);
    sound->playMusic();
    gSystem->resetElapsedTime();
    gSystem->resetTickBase();
    gSystem->resetFrameBase();
    gSystem->run();
    sound->freeMusic();
}

// The song, give or take the few frames after its last row.
double demoLengthSeconds() { return standin_song::ORDERS * standin_song::orderSeconds(); }

bool endedAfterTheMusic() { return false; }

void Ostrel::System::frame() {
    static const char* abortAt = std::getenv("STANDIN_ABORT_AT");
    if (abortAt != nullptr && framesPresented == std::atoi(abortAt)) {
        std::abort();
    }
    const int order = static_cast<int>(sound->getMusicOrder());
    const int row = static_cast<int>(sound->getMusicRow());
    const int half = standin_song::HEIGHT / 2;
    if (isSet("STANDIN_NOISE")) {
        paintNoise();
    } else {
        paint(0, half, standin_song::WIDTH, standin_song::HEIGHT - half, 40 * order, 16 * row, randomInt(256));
        paint(0, 0, standin_song::WIDTH, half, 255, 255, 255);
    }
    if (order == standin_song::ORDERS - 1 && row == standin_song::ROWS - 1 && ++framesAtEnd > FRAMES_AFTER_SONG &&
        !isSet("STANDIN_OUTLIVE_MUSIC")) {
        quit();
    }
    ++framesPresented;
    graphics->presentFrame();
}

void shutDown() {
    delete sound;
    sound = nullptr;
    delete graphics;
    graphics = nullptr;
    delete gSystem;
    gSystem = nullptr;
}
