#pragma once
// Seeded damage to the bytes of a file for the fuzz tests of the readers:
// the same seed gives the same damaged files on every machine, so a failure
// found once is found again. Each call to Next gives the original with a
// few edits: bytes replaced, inserted or removed, a cut at a random length,
// a line dropped or doubled, or a number made larger than a double holds.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

class CFileMutator {
public:
    CFileMutator(std::string original, uint32_t seed, std::string alphabet)
        : m_original(std::move(original)), m_random(seed), m_alphabet(std::move(alphabet)) {}

    std::string Next() {
        std::string text = m_original;
        const int edits = 1 + static_cast<int>(m_random() % 4);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = m_random() % text.size();
            switch (m_random() % 8) {
                case 0:
                case 1:
                    text[at] = Pick();
                    break;
                case 2:
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), Pick());
                    break;
                case 3:
                    text.erase(at, 1);
                    break;
                case 4:
                    text.resize(at);  // a file cut short
                    break;
                case 5:
                    text.insert(at, "1.D9990");  // beyond a double
                    break;
                case 6: {
                    // A whole line (or, in binary data, a stretch) dropped.
                    const size_t end = text.find('\n', at);
                    text.erase(at, end == std::string::npos ? 80 : end + 1 - at);
                    break;
                }
                default:
                    text[at] = static_cast<char>(m_random() & 0xFF);
                    break;
            }
        }
        return text;
    }

private:
    char Pick() { return m_alphabet[m_random() % m_alphabet.size()]; }

    std::string m_original;
    std::mt19937 m_random;
    std::string m_alphabet;
};
