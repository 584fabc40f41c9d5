// The window front end of a build without SDL2.
#include "window.h"

namespace pc {

std::unique_ptr<Frontend> OpenWindowFrontend(const std::string&, std::string& error) {
  error = "PC_FRONTEND=window is not available: this build has no SDL2";
  return nullptr;
}

}  // namespace pc
