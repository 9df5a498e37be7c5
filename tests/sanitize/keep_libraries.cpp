// Linked into every program of address-sanitizer builds only.
//
// The GL driver keeps its caches in its own globals and is unloaded when the
// window closes; after that the leak check finds those blocks unreferenced and
// cannot even name the library they came from, so no suppression can match
// them. Keeping every shared library mapped until exit leaves them reachable,
// and anything that is truly lost is reported with its library's name.
extern "C" int dlclose(void*) {
    return 0;
}
