#include "platform/sound/WaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The sub-format of an extensible header that means plain PCM (the GUID's
// bytes as stored).
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    int blockAlign = 0;
};

// The format chunk's body: 1 when it describes a sound this player plays.
int ParseFormat(const uint8_t* body, uint64_t size, Format& format) {
    if (size < 16)
        return 0;
    const uint16_t tag = Le16(body);
    const uint16_t channels = Le16(body + 2);
    const uint32_t rate = Le32(body + 4);
    const uint32_t byteRate = Le32(body + 8);
    const uint16_t blockAlign = Le16(body + 12);
    const uint16_t bits = Le16(body + 14);
    if (tag == kFormatExtensible) {
        // The extension must be whole, hold every bit of the container and
        // carry PCM.
        if (size < 40 || Le16(body + 16) < 22 || Le16(body + 18) != bits ||
            std::memcmp(body + 24, kPcmSubFormat, sizeof kPcmSubFormat) != 0)
            return 0;
    } else if (tag != kFormatPcm) {
        return 0;
    }
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16))
        return 0;
    if (rate < static_cast<uint32_t>(kWaveMinRate) || rate > static_cast<uint32_t>(kWaveMaxRate))
        return 0;
    // A header that contradicts itself is not trusted for either reading.
    if (blockAlign != channels * bits / 8 || byteRate != rate * blockAlign)
        return 0;
    format.rate = static_cast<int>(rate);
    format.channels = channels;
    format.bits = bits;
    format.blockAlign = blockAlign;
    return 1;
}

}  // namespace

int ParseWave(const uint8_t* bytes, size_t size, WaveSound& sound) {
    sound = WaveSound();
    if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return 0;
    // The chunks end where the RIFF header says; a file shorter than that
    // was cut off and is refused, bytes after it are no part of the sound.
    const uint64_t end = 8 + uint64_t(Le32(bytes + 4));
    if (end > size || end < 12)
        return 0;
    Format format;
    int haveFormat = 0;
    uint64_t at = 12;
    while (at <= end && end - at >= 8) {
        const uint8_t* id = bytes + at;
        const uint64_t length = Le32(bytes + at + 4);
        const uint64_t body = at + 8;
        if (length > end - body)
            return 0;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (haveFormat || !ParseFormat(bytes + body, length, format))
                return 0;
            haveFormat = 1;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The samples need their format first; a partial last frame is
            // dropped.
            if (!haveFormat)
                return 0;
            const uint64_t whole = length - length % static_cast<uint64_t>(format.blockAlign);
            sound.rate = format.rate;
            sound.channels = format.channels;
            sound.bits = format.bits;
            sound.data.assign(bytes + body, bytes + body + whole);
            return 1;
        }
        // Chunks of odd length are followed by a pad byte.
        at = body + length + (length & 1);
    }
    return 0;
}

int ReadWaveFile(const std::string& path, WaveSound& sound) {
    sound = WaveSound();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info {};
    std::vector<uint8_t> bytes;
    int ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
             static_cast<uint64_t>(info.st_size) <= kWaveMaxFileBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        // A file that shrank while it was read is taken as far as it went.
        bytes.resize(done);
    }
    close(fd);
    return ok ? ParseWave(bytes.data(), bytes.size(), sound) : 0;
}
