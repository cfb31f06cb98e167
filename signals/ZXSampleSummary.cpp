#include "signals/ZXSampleSummary.h"

#include <algorithm>
#include <cstring>

namespace zx {
namespace {

// The rules of TSingleList::Minimum and Maximum for one sample: "not >=" lets a NaN take
// over the running minimum; a NaN never becomes the maximum.
void MinimumStep(float& minimum, float v) {
    if (!(v >= minimum)) minimum = v;
}
void MaximumStep(float& maximum, float v) {
    if (v > maximum) maximum = v;
}

// A recording summarises its newest blocks every few thousand steps, while they are still in
// the cache; each block is read four samples at a time in one pass.
using TFloat4 = float __attribute__((vector_size(16)));
using TInt4 = int __attribute__((vector_size(16)));

TFloat4 Load4(const float* p) {
    TFloat4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Four samples at a time into four pairs of accumulators, so that one minimum need not
// wait for the one before it.
TSampleRange BlockRange(const float* block) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr int Chains = 4;
    TFloat4 lo[Chains], hi[Chains];
    TInt4 nan = {0, 0, 0, 0};
    for (int c = 0; c < Chains; ++c) {
        lo[c] = TFloat4{inf, inf, inf, inf};
        hi[c] = -lo[c];
    }
    for (std::size_t i = 0; i < TSampleSummary::BlockSize; i += 4 * Chains)
        for (int c = 0; c < Chains; ++c) {
            const TFloat4 v = Load4(block + i + 4 * c);
            lo[c] = v < lo[c] ? v : lo[c];
            hi[c] = v > hi[c] ? v : hi[c];
            nan |= v != v;
        }
    for (int c = 1; c < Chains; ++c) {
        lo[0] = lo[c] < lo[0] ? lo[c] : lo[0];
        hi[0] = hi[c] > hi[0] ? hi[c] : hi[0];
    }
    TSampleRange range;
    range.Min = std::min(std::min(lo[0][0], lo[0][1]), std::min(lo[0][2], lo[0][3]));
    range.Max = std::max(std::max(hi[0][0], hi[0][1]), std::max(hi[0][2], hi[0][3]));
    range.HasNaN = (nan[0] | nan[1] | nan[2] | nan[3]) != 0;
    return range;
}

// True when no sample of from … to − 1 lies below its predecessor (from ≥ 1); a NaN lies
// below everything.
bool Ascends(const float* samples, std::size_t from, std::size_t to) {
    std::size_t i = from;
    for (; i + 4 <= to; i += 4) {
        const TInt4 falls = !(Load4(samples + i) >= Load4(samples + i - 1));
        if ((falls[0] | falls[1] | falls[2] | falls[3]) != 0) return false;
    }
    for (; i < to; ++i)
        if (!(samples[i] >= samples[i - 1])) return false;
    return true;
}

} // namespace

void TSampleSummary::ExtendExtremes(std::span<const float> samples) {
    const std::size_t from = Blocks();
    const std::size_t to = samples.size() / BlockSize;
    if (to <= from) return;
    FMin.resize(to);
    FMax.resize(to);
    FHasNaN.resize(to);
    for (std::size_t b = from; b < to; ++b) {
        const float* block = samples.data() + b * BlockSize;
        const TSampleRange range = BlockRange(block);
        FMin[b] = range.Min;
        FMax[b] = range.Max;
        FHasNaN[b] = range.HasNaN ? 1 : 0;
        // Where the block's extremes decide alone, the running values take them; a NaN or
        // a zero (whose sign depends on which of equal samples comes first) needs the
        // samples.
        if (range.HasNaN || range.Min == 0.0f) {
            for (std::size_t i = 0; i < BlockSize; ++i) MinimumStep(FMinimum, block[i]);
        } else {
            MinimumStep(FMinimum, range.Min);
        }
        if (range.Max == 0.0f) {
            for (std::size_t i = 0; i < BlockSize; ++i) MaximumStep(FMaximum, block[i]);
        } else {
            MaximumStep(FMaximum, range.Max);
        }
    }
}

void TSampleSummary::ExtendOrder(std::span<const float> samples) {
    if (FOrdered >= samples.size()) return;
    if (FAscending) {
        FAscending = FOrdered > 0 || samples[0] == samples[0];
        FAscending = FAscending && Ascends(samples.data(), std::max<std::size_t>(FOrdered, 1), samples.size());
    }
    FOrdered = samples.size();
}

void TSampleSummary::ShrinkToFit() {
    FMin.shrink_to_fit();
    FMax.shrink_to_fit();
    FHasNaN.shrink_to_fit();
}

std::size_t TSampleSummary::Bytes() const {
    return FMin.capacity() * sizeof(float) + FMax.capacity() * sizeof(float) + FHasNaN.capacity();
}

TSampleRange TSampleSummary::Range(std::span<const float> samples, std::size_t first, std::size_t last) const {
    TSampleRange range;
    last = std::min(last, samples.size());
    std::size_t i = first;
    // Up to the first block boundary, the whole blocks, then the rest, sample by sample.
    const std::size_t firstWhole = std::min((first + BlockSize - 1) / BlockSize * BlockSize, last);
    for (; i < firstWhole; ++i) range.Widen(samples[i]);
    for (std::size_t block = i / BlockSize; block < Blocks() && i + BlockSize <= last; ++block, i += BlockSize) {
        range.Widen(TSampleRange{FMin[block], FMax[block], FHasNaN[block] != 0});
    }
    for (; i < last; ++i) range.Widen(samples[i]);
    return range;
}

float TSampleSummary::Minimum(std::span<const float> samples) const {
    float minimum = FMinimum;
    for (std::size_t i = Blocks() * BlockSize; i < samples.size(); ++i) MinimumStep(minimum, samples[i]);
    return minimum;
}

float TSampleSummary::Maximum(std::span<const float> samples) const {
    float maximum = FMaximum;
    for (std::size_t i = Blocks() * BlockSize; i < samples.size(); ++i) MaximumStep(maximum, samples[i]);
    return maximum;
}

} // namespace zx
