#pragma once

#include <array>
#include <atomic>

class CorvaneEffect;
class Parameter;
class SampleRateInfo;

/**
    The abstract DSP core of the Corvane effect family.

    The plug-in object creates one core, owns it and deletes it through the virtual destructor.
    It calls `prepare`, `process`, `setTempo`, `setPosition` and `parameterChanged` while holding
    its engine lock, so a core takes no lock of its own.

    The frame also holds the two level meters the editor shows and the curve that maps a sample
    value to a meter position.
*/
class CorvaneEffectCore
{
public:
    /** Number of entries of the meter curve: sample values -2.00 to +1.99 in steps of 0.01. */
    static constexpr int meterCurveSize = 400;

    /** Makes the frame for its plug-in object and the object's host-rate record (neither owned). */
    CorvaneEffectCore (CorvaneEffect* owner, const SampleRateInfo* hostRateInfo);

    virtual ~CorvaneEffectCore();

    /** Called from the host's prepare call before audio runs. */
    virtual void prepare (bool rateChanged, bool blockSizeChanged);

    /** Called from the host's release call (a suspend): no audio runs until the next prepare. */
    virtual void release();

    /** Called on the thread that changed the parameter. */
    virtual void parameterChanged (Parameter* parameter);

    /** The host tempo, passed before a block is processed. */
    virtual void setTempo (double beatsPerMinute);

    /** The host position, passed before a block is processed. */
    virtual void setPosition (double position);

    /** Processes one stereo segment; the input and output pointers may alias. */
    virtual void processStereo (const float* inL, const float* inR, float* outL, float* outR,
                                int numSamples, bool bypass);

    /** Processes one mono segment in place. */
    virtual void processMono (float* data, int numSamples, bool bypass);

    /** Processes a segment in place in the host's channel buffers, picking the stereo or mono path.
        With a mono input and a stereo output the left channel feeds both input sides.
    */
    void process (float** channels, int numSamples, bool stereoInput, bool stereoOutput, bool bypass);

    /** Publishes the two meter levels, each clamped to 0..1, for the editor's meter timer. */
    void setMeterLevels (float left, float right);

    /** The meter position (0..1) of one sample value. */
    double meterPosition (double sample) const noexcept
    {
        // Clamped before the conversion: a NaN or huge sample must not reach an out-of-range int cast.
        double index = sample * 100.0 + 200.0;
        if (! (index >= 0.0))
            index = 0.0;
        else if (index > (double) (meterCurveSize - 1))
            index = (double) (meterCurveSize - 1);

        return meterCurve[static_cast<std::size_t> (index)];
    }

    /** The published left meter level, safe to read from any thread. */
    float getMeterLeft() const noexcept   { return meterLeft.load (std::memory_order_relaxed); }

    /** The published right meter level, safe to read from any thread. */
    float getMeterRight() const noexcept  { return meterRight.load (std::memory_order_relaxed); }

protected:
    const SampleRateInfo* rateInfo;
    CorvaneEffect* owner;
    std::atomic<float> meterLeft { 0.0f }, meterRight { 0.0f };
    /** Built once and shared by every core: it never changes. */
    const std::array<double, meterCurveSize>& meterCurve;

private:
    CorvaneEffectCore (const CorvaneEffectCore&) = delete;
    CorvaneEffectCore& operator= (const CorvaneEffectCore&) = delete;
};
