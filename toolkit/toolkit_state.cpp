#include "toolkit_state.h"

namespace toolkit {

ToolkitState& TheToolkit() {
  static ToolkitState state;
  return state;
}

}  // namespace toolkit
