#pragma once
// The first bytes of picture files that announce a size and hold almost no pixels:
// what a decompression bomb looks like from the outside. Tests of the image reader
// and of what the user hears when it refuses one write them to files.
#include <cstddef>
#include <vector>

namespace pictureheaders {

inline unsigned long crc32(const unsigned char* data, std::size_t length)
{
    unsigned long crc = 0xffffffffUL;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320UL & (0UL - (crc & 1UL)));
    }
    return crc ^ 0xffffffffUL;
}

inline void putBig32(std::vector<unsigned char>& out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xff));
}

inline void putLittle32(std::vector<unsigned char>& out, unsigned long v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>((v >> shift) & 0xff));
}

inline void putChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> chunk(type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    putBig32(out, data.size());
    out.insert(out.end(), chunk.begin(), chunk.end());
    putBig32(out, crc32(chunk.data(), chunk.size()));
}

// The start of a PNG file whose header announces width x height, followed by the first
// few bytes of its pixel data.
inline std::vector<unsigned char> pngHeader(unsigned long width, unsigned long height)
{
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    putBig32(header, width);
    putBig32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    putChunk(out, "IHDR", header);
    // A zlib stream with one stored block of 100 zero bytes.
    std::vector<unsigned char> pixels = {0x78, 0x01, 0x01, 100, 0, 0xff - 100, 0xff};
    pixels.insert(pixels.end(), 100, 0);
    putBig32(pixels, (100UL << 16) | 1UL);
    putChunk(out, "IDAT", pixels);
    return out;
}

// Only the headers of a lossless WebP announcing width x height, and a few bytes after.
inline std::vector<unsigned char> webpHeader(unsigned long width, unsigned long height)
{
    std::vector<unsigned char> chunk = {0x2f};
    putLittle32(chunk, (width - 1) | ((height - 1) << 14));
    chunk.insert(chunk.end(), 32, 0);
    std::vector<unsigned char> out = {'R', 'I', 'F', 'F'};
    putLittle32(out, 4 + 8 + chunk.size());
    out.insert(out.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
    putLittle32(out, chunk.size());
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

} // namespace pictureheaders
