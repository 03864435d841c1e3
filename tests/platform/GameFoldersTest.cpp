// Where the game looks for its files: beside a built executable, or in the data
// folder of an installed one, with folder names that are not valid UTF-8.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/GameFolders.h"

namespace {

namespace fs = std::filesystem;

class GameFoldersTest : public testing::Test {
protected:
    // Makes each folder (and a plain file for names ending in "=file") under a root
    // whose name holds the bytes 0xFF 0xFE; returns the root.
    std::string Tree(const std::vector<std::string>& entries) {
        const std::string root = temp_.path().toStdString() + "/\xff\xfe";
        for (const std::string& entry : entries) {
            const std::string::size_type mark = entry.find("=file");
            if (mark == std::string::npos) {
                fs::create_directories(root + "/" + entry);
            } else {
                const fs::path file(root + "/" + entry.substr(0, mark));
                fs::create_directories(file.parent_path());
                std::ofstream(file) << "not a folder";
            }
        }
        return root;
    }
    QTemporaryDir temp_;
};

TEST_F(GameFoldersTest, DataBesideABuiltGameOrInTheInstalledFolder) {
    const struct {
        const char* name;
        std::vector<std::string> tree;
        std::string executableFolder;  // under the root
        std::string data;              // under the root
        bool installed;
    } cases[] = {
        {"build folder", {"build/pic"}, "/build", "/build", false},
        {"installed", {"usr/games", "usr/share/games/zentrova/pic"}, "/usr/games", "/usr/share/games/zentrova", true},
        {"installed under /usr/local",
         {"usr/local/games", "usr/local/share/games/zentrova/pic"},
         "/usr/local/games",
         "/usr/local/share/games/zentrova",
         true},
        {"both: beside wins", {"p/games/pic", "p/share/games/zentrova/pic"}, "/p/games", "/p/games", false},
        {"pic beside is a file", {"q/games/pic=file", "q/share/games/zentrova/pic"}, "/q/games",
         "/q/share/games/zentrova", true},
        {"installed folder without pic", {"r/games", "r/share/games/zentrova"}, "/r/games", "/r/games", false},
        {"neither: beside", {"s/games"}, "/s/games", "/s/games", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = Tree(c.tree);
        const platform::GameFolders folders = platform::FindGameFolders(root + c.executableFolder);
        EXPECT_EQ(folders.data, root + c.data);
        EXPECT_EQ(folders.installed, c.installed);
    }
}

TEST_F(GameFoldersTest, IconsBesideABuiltGameOrInTheHicolorTheme) {
    const std::string root = Tree({"build/pic", "usr/games", "usr/share/games/zentrova/pic"});
    EXPECT_EQ(platform::FindGameFolders(root + "/build").IconFile(48), root + "/build/icon/zentrova-48.png");
    EXPECT_EQ(platform::FindGameFolders(root + "/usr/games").IconFile(256),
              root + "/usr/share/icons/hicolor/256x256/apps/zentrova.png");
}

TEST(ExecutableFolderTest, IsTheFolderOfTheRunningProgram) {
    EXPECT_EQ(platform::ExecutableFolder(), QCoreApplication::applicationDirPath().toStdString());
}

}  // namespace
