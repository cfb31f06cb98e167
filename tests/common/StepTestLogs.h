// Small logs of step tests shaped like those of real devices, made here with a fixed noise
// sequence: a heater kit, a motor, a German lab export, a historian, a record of three steps,
// a downward step with drift, a reverse-acting cooler and an integrating level. Each says
// what an engineer would pick by hand: the columns, the step, the direction.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace loopsmith::test {

// Gaussian noise from a fixed xorshift sequence, the same on every machine.
class TLogNoise {
public:
    explicit TLogNoise(std::uint64_t seed) : FState(seed * 2654435761u + 1) {}
    double Uniform() {
        FState ^= FState << 13;
        FState ^= FState >> 7;
        FState ^= FState << 17;
        return (static_cast<double>(FState >> 11) + 0.5) / 9007199254740992.0;
    }
    double Normal(double sigma) {
        return sigma * std::sqrt(-2.0 * std::log(Uniform())) * std::cos(6.283185307179586 * Uniform());
    }

private:
    std::uint64_t FState;
};

// A first-order lag with dead time, from 0 to 1, of the time since the step.
inline double LagResponse(double sinceStep, double lag, double deadTime) {
    return sinceStep <= deadTime ? 0.0 : 1.0 - std::exp(-(sinceStep - deadTime) / lag);
}

inline std::string Cell(double value, int decimals, char decimal = '.') {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string cell = text;
    if (decimal != '.')
        for (char& c : cell)
            if (c == '.') c = decimal;
    return cell;
}

struct TStepLog {
    const char* Name;
    std::string Text;
    // The columns as named in the header.
    std::string Time, Input, Output;
    // The step an engineer picks, in the record's time (seconds from the first sample).
    double StepTime;
    double InputBefore, InputAfter;
    double OutputBefore;
    // The window's end and the number of steps of the input.
    double WindowEnd;
    std::size_t Steps;
    bool Downward, ReverseActing, RecordStart, Settled, Drift;
    // The process's true gain ΔY/ΔU (KIS for the integrating level) and whether it integrates.
    double Gain;
    bool Integrating;
};

// Time,T1,T2,Q1 of a heater kit at 1 s: the heater on at 50 % from the first row, T1 beside
// it rising by 30 °C, T2 further off by 10 °C; the sensor of T1 reads 0 for one sample twice.
inline TStepLog HeaterKitLog() {
    TLogNoise noise(1);
    std::string text = "Time,T1,T2,Q1\n";
    for (int k = 0; k < 600; ++k) {
        const double t = k;
        double t1 = 23.0 + 30.0 * LagResponse(t, 150.0, 15.0) + noise.Normal(0.05);
        const double t2 = 23.0 + 10.0 * LagResponse(t, 250.0, 40.0) + noise.Normal(0.05);
        if (k == 211 || k == 437) t1 = 0.0;
        text += Cell(t, 1) + "," + Cell(t1, 2) + "," + Cell(t2, 2) + ",50.0\n";
    }
    return {"heater kit", text, "Time", "Q1",  "T1", 0.0,  0.0,   50.0, 23.0,
            599.0,        0,    false,  false, true, true, false, 0.6,  false};
}

// A motor at 10 ms: the voltage steps from 0 to 6 V at 0.5 s, the speed follows; two
// set-point columns of the test bench stay 0.
inline TStepLog MotorLog() {
    TLogNoise noise(2);
    std::string text = "t,Sollwert,Motorspannung,Drehzahl,Sollstrom\n";
    for (int k = 0; k < 300; ++k) {
        const double t = 0.01 * k;
        const double u = t >= 0.5 - 1e-9 ? 6.0 : 0.0;
        const double n = 250.0 * LagResponse(t - 0.5, 0.12, 0.02) + noise.Normal(2.0);
        text += Cell(t, 2) + ",0," + Cell(u, 1) + "," + Cell(n, 1) + ",0\n";
    }
    return {"motor", text, "t",   "Motorspannung", "Drehzahl", 0.5,  0.0,   6.0,         0.0,
            2.99,    1,    false, false,           false,      true, false, 250.0 / 6.0, false};
}

// A German lab export at 2 s with semicolons and decimal commas: the right pump from 30 to
// 70 % at 100 s, the level of tank 2 rising by 10 cm, its set-point constant.
inline TStepLog LabExportLog() {
    TLogNoise noise(3);
    std::string text = "Zeit;PumpeRechts;NiveauTank2;SollNiveauTank2\n";
    for (int k = 0; k < 400; ++k) {
        const double t = 2.0 * k;
        const double u = t >= 100.0 ? 70.0 : 30.0;
        const double y = 12.0 + 10.0 * LagResponse(t - 100.0, 120.0, 4.0) + noise.Normal(0.05);
        text += Cell(t, 1, ',') + ";" + Cell(u, 1, ',') + ";" + Cell(y, 2, ',') + ";15,0\n";
    }
    return {"lab export", text, "Zeit", "PumpeRechts", "NiveauTank2", 100.0, 30.0,  70.0, 12.0,
            798.0,        1,    false,  false,         false,         true,  false, 0.25, false};
}

