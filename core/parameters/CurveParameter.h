#pragma once

#include "core/parameters/FloatParameter.h"

/** A float parameter whose normalised position follows a curve of its own: the product's curved
    controls derive from it and supply only the two directions of their curve, as static
    `curveToValue` and `curveToNormalised` of `Derived`.

    Bounds still come from parameters.xml and still clamp; the curve does not depend on them.
*/
template <typename Derived>
class CurveParameter : public FloatParameter
{
public:
    /** The value is the default clamped to the bounds; its position is taken on the curve. */
    CurveParameter (int parameterIndex, const juce::String& parameterName,
                    float minimumValue, float maximumValue, float defaultValue)
        : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
    {
        // The curve is static, so it is reachable here where the base constructor could only
        // see the linear mapping.
        resetNormalisedFromValue();
    }

    /** A copy of source's bounds and value under a new index and name. */
    CurveParameter (const CurveParameter& source, int newIndex, const juce::String& newName)
        : FloatParameter (source, newIndex, newName)
    {
    }

    /** A parameter of the same curve class. */
    Parameter* clone (int newIndex, const juce::String& newName) const override
    {
        return new Derived (static_cast<const Derived&> (*this), newIndex, newName);
    }

    float normalisedToValue (float n) const override  { return Derived::curveToValue (n); }
    float valueToNormalised (float v) const override  { return Derived::curveToNormalised (v); }
};
