// The window front end (PC_FRONTEND=window): the rendered screen in an SDL2
// window, keys from the window's key events. Built from SDL2 when the build
// finds it; without it the front end cannot be opened.
#pragma once

#include <memory>
#include <string>

#include "../frontend.h"

namespace pc {

// The window front end, opened; null with `error` set when no window can be shown.
std::unique_ptr<Frontend> OpenWindowFrontend(const std::string& title, std::string& error);

}  // namespace pc
