// What every fuzz target needs: a check that stops the run with the failed condition
// (asserts would vanish in optimised builds), and a reader that takes typed values from the
// front of the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace loopsmith::fuzz {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: violated: %s\n%s\n", file, line, condition, detail.c_str());
    std::abort();
}

// Takes values from the front of the input; once it is used up, every value is zero.
class TFuzzInput {
public:
    TFuzzInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

    std::size_t Left() const { return FSize - FPos; }
    bool Empty() const { return FPos == FSize; }

    std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    bool Bool() { return (Byte() & 1) != 0; }
    std::int32_t Int32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return static_cast<std::int32_t>(value);
    }
    // Ten bytes in the x87 extended layout, whatever they hold: NaNs, infinities, denormals
    // and the encodings the processor treats as invalid operands.
    long double ExtendedBytes() {
        unsigned char bytes[16] = {};
        for (int i = 0; i < 10; ++i) bytes[i] = Byte();
        long double value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    // The same value as the processor's arithmetic sees it, which is how every value reaches
    // the formatter: invalid encodings become NaN and a pseudo-denormal the number it stands
    // for (the C library's conversions read such bits differently from the processor).
    long double Extended() { return ExtendedBytes() + 0.0L; }
    void TakeInto(unsigned char* target, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) target[i] = Byte();
    }
    // A text of at most maxLength bytes whose length is the next byte.
    std::string ShortText(std::size_t maxLength = 255) {
        std::size_t length = Byte() % (maxLength + 1);
        return Take(length);
    }
    std::string Rest() { return Take(Left()); }

private:
    std::string Take(std::size_t length) {
        length = length < Left() ? length : Left();
        std::string text(reinterpret_cast<const char*>(FData + FPos), length);
        FPos += length;
        return text;
    }

    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// Valid UTF-8 in the strict sense: shortest forms, no surrogates, nothing beyond U+10FFFF.
inline bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07u;
        } else
            return false;
        if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

} // namespace loopsmith::fuzz

#define FUZZ_CHECK(condition, detail)                                                                                  \
    do {                                                                                                               \
        if (!(condition)) ::loopsmith::fuzz::Fail(#condition, __FILE__, __LINE__, (detail));                           \
    } while (false)
