// What the player sees and hears, in order, each with its virtual time: every new
// picture of the window at a repaint, the label and button changes that reach the
// screen, sounds, music commands and the exit question. Pictures are numbered by
// content, so a screen that comes back keeps its number. The lines read as
// TimelineFormat.h says.
#pragma once

#include <QImage>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/FakePlatform.h"

namespace fake {

class Timeline final : public Listener {
public:
    void Screen(const FakePlatform& os) override;
    void Widgets(const FakePlatform& os) override;
    void Sound(const FakePlatform& os, const std::string& path, int mode) override;
    void Music(const FakePlatform& os, const std::string& command) override;
    void Question(const FakePlatform& os, const std::u32string& text, bool yes) override;

    // The same records without a platform: a picture shown at `ms`, and any other entry.
    void Screen(std::uint32_t ms, const QImage& image);
    void Add(std::uint32_t ms, const std::string& entry);

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<QImage>& Screens() const { return screens_; }

private:
    std::vector<std::string> lines_;
    std::vector<QImage> screens_;
    std::multimap<std::size_t, std::size_t> screensByHash_;
    long long lastScreen_ = -1;
    std::string lastLabels_;
    std::string lastButtons_;
};

}  // namespace fake
