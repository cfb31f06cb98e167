// Loads libLoopsmith.so the way a host does, by path, and resolves its exports.
#pragma once

#include <cstdint>
#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace loopsmith::test {

struct TBlockLibrary {
    using Query = const char* (*)();
    using Void = void (*)();
    using Int = std::int32_t (*)();
    using Record = void (*)(unsigned char*);
    using RecordInt = std::int32_t (*)(unsigned char*);
    using RecordWithInt = void (*)(unsigned char*, std::int32_t);
    using IntToInt = std::int32_t (*)(std::int32_t);
    using InitSimulation = void (*)(long double, unsigned char*, const unsigned char*, unsigned char*);
    using Simulate = void (*)(long double, long double, unsigned char*, const unsigned char*, unsigned char*);
    using FileCall = void (*)(std::int32_t, unsigned char*);

    explicit TBlockLibrary(const std::string& path) : Handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (!Handle) throw std::runtime_error(dlerror());
    }
    ~TBlockLibrary() { dlclose(Handle); }

    template <class F>
    F Get(const char* name) const {
        void* symbol = dlsym(Handle, name);
        if (!symbol) throw std::runtime_error(std::string("missing export ") + name);
        return reinterpret_cast<F>(symbol);
    }

    void* Handle;
};

} // namespace loopsmith::test
