#include "core/parameters/TypedValue.h"

#include "core/parameters/BoolParameter.h"
#include "core/parameters/EnumParameter.h"
#include "core/parameters/IntParameter.h"
#include "core/parameters/NoteNames.h"
#include "core/parameters/NoteParameter.h"
#include "core/parameters/NumberText.h"
#include "core/parameters/StringParameter.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{
/** The text without any white space, in lower case: how a typed text and a display text are
    compared. A typographic minus counts as a minus. */
juce::String keyOf (const juce::String& text)
{
    juce::String key;

    for (auto c : text)
    {
        if (juce::CharacterFunctions::isWhitespace (c))
            continue;

        key += c == 0x2212 ? (juce::juce_wchar) '-' : juce::CharacterFunctions::toLowerCase (c);
    }

    return key;
}

/** A plain decimal number ("+12", "-6", "1.8", ".5") at the start of a key and how many
    characters it takes; no exponent, no "inf" or "nan": nobody types those as a value. */
struct LeadingNumber
{
    double value;
    int length;
};

std::optional<LeadingNumber> leadingNumber (const juce::String& key)
{
    const auto utf8 = key.toStdString();
    size_t end = 0;
    bool negative = false;

    if (end < utf8.size() && (utf8[end] == '+' || utf8[end] == '-'))
        negative = utf8[end++] == '-';

    const auto start = end;
    size_t digits = 0;
    bool wholePartNonZero = false;

    for (; end < utf8.size() && std::isdigit ((unsigned char) utf8[end]) != 0; ++end)
    {
        wholePartNonZero = wholePartNonZero || utf8[end] != '0';
        ++digits;
    }

    if (end < utf8.size() && utf8[end] == '.')
        for (++end; end < utf8.size() && std::isdigit ((unsigned char) utf8[end]) != 0; ++end)
            ++digits;

    if (digits == 0)
        return std::nullopt;

    double value = 0.0;
    const auto result = std::from_chars (utf8.data() + start, utf8.data() + end, value);

    // Only digits and a point reach the reader, so only a number out of range can fail it: with
    // a non-zero whole part it is too large, otherwise too small to tell from zero.
    if (result.ec != std::errc())
        value = wholePartNonZero ? std::numeric_limits<double>::max() : 0.0;

    // "-0" is zero, never a negative zero that a stored value would keep as "-0".
    return LeadingNumber { negative && value != 0.0 ? -value : value, (int) end };
}

/** A number followed by nothing but the unit, "k" (thousands) or "k" and the unit. */
struct Quantity
{
    double value;
    bool thousands;
};

std::optional<Quantity> quantityOf (const juce::String& key, const juce::String& unitKey)
{
    const auto number = leadingNumber (key);

    if (! number)
        return std::nullopt;

    const auto rest = key.substring (number->length);

    if (rest.isEmpty() || rest == unitKey)
        return Quantity { number->value, false };

    if (rest.startsWithChar ('k') && (rest.length() == 1 || rest.substring (1) == unitKey))
        return Quantity { number->value, true };

    return std::nullopt;
}

/** One side of a crossfade's "55/45": a share in percent, with or without "%" or the unit. */
std::optional<double> shareOf (const juce::String& key, const juce::String& unitKey)
{
    const auto number = leadingNumber (key);

    if (! number || number->value < 0.0)
        return std::nullopt;

    const auto rest = key.substring (number->length);

    if (rest.isEmpty() || rest == "%" || rest == unitKey)
        return number->value;

    return std::nullopt;
}

/** The crossfade display's position: "a/b" gives b of a + b, a lone number the second share in
    percent. The display truncates the position's percent, so the position is the smallest float
    that shows the typed share again rather than one that shows a percent less. */
std::optional<double> crossfadePosition (const juce::String& key, const juce::String& unitKey)
{
    double percent = 0.0;
    const auto slash = key.indexOfChar ('/');

    if (slash < 0)
    {
        const auto share = shareOf (key, unitKey);

        if (! share)
            return std::nullopt;

        percent = *share;
    }
    else
    {
        const auto first = shareOf (key.substring (0, slash), unitKey);
        const auto second = shareOf (key.substring (slash + 1), unitKey);

        if (! first || ! second || *first + *second <= 0.0)
            return std::nullopt;

        percent = 100.0 * *second / (*first + *second);
    }

    percent = juce::jlimit (0.0, 100.0, percent);
    const auto wanted = (int) std::floor (percent + 1.0e-6);
    auto position = (float) (percent / 100.0);

    while (position < 1.0f && NumberText::truncateToInt (position * 100.0f) < wanted)
        position = std::nextafter (position, 2.0f);

    return position;
}

