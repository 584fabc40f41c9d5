// Pictures of the screen as PNG files (8-bit palette images) through libpng.
#pragma once

#include <string>

#include "renderer.h"

namespace pc {

// Writes the picture to `path`; false with `error` set when it cannot.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

}  // namespace pc
