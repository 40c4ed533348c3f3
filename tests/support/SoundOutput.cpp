/*
 * Captures what the audio library plays in a file and compares it with a wave file's samples.
 * HeardSound sets two environment variables that last only as long as the object, so it must exist
 * before the library opens. A test then polls Bytes through WaitForSound and passes the result to
 * HeardWhole, with the expected samples from CanonicalWaveSamples.
 */
#include "support/SoundOutput.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

HeardSound::HeardSound(const std::string& file)
    : m_file(file), m_driver("SDL_AUDIODRIVER", "disk"), m_output("SDL_DISKAUDIOFILE", file) {
    // Nothing heard before counts.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

std::string HeardSound::Bytes() const {
    std::error_code error;
    // A file the output has not opened yet gives an empty string here; TempDir::Read alone would
    // throw.
    return std::filesystem::exists(m_file, error) ? TempDir::Read(m_file) : std::string();
}

namespace {

std::string Le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace

std::string CanonicalWave(int rate, int channels, int bits, const std::string& samples) {
    const auto align = uint32_t(channels * bits / 8);
    const auto size = uint32_t(samples.size());
    // 36 counts what lies between the RIFF size field and the samples: 4 for WAVE, 24 for the fmt
    // chunk, 8 for the data header. At 44100 Hz, 2 channels and 16 bits, align is 4 and the byte
    // rate 176400.
    return "RIFF" + Le(36 + size, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(uint32_t(channels), 2) +
           Le(uint32_t(rate), 4) + Le(uint32_t(rate) * align, 4) + Le(align, 2) + Le(uint32_t(bits), 2) +
           "data" + Le(size, 4) + samples;
}

std::string CanonicalWaveSamples(const std::string& path) {
    const std::string bytes = TempDir::Read(path);
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0)
        return std::string();
    return bytes.substr(44);
}

// Works on bytes, not frames: with silence 0, a first 16-bit sample 00 05 loses its 00. HeardWhole
// strips both sides alike, so they still line up.
std::string WithoutLeadingSilence(const std::string& bytes, char silence) {
    const size_t start = bytes.find_first_not_of(silence);
    return start == std::string::npos ? std::string() : bytes.substr(start);
}

::testing::AssertionResult HeardWhole(const std::string& heardBytes, const std::string& samplesBytes,
                                      char silence) {
    const std::string heard = WithoutLeadingSilence(heardBytes, silence);
    const std::string samples = WithoutLeadingSilence(samplesBytes, silence);
    if (samples.empty())
        return ::testing::AssertionFailure() << "the file holds only silence";
    if (heard.size() < samples.size())
        return ::testing::AssertionFailure() << "heard " << heard.size() << " bytes of " << samples.size();
    if (heard.compare(0, samples.size(), samples) != 0) {
        size_t at = 0;
        // Needs no bound: the compare just found a difference within samples.size().
        while (heard[at] == samples[at])
            ++at;
        return ::testing::AssertionFailure() << "the sound heard differs from the file's at byte " << at;
    }
    const size_t noise = heard.find_first_not_of(silence, samples.size());
    if (noise != std::string::npos)
        return ::testing::AssertionFailure() << "not silent after the sound, at byte " << noise;
    return ::testing::AssertionSuccess();
}

bool WaitForSound(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
