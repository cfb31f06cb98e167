// Parser of the host's model file. Every message is German and names the line it concerns.
#include "simhost/HostModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace simhost {
namespace {

constexpr std::size_t MaxProcessOrder = 20;

struct TParseFailure {
    int Line;
    std::string Message;
};

[[noreturn]] void Fail(int line, const std::string& message) {
    throw TParseFailure{line, line > 0 ? "Zeile " + std::to_string(line) + ": " + message : message};
}

// A NUL byte would end the message wherever it is passed on as a C string, so it is named.
std::string Quoted(std::string_view text) {
    std::string quoted = "\u201E";
    for (char c : text) {
        if (c == '\0')
            quoted += "<NUL>";
        else
            quoted += c;
    }
    return quoted + "\u201C";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    while (true) {
        text = Trimmed(text);
        if (text.empty()) return tokens;
        std::size_t end = 0;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        tokens.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

long double ParseNumber(std::string_view token, int line) {
    std::string_view digits = token;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // The standard library reads a long double that starts like "inf" or "nan" on to a
    // terminating zero, past the end of the token: it gets a copy that ends with one.
    const std::string number(digits);
    long double value = 0.0L;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) Fail(line, Quoted(token) + " liegt außerhalb des Zahlenbereichs.");
    if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value)) {
        const bool comma = token.find(',') != std::string_view::npos;
        Fail(line, Quoted(token) + " ist keine gültige Zahl" + (comma ? " (Dezimaltrennzeichen ist der Punkt)." : "."));
    }
    return value;
}

// One line of the file: its key, its values and where it stood.
struct TEntry {
    int Line = 0;
    std::string_view Key;
    std::vector<std::string_view> Values;
    std::string_view Text; // everything after the key, for the name

    std::vector<long double> Numbers() const {
        std::vector<long double> numbers;
        for (std::string_view v : Values) numbers.push_back(ParseNumber(v, Line));
        return numbers;
    }
    long double Number() const { return ParseNumber(Values.front(), Line); }
};

enum class TArity { One, Two, OneOrTwo, AtLeastOne, Text };

struct TKeyRule {
    TArity Arity;
    bool Repeats;
};

const std::map<std::string_view, TKeyRule>& KeyRules() {
    static const std::map<std::string_view, TKeyRule> rules = {
        {"name", {TArity::Text, false}},
        {"numerator", {TArity::AtLeastOne, false}},
        {"denominator", {TArity::AtLeastOne, false}},
        {"gain", {TArity::One, false}},
        {"lags", {TArity::AtLeastOne, false}},
        {"integrating", {TArity::One, false}},
        {"dead_time", {TArity::One, false}},
        {"p_controller", {TArity::One, false}},
        {"operating_point", {TArity::OneOrTwo, false}},
        {"step_time", {TArity::One, false}},
        {"step_height", {TArity::One, false}},
        {"enable", {TArity::Two, true}},
        {"step_size", {TArity::One, false}},
        {"duration", {TArity::One, false}},
    };
    return rules;
}

void CheckArity(const TEntry& entry, TArity arity) {
    const std::size_t n = entry.Values.size();
    const std::string key = Quoted(entry.Key);
    switch (arity) {
        case TArity::One:
            if (n != 1) Fail(entry.Line, key + " erwartet genau einen Wert.");
            break;
        case TArity::Two:
            if (n != 2) Fail(entry.Line, key + " erwartet zwei Werte: Zeitpunkt und Wert.");
            break;
        case TArity::OneOrTwo:
            if (n < 1 || n > 2) Fail(entry.Line, key + " erwartet einen oder zwei Werte.");
            break;
        case TArity::AtLeastOne:
            if (n == 0) Fail(entry.Line, key + " erwartet mindestens einen Wert.");
            break;
        case TArity::Text:
            if (n == 0) Fail(entry.Line, key + " erwartet einen Text.");
            break;
    }
}

// The file's lines by key, each single-valued key at most once.
class TEntries {
public:
    explicit TEntries(std::string_view text) {
        int line = 0;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            Add(++line, text.substr(start, end - start));
            start = end + 1;
        }
    }

    const TEntry* Find(std::string_view key) const {
        const auto it = FEntries.find(key);
        return it == FEntries.end() ? nullptr : &it->second.front();
    }
    std::vector<TEntry> All(std::string_view key) const {
        const auto it = FEntries.find(key);
        return it == FEntries.end() ? std::vector<TEntry>{} : it->second;
    }