bool isBottomOfRange (const juce::String& key, const juce::String& unitKey)
{
    if (! key.startsWith ("-inf"))
        return false;

    auto rest = key.substring (4);

    if (rest.startsWith ("inity"))
        rest = rest.substring (5);
    else if (rest.startsWithChar ('.'))
        rest = rest.substring (1);

    return rest.isEmpty() || rest == unitKey;
}

std::optional<int> onOrOff (const juce::String& key)
{
    for (auto* word : { "on", "true", "yes", "1" })
        if (key == word)
            return 1;

    for (auto* word : { "off", "false", "no", "0" })
        if (key == word)
            return 0;

    return std::nullopt;
}
}

TypedValue::TypedValue (Kind kindToUse, double numberToUse, const juce::String& textToUse)
    : kind (kindToUse), number (numberToUse), text (textToUse)
{
}

std::optional<TypedValue> TypedValue::read (const Parameter& parameter, const juce::String& typed)
{
    // A name is text, whatever it looks like.
    if (dynamic_cast<const StringParameter*> (&parameter) != nullptr)
        return TypedValue (Kind::text, 0.0, typed);

    const auto key = keyOf (typed);

    if (key.isEmpty())
        return std::nullopt;

    if (auto* choice = dynamic_cast<const EnumParameter*> (&parameter))
    {
        const auto& items = choice->getItems();

        for (int i = 0; i < items.size(); ++i)
            if (keyOf (items[i]) == key)
                return TypedValue (Kind::integer, i);

        return std::nullopt;
    }

    if (dynamic_cast<const NoteParameter*> (&parameter) != nullptr)
    {
        const auto note = parseNoteName (typed.trim().toUpperCase());
        return note >= 0 ? std::optional<TypedValue> (TypedValue (Kind::integer, note)) : std::nullopt;
    }

    if (dynamic_cast<const BoolParameter*> (&parameter) != nullptr)
    {
        const auto on = onOrOff (key);
        return on ? std::optional<TypedValue> (TypedValue (Kind::integer, *on)) : std::nullopt;
    }

    const auto unitKey = keyOf (parameter.getUnit());
    const auto format = parameter.getFormat();

    if (format == Parameter::formatCrossfade)
    {
        const auto position = crossfadePosition (key, unitKey);
        return position ? std::optional<TypedValue> (TypedValue (Kind::normalised, *position)) : std::nullopt;
    }

    if (format == Parameter::formatDecimal1Inf && isBottomOfRange (key, unitKey))
        return TypedValue (Kind::normalised, 0.0);

    const auto quantity = quantityOf (key, unitKey);

    if (! quantity)
        return std::nullopt;

    // These displays show thousands without a "k" of their own; the number typed is thousands too.
    const bool shownInThousands = format == Parameter::formatDecimalKilo1 || format == Parameter::formatDecimalKilo2;
    const auto value = quantity->value * (quantity->thousands || shownInThousands ? 1000.0 : 1.0);

    if (dynamic_cast<const IntParameter*> (&parameter) != nullptr)
        return TypedValue (Kind::integer, std::round (value));

    return TypedValue (Kind::value, value);
}

void TypedValue::applyTo (Parameter& parameter, bool notify) const
{
    // Beyond the float range a number would not even convert; the setters clamp the rest.
    constexpr auto largest = (double) std::numeric_limits<float>::max();

    switch (kind)
    {
        case Kind::value:       parameter.setValue ((float) juce::jlimit (-largest, largest, number), notify); break;
        case Kind::normalised:  parameter.setNormalisedValue ((float) number, notify); break;
        case Kind::integer:     parameter.setIntValue (NumberText::truncateToInt (number), notify); break;
        case Kind::text:        parameter.setValueFromString (text, notify); break;
    }
}
