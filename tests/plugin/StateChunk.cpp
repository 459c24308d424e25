/*
 * Builds and reads the framework's binary XML block, with a little-endian magic word, a
 * little-endian 32-bit text length, the text and a trailing zero byte; reading checks the magic
 * and that the stated length fits before copying the text out.
 */
#include "tests/plugin/StateChunk.h"

#include <cstring>

namespace valtrune::test
{
namespace
{
constexpr uint32_t xmlChunkMagic = 0x21324356;

void writeLittleEndian (std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back ((uint8_t) (v >> (8 * i)));
}

uint32_t readLittleEndian (const uint8_t* p)
{
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}
}

std::vector<uint8_t> wrapXmlAsChunk (const std::string& xml)
{
    std::vector<uint8_t> chunk;
    writeLittleEndian (chunk, xmlChunkMagic);
    writeLittleEndian (chunk, (uint32_t) xml.size());
    chunk.insert (chunk.end(), xml.begin(), xml.end());
    chunk.push_back (0);
    return chunk;
}

std::string unwrapChunkXml (const std::vector<uint8_t>& chunk)
{
    // Nine bytes is the smallest block: the eight header bytes plus the zero byte of an empty
    // text.
    if (chunk.size() < 9 || readLittleEndian (chunk.data()) != xmlChunkMagic)
        return {};

    const auto length = readLittleEndian (chunk.data() + 4);
    // The size is at least 9 here, so size - 8 cannot wrap; a 20-byte block allows a text of at
    // most 12 bytes.
    if (length > chunk.size() - 8)
        return {};

    return std::string (reinterpret_cast<const char*> (chunk.data() + 8), length);
}
}
