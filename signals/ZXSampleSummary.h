// The extremes of a sample list over blocks of BlockSize samples, so that the smallest and
// largest sample of any index range cost a few block visits instead of a pass over the
// samples: views of millions of samples draw each pixel column from such ranges. The
// summary also knows whether the samples never decrease, which makes a time list
// searchable by bisection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace zx {

// The absence of a value for Minimum and Maximum; callers compare against these.
inline constexpr float NoMinimum = 1.0e30f;  // bit pattern 0x7149F2CA
inline constexpr float NoMaximum = -1.0e30f; // bit pattern 0xF149F2CA

// The extremes of some samples. NaN samples take no part in Min and Max; HasNaN tells that
// there were some. Without any other sample Min > Max.
struct TSampleRange {
    float Min = std::numeric_limits<float>::infinity();
    float Max = -std::numeric_limits<float>::infinity();
    bool HasNaN = false;

    void Widen(float v) {
        if (v != v) {
            HasNaN = true;
            return;
        }
        if (v < Min) Min = v;
        if (v > Max) Max = v;
    }
    void Widen(const TSampleRange& other) {
        if (other.Min < Min) Min = other.Min;
        if (other.Max > Max) Max = other.Max;
        HasNaN = HasNaN || other.HasNaN;
    }
    bool HasValue() const { return Min <= Max; }
};

// Both halves grow on demand: the extremes when a range or an extreme is asked for, the
// order when a list is to be bisected. The order of a list that once descends is never
// looked at again, so asking a signal whether it ascends costs next to nothing.
class TSampleSummary {
public:
    static constexpr std::size_t BlockSize = 64;

    // Summarises the whole blocks of samples not yet summarised; samples is the list the
    // summary belongs to, or one that begins with the same samples.
    void ExtendExtremes(std::span<const float> samples);
    // Whole blocks summarised so far.
    std::size_t Blocks() const { return FMin.size(); }
    // Extends the order over the samples not yet looked at.
    void ExtendOrder(std::span<const float> samples);
    std::size_t Ordered() const { return FOrdered; }
    void ShrinkToFit();
    std::size_t Bytes() const;

    // After ExtendExtremes: the extremes of samples[first, last), through the summary for
    // whole blocks, and the list's Minimum and Maximum (see TSingleList).
    TSampleRange Range(std::span<const float> samples, std::size_t first, std::size_t last) const;
    float Minimum(std::span<const float> samples) const;
    float Maximum(std::span<const float> samples) const;
    // After ExtendOrder: no sample up to Ordered() is NaN or below its predecessor. A true
    // answer holds for every shorter list of the same first samples.
    bool IsAscending() const { return FAscending; }

private:
    // Per block the extremes of its samples other than NaN, and whether it holds a NaN.
    std::vector<float> FMin;
    std::vector<float> FMax;
    std::vector<std::uint8_t> FHasNaN;
    // Minimum and Maximum over the whole blocks.
    float FMinimum = NoMinimum;
    float FMaximum = NoMaximum;
    std::size_t FOrdered = 0;
    bool FAscending = true;
};

} // namespace zx
