// The program's own folder on Windows, from which the game finds its files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "platform/GameFolders.h"
#include "platform/RegularFile.h"

namespace {

// The running image's path through another door than the game's.
std::string ImagePath() {
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    EXPECT_TRUE(QueryFullProcessImageNameW(GetCurrentProcess(), 0, path.data(), &length));
    path.resize(length);
    return TempFolder::GamePath(path);
}

// Run from any folder, a Japanese one too (tests/win32/CMakeLists.txt runs these once
// more from a copy deep in a folder named ゲーム).
TEST(ExecutableFolderTest, IsTheFolderOfTheRunningProgramWithSlashes) {
    const std::string folder = platform::ExecutableFolder();
    const std::string image = ImagePath();
    EXPECT_EQ(folder, image.substr(0, image.find_last_of('/')));
    EXPECT_EQ(folder.find('\\'), std::string::npos) << folder;
    EXPECT_TRUE(platform::IsFolder(folder)) << folder;
    EXPECT_EQ(platform::CheckRegularFile(folder + image.substr(image.find_last_of('/')), 1u << 30),
              platform::FileProblem::None);
}

TEST(ExecutableFolderTest, GameFilesAreFoundBesideTheProgramInAJapaneseFolder) {
    const TempFolder root;
    const std::string game = root.Folder(L"\x30B2\x30FC\x30E0/pic");
    const std::string folder = game.substr(0, game.size() - 4);
    const platform::GameFolders folders = platform::FindGameFolders(folder);
    EXPECT_EQ(folders.data, folder);
    EXPECT_FALSE(folders.installed);
    EXPECT_EQ(folders.IconFile(48), folder + "/icon/zentrova-48.png");
}

}  // namespace
