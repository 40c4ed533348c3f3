#include "platform/sound/SoundPlayer.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/WaveFile.h"

namespace {

// Frames the output takes at a time: about 20 ms or a little more, so that
// Stop is heard at once (closing the output waits for two buffers), and
// not so few that the sound breaks up on a busy desktop.
Uint16 BufferFrames(int rate) {
    Uint16 frames = 256;
    while (frames < rate / 50)
        frames = static_cast<Uint16>(frames * 2);
    return frames;
}

// What a sound server may still hold when the library has handed it the
// last samples (a desktop's default latency is well below it).
constexpr std::chrono::microseconds kServerLatency(250000);

// How often the end of the queued samples is looked for.
constexpr std::chrono::milliseconds kDrainPoll(20);

}  // namespace

struct CSoundPlayer::Impl {
    int audioReady = 0;  // the library's audio started by this player
    SoundOutputFormat format;
    std::thread watcher;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;  // under mutex
    std::atomic<int> playing{0};

    int StartAudio() {
        if (audioReady)
            return 1;
        // The program keeps its own handling of SIGINT and SIGTERM.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return 0;
        audioReady = 1;
        return 1;
    }

    // Gives the library up; the next sound looks for an output afresh (a
    // sound server started since is then found).
    void EndAudio() {
        if (!audioReady)
            return;
        audioReady = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }

    // The watcher of one sound: waits until the output has taken every
    // sample and played its last buffers, or until stopped, then closes
    // the output (which cuts off what is left). An output that went away
    // meanwhile (a sound server ended) takes nothing more and is closed.
    void Watch(SDL_AudioDeviceID device, std::chrono::microseconds tail) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (!stopping && SDL_GetQueuedAudioSize(device) > 0 &&
                   SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING)
                wake.wait_for(lock, kDrainPoll);
            wake.wait_for(lock, tail, [this] { return stopping; });
        }
        SDL_CloseAudioDevice(device);
        playing = 0;
    }

    void Stop() {
        if (watcher.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                stopping = true;
            }
            wake.notify_all();
            watcher.join();
        }
        stopping = false;
        playing = 0;
        format = SoundOutputFormat();
    }
};

CSoundPlayer::CSoundPlayer() : m(std::make_unique<Impl>()) {}

CSoundPlayer::~CSoundPlayer() {
    m->Stop();
    m->EndAudio();
}

SoundResult CSoundPlayer::Play(const std::string& file) {
    m->Stop();
    WaveSound sound;
    if (!ReadWaveFile(file, sound))
        return SoundResult::FileUnreadable;
    if (!m->StartAudio())
        return SoundResult::NoOutput;
    SDL_AudioSpec want{};
    want.freq = sound.rate;
    want.format = sound.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(sound.channels);
    want.samples = BufferFrames(sound.rate);
    SDL_AudioSpec have{};
    // No changes allowed: the output runs at the file's own format and the
    // library converts where the device needs another.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        m->EndAudio();
        return SoundResult::NoOutput;
    }
    // One buffer of silence first: a sound server may drop the first
    // samples of a stream that starts while it settles.
    const std::vector<uint8_t> lead(size_t(have.size), have.silence);
    if (SDL_QueueAudio(device, lead.data(), have.size) != 0 ||
        SDL_QueueAudio(device, sound.data.data(), static_cast<Uint32>(sound.data.size())) != 0) {
        SDL_CloseAudioDevice(device);
        m->EndAudio();
        return SoundResult::NoOutput;
    }
    m->format = {have.freq, have.channels, static_cast<int>(SDL_AUDIO_BITSIZE(have.format))};
    m->playing = 1;
    SDL_PauseAudioDevice(device, 0);
    // Once the queue is empty the library still holds up to two buffers,
    // and a sound server its own (closing the output does not wait for
    // them to be heard).
    const std::chrono::microseconds tail(2000000LL * have.samples / have.freq + kServerLatency.count());
    m->watcher = std::thread([this, device, tail] { m->Watch(device, tail); });
    return SoundResult::Playing;
}

void CSoundPlayer::Stop() {
    m->Stop();
}

int CSoundPlayer::IsPlaying() const {
    return m->playing.load();
}

SoundOutputFormat CSoundPlayer::OutputFormat() const {
    return m->playing ? m->format : SoundOutputFormat();
}
