// Small files made in a test's own temporary folder, to stand where the game expects
// one of its files: regular ones and the hostile kinds (a FIFO with no writer, a link
// to a device, a folder, a file over a size cap).
#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

class FileFixtures {
public:
    std::string Folder() const { return folder_.path().toStdString(); }
    std::string Path(const char* name) const { return folder_.filePath(QLatin1String(name)).toStdString(); }

    std::string Write(const char* name, const void* bytes, qint64 size) {
        QFile file(folder_.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(static_cast<const char*>(bytes), size), size);
        return Path(name);
    }
    // `bytes` followed by zeros up to `total` bytes (a sparse file: cheap at any size).
    std::string Padded(const char* name, const void* bytes, qint64 size, std::uintmax_t total) {
        const std::string path = Write(name, bytes, size);
        EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(total)), 0);
        return path;
    }
    std::string Fifo(const char* name) {
        const std::string path = Path(name);
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    std::string Link(const char* name, const char* target) {
        const std::string path = Path(name);
        EXPECT_EQ(::symlink(target, path.c_str()), 0);
        return path;
    }

private:
    QTemporaryDir folder_;
};
