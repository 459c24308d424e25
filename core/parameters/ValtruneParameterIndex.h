#pragma once

/** The indices of Valtrune 2's parameters, as "parameters.xml" numbers them. Presets, skins and
    MIDI maps refer to the parameters by name; the engine and the parameter manager switch on these.
    A test holds them to the file. */
namespace ValtruneParameter
{
enum Index : int
{
    lowCut = 0,
    lowCutFrequency,
    hiCut,
    hiCutFrequency,
    preampGain,
    drive,
    bias,
    toneHighPass,
    tone,
    toneLowPass,
    bassGain,
    bassFrequency,
    bassQ,
    middleGain,
    middleFrequency,
    middleQ,
    trebleGain,
    trebleFrequency,
    trebleQ,
    presenceGain,
    presenceFrequency,
    presenceQ,
    compressor,
    compressorThreshold,
    mix,
    outputVolume,
    processingQuality,

    numParameters
};

/** Each equaliser band's gain, frequency and Q follow the previous band's. */
constexpr int bandStride = middleGain - bassGain;
}
