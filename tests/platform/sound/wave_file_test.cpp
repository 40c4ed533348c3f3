// The ".wav" reader: the PCM formats of the warning sounds are read with
// their samples, everything else is refused, and no size read from a file
// is trusted (cut, damaged and self-contradicting headers).

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/sound/WaveFile.h"
#include "support/TempDir.h"

namespace wave_file_test {

std::string Le16(unsigned v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

std::string Le32(uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id + Le32(static_cast<uint32_t>(body.size())) + body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

struct Fmt {
    unsigned tag = 1;
    unsigned channels = 1;
    uint32_t rate = 22050;
    unsigned bits = 16;
    // Derived from the fields above unless given.
    int blockAlign = -1;
    int64_t byteRate = -1;
};

std::string FmtBody(const Fmt& f) {
    const unsigned align = f.blockAlign >= 0 ? unsigned(f.blockAlign) : f.channels * f.bits / 8;
    const uint32_t byteRate = f.byteRate >= 0 ? uint32_t(f.byteRate) : f.rate * align;
    return Le16(f.tag) + Le16(f.channels) + Le32(f.rate) + Le32(byteRate) + Le16(align) + Le16(f.bits);
}

// The extension of a WAVE_FORMAT_EXTENSIBLE header with the given
// sub-format's first two bytes (1 is PCM).
std::string Extension(unsigned validBits, unsigned subFormat) {
    static const char tail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    return Le16(22) + Le16(validBits) + Le32(0) + Le16(subFormat) + std::string(tail, 14);
}

std::string Riff(const std::string& chunks) {
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

std::string Samples(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>((i * 37 + 11) & 0xFF);
    return s;
}

WaveSound Parse(const std::string& bytes, int& ok) {
    WaveSound sound;
    ok = ParseWave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sound);
    return sound;
}

std::string DataOf(const WaveSound& s) {
    return std::string(s.data.begin(), s.data.end());
}

// Files the player plays: the format as read and every whole frame.
TEST(WaveFile, ReadsThePcmFormatsOfTheWarningSounds) {
    const std::string pcm = Samples(48);
    Fmt ext;
    ext.tag = 0xFFFE;
    ext.channels = 2;
    ext.rate = 32000;
    const struct Case {
        const char* name;
        std::string file;
        int rate, channels, bits;
        std::string data;
    } cases[] = {
        {"8-bit mono 8000", Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 8})) + Chunk("data", pcm)), 8000, 1, 8,
         pcm},
        {"8-bit stereo 11025", Riff(Chunk("fmt ", FmtBody({1, 2, 11025, 8})) + Chunk("data", pcm)), 11025, 2,
         8, pcm},
        {"16-bit mono 48000", Riff(Chunk("fmt ", FmtBody({1, 1, 48000, 16})) + Chunk("data", pcm)), 48000, 1,
         16, pcm},
        {"16-bit stereo 44100", Riff(Chunk("fmt ", FmtBody({1, 2, 44100, 16})) + Chunk("data", pcm)), 44100,
         2, 16, pcm},
        // Other chunks before, between and after, one of odd length with
        // its pad byte, and an 18-byte format chunk (an empty extension).
        {"chunks around",
         Riff(Chunk("LIST", "INFOabc") + Chunk("fmt ", FmtBody({1, 1, 22050, 16}) + Le16(0)) +
              Chunk("fact", Le32(24)) + Chunk("data", pcm) + Chunk("id3 ", "x")),
         22050, 1, 16, pcm},
        // A partial last frame (47 bytes of 4-byte frames) is dropped.
        {"partial frame", Riff(Chunk("fmt ", FmtBody({1, 2, 44100, 16})) + Chunk("data", pcm.substr(0, 47))),
         44100, 2, 16, pcm.substr(0, 44)},
        // Bytes after the RIFF data are no part of the sound.
        {"trailing bytes", Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 8})) + Chunk("data", pcm)) + "junk", 8000,
         1, 8, pcm},
        {"extensible PCM", Riff(Chunk("fmt ", FmtBody(ext) + Extension(16, 1)) + Chunk("data", pcm)), 32000,
         2, 16, pcm},
        {"no samples", Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 8})) + Chunk("data", "")), 8000, 1, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ok = 0;
        const WaveSound s = Parse(c.file, ok);
        ASSERT_EQ(1, ok);
        EXPECT_EQ(c.rate, s.rate);
        EXPECT_EQ(c.channels, s.channels);
        EXPECT_EQ(c.bits, s.bits);
        EXPECT_EQ(c.data, DataOf(s));
    }
}

