// The program's two ends in the page. The console ends the program by
// throwing ProgramExit to main; the browser's WebAssembly runtime has no
// exceptions, so the module provides the two calls that a throw makes and
// ends the run there with the exit's status: the page's script stops the
// module, whose stack is never needed again. Nothing in the page holds
// anything that a destructor must hand back.
#include <cstddef>
#include <cstdlib>
#include <typeinfo>

#include "console/errors/ProgramExit.h"
#include "web/BrowserImports.h"

extern "C" {

void* __cxa_allocate_exception(std::size_t size) noexcept {
    return std::malloc(size);
}

[[noreturn]] void __cxa_throw(void* thrown, std::type_info* type, void (*)(void*)) {
    if (*type == typeid(morrowg1::console::ProgramExit)) {
        morrowg1_endRun(static_cast<const morrowg1::console::ProgramExit*>(thrown)->status);
    }
    // Anything else thrown would have ended the native program with an error too.
    morrowg1_endRun(morrowg1::console::kErrorExitStatus);
}
}
