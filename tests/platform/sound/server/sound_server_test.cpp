// The shipped warning sound played by the program's player with the audio
// library left to choose its output, as on a desktop: a private PulseAudio
// server with a null sink is the only one there, and the sink's monitor,
// recorded, holds the sound at its length and level.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound/SoundPlayer.h"
#include "support/SoundOutput.h"
#include "support/TempDir.h"

namespace sound_server_test {

// A program started with its output and its messages to files, ended
// (SIGTERM, then waited for) with the object.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::string& output, const std::string& messages) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            dup2(open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool Running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
};

std::vector<double> Samples(const std::string& raw) {
    std::vector<double> out(raw.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int16_t(uint16_t(uint8_t(raw[2 * i]) | (uint8_t(raw[2 * i + 1]) << 8))) / 32767.0;
    return out;
}

// The first and one past the last sample louder than 1 % of full scale.
std::pair<size_t, size_t> LoudSpan(const std::vector<double>& s) {
    auto loud = [](double v) { return std::fabs(v) > 0.01; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end())
        return {0, 0};
    const auto last = std::find_if(s.rbegin(), s.rend(), loud);
    return {size_t(first - s.begin()), size_t(s.rend() - last)};
}

// The beep as it was made: 0.12 s and 0.18 s of tone at 0.45 of full
// scale with 0.06 s between, 0.36 s in all, faded over 5 ms at each end
// (so the loud span is a little shorter).
TEST(SoundServer, TheShippedSoundReachesTheDesktopsSoundServer) {
    TempDir dir;
    const std::string socket = dir.File("native");
    ScopedEnv home("HOME", dir.Path());
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path());
    ScopedEnv server("PULSE_SERVER", "unix:" + socket);
    ScopedEnv anyOutput("SDL_AUDIODRIVER");  // the library's own order
    Child pulse({"pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                 "--disallow-exit", "-L", "module-null-sink sink_name=kv4", "-L",
                 "module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                dir.File("server.out"), dir.File("server.log"));
    ASSERT_TRUE(WaitForSound([&] { return std::filesystem::exists(socket) || !pulse.Running(); }) &&
                pulse.Running())
        << TempDir::Read(dir.File("server.log"));
    // The monitor is recorded at the sound's own format: the sink's is
    // another, so the sound is converted there and back.
    const std::string recording = dir.File("heard.raw");
    Child record({"parec", "-d", "kv4.monitor", "--format=s16le", "--channels=1", "--rate=22050", "--raw",
                  "--latency-msec=20"},
                 recording, dir.File("recorder.log"));
    // The monitor gives silence once the recorder is connected.
    const auto recorded = [&recording] {
        std::error_code noFileYet;
        const auto bytes = std::filesystem::file_size(recording, noFileYet);
        return noFileYet ? 0 : bytes;
    };
    ASSERT_TRUE(WaitForSound([&] { return recorded() > 0 || !record.Running(); }) && record.Running())
        << TempDir::Read(dir.File("recorder.log"));

    CSoundPlayer player;
    ASSERT_EQ(SoundResult::Playing, player.Play(KV4_SHIPPED_BEEP));
    ASSERT_TRUE(WaitForSound([&] { return !player.IsPlaying(); }));
    // Recorded to its end: 0.1 s of silence after the sound.
    std::vector<double> heard;
    ASSERT_TRUE(WaitForSound([&] {
        heard = Samples(TempDir::Read(recording));
        const auto span = LoudSpan(heard);
        return span.second > span.first && heard.size() > span.second + 2205;
    })) << "nothing loud was recorded";
    const auto span = LoudSpan(heard);
    const double seconds = double(span.second - span.first) / 22050.0;
    EXPECT_GT(seconds, 0.352);
    EXPECT_LT(seconds, 0.365);
    const double peak = std::fabs(*std::max_element(
        heard.begin(), heard.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }));
    // The conversions ring a little over the tones' level.
    EXPECT_NEAR(0.45, peak, 0.03);
    // The gap between the tones is silent: 0.06 s from 0.12 s on (its
    // middle: the conversions ring a little into its ends).
    const size_t gap = span.first + size_t(0.13 * 22050);
    for (size_t i = gap; i < gap + size_t(0.04 * 22050); ++i)
        ASSERT_LT(std::fabs(heard[i]), 0.01) << "at " << (i - span.first) / 22050.0 << " s";
}

}  // namespace sound_server_test
