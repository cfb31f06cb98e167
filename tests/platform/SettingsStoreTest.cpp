// The family settings store read from an INI file in a temporary folder, as the module
// reads the user's own at load time.
#include "platform/ZXQtSettings.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace zx::platform {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    QString Write(const std::string& content) {
        const QString path = Folder.filePath("Zentrix 6.ini");
        std::ofstream(path.toStdString()) << content;
        return path;
    }
    void TearDown() override { LoadOptions(nullptr, "/tmp/"); }

    QTemporaryDir Folder;
};

TEST_F(SettingsStoreTest, ValuesOfTheGeneralSettingsGroup) {
    const TQtSettingsReader store(Write("[General Settings]\n"
                                        "Default Float Width=0x14\n"
                                        "Default Line Width=300\n"
                                        "Default User=Erika Muster\n"
                                        "Default Grid Mode=zwei\n"
                                        "Default Color 2=1, 2\n"
                                        "[Other]\n"
                                        "Auto Info Save=0\n"));
    ASSERT_TRUE(store.HasGeneralSettings());
    LoadOptionsFromStore(store);
    EXPECT_EQ(ZXOptions.DefaultFloatWidth, 20);
    EXPECT_EQ(ZXOptions.DefaultLineWidth, 44);
    EXPECT_EQ(ZXOptions.DefaultUser, "Erika Muster");
    EXPECT_EQ(ZXOptions.DefaultGridMode, 0) << "not a number";
    EXPECT_EQ(ZXOptions.DefaultColors[2], 0x800080u) << "a list is no string value";
    EXPECT_TRUE(ZXOptions.AutoInfoSave) << "values of other groups do not count";
}

TEST_F(SettingsStoreTest, MissingFileOrGroupGivesEveryDefault) {
    for (const QString& path : {Folder.filePath("nonexistent.ini"), Write("[Other]\nDefault User=X\n")}) {
        const TQtSettingsReader store(path);
        EXPECT_FALSE(store.HasGeneralSettings());
        LoadOptionsFromStore(store);
        EXPECT_EQ(ZXOptions.DefaultUser, "");
        EXPECT_EQ(ZXOptions.DefaultFloatWidth, 16);
        EXPECT_EQ(ZXOptions.TempPath, TemporaryFolder());
        EXPECT_EQ(ZXOptions.TempPath.back(), '/');
    }
}

} // namespace
} // namespace zx::platform