// Anything else is refused, and nothing of it is kept.
TEST(WaveFile, RefusesWhatIsNoPlayableSound) {
    const std::string pcm = Samples(40);
    const std::string fmt = Chunk("fmt ", FmtBody({}));
    const std::string data = Chunk("data", pcm);
    Fmt ext;
    ext.tag = 0xFFFE;
    std::string bigData = "data" + Le32(41) + pcm;  // one byte more than there is
    std::string longRiff = Riff(fmt + data);
    longRiff[4] = static_cast<char>(longRiff[4] + 2);  // says two bytes more than the file has
    const struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"text", "not a sound at all\n"},
        {"RIFF of another kind", "RIFF" + Le32(4 + fmt.size() + data.size()) + "AVI " + fmt + data},
        {"no format", Riff(data)},
        {"no samples chunk", Riff(fmt)},
        {"samples before the format", Riff(data + fmt)},
        {"two formats", Riff(fmt + fmt + data)},
        {"short format", Riff(Chunk("fmt ", FmtBody({}).substr(0, 14)) + data)},
        {"float", Riff(Chunk("fmt ", FmtBody({3, 1, 22050, 32})) + data)},
        {"compressed", Riff(Chunk("fmt ", FmtBody({2, 1, 22050, 4})) + data)},
        {"24-bit", Riff(Chunk("fmt ", FmtBody({1, 1, 22050, 24})) + data)},
        {"three channels", Riff(Chunk("fmt ", FmtBody({1, 3, 22050, 16})) + data)},
        {"no channels", Riff(Chunk("fmt ", FmtBody({1, 0, 22050, 16})) + data)},
        {"rate 0", Riff(Chunk("fmt ", FmtBody({1, 1, 0, 16})) + data)},
        {"rate below 8000", Riff(Chunk("fmt ", FmtBody({1, 1, 7999, 16})) + data)},
        {"rate above 48000", Riff(Chunk("fmt ", FmtBody({1, 1, 48001, 16})) + data)},
        {"block size contradicts", Riff(Chunk("fmt ", FmtBody({1, 2, 22050, 16, 2})) + data)},
        {"byte rate contradicts", Riff(Chunk("fmt ", FmtBody({1, 1, 22050, 16, -1, 22050})) + data)},
        {"extensible, not PCM", Riff(Chunk("fmt ", FmtBody(ext) + Extension(16, 3)) + data)},
        {"extensible, fewer valid bits", Riff(Chunk("fmt ", FmtBody(ext) + Extension(12, 1)) + data)},
        {"extensible, cut extension",
         Riff(Chunk("fmt ", FmtBody(ext) + Extension(16, 1).substr(0, 20)) + data)},
        {"samples past the end", Riff(fmt + bigData)},
        {"RIFF longer than the file", longRiff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ok = 1;
        const WaveSound s = Parse(c.file, ok);
        EXPECT_EQ(0, ok);
        EXPECT_TRUE(s.data.empty());
        EXPECT_EQ(0, s.rate);
    }
}

// Every file cut short of its end is refused (its sizes say more than is
// there), and random damage never reads outside the bytes given: what is
// accepted lies within them.
TEST(WaveFile, CutAndDamagedFilesAreReadWithinTheirBytes) {
    const std::string whole = Riff(Chunk("LIST", "INFOab") + Chunk("fmt ", FmtBody({1, 2, 11025, 16})) +
                                   Chunk("data", Samples(64)));
    for (size_t n = 0; n < whole.size(); ++n) {
        int ok = 1;
        Parse(whole.substr(0, n), ok);
        EXPECT_EQ(0, ok) << "cut to " << n << " bytes";
    }
    std::mt19937 random(98);
    for (int round = 0; round < 4000; ++round) {
        std::string damaged = whole;
        const int flips = 1 + round % 4;
        for (int i = 0; i < flips; ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
        int ok = 0;
        const WaveSound s = Parse(damaged, ok);
        if (ok) {
            EXPECT_LE(s.data.size(), damaged.size());
        }
    }
}

// From a file: the shipped sound's header as it is written; a missing
// file, a folder and a text file are refused.
TEST(WaveFile, ReadsFilesAndRefusesWhatIsNoSoundFile) {
    TempDir dir;
    const std::string pcm = Samples(100);
    const std::string good =
        dir.Write("good.wav", Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 8})) + Chunk("data", pcm)));
    WaveSound sound;
    ASSERT_EQ(1, ReadWaveFile(good, sound));
    EXPECT_EQ(pcm, DataOf(sound));
    ASSERT_EQ(1, ReadWaveFile(KV4_SHIPPED_BEEP, sound));
    EXPECT_EQ(22050, sound.rate);
    EXPECT_EQ(1, sound.channels);
    EXPECT_EQ(16, sound.bits);
    // 0.12 s and 0.18 s of tone with 0.06 s of silence between.
    EXPECT_EQ(2u * (2646 + 1323 + 3969), sound.data.size());
    for (const std::string& bad :
         {dir.File("missing.wav"), dir.Path(), dir.Write("notes.wav", "not a sound\n")}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(0, ReadWaveFile(bad, sound));
        EXPECT_TRUE(sound.data.empty());
    }
}

}  // namespace wave_file_test
