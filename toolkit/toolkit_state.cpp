#include "toolkit_state.h"

namespace toolkit {

constinit ToolkitState theToolkit{};

}  // namespace toolkit
