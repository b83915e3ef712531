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

// A greyscale baseline JPEG of one 8 x 8 block of white whose frame header
// announces width x height: enough for a reader that looks at the size first.
inline std::vector<unsigned char> jpegHeader(unsigned long width, unsigned long height)
{
    std::vector<unsigned char> out = {
        0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01,
        0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x10, 0x0b, 0x0c, 0x0e, 0x0c, 0x0a, 0x10, 0x0e, 0x0d, 0x0e, 0x12,
        0x11, 0x10, 0x13, 0x18, 0x28, 0x1a, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23, 0x25, 0x1d, 0x28, 0x3a, 0x33, 0x3d,
        0x3c, 0x39, 0x33, 0x38, 0x37, 0x40, 0x48, 0x5c, 0x4e, 0x40, 0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6d, 0x51,
        0x57, 0x5f, 0x62, 0x67, 0x68, 0x67, 0x3e, 0x4d, 0x71, 0x79, 0x70, 0x64, 0x78, 0x5c, 0x65, 0x67, 0x63, 0xff,
        0xc0, 0x00, 0x0b, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0xff, 0xc4,
        0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3f, 0x00, 0x40, 0x7f, 0xff, 0xd9,
    };
    const std::size_t frame = 94; // after the marker, its length and the sample precision
    out[frame] = static_cast<unsigned char>(height >> 8);
    out[frame + 1] = static_cast<unsigned char>(height);
    out[frame + 2] = static_cast<unsigned char>(width >> 8);
    out[frame + 3] = static_cast<unsigned char>(width);
    return out;
}

} // namespace pictureheaders
