// Exact discretisation of a state-space process whose input is held constant over each
// step: x[k+1] = Ad x[k] + Bd u[k], with Ad = e^(A h) and Bd = integral of e^(A t) B over h.
#pragma once

#include "simhost/TransferFunction.h"

#include <vector>

namespace simhost {

struct TDiscreteProcess {
    int Order = 0;
    std::vector<long double> Ad; // row-major
    std::vector<long double> Bd;
    std::vector<long double> C;
    long double D = 0.0L;
};

TDiscreteProcess DiscretiseZeroOrderHold(const TStateSpace& process, long double stepSize);

// e^M of a square row-major matrix of the given order.
std::vector<long double> MatrixExponential(const std::vector<long double>& m, int order);

} // namespace simhost
