#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace valtrune::test
{
/** The framework's binary XML block: magic 0x21324356, the text length, the UTF-8 text, a zero byte. */
std::vector<uint8_t> wrapXmlAsChunk (const std::string& xml);

/** The XML text inside such a block, or empty when the block is not one. */
std::string unwrapChunkXml (const std::vector<uint8_t>& chunk);
}
