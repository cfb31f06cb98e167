#include "signals/ZXList.h"

#include "common/ZXFault.h"

namespace zx {

void TSingleList::Clear() {
    FItems.clear();
    FItems.shrink_to_fit();
}

void TSingleList::Reserve(int count) {
    if (count > 0) FItems.reserve(static_cast<std::size_t>(count));
}

float TSingleList::Value(int index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
    return FItems[static_cast<std::size_t>(index)];
}

float TSingleList::Minimum() const {
    float minimum = NoMinimum;
    for (float v : FItems) {
        // Written as "not >=" on purpose: a NaN sample takes over the running minimum.
        if (!(v >= minimum)) minimum = v;
    }
    return minimum;
}

float TSingleList::Maximum() const {
    float maximum = NoMaximum;
    for (float v : FItems) {
        if (v > maximum) maximum = v;
    }
    return maximum;
}

void TSingleList::CopyFrom(const TSingleList& source) {
    if (&source == this) return;
    FItems.assign(source.FItems.begin(), source.FItems.end());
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