private:
    void Add(int line, std::string_view raw) {
        const std::size_t comment = raw.find('#');
        const std::string_view content = Trimmed(raw.substr(0, comment));
        if (content.empty()) return;
        std::vector<std::string_view> tokens = Tokens(content);
        TEntry entry;
        entry.Line = line;
        entry.Key = tokens.front();
        entry.Values.assign(tokens.begin() + 1, tokens.end());
        entry.Text = Trimmed(content.substr(entry.Key.size()));
        const auto rule = KeyRules().find(entry.Key);
        if (rule == KeyRules().end()) Fail(line, "unbekannter Schlüssel " + Quoted(entry.Key) + ".");
        CheckArity(entry, rule->second.Arity);
        std::vector<TEntry>& slot = FEntries[entry.Key];
        if (!slot.empty() && !rule->second.Repeats)
            Fail(line, Quoted(entry.Key) + " steht schon in Zeile " + std::to_string(slot.front().Line) + ".");
        slot.push_back(entry);
    }

    std::map<std::string_view, std::vector<TEntry>> FEntries;
};

const TEntry& Required(const TEntries& entries, std::string_view key) {
    const TEntry* entry = entries.Find(key);
    if (!entry) Fail(0, "Die Angabe " + Quoted(key) + " fehlt.");
    return *entry;
}

void Exclusive(const TEntries& entries, std::string_view key, std::string_view other) {
    const TEntry* a = entries.Find(key);
    const TEntry* b = entries.Find(other);
    if (a && b)
        Fail(std::max(a->Line, b->Line), Quoted(key) + " und " + Quoted(other) +
                                             " schließen sich aus: die Strecke entweder als Zähler und Nenner oder als "
                                             "Verstärkung mit Zeitkonstanten angeben.");
}

const TEntry& Partner(const TEntries& entries, const TEntry& entry, std::string_view partner) {
    const TEntry* other = entries.Find(partner);
    if (!other) Fail(entry.Line, Quoted(entry.Key) + " braucht auch " + Quoted(partner) + ".");
    return *other;
}

long double NonNegative(const TEntry& entry, long double value, const std::string& what) {
    if (value < 0.0L) Fail(entry.Line, what + " darf nicht negativ sein.");
    return value;
}

int ProcessLine(const TEntries& entries) {
    for (std::string_view key : {"denominator", "lags", "gain"})
        if (const TEntry* entry = entries.Find(key)) return entry->Line;
    return 0;
}

void CheckOrder(std::size_t order, int line) {
    if (order > MaxProcessOrder)
        Fail(line, "Die Ordnung der Strecke ist höchstens " + std::to_string(MaxProcessOrder) + ".");
}

TTransferFunction ParseProcess(const TEntries& entries) {
    for (std::string_view polynomial : {"numerator", "denominator"})
        for (std::string_view factored : {"gain", "lags", "integrating"}) Exclusive(entries, polynomial, factored);

    if (const TEntry* numerator = entries.Find("numerator")) {
        const TEntry& denominator = Partner(entries, *numerator, "denominator");
        TTransferFunction process{numerator->Numbers(), denominator.Numbers()};
        const int numDegree = PolynomialDegree(process.Numerator);
        const int denDegree = PolynomialDegree(process.Denominator);
        if (denDegree < 0) Fail(denominator.Line, "Der Nenner darf nicht null sein.");
        if (numDegree > denDegree)
            Fail(numerator->Line, "Die Übertragungsfunktion ist nicht realisierbar: Zählergrad " +
                                      std::to_string(numDegree) + " ist größer als Nennergrad " +
                                      std::to_string(denDegree) + ".");
        return process;
    }
    if (const TEntry* denominator = entries.Find("denominator")) Partner(entries, *denominator, "numerator");
    for (std::string_view key : {"lags", "integrating"})
        if (const TEntry* entry = entries.Find(key)) Partner(entries, *entry, "gain");
    const TEntry* gain = entries.Find("gain");
    if (!gain)
        Fail(0, "Die Strecke fehlt: " + Quoted("numerator") + " und " + Quoted("denominator") + " oder " +
                    Quoted("gain") + " angeben.");

    // A lag of 0 is a factor of 1 and leaves the order as it is; every other lag raises it.
    std::vector<long double> lags;
    if (const TEntry* entry = entries.Find("lags"))
        for (long double lag : entry->Numbers())
            if (NonNegative(*entry, lag, "Eine Zeitkonstante") != 0.0L) lags.push_back(lag);
    bool integrating = false;
    if (const TEntry* entry = entries.Find("integrating")) {
        const std::string_view flag = entry->Values.front();
        if (flag != "yes" && flag != "no")
            Fail(entry->Line, Quoted("integrating") + " erwartet " + Quoted("yes") + " oder " + Quoted("no") + ".");
        integrating = flag == "yes";
    }
    // Multiplying the lags out costs the square of their number: the order is checked first.
    CheckOrder(lags.size() + (integrating ? 1 : 0), ProcessLine(entries));
    return FromTimeConstants(gain->Number(), lags, integrating);
}

