// Ostrel::System: the engine's process object. It owns the run loop that pumps
// the window's messages and calls the application's frame, the two frame
// clocks, window timers, message boxes, input queries and the random draws.
// Exactly one may exist at a time.
#pragma once

#include <string>

namespace Ostrel {

enum SystemFlags {
    SYS_HIGH_PRIORITY = 0x1,
    SYS_JOYSTICKS = 0x2,
};

enum MessageFlags {
    MSG_INFORMATION = 0x01,
    MSG_QUESTION = 0x02,
    MSG_WARNING = 0x04,
    MSG_ERROR = 0x10,
    MSG_OK = 0x100,
    MSG_YESNO = 0x200,
    MSG_YESNOCANCEL = 0x400,
    MSG_OKCANCEL = 0x800,
    MSG_MODAL = 0x1000,
};

// Answers of messageBox.
enum MessageAnswer {
    MSG_ANSWER_OK = 0,
    MSG_ANSWER_YES = 1,
    MSG_ANSWER_NO = 2,
    MSG_ANSWER_CANCEL = 3,
};

using TimerCallback = void (*)();

class System {
public:
    static constexpr int MAX_JOYSTICKS = 8;
    static constexpr int TIMER_SLOTS = 256;
    static constexpr int MAX_TIMERS = 255;

    System(int flags, float frameRate);
    virtual ~System();

    // The one System that exists now, or null: how code that drives an
    // application it does not own (the capture) ends its run loop.
    static System* current();

    // Called once per tick. An application overrides it in a class derived
    // from System, or defines this member's body itself; without either it
    // does nothing.
    virtual void frame();

    // Run loop and clocks. run() ticks until quit(), or until SIGINT, SIGTERM
    // or SIGHUP arrives (platform/interrupts.h).
    void run();
    int tick();
    void quit();
    float getFrameTime() const;
    float getElapsedTime() const;
    void resetElapsedTime();
    void resetTickBase();
    void resetFrameBase();
    float getElapsedFrames() const;
    void sleep(int milliseconds);
    long getClock() const;
    unsigned getTicks() const;

    // Timers, dispatched on the main thread inside the message pump.
    int addTimer(unsigned period, TimerCallback callback);
    void removeTimer(int slot);
    // Calls every callback whose slot holds this timer id (the window's WM_TIMER).
    static void dispatchTimer(int timerId);

    // Dialogs and sound.
    void beep();
    void randomize();
    int messageBox(const std::string& caption, const std::string& text, int flags);

    // Input.
    bool isKeyDown(int virtualKey) const;
    bool isKeyUp(int virtualKey) const;
    int keyFromChar(char c) const;
    void getCursorPos(int& x, int& y) const;
    void setCursorPos(int x, int y);
    void enableInput(bool enable);
    int getJoystickCount() const;
    void captureJoystick(int id, unsigned period);
    void readJoystick(int id, int axes[4], int buttons[32]);
    void readJoystickAxes(int id, int& x, int& y, int& z, int& r);

    // Random draws from the runtime generator seeded by randomize.
    int randomInt(int limit);
    int randomInt(int low, int high);
    float randomFloat(float scale);
    float randomFloat(float low, float high);
    double randomDouble(double scale);
    double randomDouble(double low, double high);

    // Local date and time, appended to the string.
    void getDateTime(std::string& text);
    void getDate(std::string& text);
    void getTime(std::string& text);

private:
    void takeJoystickStock();
    static void clearTimers();

    bool running = false;
    int joystickCount = 0;
    int joystickMin[MAX_JOYSTICKS][6] = {};
    int joystickMax[MAX_JOYSTICKS][6] = {};
};

}  // namespace Ostrel
