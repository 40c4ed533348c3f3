// The warning sound's player, heard through the audio library's
// file-writing output: the shipped sound whole, at its own format, other
// PCM formats at theirs; Stop, a new sound and the player's end cut a sound
// off and leave no thread; unreadable files and a machine without any
// sound output are told apart from a sound that plays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sound/SoundPlayer.h"
#include "support/SoundOutput.h"
#include "support/TempDir.h"

namespace sound_player_test {

// seconds of a ramp that never stays silent, in whole frames.
std::string Ramp(int rate, int channels, int bits, double seconds) {
    const size_t bytes = size_t(std::lround(seconds * rate)) * size_t(channels * bits / 8);
    std::string s;
    for (size_t i = 0; i < bytes; ++i)
        s += static_cast<char>(1 + (i * 7) % 120);
    return s;
}

size_t ThreadCount() {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

// The shipped sound is heard whole, sample for sample, at its own format;
// then the output is released by itself. Its level and length are those of
// the beep it was made as: two tones at 0.45 of full scale, 0.12 s and
// 0.18 s with 0.06 s between, faded in and out over 5 ms, at 22050 Hz.
TEST(SoundPlayer, TheShippedSoundIsHeardWholeAtItsOwnFormat) {
    TempDir dir;
    HeardSound heard(dir.File("heard.raw"));
    CSoundPlayer player;
    ASSERT_EQ(SoundResult::Playing, player.Play(KV4_SHIPPED_BEEP));
    const SoundOutputFormat format = player.OutputFormat();
    EXPECT_EQ(22050, format.rate);
    EXPECT_EQ(1, format.channels);
    EXPECT_EQ(16, format.bits);
    ASSERT_TRUE(WaitForSound([&] { return !player.IsPlaying(); }));

    const std::string samples = CanonicalWaveSamples(KV4_SHIPPED_BEEP);
    EXPECT_TRUE(HeardWhole(heard.Bytes(), samples, '\0'));
    // Heard from the sound's first sample (the file's first is silent).
    const std::string bytes = std::string(2, '\0') + WithoutLeadingSilence(heard.Bytes(), '\0');
    ASSERT_EQ(0, samples.compare(0, 2, bytes, 0, 2));
    const size_t frames = bytes.size() / 2;
    size_t last = 0;
    double peak = 0.0, energy = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const auto raw = uint16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
        const double v = int16_t(raw) / 32767.0;
        if (v != 0.0)
            last = i;
        peak = std::max(peak, std::fabs(v));
        energy += v * v;
    }
    const size_t soundFrames = 2646 + 1323 + 3969;
    // The fade ends on a zero sample, the last heard one just before it.
    EXPECT_GE(last + 3, soundFrames);
    EXPECT_LT(last, soundFrames);
    EXPECT_NEAR(0.45, peak, 0.005);
    // Mean square over the sound: tone of 0.45^2 / 2 for 6615 frames less a
    // third of each 110-frame fade, twice per tone.
    const double expected = 0.45 * 0.45 / 2.0 * (6615.0 - 4.0 * 110.0 * 2.0 / 3.0) / soundFrames;
    EXPECT_NEAR(std::sqrt(expected), std::sqrt(energy / soundFrames), 0.01);
}

// The PCM formats of the sound files: each opens the output at its own rate,
// sample size and channels, and is heard whole (8-bit silence is 0x80).
TEST(SoundPlayer, EachPcmFormatPlaysAtItsOwnRate) {
    const struct Case {
        int rate, channels, bits;
    } cases[] = {{8000, 1, 8}, {11025, 2, 8}, {44100, 2, 16}, {48000, 1, 16}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " ch, " << c.bits << " bits");
        const std::string samples = Ramp(c.rate, c.channels, c.bits, 0.05);
        const std::string file = dir.Write("sound.wav", CanonicalWave(c.rate, c.channels, c.bits, samples));
        HeardSound heard(dir.File("heard.raw"));
        CSoundPlayer player;
        ASSERT_EQ(SoundResult::Playing, player.Play(file));
        const SoundOutputFormat format = player.OutputFormat();
        EXPECT_EQ(c.rate, format.rate);
        EXPECT_EQ(c.channels, format.channels);
        EXPECT_EQ(c.bits, format.bits);
        ASSERT_TRUE(WaitForSound([&] { return !player.IsPlaying(); }));
        EXPECT_TRUE(HeardWhole(heard.Bytes(), samples, c.bits == 8 ? '\x80' : '\0'));
    }
}

