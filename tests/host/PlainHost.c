/* A host without Qt: a plain C program that only calls the block's exports, as a
   simulator of its own would. The library must bring its own application object. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef void (*RecordCall)(unsigned char*);
typedef int32_t (*RecordQuery)(unsigned char*);

static int failures = 0;
static void Check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    RecordCall init, dispose;
    RecordQuery show, hide;
    const char* (*name)(void);
    /* The POSIX way to turn dlsym's object pointer into a function pointer. */
    *(void**)&init = dlsym(library, "InitUserDLL");
    *(void**)&dispose = dlsym(library, "DisposeUserDLL");
    *(void**)&show = dlsym(library, "ShowWindowDLL");
    *(void**)&hide = dlsym(library, "HideWindowDLL");
    *(void**)&name = dlsym(library, "GetDLLName");
    Check(init && dispose && show && hide && name, "every export resolves");
    if (failures) return 1;
    Check(strcmp(name(), "Loopsmith") == 0, "the block's name");
    Check(dlsym(library, "_ZN9loopsmith6TForm1C1Ev") == NULL, "the window class is not exported");

    static unsigned char first[6000], second[6000];
    init(first);
    init(second);
    Check(hide(first) != 0, "the first window was visible before minimising");
    Check(show(first) != 0, "the minimised window still counts as visible");
    dispose(first);
    Check(show(second) != 0, "the second block lives on after the first was disposed");
    Check(show(first) == 0, "a disposed block's record does nothing");
    dispose(second);

    printf("plain host: %d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
