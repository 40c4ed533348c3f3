#pragma once
// Reading the ".wav" files of the warning sound: uncompressed PCM in a
// RIFF/WAVE container, 8-bit (unsigned) or 16-bit (signed, little-endian)
// samples, mono or stereo, at the usual rates.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WaveSound {
    int rate = 0;      // frames per second
    int channels = 0;  // 1 or 2, interleaved
    int bits = 0;      // 8 or 16 per sample
    // The samples as stored: whole frames only.
    std::vector<uint8_t> data;
};

// The rates a sound may have: from telephone quality to studio quality.
constexpr int kWaveMinRate = 8000;
constexpr int kWaveMaxRate = 48000;
// Larger files are no warning sound: they are refused before they are read.
constexpr size_t kWaveMaxFileBytes = 64u << 20;

// Parses a whole file's bytes. 1 with sound filled, 0 for anything that is
// not a sound this player plays (sound is then left empty). Every size read
// from the file is checked against the bytes that are really there.
int ParseWave(const uint8_t* bytes, size_t size, WaveSound& sound);
// Reads and parses a file; 0 also when it cannot be opened or read.
int ReadWaveFile(const std::string& path, WaveSound& sound);
