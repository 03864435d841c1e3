/*
 * Runs a game without a real window, clock or player: calls are recorded, and time is a counter. A
 * drawing call goes both to the build's Drawing and into a list of operations per surface, from
 * which covered ones are dropped. Apart from SetTick, the clock moves only in WaitForEvents and
 * AskYesNo, which go to the next scheduled press, close or music tick and hand it to the event
 * sink. What the sink does there may schedule, draw or wait again, so state is updated before it
 * is called. One counter, order_, numbers fills, texts, sounds and widget changes so that tests
 * can compare their places.
 */
#include "support/FakePlatform.h"

#include <algorithm>

#include "platform/MusicPlayer.h"
#include "platform/Sequencer.h"
#include "platform/WindowLayout.h"
#include "support/FakeDrawing.h"

namespace fake {

using platform::SequencerCommand;
namespace layout = platform::layout;

namespace {

// The length is compared first because the subtraction is unsigned and would wrap for a text
// shorter than the ending.
bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The right and bottom edges are outside, so boxes that share an edge never both hold a point.
bool Inside(int x, int y, int x1, int y1, int x2, int y2) { return x >= x1 && x < x2 && y >= y1 && y < y2; }

}  // namespace

// Empty strings stay in ops but are left out here, so drawing "" over a text does not hide that
// text from TextAt.
std::vector<DrawOp> SurfaceRecord::Texts() const {
    std::vector<DrawOp> texts;
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Kind::Text && !op.text.empty()) texts.push_back(op);
    }
    return texts;
}

bool SurfaceRecord::HasText(const std::u32string& text) const {
    const auto texts = Texts();
    return std::any_of(texts.begin(), texts.end(), [&](const DrawOp& op) { return op.text == text; });
}

std::optional<DrawOp> SurfaceRecord::TextAt(int x, int y) const {
    std::optional<DrawOp> found;
    for (const DrawOp& op : Texts()) {
        if (op.x1 == x && op.y1 == y) found = op;  // the last one drawn lies on top
    }
    return found;
}

std::u32string SurfaceRecord::TextOn(int x, int y) const {
    const auto found = TextAt(x, y);
    return found ? found->text : std::u32string{};
}

// The fake's music player: a piece lasts pieceLengthMs of the virtual clock from its
// start (less what it was started from), and one told to loop plays on until stopped.
class FakePlatform::Player final : public platform::MusicPlayer {
public:
    explicit Player(const FakePlatform& os) : os_(os) {}

    // The length is fixed when the piece is read; a later change of pieceLengthMs affects only
    // pieces read after it.
    std::optional<platform::MusicPiece> Read(const std::string& path, platform::PieceProblem& problem) override {
        if (!os_.Exists(path)) {
            problem = platform::PieceProblem::Missing;
            return std::nullopt;
        }
        return platform::MusicPiece{path, {}, 0, static_cast<double>(os_.pieceLengthMs)};
    }
    void Start(const platform::MusicPiece& piece, std::uint32_t fromMs, bool loop) override {
        started_ = true;
        startedAt_ = os_.Now();
        // A piece of 60000 ms started from 45000 has 15000 ms left to sound.
        leftMs_ = piece.lengthMs - fromMs;
        loops_ = loop && os_.playerLoops;
    }
    void Stop() override { started_ = false; }
    bool Playing() override { return Sounding(); }
    // The elapsed time is a difference of unsigned 32-bit ticks, so it stays right when the tick
    // count wraps to 0 during a piece.
    bool Sounding() const { return started_ && (loops_ || os_.Now() - startedAt_ < leftMs_); }

private:
    const FakePlatform& os_;
    bool started_ = false;
    bool loops_ = false;
    std::uint32_t startedAt_ = 0;
    double leftMs_ = 0.0;
};

FakePlatform::FakePlatform()
    : player_(std::make_unique<Player>(*this)),
      sequencer_(std::make_unique<platform::Sequencer>(*player_)),
      drawing_(MakeDrawing(1)) {
    Mutable(Surface::Canvas) = {layout::kCanvas.width, layout::kCanvas.height, {}};
    Mutable(Surface::PicBack) = {layout::kPicBack.width, layout::kPicBack.height, {}};
    Mutable(Surface::Window) = {layout::kClientWidth, layout::kClientHeight, {}};
    shownWindow_ = window();
}

