#!/usr/bin/env python3
"""The baseline of bench/ModelFitBench.cpp: SciPy's least_squares fitting PT1-Tt alone.

Usage: model_fit_scipy.py RECORD.csv   (time,input,output; one header line)
Prints the seconds least_squares took (reading the file and the start values not counted)
and its sum of squares. The model is the fits' own: a step of the median late input at the
first time, the exact first-order response after the dead time. The start is what a user
would read off the curve: the end value, the time of 5 % and of 63 % of it.
"""
import sys
import time

import numpy as np
from scipy.optimize import least_squares


def main():
    data = np.loadtxt(sys.argv[1], delimiter=",", skiprows=1)
    t, u, y = data[:, 0] - data[0, 0], data[:, 1], data[:, 2]
    u0 = float(np.median(u[len(u) // 2:]))
    end = float(np.median(y[-max(len(y) // 20, 1):]))
    t5 = float(t[np.argmax(y >= 0.05 * end)])
    t63 = float(t[np.argmax(y >= 0.63 * end)])
    start = [end / u0, max(t63 - t5, 1e-3 * t[-1]), t5]

    def residual(x):
        s = np.maximum(t - x[2], 0.0)
        return y - x[0] * u0 * -np.expm1(-s / x[1])

    began = time.perf_counter()
    fit = least_squares(residual, start, bounds=([-np.inf, 1e-9 * t[-1], 0.0], [np.inf, 1e4 * t[-1], t[-1]]),
                        method="trf", x_scale="jac")
    seconds = time.perf_counter() - began
    print(seconds, float(np.sum(fit.fun ** 2)))


if __name__ == "__main__":
    main()
