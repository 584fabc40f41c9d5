/*
 * Installs one-shot signal handlers and re-raises a signal under its default action.
 */
#include "ending_signals.h"

namespace host {

void OnSignals(std::span<const int> signals, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // The handler is dropped on entry, so it runs once per installation.
  action.sa_flags = SA_RESETHAND;
  for (int signal : signals) sigaction(signal, &action, nullptr);
}

void EndBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace host
