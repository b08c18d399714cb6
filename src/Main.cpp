#include "app/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

int main(int argc, char** argv) {
    const int code = holdfast::runApplication(argc, argv);
#ifdef __EMSCRIPTEN__
    // A page keeps running after main returns; the exit code reaches it only through an exit.
    emscripten_force_exit(code);
#endif
    return code;
}