// Defined here because the header only declares Player, Sequencer and Drawing, and unique_ptr
// needs the complete types to destroy them.
FakePlatform::~FakePlatform() = default;

void FakePlatform::UseDeviceRatio(double ratio) { drawing_ = MakeDrawing(ratio); }

template <class Draw>
void FakePlatform::Timed(Draw draw) {
    // This is real time, unrelated to the virtual clock, which does not move while drawing.
    const auto start = std::chrono::steady_clock::now();
    draw(*drawing_);
    drawingTime_ += std::chrono::steady_clock::now() - start;
}

void FakePlatform::ShowWindow() {
    windowShown = true;
    RepaintWindow();  // the first paint of a new window shows its back buffer
}

void FakePlatform::RepaintWindow() {
    // The snapshot is taken before the listeners are called, so that Shown() already gives them
    // this repaint.
    shownWindow_ = window();
    drawing_->Repainted();
    if (timeline) timeline->Screen(*this);
    if (onRepaint) onRepaint(*this);
}

void FakePlatform::NoteWidgets() {
    if (timeline) timeline->Widgets(*this);
}

void FakePlatform::ClickAt(std::uint32_t tick, int index) {
    scheduled_.push_back({Absolute(tick), Scheduled::Kind::Click, index});
}

void FakePlatform::CloseAt(std::uint32_t tick) { scheduled_.push_back({Absolute(tick), Scheduled::Kind::Close, 0}); }

// The unsigned difference carries a tick across the wrap: with Now() at 4294967290, tick 4 is 10
// ms ahead. A tick that has just passed is therefore not due at once but almost 2^32 ms later.
std::uint64_t FakePlatform::Absolute(std::uint32_t tick) const {
    // The next moment at or after now whose tick count is tick.
    return clock_ + static_cast<std::uint32_t>(tick - Now());
}

SurfaceRecord FakePlatform::Shown() const {
    using layout::kCanvas;
    SurfaceRecord shown{layout::kCanvasUsedWidth, layout::kCanvasUsedHeight, {}};
    for (DrawOp op : shownWindow_.ops) {
        // The top-left corner alone decides whether an operation belongs to the canvas; boxes are
        // not cut to its edge.
        if (!Inside(op.x1, op.y1, kCanvas.x, kCanvas.y, kCanvas.x + shown.width, kCanvas.y + shown.height)) continue;
        op.x1 -= kCanvas.x;
        op.x2 -= kCanvas.x;
        op.y1 -= kCanvas.y;
        op.y2 -= kCanvas.y;
        shown.ops.push_back(op);
    }
    return shown;
}

std::u32string FakePlatform::Label(platform::Label label) const {
    const auto found = labels.find(label);
    return found == labels.end() ? std::u32string{} : found->second;
}

std::vector<int> FakePlatform::EnabledButtons() const {
    std::vector<int> enabled;
    for (int i = 0; i < layout::kButtonCount; ++i) {
        if (buttons[static_cast<std::size_t>(i)].visible && buttons[static_cast<std::size_t>(i)].enabled) {
            enabled.push_back(i);
        }
    }
    return enabled;
}

bool FakePlatform::MusicPlaying() const { return player_->Sounding(); }

void FakePlatform::SetButtonCaption(int index, const std::u32string& text) {
    // A bad index, negative ones included since they turn into huge unsigned values, makes at()
    // throw std::out_of_range.
    buttons.at(static_cast<std::size_t>(index)).caption = text;
}

void FakePlatform::SetButtonShown(int index, bool visible, bool enabled) {
    ButtonRecord& button = buttons.at(static_cast<std::size_t>(index));
    button.visible = visible;
    button.enabled = enabled;
    button.shownOrder = ++order_;
}

