// Cleanup for a process that ends through std::exit, as the demo does after
// showing an error box: while a guard lives, its action runs at exit (locals
// are not destroyed then, so a partial output would otherwise stay behind).
// Guards run newest first.
#pragma once

#include <functional>

class ExitGuard {
public:
    explicit ExitGuard(std::function<void()> action);
    ~ExitGuard();
    ExitGuard(const ExitGuard&) = delete;
    ExitGuard& operator=(const ExitGuard&) = delete;
};
