/* A host without Qt: a plain C program that only calls the block's exports, as a
   simulator of its own would. The library must bring its own application object.
   With the argument "faulty-model" it reads block settings with a faulty line instead: on
   a platform that shows no window nobody can answer the block's message box, so the
   message must go to standard error and the call return. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef void (*RecordCall)(unsigned char*);
typedef int32_t (*RecordQuery)(unsigned char*);
typedef void (*FileCall)(int32_t, unsigned char*);

static int failures = 0;
static void Check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* A temporary file with the given content, positioned at its start; -1 on failure. */
static int TemporaryFileWith(const char* content) {
    char path[] = "/tmp/loopsmith-plain-host-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return -1;
    unlink(path);
    const size_t length = strlen(content);
    if (write(fd, content, length) != (ssize_t)length || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

/* Everything the file holds, as a string the caller frees. */
static char* ContentOf(int fd) {
    const off_t size = lseek(fd, 0, SEEK_END);
    char* text = calloc((size_t)(size > 0 ? size : 0) + 1, 1);
    if (text && size > 0 && pread(fd, text, (size_t)size, 0) != size) text[0] = 0;
    return text;
}

static int ReadFaultyModel(void* library) {
    RecordCall init, dispose;
    FileCall readSettings;
    *(void**)&init = dlsym(library, "InitUserDLL");
    *(void**)&dispose = dlsym(library, "DisposeUserDLL");
    *(void**)&readSettings = dlsym(library, "ReadFromFile");
    Check(init && dispose && readSettings, "every export resolves");
    if (failures) return 1;

    /* Line 8, the enable toggle, is no number. */
    const int model = TemporaryFileWith("14\r\n40\r\n30\r\n700\r\n500\r\n0\r\n0\r\nkeine Zahl\r\n"
                                        "1\r\n1\r\n1\r\n1\r\n0\r\n");
    const int messages = TemporaryFileWith("");
    const int standardError = dup(2);
    Check(model >= 0 && messages >= 0 && standardError >= 0, "temporary files");
    if (failures) return 1;

    static unsigned char block[6000];
    init(block);
    fflush(stderr);
    dup2(messages, 2);
    readSettings(model, block);
    fflush(stderr);
    dup2(standardError, 2);
    dispose(block);

    char* text = ContentOf(messages);
    Check(text && strstr(text, "'keine Zahl' ist kein g\xC3\xBCltiger Integerwert") != NULL,
          "the message of the faulty line is on standard error");
    if (text) fprintf(stderr, "what the block wrote to standard error: %s", text);
    free(text);
    printf("plain host, faulty model: %d failed\n", failures);
    return failures == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    const int faultyModel = argc == 3 && strcmp(argv[2], "faulty-model") == 0;
    if (argc != 2 && !faultyModel) {
        fprintf(stderr, "usage: %s LIBRARY [faulty-model]\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    if (faultyModel) return ReadFaultyModel(library);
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
