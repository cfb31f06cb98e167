#!/usr/bin/env python3
"""The baseline of bench/CommandBatchBench.cpp: SciPy fitting PT1-Tt alone to each of a batch of logs.

Usage: batch_fit_scipy.py LOG.csv...   (time,input,output; one header line; one step of the input)
For each file: np.loadtxt, the start values read off the curve, least_squares of the first-order
response with dead time after the input's step. Prints the seconds of all files together (the
interpreter's start and the imports not counted), the number of files and the median fitted T1.
The start is what a user would read off the curve: the output before the step as the offset,
the end value, the time of 5 % and of 63 % of the rise.
"""
import sys
import time

import numpy as np
from scipy.optimize import least_squares


def fit(path):
    data = np.loadtxt(path, delimiter=",", skiprows=1)
    t, u, y = data[:, 0], data[:, 1], data[:, 2]
    step = int(np.argmax(u != u[0]))
    before = float(np.mean(y[:step])) if step > 0 else float(y[0])
    du = float(u[step] - u[0]) if step > 0 else float(u[0])
    t, y = t[step:] - t[step], y[step:] - before
    rise = float(np.median(y[-max(len(y) // 20, 1):]))
    t5 = float(t[np.argmax(np.abs(y) >= 0.05 * abs(rise))])
    t63 = float(t[np.argmax(np.abs(y) >= 0.63 * abs(rise))])
    start = [rise / du, max(t63 - t5, 1e-3 * t[-1]), t5]

    def residual(x):
        s = np.maximum(t - x[2], 0.0)
        return y - x[0] * du * -np.expm1(-s / x[1])

    return least_squares(residual, start, bounds=([-np.inf, 1e-9 * t[-1], 0.0], [np.inf, 1e4 * t[-1], t[-1]]),
                         method="trf", x_scale="jac").x


def main():
    began = time.perf_counter()
    lags = [fit(path)[1] for path in sys.argv[1:]]
    seconds = time.perf_counter() - began
    print(seconds, len(lags), float(np.median(lags)) if lags else 0.0)


if __name__ == "__main__":
    main()