// Feedthrough of a proper process: the ratio of the leading coefficients when the
// degrees are equal.
long double Feedthrough(const TTransferFunction& process) {
    return ToControllableCanonical(process).D;
}

void ParseLoop(const TEntries& entries, THostModel& model) {
    const TEntry* entry = entries.Find("p_controller");
    if (!entry) return;
    const long double gain = entry->Number();
    if (gain <= 0.0L) Fail(entry->Line, "Die Reglerverstärkung muss größer als 0 sein.");
    // Without dead time the controller and a feedthrough of the process form an algebraic
    // loop u = Kp (w - D u); it has no solution when 1 + Kp D vanishes.
    if (model.DeadTime == 0.0L && 1.0L + gain * Feedthrough(model.Process) == 0.0L)
        Fail(entry->Line, "Mit dieser Reglerverstärkung ist der Regelkreis nicht lösbar (1 + Kp \u00B7 D = 0).");
    model.ControllerGain = gain;
}

void ParseSignal(const TEntries& entries, THostModel& model) {
    if (const TEntry* entry = entries.Find("operating_point")) {
        const std::vector<long double> values = entry->Numbers();
        model.InputOperatingPoint = values[0];
        if (values.size() == 2)
            model.OutputOperatingPoint = values[1];
        else if (!IsIntegrating(model.Process))
            model.OutputOperatingPoint = StaticGain(model.Process) * model.InputOperatingPoint;
    }
    if (const TEntry* entry = entries.Find("step_time"))
        model.StepTime = NonNegative(*entry, entry->Number(), "Der Sprungzeitpunkt");
    if (const TEntry* entry = entries.Find("step_height")) model.StepHeight = entry->Number();

    for (const TEntry& entry : entries.All("enable")) {
        const std::vector<long double> values = entry.Numbers();
        const long double time = NonNegative(entry, values[0], "Ein Zeitpunkt von " + Quoted("enable"));
        if (!model.EnableSchedule.empty() && time <= model.EnableSchedule.back().Time)
            Fail(entry.Line, "Die Zeitpunkte von " + Quoted("enable") + " müssen aufsteigen.");
        model.EnableSchedule.push_back({time, values[1]});
    }
}

void ParseRun(const TEntries& entries, THostModel& model) {
    const TEntry& stepSize = Required(entries, "step_size");
    const TEntry& duration = Required(entries, "duration");
    model.StepSize = stepSize.Number();
    if (model.StepSize <= 0.0L) Fail(stepSize.Line, "Die Schrittweite muss größer als 0 sein.");
    model.Duration = duration.Number();
    if (model.Duration < model.StepSize) Fail(duration.Line, "Die Dauer muss mindestens eine Schrittweite betragen.");
    const long double samples = std::round(model.Duration / model.StepSize) + 1.0L;
    if (samples > static_cast<long double>(MaxSamples)) {
        std::ostringstream count;
        count.precision(12);
        count << samples;
        Fail(duration.Line, "Dauer und Schrittweite ergeben " + count.str() + " Abtastwerte; höchstens " +
                                std::to_string(MaxSamples) + " sind erlaubt.");
    }
}

THostModel ParseModel(std::string_view text) {
    const TEntries entries(text);
    THostModel model;
    if (const TEntry* name = entries.Find("name")) model.Name = std::string(name->Text);

    model.Process = ParseProcess(entries);
    CheckOrder(static_cast<std::size_t>(std::max(PolynomialDegree(model.Process.Denominator), 0)),
               ProcessLine(entries));
    ParseRun(entries, model);
    if (const TEntry* entry = entries.Find("dead_time")) {
        model.DeadTime = NonNegative(*entry, entry->Number(), "Die Totzeit");
        if (model.DeadTime > model.Duration) Fail(entry->Line, "Die Totzeit ist länger als die Simulationsdauer.");
    }
    ParseLoop(entries, model);
    ParseSignal(entries, model);
    return model;
}

} // namespace

std::size_t SampleCount(const THostModel& model) {
    return static_cast<std::size_t>(std::llround(model.Duration / model.StepSize)) + 1;
}

THostModelResult ParseHostModel(std::string_view text) {
    try {
        return {ParseModel(text), {}, 0};
    } catch (const TParseFailure& failure) { return {std::nullopt, failure.Message, failure.Line}; }
}

THostModelResult LoadHostModel(const std::string& path) {
    std::error_code ignored;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, ignored)) file.open(path, std::ios::binary);
    std::ostringstream content;
    if (file) content << file.rdbuf();
    if (!file.is_open() || file.bad())
        return {std::nullopt, "Die Modelldatei " + Quoted(path) + " lässt sich nicht lesen.", 0};
    THostModelResult result = ParseHostModel(content.str());
    if (result.Model && result.Model->Name.empty()) {
        const std::size_t slash = path.find_last_of('/');
        result.Model->Name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    return result;
}

} // namespace simhost
