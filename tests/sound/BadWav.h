// The ways a file in the sound folder can be wrong, each made from a good cue: what
// a user, a crashed copy or a careless tool may leave in place of one. Every kind
// must make the player beep instead of playing.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace numerillo::badwav {

enum class Kind {
    CutInHeader, // a copy that stopped within the first bytes
    CutInData,   // a copy that stopped halfway: the sizes point past the end
    Empty,
    Folder,       // a folder under the cue's name
    Pipe,         // a named pipe under the cue's name: opening it would wait forever
    Enormous,     // a sparse file of 4 GiB behind a good header
    HugeDataSize, // a header claiming 4 GiB of sound in a small file
    RiffPastEnd,  // the RIFF size alone overstated
    TooLong,      // a real, well-formed minute and more of sound
    NoChannels,
    ThreeHundredChannels,
    ZeroHz,
    EightBit,
    TwentyFourBit,
    ThirtyTwoBit,
    Float,
    OddChunkUnpadded, // an odd-sized chunk without its pad byte: the next one is misread
    OddDataSize,      // half a sample at the end
    DataBeforeFmt,
    NoData,
    NotAWav,
};

struct Case {
    Kind kind;
    const char *name;
};

const std::vector<Case> &allKinds();

// The bytes of the bad file, made from `cue` (a canonical 44-byte-header mono 16-bit
// WAV); nothing for the kinds that are not plain bytes (a folder, a pipe, a sparse file).
std::optional<QByteArray> bytes(const QByteArray &cue, Kind kind);

// Puts the bad file of this kind at `path`, replacing what was there.
bool place(const QString &path, const QByteArray &cue, Kind kind);

// Puts the good cue back at `path`, whatever bad file was there.
bool putBack(const QString &path, const QByteArray &cue);

} // namespace numerillo::badwav
