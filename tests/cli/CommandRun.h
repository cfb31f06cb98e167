// Running "loopsmith analyse" inside the test: the status and both streams of a run, JSON
// Lines parsed, and a fixture that writes record files into a folder of its own.
#pragma once

#include "cli/LoopsmithCommand.h"
#include "tests/common/TestFiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace loopsmith::cli::test {

struct TRun {
    int Status;
    std::string Out;
    std::string Err;
};

inline TRun RunCommand(std::vector<std::string> arguments) {
    std::ostringstream out, err;
    const int status = RunLoopsmith(arguments, {out, err, false});
    return {status, out.str(), err.str()};
}

inline std::vector<QJsonObject> JsonLines(const std::string& text) {
    std::vector<QJsonObject> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        objects.push_back(document.object());
    }
    return objects;
}

class TCommandTest : public ::testing::Test {
protected:
    // A heated process: input from 10 to 60 at t = 5, output from 20 by a PT2 with gain 0.6,
    // written as a semicolon file with decimal commas.
    std::string HeatingFile(const std::string& name, int samples = 600) {
        std::ostringstream text;
        text << "Zeit;Stellgröße;Temperatur\n";
        for (int k = 0; k < samples; ++k) {
            const double t = k * 0.5, s = (t - 5.0) / 20.0;
            const double y = 20.0 + (t > 5.0 ? 30.0 * (1.0 - std::exp(-s) * (1.0 + s)) : 0.0);
            std::string row = std::to_string(t) + ";" + (t < 5.0 ? "10" : "60") + ";" + std::to_string(y);
            for (char& c : row)
                if (c == '.') c = ',';
            text << row << "\n";
        }
        return Write(name, text.str());
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = Folder.Path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    zx::test::TempFolder Folder;
};

} // namespace loopsmith::cli::test
