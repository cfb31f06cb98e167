#!/usr/bin/env python3
"""Makes the step-response logs of the model-fit tests and their reference fits.

Run by hand, never by the build:  python3 model_fit_references.py
Writes one <case>.csv per case beside this script (time, input, output; every value a
single-precision number, printed so that it reads back exactly) and prints the rows of the
reference table in tests/analysis/ModelFitTest.cpp: for each case and each of the four models
the smallest sum of squares SciPy's least_squares (method "trf", tolerances 1e-12) reaches
from the true parameters and from a spread of other starts, and its parameters.

The model is the one the fits use: the input is a step of height U0 at the first time, the
output the model's exact response from 0; samples that the case marks as glitches are left
out of SciPy's fit (the test checks that ours drops the same ones).
"""
import os
import numpy as np
from scipy.optimize import least_squares

HERE = os.path.dirname(os.path.abspath(__file__))


def response(model, p, s, u0):
    s = np.maximum(s, 0.0)
    if model == "PT1-Tt":
        k, t1 = p[0], p[1]
        return k * u0 * -np.expm1(-s / t1)
    if model == "PT2-Tt":
        k, t1, t2 = p[0], max(p[1], p[2]), min(p[1], p[2])
        if abs(t1 - t2) < 1e-9 * t1:
            return k * u0 * (1 - (1 + s / t1) * np.exp(-s / t1))
        return k * u0 * (1 - (t1 * np.exp(-s / t1) - t2 * np.exp(-s / t2)) / (t1 - t2))
    if model == "I-Tt":
        return p[0] * u0 * s
    if model == "I-T1-Tt":
        k, t1 = p[0], p[1]
        return k * u0 * (s + t1 * np.expm1(-s / t1))
    raise ValueError(model)


# Parameter vectors: gain, time constants..., dead time (last).
MODELS = {"PT1-Tt": 3, "PT2-Tt": 4, "I-Tt": 2, "I-T1-Tt": 3}


def model_values(model, x, tau, u0):
    return response(model, x[:-1], tau - x[-1], u0)


def fit(model, tau, y, u0, starts):
    n = MODELS[model]
    span = tau[-1]
    lower = [-np.inf] + [1e-9 * span] * (n - 2) + [0.0]
    upper = [np.inf] + [1e4 * span] * (n - 2) + [span]
    best = None
    for x0 in starts:
        x0 = np.clip(np.array(x0, dtype=float), np.array(lower) + 1e-12, np.array(upper) - 1e-12)
        r = least_squares(lambda x: y - model_values(model, x, tau, u0), x0, bounds=(lower, upper),
                          method="trf", x_scale="jac", ftol=1e-12, xtol=1e-12, gtol=1e-12, max_nfev=20000)
        sse = float(np.sum(r.fun ** 2))
        if best is None or sse < best[0]:
            best = (sse, r.x)
    return best


def starts_for(model, truth, span, kind):
    """The truth translated into this model where it can be, then a spread of guesses."""
    k = truth["K"]
    tt = truth["Tt"]
    t1 = truth.get("T1", 0.1 * span)
    t2 = truth.get("T2", 0.1 * t1)
    if model == "PT1-Tt":
        guesses = [[k, t1 + t2, tt]]
        if kind == "integrating":
            guesses.append([k * span, span, tt])
    elif model == "PT2-Tt":
        guesses = [[k, t1, t2, tt], [k, t1, 0.01 * t1, tt]]
        if kind == "integrating":
            guesses.append([k * span, span, t1, tt])
    elif model == "I-Tt":
        guesses = [[k, tt], [k / max(t1, 1.0), tt + t1]]
    else:
        guesses = [[k, t1, tt], [k / max(t1, 1.0), 0.1 * t1, tt]]
    spread = []
    for g in guesses:
        for f in (0.5, 2.0):
            h = list(g)
            for i in range(1, len(h) - 1):
                h[i] *= f
            h[-1] = h[-1] * f
            spread.append(h)
    return guesses + spread


CASES = [
    # name, model of the truth, truth, samples, step, noise, options
    ("pt1_noise", "PT1-Tt", {"K": 1.3, "T1": 40.0, "Tt": 12.3}, 400, 1.0, 0.1, {}),
    ("pt1_jitter", "PT1-Tt", {"K": 0.7, "T1": 25.0, "Tt": 6.6}, 300, 1.0, 0.05, {"jitter": 0.35}),
    ("pt1_quantised", "PT1-Tt", {"K": 2.0, "T1": 30.0, "Tt": 4.2}, 300, 1.0, 0.05, {"quantum": 0.25}),
    ("pt1_glitches", "PT1-Tt", {"K": 1.1, "T1": 50.0, "Tt": 20.0}, 400, 1.0, 0.1, {"glitches": [57, 140, 141, 333]}),
    ("pt2_noise", "PT2-Tt", {"K": 0.8, "T1": 60.0, "T2": 15.0, "Tt": 7.4}, 500, 1.0, 0.1, {}),
    ("pt2_fast", "PT2-Tt", {"K": 1.5, "T1": 3.0, "T2": 1.2, "Tt": 0.45}, 200, 0.1, 0.02, {"jitter": 0.02}),
    ("itt_noise", "I-Tt", {"K": 0.004, "Tt": 20.5}, 400, 1.0, 0.1, {}),
    ("itt_level", "I-Tt", {"K": 0.0064, "Tt": 0.71}, 300, 0.1, 0.002, {"quantum": 0.005, "glitches": [150]}),
    ("it1_noise", "I-T1-Tt", {"K": 0.004, "T1": 30.0, "Tt": 20.5}, 400, 1.0, 0.1, {"jitter": 0.2}),
]


def make(name, truth_model, truth, n, dt, noise, opts, rng):
    u0 = 10.0
    t = np.arange(n) * dt
    if "jitter" in opts:
        t = t + rng.uniform(-opts["jitter"], opts["jitter"], n) * dt
        t[0] = 0.0
        t = np.sort(t)
    t = t.astype(np.float32).astype(float)
    params = [truth["K"]] + [truth[k] for k in ("T1", "T2") if k in truth]
    y = response(truth_model, params, t - t[0] - truth["Tt"], u0) + rng.normal(0.0, noise, n)
    if "quantum" in opts:
        y = np.round(y / opts["quantum"]) * opts["quantum"]
    glitches = opts.get("glitches", [])
    for i in glitches:
        y[i] = 0.0
    y = y.astype(np.float32).astype(float)
    u = np.full(n, u0)
    with open(os.path.join(HERE, name + ".csv"), "w") as f:
        f.write("time,input,output\n")
        for a, b, c in zip(t, u, y):
            f.write("%.9g,%.9g,%.9g\n" % (a, b, c))
    keep = np.ones(n, dtype=bool)
    keep[glitches] = False
    return t - t[0], u0, y, keep


def main():
    rng = np.random.default_rng(20270104)
    kinds = {"PT1-Tt": "self", "PT2-Tt": "self", "I-Tt": "integrating", "I-T1-Tt": "integrating"}
    for name, truth_model, truth, n, dt, noise, opts in CASES:
        tau, u0, y, keep = make(name, truth_model, truth, n, dt, noise, opts, rng)
        span = tau[-1]
        for model in MODELS:
            sse, x = fit(model, tau[keep], y[keep], u0, starts_for(model, truth, span, kinds[truth_model]))
            values = ", ".join("%.10g" % v for v in x)
            print('    {"%s", "%s", %.12g, {%s}},' % (name, model, sse, values))


if __name__ == "__main__":
    main()
