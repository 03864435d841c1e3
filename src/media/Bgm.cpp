/*
 * Background music runs under one sequencer alias, so starting a piece first stops and closes the
 * previous one, then opens and plays the new file. The same call sets the no-loop flag and
 * switches the music timer to match. Each timer tick then asks the sequencer for its mode and
 * replays a stopped piece if the flag allows.
 */
#include <algorithm>
#include <cctype>

#include "base/FrmMainState.h"
#include "base/Runtime.h"
#include "media/M_Function.h"

namespace M_Function {

using platform::SequencerCommand;

namespace {

std::uint32_t Send(const SequencerCommand& command, std::string& reply, std::size_t replyLength) {
    return ProgMain::Os().SendSequencerCommand(command, reply, replyLength);
}

// The result is ignored, so a Stop or Close with no music open does not hold up a start.
void Send(const SequencerCommand& command) {
    std::string noReply;
    Send(command, noReply, 0);
}

}  // namespace

void PlayBgm(const std::string& file, std::int16_t noLoop) {
    Send(SequencerCommand::Stop(kMusicAlias));
    Send(SequencerCommand::Close(kMusicAlias));
    if (file.empty()) {
        FrmMain::bgmNoLoop = 1;
        ProgMain::Os().SetBgmTimerEnabled(false);
        return;
    }
    Send(SequencerCommand::Open(file, kMusicAlias));
    // A piece that may loop is told so: a player that loops by itself never lets it end.
    Send(SequencerCommand::Play(kMusicAlias, 0, noLoop == 0));
    FrmMain::bgmNoLoop = noLoop;
    ProgMain::Os().SetBgmTimerEnabled(noLoop == 0);
}

}  // namespace M_Function

namespace FrmMain {

void BGM_Check_Timer() {
    using M_Function::kMusicAlias;
    using platform::SequencerCommand;
    std::string reply(16, ' ');
    const std::uint32_t result = M_Function::Send(SequencerCommand::StatusMode(kMusicAlias), reply, 15);
    if (result == platform::kSequencerAliasNotOpen) return;
    // Seven characters is the length of "STOPPED", so the padding left in the reply cannot spoil
    // the comparison.
    std::string mode = reply.substr(0, 7);
    std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return std::toupper(c); });
    if (mode != "STOPPED") return;
    if (bgmNoLoop != 0) return;
    M_Function::Send(SequencerCommand::Play(kMusicAlias, 0, true));
}

}  // namespace FrmMain