void FakePlatform::SetLabelText(platform::Label label, const std::u32string& text) {
    labels[label] = text;
    if (label == platform::Label::Title) titleOrder = ++order_;
}

bool FakePlatform::ButtonVisible(int index) const { return buttons.at(static_cast<std::size_t>(index)).visible; }

// A text is recorded without its extent, so its corner decides; a box must lie wholly inside to
// go. Covering (0,0)-(10,10) drops a box (2,2)-(8,8) but keeps one at (5,5)-(15,15).
void FakePlatform::Cover(SurfaceRecord& record, int x1, int y1, int x2, int y2) {
    std::erase_if(record.ops, [&](const DrawOp& op) {
        if (op.kind == DrawOp::Kind::Text) return Inside(op.x1, op.y1, x1, y1, x2, y2);
        return op.x1 >= x1 && op.y1 >= y1 && op.x2 <= x2 && op.y2 <= y2;
    });
}

void FakePlatform::FillBox(Surface s, int x1, int y1, int x2, int y2, Colour colour) {
    Timed([&](Drawing& drawing) { drawing.FillBox(s, x1, y1, x2, y2, colour); });
    SurfaceRecord& record = Mutable(s);
    // Covering comes before the new operation is added, which would otherwise remove itself.
    Cover(record, x1, y1, x2, y2);
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.colour = colour;
    op.tick = Now();
    op.order = ++order_;
    record.ops.push_back(op);
}

void FakePlatform::DrawText(Surface s, int x, int y, const std::u32string& text, const platform::Font& font,
                            Colour colour) {
    Timed([&](Drawing& drawing) { drawing.DrawText(s, x, y, text, font, colour); });
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.x1 = op.x2 = x;
    op.y1 = op.y2 = y;
    op.text = text;
    op.font = font;
    op.colour = colour;
    op.tick = Now();
    op.order = ++order_;
    // Nothing is covered by a text, so texts drawn at one point pile up in drawing order, which
    // TextAt relies on.
    Mutable(s).ops.push_back(op);
}

void FakePlatform::CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                             int destinationX, int destinationY) {
    Timed([&](Drawing& drawing) {
        drawing.CopyBlock(source, sourceX, sourceY, width, height, destination, destinationX, destinationY);
    });
    const std::vector<DrawOp> from = surface(source).ops;  // a copy: source and destination may be one surface
    SurfaceRecord& to = Mutable(destination);
    // The whole target block is cleared, even where the source has nothing recorded.
    Cover(to, destinationX, destinationY, destinationX + width, destinationY + height);
    const int dx = destinationX - sourceX;
    const int dy = destinationY - sourceY;
    for (DrawOp op : from) {
        if (op.kind == DrawOp::Kind::Text) {
            if (!Inside(op.x1, op.y1, sourceX, sourceY, sourceX + width, sourceY + height)) continue;
        } else {
            // Boxes and pictures are cut to the copied block.
            const int x1 = std::max(op.x1, sourceX);
            const int y1 = std::max(op.y1, sourceY);
            const int x2 = std::min(op.x2, sourceX + width);
            const int y2 = std::min(op.y2, sourceY + height);
            if (x1 >= x2 || y1 >= y2) continue;
            // What is cut off on the left and top is added to the source offset. A picture at x 0
            // copied from sourceX 100 to 0 ends with x1 0 and sourceX 100, so the file's left edge
            // still works out as x1 - sourceX = -100.
            op.sourceX += x1 - op.x1;
            op.sourceY += y1 - op.y1;
            op.x1 = x1;
            op.y1 = y1;
            op.x2 = x2;
            op.y2 = y2;
        }
        op.x1 += dx;
        op.x2 += dx;
        op.y1 += dy;
        op.y2 += dy;
        // Only the tick is renewed; order stays that of the original drawing.
        op.tick = Now();
        to.ops.push_back(op);
    }
}

void FakePlatform::ResizeSurface(Surface s, int width, int height) {
    Timed([&](Drawing& drawing) { drawing.ResizeSurface(s, width, height); });
    Mutable(s) = {width, height, {}};
}

