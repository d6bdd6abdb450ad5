// Loaded into a program by the start-up benchmark (LD_PRELOAD): writes the processor time the
// process has used, all its threads, when it asks the X server to map its first window, to the
// file named in DAVI_MAP_PROBE_OUT. Read from outside, the time would also count what the
// program does between that request and the moment the map is seen. With DAVI_MAP_PROBE_EXIT
// set, the process ends there, so that an instruction count (callgrind) stops at the first window.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern "C" xcb_void_cookie_t xcb_map_window(xcb_connection_t* connection, xcb_window_t window) {
    using MapWindow = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t);
    static const auto next = reinterpret_cast<MapWindow>(dlsym(RTLD_NEXT, "xcb_map_window"));
    static bool written = false;
    if (!written) {
        written = true;
        timespec used{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
        if (const char* const path = std::getenv("DAVI_MAP_PROBE_OUT")) {
            if (std::FILE* const out = std::fopen(path, "w")) {
                std::fprintf(out, "%.3f\n", used.tv_sec * 1e3 + used.tv_nsec / 1e6);
                std::fclose(out);
            }
        }
        if (std::getenv("DAVI_MAP_PROBE_EXIT")) {
            _exit(0);
        }
    }
    return next(connection, window);
}
