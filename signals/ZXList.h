// Sample lists: one list per sampled signal, samples in time order, stored contiguously in
// single precision (a recording appends three samples per simulation step).
//
// The samples live in one TSampleBlock, which grows large lists in place instead of
// copying them as a growing std::vector would. A copy shares its source's block until
// either of them changes: a list is only ever appended to or refilled as a whole, so
// sharing is never visible, and the end of a recording copies nothing (see
// bench/RecordingBench.cpp). The list's summary (TSampleSummary) follows it, one block of
// samples at a time, and is shared in the same way.
#pragma once

#include "signals/ZXSampleBlock.h"
#include "signals/ZXSampleSummary.h"

#include <memory>
#include <span>
#include <vector>

namespace zx {

// A signal: samples are appended in time order and the list is only ever cleared and
// refilled as a whole.
class TSingleList {
public:
    TSingleList() = default;
    TSingleList(const TSingleList&) = delete;
    TSingleList& operator=(const TSingleList&) = delete;

    int Count() const { return FCount; }
    // Appends one sample, rounded to single precision by the caller's conversion.
    void Add(float value) {
        MakeRoom();
        AddToRoom(value);
    }
    // The two halves of Add, for a caller that appends to several lists at once: with the
    // room made first, the converted values go straight into the lists.
    void MakeRoom() {
        if (FCount == FCapacity) Grow(FCount + 1);
    }
    void AddToRoom(float value) { FItems[FCount++] = value; }
    // Appends a copy of samples.
    void Append(std::span<const float> samples);
    // Room for count samples after the last one; Extend(k) then appends the first k of them
    // as they were written there (k at most count), so that a caller filling several lists
    // at once writes straight into them. Raises std::bad_alloc when there is no room.
    std::span<float> Room(int count);
    void Extend(int count) { FCount += count; }
    // Frees every sample and releases the storage.
    void Clear();
    // Makes room for count samples without changing the list.
    void Reserve(int count);
    // Gives back the room beyond the last sample.
    void ShrinkToFit();

    // The sample at index; an index outside 0 … Count − 1 raises EListError.
    float Value(int index) const {
        if (index < 0 || index >= FCount) RaiseIndexError(index);
        return FItems[index];
    }
    // Smallest sample, starting from NoMinimum: a sample replaces the running minimum
    // whenever it is not greater than or equal to it. Like Maximum it costs a pass over the
    // samples appended since the last query, or nothing on an ascending list.
    float Minimum() const;
    // Largest sample, starting from NoMaximum: a sample replaces it when it is greater.
    float Maximum() const;
    // Replaces the content by a copy of source's samples; source must be another list.
    void CopyFrom(const TSingleList& source);

    // The smallest and largest samples of index first … last, NaN apart (TSampleRange);
    // indices outside the list are left out.
    TSampleRange Range(int first, int last) const;
    // No sample is NaN or smaller than the one before: a time list that can be bisected.
    bool IsAscending() const;
    // Bring the summary's extremes, or its order, up to the samples appended so far. Asking
    // for a range or the order does the same; a recording calls these while its newest
    // samples are still in the cache, so that its first picture need not read them again.
    void SummariseExtremes() const { Extremes(); }
    void SummariseOrder() const { Order(); }
    // Both. Until the next sample is added, the const members of a summarised list only
    // read, so that several threads may then read it at once; before, any of them may
    // write the summary.
    void Summarise() const {
        Extremes();
        Order();
    }
    // The memory of the summary, in bytes.
    std::size_t SummaryBytes() const { return Extremes().Bytes(); }

    std::span<const float> Samples() const { return {FItems, static_cast<std::size_t>(FCount)}; }

private:
    // Out of line, so that Value inlines into the analyses' loops.
    [[noreturn]] static void RaiseIndexError(int index);
    // Makes room for at least count samples in a block of this list's own; raises
    // std::bad_alloc when it cannot.
    void Grow(int count);
    void Resize(int capacity);
    // The summary brought up to the samples appended so far, its extremes or its order.
    const TSampleSummary& Extremes() const;
    const TSampleSummary& Order() const;
    TSampleSummary& OwnSummary() const;

    // Of the lists that share a block only the one that filled it has room beyond its
    // samples; every other one has FCapacity == FCount, so that its first Add moves it to a
    // block of its own.
    std::shared_ptr<TSampleBlock> FBlock;
    float* FItems = nullptr;
    int FCount = 0;
    int FCapacity = 0;
    // Shared with the copies of the list like the block; a list that adds to a shared
    // summary takes a copy of its own first. Brought up to date on demand, hence mutable.
    mutable std::shared_ptr<TSampleSummary> FSummary;
};

// A list of extended values, used by the numeric fields.
class TExtendedList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    void Add(long double value) { FItems.push_back(value); }
    void Clear();
    long double Value(int index) const;

private:
    std::vector<long double> FItems;
};

} // namespace zx
