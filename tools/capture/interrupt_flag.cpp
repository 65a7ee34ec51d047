/*
 * SIGINT and SIGTERM set a flag that raised() reads; each handler then restores that signal's
 * default action.
 */
#include "interrupt_flag.h"

#include <csignal>

namespace interrupt_flag {

namespace {

volatile std::sig_atomic_t flag = 0;

void note(int signal) {
    flag = 1;
    std::signal(signal, SIG_DFL);
}

}  // namespace

void install() {
    std::signal(SIGINT, note);
    std::signal(SIGTERM, note);
}

bool raised() { return flag != 0; }

}  // namespace interrupt_flag
