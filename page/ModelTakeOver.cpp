/*
 * Copies the values a fitted model holds into the page's fields. One table pairs a field with a
 * pointer to the member carrying its value, and both functions walk it in the same order, so the
 * listed fields and the written ones agree. The integer n stands outside the table and comes last.
 */
#include "page/ModelTakeOver.h"

#include <utility>

namespace loopsmith {
namespace {

using TValueField = std::pair<TPageField, std::optional<double> TCharacteristicValues::*>;

// The analysis page's order: gain, sum time, tangent, PT1-Tt, PTn.
constexpr TValueField ValueFields[] = {
    {TPageField::KSEdit, &TCharacteristicValues::KS},     {TPageField::KISEdit, &TCharacteristicValues::KIS},
    {TPageField::TSumEdit, &TCharacteristicValues::TSum}, {TPageField::TuEdit, &TCharacteristicValues::Tu},
    {TPageField::TgEdit, &TCharacteristicValues::Tg},     {TPageField::T1Edit, &TCharacteristicValues::T1},
    {TPageField::TtEdit, &TCharacteristicValues::Tt},     {TPageField::T10Edit, &TCharacteristicValues::T10},
    {TPageField::T50Edit, &TCharacteristicValues::T50},   {TPageField::T90Edit, &TCharacteristicValues::T90},
    {TPageField::TaEdit, &TCharacteristicValues::Ta},
};

} // namespace

std::vector<TPageField> ModelTakeOverFields(const TCharacteristicValues& values) {
    std::vector<TPageField> fields;
    for (const auto& [field, value] : ValueFields)
        if (values.*value) fields.push_back(field);
    // n has no empty state; 0 or less counts as missing.
    if (values.n > 0) fields.push_back(TPageField::nEdit);
    return fields;
}

void TakeOverModelCharacteristics(TPageFieldTexts& fields, const TCharacteristicValues& values) {
    // A present value of 0 is written too, since the test asks only whether the optional holds
    // something.
    for (const auto& [field, value] : ValueFields)
        if (values.*value) fields.SetRealValue(field, static_cast<long double>(*(values.*value)));
    if (values.n > 0) fields.SetIntegerValue(TPageField::nEdit, values.n);
}

} // namespace loopsmith