bool FakePlatform::Exists(const std::string& path) const {
    return std::none_of(missingFiles.begin(), missingFiles.end(),
                        [&](const std::string& missing) { return EndsWith(path, missing); });
}

bool FakePlatform::LoadPicture(const std::string& path) {
    // Noted before the check, so the list also holds attempts at missing files. Such an attempt
    // leaves PicBack as it was.
    picturesLoaded.push_back(path);
    if (!Exists(path)) return false;
    // The slash keeps a folder whose name merely begins like programFolder from matching. Pictures
    // from elsewhere are recorded but not passed to the drawing.
    const std::string folder = programFolder + "/";
    if (path.compare(0, folder.size(), folder) == 0) {
        Timed([&](Drawing& drawing) { drawing.LoadPicture(dataFolder + "/" + path.substr(folder.size())); });
    }
    std::pair<int, int> size{layout::kCanvasUsedWidth, layout::kCanvasUsedHeight};
    // The loop does not stop at a match, so of several fitting endings the last in the map's key
    // order counts.
    for (const auto& [ending, dimensions] : pictureSizes) {
        if (EndsWith(path, ending)) size = dimensions;
    }
    DrawOp op;
    op.kind = DrawOp::Kind::Picture;
    op.x2 = size.first;
    op.y2 = size.second;
    op.picture = path;
    op.tick = Now();
    Mutable(Surface::PicBack) = {size.first, size.second, {op}};
    return true;
}

std::optional<std::uint64_t> FakePlatform::NextEvent() const {
    std::optional<std::uint64_t> next;
    for (const Scheduled& event : scheduled_) {
        if (!next || event.at < *next) next = event.at;
    }
    if (bgmTimerEnabled_ && (!next || nextBgmTick_ < *next)) next = nextBgmTick_;
    return next;
}

// The list is not sorted, so it is searched for the earliest due entry; the strict comparison lets
// the one scheduled first win a tie. At most one event runs per call.
bool FakePlatform::DispatchDue() {
    // Presses and closes first, in the order they fall due.
    auto due = scheduled_.end();
    for (auto it = scheduled_.begin(); it != scheduled_.end(); ++it) {
        if (it->at <= clock_ && (due == scheduled_.end() || it->at < due->at)) due = it;
    }
    if (due != scheduled_.end()) {
        const Scheduled event = *due;
        // Removed before the sink is called: a handler may schedule more, which can invalidate the
        // iterator, or wait again, which would deliver the same event twice.
        scheduled_.erase(due);
        idleSince_ = clock_;
        if (event.kind == Scheduled::Kind::Close) {
            if (sink_) sink_->OnCloseRequest(0);
        } else {
            const ButtonRecord& button = buttons.at(static_cast<std::size_t>(event.index));
            // The button's state counts at delivery, not at scheduling. A dropped click still
            // counts as a handled event and ends the wait.
            if (!button.visible || !button.enabled) {
                ++droppedClicks;
            } else if (sink_) {
                sink_->OnButtonClick(event.index);
            }
        }
        return true;
    }
    if (bgmTimerEnabled_ && nextBgmTick_ <= clock_) {
        // Counted from the due time, not the clock, so late ticks are caught up: one due at 1000
        // but run at 3500 leaves those of 2000 and 3000 due at once.
        nextBgmTick_ += 1000;
        ++bgmTicks;
        if (sink_) sink_->OnBgmTimerTick();
        return true;
    }
    return false;
}