// Stop cuts a long sound off at once; a new sound takes the output from the
// one playing; the player's end cuts the sound and ends every thread that
// playing started.
TEST(SoundPlayer, StopANewSoundAndTheEndCutTheSoundOff) {
    TempDir dir;
    const std::string longSamples = Ramp(8000, 1, 8, 10.0);
    const std::string longFile = dir.Write("long.wav", CanonicalWave(8000, 1, 8, longSamples));
    std::string shortSamples = Ramp(8000, 1, 8, 0.05);
    for (char& b : shortSamples)
        b = static_cast<char>(b + 3);
    const std::string shortFile = dir.Write("short.wav", CanonicalWave(8000, 1, 8, shortSamples));
    HeardSound heard(dir.File("heard.raw"));
    const auto started = [&heard] { return !WithoutLeadingSilence(heard.Bytes(), '\x80').empty(); };
    {
        CSoundPlayer player;
        ASSERT_EQ(SoundResult::Playing, player.Play(longFile));
        ASSERT_TRUE(WaitForSound(started));
        player.Stop();
        EXPECT_EQ(0, player.IsPlaying());
        EXPECT_EQ(0, player.OutputFormat().rate);
        // The output was closed: what it wrote is all it will write.
        const std::string cut = WithoutLeadingSilence(heard.Bytes(), '\x80');
        EXPECT_LT(cut.size(), longSamples.size() / 2);
        EXPECT_TRUE(longSamples.compare(0, cut.size(), cut) == 0) << "not the file's samples";

        ASSERT_EQ(SoundResult::Playing, player.Play(longFile));
        ASSERT_TRUE(WaitForSound(started));
        ASSERT_EQ(SoundResult::Playing, player.Play(shortFile));
        ASSERT_TRUE(WaitForSound([&] { return !player.IsPlaying(); }));
        EXPECT_TRUE(HeardWhole(heard.Bytes(), shortSamples, '\x80'));
    }
    const size_t before = ThreadCount();
    auto player = std::make_unique<CSoundPlayer>();
    ASSERT_EQ(SoundResult::Playing, player->Play(longFile));
    ASSERT_TRUE(WaitForSound(started));
    EXPECT_GT(ThreadCount(), before);
    player.reset();
    EXPECT_EQ(before, ThreadCount());
    EXPECT_LT(heard.Bytes().size(), longSamples.size() / 2);
}

// Files that cannot be read are told before any output is opened; a sound
// that can be read but finds no output at all says so; neither plays.
TEST(SoundPlayer, UnreadableFilesAndNoOutputAreToldApart) {
    TempDir dir;
    const std::string text = dir.Write("notes.wav", "not a sound at all\n");
    std::string cut = TempDir::Read(KV4_SHIPPED_BEEP);
    cut.resize(cut.size() / 2);
    const std::string halfBeep = dir.Write("half.wav", cut);
    HeardSound heard(dir.File("heard.raw"));
    CSoundPlayer player;
    for (const std::string& file : {dir.File("missing.wav"), dir.Path(), text, halfBeep}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(SoundResult::FileUnreadable, player.Play(file));
        EXPECT_EQ(0, player.IsPlaying());
    }
    EXPECT_FALSE(std::filesystem::exists(heard.File())) << "an output was opened";
    {
        NoSoundOutput none;
        EXPECT_EQ(SoundResult::NoOutput, player.Play(KV4_SHIPPED_BEEP));
        EXPECT_EQ(0, player.IsPlaying());
    }
    EXPECT_FALSE(std::filesystem::exists(heard.File()));
    // Once an output is there again, the next sound finds it.
    ASSERT_EQ(SoundResult::Playing, player.Play(KV4_SHIPPED_BEEP));
    ASSERT_TRUE(WaitForSound([&] { return !player.IsPlaying(); }));
    EXPECT_TRUE(HeardWhole(heard.Bytes(), CanonicalWaveSamples(KV4_SHIPPED_BEEP), '\0'));
}

}  // namespace sound_player_test
