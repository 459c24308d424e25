#include "core/platform/FileNameBytes.h"

#include <cstring>

juce::String fileNameWithoutExtension (const juce::File& file)
{
    const auto path = file.getFullPathName();
    const auto* bytes = path.toRawUTF8();
    const auto* slash = std::strrchr (bytes, juce::File::getSeparatorChar());
    const auto* name = slash != nullptr ? slash + 1 : bytes;
    const auto* dot = std::strrchr (name, '.');
    const auto* end = dot != nullptr && dot > name ? dot : name + std::strlen (name);
    return juce::String::fromUTF8 (name, (int) (end - name));
}