// A negative timeout waits without limit, 0 only polls, and a positive one ends at the deadline.
// Whatever is already due runs first, without moving the clock, and each wait dispatches at most
// one event.
void FakePlatform::WaitForEvents(std::int32_t timeoutMs) {
    // A player that keeps pressing at the same moment while the game drops the presses
    // would stop the clock for ever.
    waitsAtSameTime_ = clock_ == lastWaitAt_ ? waitsAtSameTime_ + 1 : 0;
    lastWaitAt_ = clock_;
    if (waitsAtSameTime_ > 10000) throw Stalled("the game keeps waiting while no time passes");
    NoteWidgets();
    if (onEveryWait) onEveryWait(*this);
    if (DispatchDue()) return;
    if (!HasScheduledInput() && onIdle) {
        onIdle(*this);
        if (DispatchDue()) return;
    }
    // Music ticks alone could keep an endless wait going for ever, so the time since the last
    // press or close is limited; ticks do not reset idleSince_.
    if (timeoutMs < 0 && !HasScheduledInput()) {
        if (!bgmTimerEnabled_) throw Stalled("the game waits for a press that nobody will make");
        if (clock_ - idleSince_ > stallAfterMs) throw Stalled("the game waited for hours with no press to come");
    }
    const std::optional<std::uint64_t> next = NextEvent();
    const std::uint64_t deadline = clock_ + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    // With the clock at 1000 and a timeout of 50, a press at 1030 ends the wait at 1030. One at
    // 1060 stays scheduled and the wait ends at 1050.
    if (next && (timeoutMs < 0 || *next <= deadline)) {
        WakeAt(std::max(clock_, *next));
        DispatchDue();
        return;
    }
    // A poll does not block, so it uses up no entry of lateWakesMs.
    if (timeoutMs != 0) WakeAt(deadline);
}

void FakePlatform::WakeAt(std::uint64_t to) {
    clock_ = to;
    if (!lateWakesMs.empty()) {
        clock_ += lateWakesMs.front();
        lateWakesMs.pop_front();
    }
}

void FakePlatform::SetBgmTimerEnabled(bool enabled) {
    // Enabling a running timer keeps its rhythm; only switching it on from off starts a full
    // second.
    if (enabled && !bgmTimerEnabled_) nextBgmTick_ = clock_ + 1000;
    bgmTimerEnabled_ = enabled;
}

bool FakePlatform::AskYesNo(const std::u32string& text, const std::u32string& title) {
    NoteWidgets();
    // Recorded before the check for an answer, so an unscripted question can still be found in
    // boxes after the throw.
    boxes.push_back({text, title, Now()});
    if (boxAnswers_.empty()) throw Stalled("an exit question came with no answer scripted");
    const BoxAnswer answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    if (timeline) timeline->Question(*this, text, answer.yes);
    // The box's own loop runs while it is open: the music tick goes on, close requests
    // reach the window, and clicks on the window are blocked by the modal box.
    const std::uint64_t closesAt = clock_ + answer.delayMs;
    // The next event is looked up anew each turn because handlers may add events or switch the
    // timer. One falling exactly on closesAt still runs.
    for (auto next = NextEvent(); next && *next <= closesAt; next = NextEvent()) {
        clock_ = std::max(clock_, *next);
        const auto blocked = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& event) {
            return event.at <= clock_ && event.kind == Scheduled::Kind::Click;
        });
        if (blocked != scheduled_.end()) {
            scheduled_.erase(blocked);
            ++droppedClicks;
            continue;
        }
        DispatchDue();
    }
    // A handler that itself waited may have moved the clock past closesAt, and time must not run
    // back.
    clock_ = std::max(clock_, closesAt);
    return answer.yes;
}

void FakePlatform::PlayWave(const std::string& path, int mode) {
    waves.push_back({path, mode, Now(), ++order_});
    if (timeline) timeline->Sound(*this, path, mode);
}

std::uint32_t FakePlatform::SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                                 std::size_t replyLength) {
    sequencer.push_back({command.Text(), Now(), command.repeat});
    // Status queries are kept in sequencer but not told to the listener.
    if (timeline && command.verb != SequencerCommand::Verb::StatusMode) timeline->Music(*this, command.Text());
    const std::uint32_t result = sequencer_->Send(command, reply, replyLength);
    // The reply may be cut to replyLength, so both spellings are cut alike: at length 4, "stop" is
    // recognised, and a stoppedReply of "STOPPED" gives "STOP".
    if (command.verb == SequencerCommand::Verb::StatusMode && result == 0 &&
        reply == std::string("stopped").substr(0, replyLength))
        reply = stoppedReply.substr(0, replyLength);
    return result;
}

}  // namespace fake
