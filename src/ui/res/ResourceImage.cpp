/*
 * Holds pictures as RGBA bytes and converts them to and from PNG in memory with libpng's
 * simplified API. Both directions fix the format to PNG_FORMAT_RGBA with packed rows, so the bytes
 * pass between libpng and the rgba vector without rearranging. Failure is reported by an empty
 * string from EncodePng and by 0 from DecodePng.
 */
#include "ui/res/ResourceImage.h"

#include <png.h>

#include <cstring>

CResourceImage::CResourceImage(int w, int h, std::uint32_t rgb)
    : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(rgb >> 16);
        rgba[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        rgba[i + 2] = static_cast<std::uint8_t>(rgb);
        rgba[i + 3] = 255;
    }
}

std::uint32_t CResourceImage::Rgb(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

// Runs the writer twice: with no buffer libpng only reports the size needed, then the same picture
// is written into a string of that size.
std::string EncodePng(const CResourceImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr))
        return std::string();
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, &bytes[0], &size, 0, image.rgba.data(), 0, nullptr))
        return std::string();
    // The second call stores the number of bytes really written in size, so the string is cut to
    // it.
    bytes.resize(size);
    return bytes;
}

// The image is assigned only after the whole picture has been read, so a failed decode leaves the
// caller's image as it was.
int DecodePng(const std::string& bytes, CResourceImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return 0;
    // Pictures of the program are small; a header asking for more is damage.
    constexpr png_uint_32 kMaxSide = 4096;
    // Tested after the header and before the buffer is allocated, so a header cannot demand more
    // than 4096 * 4096 * 4 = 67108864 bytes. The read has begun, so libpng's state must be freed
    // on this way out.
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        return 0;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes from it; libpng converts other colour
    // types to it while reading.
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return 0;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba = std::move(pixels);
    return 1;
}