// A historian's two hours at 10 s with date and clock time: a temperature controller in
// manual, its output stepped from 35 to 45 % in the middle of noisy steady operation.
inline TStepLog HistorianLog() {
    TLogNoise noise(4);
    std::string text = "Timestamp,TIC101.PV,TIC101.OP\n";
    for (int k = 0; k < 720; ++k) {
        const int t = 10 * k;
        const double u = t >= 3600 ? 45.0 : 35.0;
        const double y = 180.0 + 12.0 * LagResponse(t - 3600.0, 300.0, 60.0) + noise.Normal(0.3);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2026-11-03 %02d:%02d:%02d", 8 + t / 3600, (t / 60) % 60, t % 60);
        text += std::string(stamp) + "," + Cell(y, 2) + "," + Cell(u, 1) + "\n";
    }
    return {"historian", text, "Timestamp", "TIC101.OP", "TIC101.PV", 3600.0, 35.0,  45.0, 180.0,
            7190.0,      1,    false,       false,       false,       true,   false, 1.2,  false};
}

// Three steps at 1 s, 0 → 150, 150 → 10, 10 → 150: the first, the largest, has not settled
// before the second.
inline TStepLog ThreeStepsLog() {
    TLogNoise noise(5);
    std::string text = "t,u,y\n";
    for (int k = 0; k < 800; ++k) {
        const double t = k;
        const double u = t >= 450 ? 150.0 : t >= 250 ? 10.0 : t >= 50 ? 150.0 : 0.0;
        const double y = 0.4 * (150.0 * LagResponse(t - 50.0, 100.0, 5.0) - 140.0 * LagResponse(t - 250.0, 100.0, 5.0) +
                                140.0 * LagResponse(t - 450.0, 100.0, 5.0)) +
                         noise.Normal(0.1);
        text += Cell(t, 0) + "," + Cell(u, 0) + "," + Cell(y, 2) + "\n";
    }
    return {"three steps", text, "t",   "u",   "y",   50.0,  0.0,   150.0, 0.0,
            249.0,         3,    false, false, false, false, false, 0.4,   false};
}

// A heater turned down from 255 to 50 at 300 s while the temperature creeps upwards by
// 0.004 °C/s, before the step and after it, so that it never settles; the gain is +0.135 °C
// per unit.
inline TStepLog DownwardDriftLog() {
    TLogNoise noise(6);
    std::string text = "Zeit,Heizleistung,Temperatur\n";
    for (int k = 0; k < 1500; ++k) {
        const double t = k;
        const double u = t >= 300 ? 50.0 : 255.0;
        const double y =
            60.0 + 0.004 * (t - 300.0) - 0.135 * 205.0 * LagResponse(t - 300.0, 150.0, 8.0) + noise.Normal(0.05);
        text += Cell(t, 0) + "," + Cell(u, 0) + "," + Cell(y, 2) + "\n";
    }
    return {"downward step with drift",
            text,
            "Zeit",
            "Heizleistung",
            "Temperatur",
            300.0,
            255.0,
            50.0,
            60.0,
            1499.0,
            1,
            true,
            false,
            false,
            false,
            true,
            0.135,
            false};
}

// A cooler at 1 s: the cooling valve from 20 to 60 % at 100 s, the temperature falling by
// 12 °C.
inline TStepLog ReverseCoolerLog() {
    TLogNoise noise(7);
    std::string text = "Zeit,Kuehlventil,Temperatur\n";
    for (int k = 0; k < 900; ++k) {
        const double t = k;
        const double u = t >= 100 ? 60.0 : 20.0;
        const double y = 60.0 - 12.0 * LagResponse(t - 100.0, 90.0, 10.0) + noise.Normal(0.05);
        text += Cell(t, 0) + "," + Cell(u, 0) + "," + Cell(y, 2) + "\n";
    }
    return {"reverse-acting cooler",
            text,
            "Zeit",
            "Kuehlventil",
            "Temperatur",
            100.0,
            20.0,
            60.0,
            60.0,
            899.0,
            1,
            false,
            true,
            false,
            true,
            false,
            -0.3,
            false};
}

// A tank's level at 0.1 s rising without bound once the inflow steps from 0 to 5 at 20 s,
// with a lag of 1 s; KIS 0.064 per s per unit, the level read to 1 mm.
inline TStepLog IntegratingLevelLog() {
    TLogNoise noise(8);
    std::string text = "Zeit,Zulauf,Fuellstand\n";
    for (int k = 0; k < 1000; ++k) {
        const double t = 0.1 * k;
        const double u = t >= 20.0 - 1e-9 ? 5.0 : 0.0;
        const double since = t - 20.0;
        const double rise = since <= 0.0 ? 0.0 : 0.064 * 5.0 * (since - 1.0 + std::exp(-since / 1.0));
        const double y = std::round((35.0 + rise + noise.Normal(0.002)) * 1000.0) / 1000.0;
        text += Cell(t, 1) + "," + Cell(u, 1) + "," + Cell(y, 3) + "\n";
    }
    return {"integrating level",
            text,
            "Zeit",
            "Zulauf",
            "Fuellstand",
            20.0,
            0.0,
            5.0,
            35.0,
            99.9,
            1,
            false,
            false,
            false,
            false,
            false,
            0.064,
            true};
}

inline std::vector<TStepLog> StepTestLogs() {
    return {HeaterKitLog(),  MotorLog(),         LabExportLog(),     HistorianLog(),
            ThreeStepsLog(), DownwardDriftLog(), ReverseCoolerLog(), IntegratingLevelLog()};
}

} // namespace loopsmith::test
