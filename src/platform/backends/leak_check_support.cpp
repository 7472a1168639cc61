// Keeps what the window's libraries leave behind out of the address sanitizer's leak reports.

#ifdef __SANITIZE_ADDRESS__

/// The graphics driver stays loaded: once it is gone, all that its globals held looks like a leak.
extern "C" int dlclose(void*) noexcept {
    return 0;
}

/// The desktop's message bus loses an error text on a machine that runs none.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so";
}

#endif
