/*
 * Turns short text patterns and chord lists into timed notes, and a finished Song into MIDI bytes.
 * Progression parses the chords that Pad, Arpeggio, Rolled and Bass play from, while Melody and
 * Drum make notes straight from their text; Add gathers the results in a Part. Times are beats
 * from the start of the song until Encode rounds them to ticks, so that is where notes are checked
 * against the song's release point.
 */
#include "Song.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "SmfWriter.h"

namespace datagen::music {
namespace {

// Ticks per beat: half a beat is 240 ticks, a tenth is 48.
constexpr int kDivision = 480;

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The letter's pitch plus its accidental, not wrapped: B#4 is C5, Cb5 is B4.
int Semitone(const std::string& name, std::size_t& pos) {
    // Counted up from C, where octaves begin, so A and B are the highest entries although they
    // come first.
    static const int kNatural[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note name: " + name);
    int semitone = kNatural[name[0] - 'A'];
    pos = 1;
    if (pos < name.size() && name[pos] == '#') ++semitone, ++pos;
    else if (pos < name.size() && name[pos] == 'b') --semitone, ++pos;
    return semitone;
}

// Wraps what Semitone leaves open: Cb is -1 and becomes 11, B# is 12 and becomes 0.
int PitchClass(const std::string& name, std::size_t& pos) { return (Semitone(name, pos) + 12) % 12; }

// "F#4" -> 66.
int Key(const std::string& name) {
    std::size_t pos = 0;
    const int semitone = Semitone(name, pos);
    // Octave 4 starts at key 60, so F#4 is 12 * 5 + 6.
    return 12 * (std::stoi(name.substr(pos)) + 1) + semitone;
}

std::pair<std::string, double> Split(const std::string& word) {
    const auto colon = word.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("missing length: " + word);
    return {word.substr(0, colon), std::stod(word.substr(colon + 1))};
}

// Finds the first key at or above the lowest that has this pitch class. The remainder is taken
// twice because in C++ it can be negative: G (7) from 50 gives -7, then 5, and so key 55.
int RootIn(int pitchClass, int lowest) { return lowest + ((pitchClass - lowest) % 12 + 12) % 12; }

// Root position, lowest tone first. Rolled relies on this to find the root at the front.
std::vector<int> Voicing(const Chord& chord, int lowestRoot) {
    const int root = RootIn(chord.root, lowestRoot);
    std::vector<int> keys;
    for (int interval : chord.intervals) keys.push_back(root + interval);
    return keys;
}

// Rounds rather than truncates, so a beat that falls a hair short of a tick in floating point is
// not moved one tick early.
std::uint32_t Ticks(double beats) { return static_cast<std::uint32_t>(std::lround(beats * kDivision)); }

}  // namespace

std::vector<Note> Melody(double startBeat, const std::string& text, int velocity, int beatsPerBar) {
    std::vector<Note> notes;
    double beat = startBeat;
    for (const std::string& word : Words(text)) {
        if (word == "|") {
            // Bar lines only check the rhythm and take no time. The comparison is exact, so it
            // suits lengths such as .5 or 1.5 that binary fractions hold exactly.
            if (std::fmod(beat - startBeat, beatsPerBar) != 0.0)
                throw std::invalid_argument("a bar line falls inside a bar at beat " + std::to_string(beat));
            continue;
        }
        const auto [name, length] = Split(word);
        if (name != "r") {
            // A light accent on the strong beats keeps the line from sounding mechanical.
            const bool strong = std::fmod(beat, 2.0) == 0.0;
            // The accent goes by beats from the start of the song, not of the melody: with
            // velocity 80, beats 8 and 10 play at 86 and beat 9 at 80.
            notes.push_back({beat, length, Key(name), velocity + (strong ? 6 : 0)});
        }
        // Outside the test, so rests move the time on too.
        beat += length;
    }
    return notes;
}

std::vector<Chord> Progression(double startBeat, int beatsPerBar, const std::string& text) {
    std::vector<Chord> chords;
    std::istringstream bars(text);
    double barStart = startBeat;
    for (std::string bar; std::getline(bars, bar, '|');) {
        const auto names = Words(bar);
        // A bar line at the very start or two in a row leaves an empty bar and ends up here.
        if (names.empty()) throw std::invalid_argument("empty bar in progression");
        // Chords share their bar equally: "C D" in four beats gives two beats each.
        const double length = static_cast<double>(beatsPerBar) / static_cast<double>(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::size_t pos = 0;
            // Leaves pos just after the letter and accidental, so the rest of the name is the
            // quality: "F#m7" splits into 6 and "m7".
            const int root = PitchClass(names[i], pos);
            const std::string quality = names[i].substr(pos);
            std::vector<int> intervals;
            if (quality.empty()) intervals = {0, 4, 7};
            else if (quality == "m") intervals = {0, 3, 7};
            else if (quality == "7") intervals = {0, 4, 7, 10};
            else if (quality == "maj7") intervals = {0, 4, 7, 11};
            else if (quality == "m7") intervals = {0, 3, 7, 10};
            else if (quality == "sus4") intervals = {0, 5, 7};
            else throw std::invalid_argument("unknown chord: " + names[i]);
            chords.push_back({barStart + length * static_cast<double>(i), length, root, intervals});
        }
        barStart += beatsPerBar;
    }
    return chords;
}

std::vector<Note> Pad(const std::vector<Chord>& chords, int lowestRoot, int velocity) {
    std::vector<Note> notes;
    for (const Chord& chord : chords)
        for (int key : Voicing(chord, lowestRoot)) notes.push_back({chord.beat, chord.length, key, velocity});
    return notes;
}

// Plays the chord's tones in the given order, starting the order afresh on each chord. The order
// must not be empty and the step must be positive, or the inner loop would not end.
std::vector<Note> Arpeggio(const std::vector<Chord>& chords, int lowestRoot, const std::vector<int>& order,
                           double step, int velocity) {
    std::vector<Note> notes;
    for (const Chord& chord : chords) {
        std::vector<int> tones = Voicing(chord, lowestRoot);
        const std::size_t count = tones.size();
        // Adds the same tones an octave up, so an index can go past the chord. For a G triad on
        // 55, order 0 2 1 2 3 plays 55, 62, 59, 62, 67; in a four-note chord, index 3 is the
        // seventh instead.
        for (std::size_t i = 0; i < count; ++i) tones.push_back(tones[i] + 12);
        int n = 0;
        // A step that would run past the chord is not started; the small margin keeps rounding
        // from dropping the last one.
        for (double t = 0; t + step <= chord.length + 1e-9; t += step, ++n) {
            const auto index = static_cast<std::size_t>(order[static_cast<std::size_t>(n) % order.size()]);
            notes.push_back({chord.beat + t, step, tones[index % tones.size()], velocity + (n % 2 == 0 ? 5 : 0)});
        }
    }
    return notes;
}

// Each tone starts a little after the one below and is shortened by the same amount, so all end
// together. With a spread of 0.1 a triad enters at 0, 0.1, 0.2 and 0.3 beats; the chord must last
// longer than the final delay.
std::vector<Note> Rolled(const Chord& chord, int lowestRoot, double spread, int velocity) {
    std::vector<int> tones = Voicing(chord, lowestRoot);
    tones.push_back(tones.front() + 12);
    std::vector<Note> notes;
    for (std::size_t i = 0; i < tones.size(); ++i) {
        const double delay = spread * static_cast<double>(i);
        notes.push_back({chord.beat + delay, chord.length - delay, tones[i], velocity});
    }
    return notes;
}

// Repeats the pattern until the chord is over and begins it again on the next. With "R:2 5:1 3:1"
// a two-beat chord gets only its root.
std::vector<Note> Bass(const std::vector<Chord>& chords, int lowestRoot, const std::string& pattern, int velocity) {
    const auto steps = Words(pattern);
    std::vector<Note> notes;
    for (const Chord& chord : chords) {
        const int root = RootIn(chord.root, lowestRoot);
        double t = 0;
        // Step lengths must be positive for this to end; the margin avoids a sliver of a note when
        // rounding leaves the time just short.
        for (std::size_t i = 0; t < chord.length - 1e-9; ++i) {
            const auto [degree, length] = Split(steps[i % steps.size()]);
            int key = root;
            // Takes the chord's own second tone, so it is a minor third in a minor chord and the
            // fourth in a sus4.
            if (degree == "3") key = root + chord.intervals[1];
            else if (degree == "5") key = root + 7;
            else if (degree == "8") key = root + 12;
            else if (degree != "R") throw std::invalid_argument("unknown bass step: " + degree);
            // The last step is cut at the chord's end, so it does not ring into the next.
            const double held = std::min(length, chord.length - t);
            notes.push_back({chord.beat + t, held, key, velocity + (t == 0 ? 8 : 0)});
            t += length;
        }
    }
    return notes;
}

// The grid is one bar, divided evenly by its length, and bars count from 0. Eight characters over
// four beats are half a beat each, so "....x..." strikes two beats into the bar.
std::vector<Note> Drum(int firstBar, int bars, int beatsPerBar, const std::string& grid, int key, int velocity) {
    std::vector<Note> notes;
    const double step = static_cast<double>(beatsPerBar) / static_cast<double>(grid.size());
    for (int bar = firstBar; bar < firstBar + bars; ++bar)
        for (std::size_t i = 0; i < grid.size(); ++i)
            if (grid[i] != '.') {
                const double beat = bar * beatsPerBar + step * static_cast<double>(i);
                // Whatever is not a dot is a hit, and a capital X is 18 louder. The note lasts
                // half a grid step, so hits on neighbouring steps do not overlap.
                notes.push_back({beat, step / 2, key, grid[i] == 'X' ? velocity + 18 : velocity});
            }
    return notes;
}

void Add(Part& part, const std::vector<Note>& notes) { part.notes.insert(part.notes.end(), notes.begin(), notes.end()); }

std::vector<std::uint8_t> Encode(const Song& song) {
    const std::uint32_t end = Ticks(song.bars * song.beatsPerBar);
    const std::uint32_t release = Ticks(song.releaseBeat);
    // The time between the release and the end is left for the tails to fade.
    if (release > end) throw std::invalid_argument(song.title + ": release after the last bar");
    // The first track holds only the title, metre and tempo; each part then gets a track of its
    // own.
    std::vector<smf::Track> tracks(1);
    tracks[0].events = {
        smf::TrackName(0, song.title),
        smf::TimeSignature(0, song.beatsPerBar, 2),
        smf::Tempo(0, static_cast<std::uint32_t>(60000000 / song.beatsPerMinute)),
    };
    for (const Part& part : song.parts) {
        smf::Track track;
        track.events.push_back(smf::TrackName(0, part.name));
        // Channel 9, counted from 0, is the percussion channel in General MIDI, where keys pick
        // drums, so the part's program is not sent.
        if (part.channel != 9) track.events.push_back(smf::ProgramChange(0, part.channel, part.program));
        track.events.push_back(smf::Controller(0, part.channel, 7, part.volume));
        track.events.push_back(smf::Controller(0, part.channel, 10, part.pan));
        track.events.push_back(smf::Controller(0, part.channel, 91, part.reverb));
        for (const Note& note : part.notes) {
            const std::uint32_t on = Ticks(note.beat);
            // Being strictly before the release leaves at least one tick for the note, whatever
            // its length. A one-beat note at beat 0 lasts from tick 0 to 479.
            if (on >= release) throw std::invalid_argument(song.title + ": a note starts after the release");
            // Release a tick early so a repeated key sounds again cleanly.
            const std::uint32_t off = std::min(release, std::max(on + 1, Ticks(note.beat + note.length) - 1));
            // Accents may lift a velocity past 127, which NoteOn would reject, so it is capped
            // here.
            track.events.push_back(smf::NoteOn(on, part.channel, note.key, std::min(note.velocity, 127)));
            track.events.push_back(smf::NoteOff(off, part.channel, note.key));
        }
        // FluidSynth keeps a piece playing while any voice still sounds, so the
        // tails are cut at the end: all notes off, then all sound off. (The other
        // way round, FluidSynth revives the silenced voices' release for seconds.)
        track.events.push_back(smf::Controller(end, part.channel, 123, 0));
        // Both closing controllers share a tick and a rank, so they stay in this order only
        // because the writer's sort is stable.
        track.events.push_back(smf::Controller(end, part.channel, 120, 0));
        tracks.push_back(std::move(track));
    }
    return smf::Encode(tracks, kDivision, end);
}

}  // namespace datagen::music
