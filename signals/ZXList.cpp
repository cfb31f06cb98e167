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

void TSingleList::Clear() {
    FBlock.reset();
    FItems = nullptr;
    FCount = 0;
    FCapacity = 0;
}

void TSingleList::Reserve(int count) {
    Grow(count);
}

void TSingleList::ShrinkToFit() {
    if (FCapacity > FCount && FBlock.use_count() == 1) Resize(FCount);
}

float TSingleList::Value(int index) const {
    if (index < 0 || index >= FCount) throw EListError(index);
    return FItems[index];
}

float TSingleList::Minimum() const {
    float minimum = NoMinimum;
    for (float v : Samples()) {
        // Written as "not >=" on purpose: a NaN sample takes over the running minimum.
        if (!(v >= minimum)) minimum = v;
    }
    return minimum;
}

float TSingleList::Maximum() const {
    float maximum = NoMaximum;
    for (float v : Samples()) {
        if (v > maximum) maximum = v;
    }
    return maximum;
}

void TSingleList::CopyFrom(const TSingleList& source) {
    if (&source == this) return;
    FBlock = source.FBlock;
    FItems = source.FItems;
    FCount = source.FCount;
    FCapacity = FCount;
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
