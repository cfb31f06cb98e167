// Sample lists: one list per sampled signal, samples in time order, stored contiguously in
// single precision (a recording appends three samples per simulation step).
#pragma once

#include <span>
#include <vector>

namespace zx {

// The absence of a value for Minimum and Maximum; callers compare against these.
inline constexpr float NoMinimum = 1.0e30f;   // bit pattern 0x7149F2CA
inline constexpr float NoMaximum = -1.0e30f;  // bit pattern 0xF149F2CA

// A signal: samples are appended in time order and the list is only ever cleared and
// refilled as a whole.
class TSingleList {
public:
    TSingleList() = default;
    TSingleList(const TSingleList&) = delete;
    TSingleList& operator=(const TSingleList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Appends one sample, rounded to single precision by the caller's conversion.
    void Add(float value) { FItems.push_back(value); }
    // Frees every sample and releases the storage.
    void Clear();
    // Makes room for count samples without changing the list.
    void Reserve(int count);

    // The sample at index; an index outside 0 … Count − 1 raises EListError.
    float Value(int index) const;
    // Smallest sample, starting from NoMinimum: a sample replaces the running minimum
    // whenever it is not greater than or equal to it.
    float Minimum() const;
    // Largest sample, starting from NoMaximum: a sample replaces it when it is greater.
    float Maximum() const;
    // Replaces the content by a copy of source's samples; source must be another list.
    void CopyFrom(const TSingleList& source);

    std::span<const float> Samples() const { return FItems; }

private:
    std::vector<float> FItems;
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
