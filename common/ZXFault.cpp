#include "common/ZXFault.h"

namespace zx {

EListError::EListError(int index)
    : EZXError("Der Index der Liste überschreitet das Maximum (" + std::to_string(index) + ")") {}

EZeroDivide::EZeroDivide() : EMathError("Fließkommadivision durch Null") {}
EInvalidOp::EInvalidOp() : EMathError("Ungültige Fließkommaoperation") {}
EOverflow::EOverflow() : EMathError("Fließkommaüberlauf") {}

void RaiseInvalidOp() {
    throw EInvalidOp();
}

void RaiseOverflow() {
    throw EOverflow();
}

void RaiseDivisionFault(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) throw EInvalidOp();
    if (b == 0.0L) {
        if (a == 0.0L) throw EInvalidOp();
        throw EZeroDivide();
    }
    if (std::isinf(a) && std::isinf(b)) throw EInvalidOp();
    // What is left of a quotient that is not finite is an overflow, which Checked raises.
    Checked(a / b);
    throw EOverflow();
}

long double Sqrt(long double x) {
    if (std::isnan(x) || x < 0.0L) throw EInvalidOp();
    return Checked(std::sqrt(x));
}

long double Ln(long double x) {
    if (std::isnan(x) || x < 0.0L) throw EInvalidOp();
    if (x == 0.0L) throw EZeroDivide();
    return Checked(std::log(x));
}

long double Exp(long double x) {
    if (std::isnan(x)) throw EInvalidOp();
    return Checked(std::exp(x));
}

} // namespace zx
