#include "exit_guard.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::function<void()>>& actions() {
    // Never destroyed: it must outlive every static destructor that runs at exit.
    static auto* list = new std::vector<std::function<void()>>;
    return *list;
}

void runActions() {
    auto& list = actions();
    while (!list.empty()) {
        std::function<void()> action = std::move(list.back());
        list.pop_back();
        action();
    }
}

}  // namespace

ExitGuard::ExitGuard(std::function<void()> action) {
    static const bool registered = std::atexit(runActions) == 0;
    (void)registered;
    actions().push_back(std::move(action));
}

ExitGuard::~ExitGuard() { actions().pop_back(); }
