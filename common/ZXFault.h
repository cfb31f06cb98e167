// Typed faults of the family units and the checked arithmetic that raises them, so that a
// division by zero or an invalid operation interrupts a computation instead of leaving a
// silent infinity or NaN behind.
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>

namespace zx {

// Every fault carries the German text that the window's general handler shows.
class EZXError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside 0 … Count − 1 of a list.
class EListError : public EZXError {
public:
    explicit EListError(int index);
};

// Text that is not a valid number where one is required.
class EConvertError : public EZXError {
public:
    using EZXError::EZXError;
};

// Floating-point faults, named after the conditions the processor reports.
class EMathError : public EZXError {
public:
    using EZXError::EZXError;
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide();
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp();
};
class EOverflow : public EMathError {
public:
    EOverflow();
};

// The raising halves of the checks, out of line so that the checks themselves inline into
// the loops over a record's samples.
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseOverflow();

// A finite result passes; an infinite one is an overflow, a NaN an invalid operation.
inline long double Checked(long double value) {
    if (std::isnan(value)) RaiseInvalidOp();
    if (std::isinf(value)) RaiseOverflow();
    return value;
}

// The raising half of Div: the fault of a quotient that is not finite.
[[noreturn]] void RaiseDivisionFault(long double a, long double b);

// a / b with the processor's rules: 0/0 and NaN operands are invalid, x/0 divides by zero.
// A finite quotient is the one case without a fault (NaN operands, a zero divisor and
// infinity over infinity give none), so only that is checked where the division inlines.
inline long double Div(long double a, long double b) {
    const long double quotient = a / b;
    if (!std::isfinite(quotient)) RaiseDivisionFault(a, b);
    return quotient;
}
// Square root; a negative or NaN argument is an invalid operation.
long double Sqrt(long double x);
// Natural logarithm; 0 divides by zero, a negative or NaN argument is invalid.
long double Ln(long double x);
// e^x; a result beyond the extended range is an overflow.
long double Exp(long double x);

} // namespace zx
