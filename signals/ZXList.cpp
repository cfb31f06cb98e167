#include "signals/ZXList.h"

#include "common/ZXFault.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace zx {

void TSingleList::Resize(int capacity) {
    const std::size_t keep = static_cast<std::size_t>(FCount) * sizeof(float);
    if (FBlock.use_count() > 1) {
        auto own = std::make_shared<TSampleBlock>();
        own->Resize(static_cast<std::size_t>(capacity) * sizeof(float), 0);
        if (keep > 0) std::memcpy(own->Data(), FItems, keep);
        FBlock = std::move(own);
    } else {
        if (!FBlock) FBlock = std::make_shared<TSampleBlock>();
        FBlock->Resize(static_cast<std::size_t>(capacity) * sizeof(float), keep);
    }
    FItems = static_cast<float*>(FBlock->Data());
    // A mapped block is rounded up to whole pages: the room counts too.
    const std::size_t room = FBlock->Size() / sizeof(float);
    FCapacity = room > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(room);
}

void TSingleList::Grow(int count) {
    if (count <= FCapacity) return;
    constexpr int FirstCapacity = 1024;
    const int doubled = FCapacity > INT_MAX / 2 ? INT_MAX : 2 * FCapacity;
    if (FCapacity == INT_MAX) throw std::bad_alloc();
    Resize(std::max({count, doubled, FirstCapacity}));
}

TSampleSummary& TSingleList::OwnSummary() const {
    if (!FSummary)
        FSummary = std::make_shared<TSampleSummary>();
    else if (FSummary.use_count() > 1)
        FSummary = std::make_shared<TSampleSummary>(*FSummary);
    return *FSummary;
}

const TSampleSummary& TSingleList::Extremes() const {
    static const TSampleSummary none;
    if ((FSummary ? FSummary->Blocks() : 0) < static_cast<std::size_t>(FCount) / TSampleSummary::BlockSize)
        OwnSummary().ExtendExtremes(Samples());
    return FSummary ? *FSummary : none;
}

const TSampleSummary& TSingleList::Order() const {
    static const TSampleSummary none;
    if ((FSummary ? FSummary->Ordered() : 0) < static_cast<std::size_t>(FCount) &&
        (!FSummary || FSummary->IsAscending()))
        OwnSummary().ExtendOrder(Samples());
    return FSummary ? *FSummary : none;
}

std::span<float> TSingleList::Room(int count) {
    if (count > INT_MAX - FCount) throw std::bad_alloc();
    Grow(FCount + count);
    return {FItems + FCount, static_cast<std::size_t>(count)};
}

void TSingleList::Append(std::span<const float> samples) {
    if (samples.size() > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
    const int count = static_cast<int>(samples.size());
    if (count == 0) return;
    std::memcpy(Room(count).data(), samples.data(), samples.size_bytes());
    Extend(count);
}

void TSingleList::Clear() {
    FBlock.reset();
    FSummary.reset();
    FItems = nullptr;
    FCount = 0;
    FCapacity = 0;
}

void TSingleList::Reserve(int count) {
    Grow(count);
}

void TSingleList::ShrinkToFit() {
    if (FCapacity > FCount && FBlock.use_count() == 1) Resize(FCount);
    if (FSummary && FSummary.use_count() == 1) FSummary->ShrinkToFit();
}

void TSingleList::RaiseIndexError(int index) {
    throw EListError(index);
}

// On an ascending list the first sample is the minimum and the last the maximum; only a
// last sample of zero leaves open which of the equal zeros comes first.
float TSingleList::Minimum() const {
    if (FCount > 0 && IsAscending()) return FItems[0] < NoMinimum ? FItems[0] : NoMinimum;
    return Extremes().Minimum(Samples());
}

float TSingleList::Maximum() const {
    if (FCount > 0 && IsAscending() && FItems[FCount - 1] != 0.0f)
        return FItems[FCount - 1] > NoMaximum ? FItems[FCount - 1] : NoMaximum;
    return Extremes().Maximum(Samples());
}

TSampleRange TSingleList::Range(int first, int last) const {
    if (last < first || last < 0 || first >= FCount) return {};
    const std::size_t from = static_cast<std::size_t>(std::max(first, 0));
    const std::size_t to = static_cast<std::size_t>(std::min(last, FCount - 1)) + 1;
    return Extremes().Range(Samples(), from, to);
}

bool TSingleList::IsAscending() const {
    return Order().IsAscending();
}

void TSingleList::CopyFrom(const TSingleList& source) {
    if (&source == this) return;
    FBlock = source.FBlock;
    FItems = source.FItems;
    FCount = source.FCount;
    FCapacity = FCount;
    FSummary = source.FSummary;
}

void TExtendedList::Clear() {
    FItems.clear();
    FItems.shrink_to_fit();
}

long double TExtendedList::Value(int index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
    return FItems[static_cast<std::size_t>(index)];
}

} // namespace zx
