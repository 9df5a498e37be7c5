// The program's entry point: hands control to the application shell.
#include <cstdio>

#ifdef ZUMRO_HAVE_APP
#include "scripts/app.h"
#endif

int main(int argc, char** argv) {
#ifdef ZUMRO_HAVE_APP
    return zumro::run_app(argc, argv);
#else
    (void)argc;
    (void)argv;
    std::puts("zumro: the shell is not built yet; no play mode can start.");
    return 0;
#endif
}
