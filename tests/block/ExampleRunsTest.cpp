// Every example model run through loopsmith-host's simulation into the real block, and the
// block's own analysis buttons pressed as a user would: the recorded response must come
// out as the process the example describes.
#include "simhost/BlockInstance.h"
#include "simhost/BlockLibrary.h"
#include "simhost/HostModel.h"
#include "simhost/SimulationRun.h"
#include "tests/block/BlockWindowsOfProcess.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace loopsmith::test {
namespace {

class ExampleRunsTest : public ::testing::Test {
protected:
    ExampleRunsTest() : Library(LOOPSMITH_LIBRARY_PATH) {}

    // Runs the example into a new block and gives the block's window.
    QWidget* Run(const std::string& example) {
        const auto loaded = simhost::LoadHostModel(std::string(LOOPSMITH_EXAMPLES_DIR) + "/" + example);
        EXPECT_TRUE(loaded.Model.has_value()) << loaded.Error;
        if (!loaded.Model) return nullptr;
        const std::vector<QWidget*> before = BlockWindowsOfProcess();
        Block = std::make_unique<simhost::TBlockInstance>(Library, 0);
        simhost::RunSimulation(*loaded.Model, {Block.get()});
        return NewBlockWindow(before);
    }
    // Presses "Ermitteln" in the group; a message box that opens is read and closed.
    void Determine(QWidget* window, const QString& group) {
        for (auto* box : window->findChildren<QGroupBox*>()) {
            if (box->title() != group) continue;
            QTimer::singleShot(0, [this] {
                if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    Messages << message->text();
                    message->accept();
                }
            });
            for (auto* button : box->findChildren<QPushButton*>())
                if (button->text() == "Ermitteln") return button->click();
        }
        ADD_FAILURE() << "no group " << group.toStdString();
    }
    static QString CheckedType(QWidget* window) {
        for (auto* type : window->findChildren<QRadioButton*>())
            if (type->isChecked() && type->parentWidget()->property("title").toString() == "Streckentyp")
                return type->text();
        return {};
    }
    static QString FieldText(QWidget* window, const char* name) {
        auto* field = window->findChild<QLineEdit*>(name);
        return field ? field->text() : QString();
    }

    simhost::TBlockLibrary Library;
    std::unique_ptr<simhost::TBlockInstance> Block;
    QStringList Messages;
};

TEST_F(ExampleRunsTest, SelfRegulatingExamples) {
    for (const char* example : {"pt3_gain2.model", "pt1_dead_time.model", "pt2_enable.model"}) {
        QWidget* window = Run(example);
        ASSERT_NE(window, nullptr) << example;
        Determine(window, "Streckentyp");
        EXPECT_EQ(CheckedType(window), "mit Ausgleich") << example;
        Block.reset();
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(ExampleRunsTest, ThirdOrderLagHasGainTwo) {
    QWidget* window = Run("pt3_gain2.model");
    ASSERT_NE(window, nullptr);
    Determine(window, "Streckentyp");
    Determine(window, "Streckenverstärkung");
    // The step of height 1 at 1 s from 0: the end values are 1 and 2 unnormalised.
    EXPECT_EQ(FieldText(window, "KSEdit"), "2");
}

TEST_F(ExampleRunsTest, IntegratingExample) {
    QWidget* window = Run("integrating.model");
    ASSERT_NE(window, nullptr);
    Determine(window, "Streckentyp");
    EXPECT_EQ(CheckedType(window), "ohne Ausgleich");
    Determine(window, "Streckenverstärkung");
    EXPECT_EQ(FieldText(window, "OutEdit"), "***");
    // The lag of 2 s has not quite died away after 19 s: the end slope is 0.5 · (1 − e^−9.5).
    EXPECT_NEAR(FieldText(window, "KISEdit").toDouble(), 0.5, 1e-3);
}

TEST_F(ExampleRunsTest, OscillatingLoopHasTheCriticalPeriod) {
    QWidget* window = Run("oscillating_loop.model");
    ASSERT_NE(window, nullptr);
    Determine(window, "Schwingversuch nach Ziegler/Nichols");
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    // A P controller of gain 8 around (1 + s)^-3 oscillates with 2π/√3 = 3.628 s.
    EXPECT_NEAR(FieldText(window, "TPkritEdit").toDouble(), 3.628, 0.011);
}

} // namespace
} // namespace loopsmith::test

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
