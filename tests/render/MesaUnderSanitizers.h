#pragma once
// For test programs that open GL windows under AddressSanitizer. Mesa's drivers, and the
// LLVM, XML and ICU libraries they pull in, keep some allocations for the life of the
// process and are unloaded when the window closes, which leaves LeakSanitizer with nameless
// stacks. Pinning them in memory keeps their names, and the list below names them.
#include <dlfcn.h>

namespace nb_test_mesa {

inline const bool pinned = [] {
    for (const char* lib : {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "libglapi.so.0", "libLLVM-15.so.1",
                            "libxml2.so.2", "libicuuc.so.72", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    return true;
}();

}  // namespace nb_test_mesa

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libglapi\nleak:libLLVM\nleak:swrast_dri\nleak:libxml2\n"
           "leak:libicuuc\nleak:libX11\nleak:libxcb\nleak:libdbus\nleak:libSDL2\n";
}
