/*
 * Turns platform events into timed text lines, leaving out pictures and widget states equal to the
 * last ones recorded. Pictures are stored once and numbered by first appearance, while labels and
 * buttons are compared as whole strings. A screen event also runs the widget check, so a new
 * picture's line comes before the label and button lines of the same repaint.
 */
#include "support/Timeline.h"

#include <QHash>
#include <QString>

#include "platform/qt/ImageSurfaces.h"
#include "support/FakePlatform.h"
#include "support/TimelineFormat.h"
#include "support/qt/QtDrawing.h"

namespace fake {
namespace {

std::string Utf8(const std::u32string& text) { return platform::ToQString(text).toStdString(); }

// A path or command with the program's folder left out.
std::string Relative(const FakePlatform& os, std::string text) {
    const std::string folder = os.programFolder + "/";
    // The search resumes at the same place, since the erase has moved the following text there.
    for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) text.erase(at, folder.size());
    return text;
}

std::size_t HashOf(const QImage& image) {
    return qHashBits(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
}

}  // namespace

void Timeline::Add(std::uint32_t ms, const std::string& entry) { lines_.push_back(timeline_format::Line(ms, entry)); }

void Timeline::Screen(const FakePlatform& os) {
    Screen(os.Now(), ShownImage(os));
    // A repaint also paints the widgets on top with what they hold now.
    Widgets(os);
}

void Timeline::Screen(std::uint32_t ms, const QImage& image) {
    const std::size_t hash = HashOf(image);
    long long number = -1;
    for (auto [it, end] = screensByHash_.equal_range(hash); it != end; ++it) {
        // The hash only narrows the search; the pixels decide, so two different pictures with one
        // hash still get separate numbers.
        if (screens_[it->second] == image) number = static_cast<long long>(it->second);
    }
    if (number < 0) {
        number = static_cast<long long>(screens_.size());
        screens_.push_back(image.copy());
        screensByHash_.emplace(hash, screens_.size() - 1);
    }
    // A repaint of the same picture changes nothing the player sees.
    if (number != lastScreen_) Add(ms, timeline_format::ScreenEntry(static_cast<std::size_t>(number)));
    // Only the picture shown just before counts: A, A, B, A is recorded as 0, 1, 0.
    lastScreen_ = number;
}

void Timeline::Widgets(const FakePlatform& os) {
    using platform::Label;
    const std::string labels = "labels [" + Utf8(os.Label(Label::Title)) + "] [" + Utf8(os.Label(Label::TimerLeft)) +
                               "|" + Utf8(os.Label(Label::Timer)) + "|" + Utf8(os.Label(Label::TimerRight)) + "]";
    // lastLabels_ starts empty and this string never is, so the first call writes a line even when
    // all labels are blank. The same holds for the buttons below.
    if (labels != lastLabels_) Add(os.Now(), labels);
    lastLabels_ = labels;

    std::string buttons = "buttons";
    for (std::size_t i = 0; i < os.buttons.size(); ++i) {
        const ButtonRecord& button = os.buttons[i];
        // Skipped buttons leave a gap in the numbers, as i stays the button's own index. Hiding
        // one therefore changes the string and gives a new line.
        if (!button.visible) continue;
        buttons += " " + std::to_string(i) + ":" + Utf8(button.caption) + (button.enabled ? "" : "(grey)");
    }
    if (buttons != lastButtons_) Add(os.Now(), buttons);
    lastButtons_ = buttons;
}

void Timeline::Sound(const FakePlatform& os, const std::string& path, int mode) {
    // Written at every call, with no comparison to the last one, so a sound played twice gives two
    // lines.
    Add(os.Now(), "sound " + Relative(os, path) + (mode == 0 ? " loop" : mode > 0 ? " once" : " once-and-wait"));
}

void Timeline::Music(const FakePlatform& os, const std::string& command) {
    Add(os.Now(), "music " + Relative(os, command));
}

void Timeline::Question(const FakePlatform& os, const std::u32string& text, bool yes) {
    Add(os.Now(), "question " + Utf8(text) + (yes ? " -> yes" : " -> no"));
}

}  // namespace fake
