// Writes the program's warning sound: a short two-tone beep as a ".wav"
// file (PCM, 16-bit mono, 22050 Hz), made here so that no sound file has to
// be fetched or kept in the sources.
//
//   kv4_make_beep <out.wav>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A tone of frequency Hz for seconds, faded in and out over 5 ms so that it
// starts and stops without a click.
void AddTone(std::vector<int16_t>& samples, double frequency, double seconds) {
    const double pi = std::acos(-1.0);
    const int count = static_cast<int>(seconds * kRate);
    const int fade = kRate / 200;
    for (int i = 0; i < count; ++i) {
        double gain = 1.0;
        if (i < fade)
            gain = static_cast<double>(i) / fade;
        else if (count - 1 - i < fade)
            gain = static_cast<double>(count - 1 - i) / fade;
        const double value = 0.45 * gain * std::sin(2.0 * pi * frequency * i / kRate);
        samples.push_back(static_cast<int16_t>(std::lround(value * 32767.0)));
    }
}

void AddSilence(std::vector<int16_t>& samples, double seconds) {
    samples.insert(samples.end(), static_cast<size_t>(seconds * kRate), 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv4_make_beep <out.wav>\n");
        return 2;
    }
    std::vector<int16_t> samples;
    AddTone(samples, 1320.0, 0.12);
    AddSilence(samples, 0.06);
    AddTone(samples, 880.0, 0.18);

    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);         // format chunk size
    Put16(out, 1);          // PCM
    Put16(out, 1);          // mono
    Put32(out, kRate);      // samples per second
    Put32(out, kRate * 2);  // bytes per second
    Put16(out, 2);          // bytes per sample frame
    Put16(out, 16);         // bits per sample
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "kv4_make_beep: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
