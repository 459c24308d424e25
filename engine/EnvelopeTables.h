#pragma once

/** The envelope gain stage's read-only tables, shared by every engine instance (hold them through
    a `juce::SharedResourcePointer<EnvelopeTables>`).
*/
class EnvelopeTables
{
public:
    static constexpr int size = 32768;

    EnvelopeTables();

    /** Entry i: the level of peak i / 32767 in dB (entry 0: -320). */
    double level[size];

    /** Entry j: the gain of a reduction of j / 32767 × 40 dB (0 dB down to -40 dB). */
    double gain[size];
};
