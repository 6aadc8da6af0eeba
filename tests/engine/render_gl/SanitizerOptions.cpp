// The GL driver keeps a few hundred bytes until the process ends and unloads itself
// before the leak check can name it, so sanitizer builds do not check this executable
// for leaks (the headless render tests still are).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
