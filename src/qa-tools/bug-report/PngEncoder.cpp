/*
 * Writes a screen image as a PNG held in a string: pixels become filtered rows, zlib packs them,
 * and PutChunk wraps header, data and end mark. Alpha is dropped. Bad dimensions or a failed
 * compression throw, so no partial picture is returned.
 */
#include "qa-tools/bug-report/PngEncoder.h"

#include <stdexcept>
#include <zlib.h>

namespace QuillGames::QATools
{
namespace
{
// PNG integers go most significant byte first whatever the machine's order: 258 becomes 00 00 01
// 02.
void PutUint32(std::string& out, uint32_t value)
{
    out += static_cast<char>(value >> 24 & 0xFF);
    out += static_cast<char>(value >> 16 & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::string& out, const char (&type)[5], const std::string& data)
{
    PutUint32(out, static_cast<uint32_t>(data.size()));
    // The array's fifth char is the terminating zero, which must not reach the file, so the length
    // 4 is explicit.
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutUint32(out, static_cast<uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}
} // namespace

std::string EncodePng(const engine::ScreenImage& image)
{
    // Both sides are widened before multiplying, so a large picture does not overflow int. The
    // match guarantees that the row loop stays inside the pixel array.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        throw std::runtime_error("PNG: the picture has no pixels");

    // Every row: filter type 0 (none), then red, green, blue per pixel.
    const size_t width = static_cast<size_t>(image.width);
    std::string raw;
    // One filter byte per row plus three per pixel: a 2x2 picture takes (2 * 3 + 1) * 2 = 14
    // bytes.
    raw.reserve((width * 3 + 1) * static_cast<size_t>(image.height));
    for (size_t y = 0; y < static_cast<size_t>(image.height); ++y)
    {
        raw += '\0';
        for (size_t x = 0; x < width; ++x)
        {
            const uint32_t argb = image.pixels[y * width + x];
            raw += static_cast<char>(argb >> 16 & 0xFF);
            raw += static_cast<char>(argb >> 8 & 0xFF);
            raw += static_cast<char>(argb & 0xFF);
        }
    }
    // The worst-case size; compress2 reads it as the buffer's capacity and overwrites it with the
    // bytes used, which the later resize relies on.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("PNG: the pixels could not be compressed");
    packed.resize(packedSize);

    std::string header;
    PutUint32(header, static_cast<uint32_t>(image.width));
    PutUint32(header, static_cast<uint32_t>(image.height));
    header += '\x08'; // bits per channel
    header += '\x02'; // RGB
    header += std::string(3, '\0'); // deflate, adaptive filtering, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    // The format demands this order: IHDR first, IEND last.
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

} // namespace QuillGames::QATools
