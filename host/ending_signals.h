// The signals that end a program, and how to do the last things before the
// end they bring.
#pragma once

#include <csignal>
#include <span>

namespace host {

// Those sent from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT) and those of a
// run-time fault.
inline constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                         SIGABRT, SIGFPE,  SIGBUS, SIGILL};

// Sets `handler` for the next arrival of each of `signals`. The handler does
// what must be done before the end and then calls EndBySignal.
void OnSignals(std::span<const int> signals, void (*handler)(int));
inline void OnEndingSignals(void (*handler)(int)) { OnSignals(kEndingSignals, handler); }

// Ends the program by `signal` with its default action, as if no handler had
// been there (safe inside a signal handler).
void EndBySignal(int signal);

}  // namespace host
