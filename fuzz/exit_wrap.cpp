// pc::Exit, as the fuzz targets see it: the code's exits come back as an
// exception (the targets link with --wrap for its symbol).
#include "fuzz_support.h"

extern "C" [[noreturn]] void __wrap__ZN2pc4ExitEi(int code) { throw fuzz::ProgramExit{code}; }
