/*
 * Checks TypedValue, which reads text typed into a parameter's value field, against the shipped
 * parameter set loaded from the parameters.xml resource plus a text preset-name parameter. read
 * gives an empty result for text that is not a value; otherwise applyTo puts the value into the
 * parameter, and the tests compare the display text that results. The cases cover round trips of
 * every shown text in several spellings, accepted alternatives (units, thousands, shares, -inf,
 * switch and choice names), refusals that leave the value untouched, plain reading through
 * setValueFromString, and digits beyond the range of a double.
 */
#include <gtest/gtest.h>
#include "core/parameters/StringParameter.h"
#include "core/parameters/TypedValue.h"
#include "core/parameters/ValtruneParameterManager.h"

#include <cmath>
#include <cstdlib>

namespace
{
/** The shipped parameters, as the editor's value fields show them. */
struct ShippedParameters : ::testing::Test
{
    // Each test gets a fresh manager loaded from the resource file.
    ShippedParameters() { manager.loadFromResource ("parameters.xml"); }

    Parameter& named (const char* name)
    {
        auto* p = manager.findParameterByName (name);
        EXPECT_NE (p, nullptr) << name;
        // Returns the preset parameter if the name is not found, so the recorded failure is not
        // followed by a null dereference.
        return p != nullptr ? *p : preset;
    }

    /** What the parameter shows after the text was typed into its field; "(refused)" when the
        text was taken for no value. */
    static juce::String typeInto (Parameter& p, const juce::String& typed)
    {
        const auto value = TypedValue::read (p, typed);
        if (! value)
            return "(refused)";
        value->applyTo (p, true);
        return p.getText();
    }

    ValtruneParameterManager manager;
    StringParameter preset { 100000, "Preset Name", "Init" };
};

/** Two display texts that say the same: equal, or the same number with the same unit after it
    ("2.0kHz" and "2kHz": the thousands display drops a point zero only for whole thousands). */
bool sameReading (const juce::String& a, const juce::String& b)
{
    // Compares the leading number and the rest: strtod reads "2.0kHz" as 2.0, leaving "kHz", and
    // "2kHz" as 2, leaving "kHz", so they match. Because endA must move, texts that do not begin
    // with a number match only when they are equal.
    if (a == b)
        return true;

    char* endA = nullptr;
    char* endB = nullptr;
    const auto textA = a.toStdString(), textB = b.toStdString();
    const auto numberA = std::strtod (textA.c_str(), &endA);
    const auto numberB = std::strtod (textB.c_str(), &endB);
    return endA != textA.c_str() && numberA == numberB && std::string (endA) == std::string (endB);
}

/** The display text as people type it: as shown, in other cases, with spaces around and inside. */
juce::StringArray spellingsOf (const juce::String& shown)
{
    // Splits after the last digit when the text holds a sign, digit or point, otherwise before the
    // text. "-6.0 dB" splits at 4 into "-6.0" and " dB"; "-inf." has no digit, so it splits at 0.
    const auto numberEnd = shown.indexOfAnyOf ("+-0123456789.", 0, false) < 0
                               ? 0
                               : juce::jmax (0, shown.lastIndexOfAnyOf ("0123456789") + 1);
    return { shown, shown.toLowerCase(), shown.toUpperCase(), "  " + shown + " ",
             shown.substring (0, numberEnd) + " " + shown.substring (numberEnd) };
}
}

TEST_F (ShippedParameters, EveryDisplayTextTypedBackGivesTheValueItShows)
{
    // The shipped file defines 27 parameters.
    ASSERT_EQ (manager.getNumParameters(), 27);

    std::vector<Parameter*> fields { &preset };
    for (int i = 0; i < manager.getNumParameters(); ++i)
        fields.push_back (manager.getParameterAt (i));

    for (auto* p : fields)
    {
        for (const float position : { 0.0f, 0.03f, 0.1f, 0.25f, 0.3333f, 0.5f, 0.61f, 0.75f, 0.9f, 0.97f, 1.0f })
        {
            // The preset field gets a name containing the position instead, such as "Hot Rod 0.5".
            if (p == &preset)
                p->setValueFromString (juce::String ("Hot Rod ") + juce::String (position), false);
            else
                p->setNormalisedValue (position, false);

            const auto shown = p->getText();

            for (const auto& typed : spellingsOf (shown))
            {
                // From the other end of the range, so a value left alone shows as a failure.
                p->setNormalisedValue (position < 0.5f ? 1.0f : 0.0f, false);
                // The preset field is only typed its text as shown, because a name is taken as it
                // stands: case or space variants would be different names.
                const auto again = typeInto (*p, p == &preset ? shown : typed);
                EXPECT_TRUE (sameReading (again, shown))
                    << p->getName() << " at " << position << ": \"" << typed << "\" shows \"" << again
                    << "\", not \"" << shown << "\"";
            }
        }
    }
}

TEST_F (ShippedParameters, OtherSpellingsOfAValueAreReadAsThePluginShowsIt)
{
    struct Case { const char* parameter; const char* typed; const char* shown; };
    // Typed text may carry its unit in any case, and "k" means thousands. Values past the range
    // clamp: "9k" gives the top of the range, and "150%" gives 100%. Tone shares are scaled to
    // their sum: "1/3" gives 1 / (1 + 3) = 25%, shown as "25/75". Switches take words or 0, and
    // choice names ignore case and spaces.
    const Case cases[] = {
        { "Tone High-Pass",       "1.8kHz",      "1.8kHz" },
        { "Tone High-Pass",       "1.8 k",       "1.8kHz" },
        { "Tone High-Pass",       "1800",        "1.8kHz" },
        { "Tone High-Pass",       "1800 Hz",     "1.8kHz" },
        { "Tone High-Pass",       "1.8KHZ",      "1.8kHz" },
        { "Tone High-Pass",       " 700 hz ",    "700Hz" },
        { "Tone High-Pass",       "9k",          "2.6kHz" },    // the top of the range
        { "Bass Frequency",       "2k",          "1kHz" },
        { "Bass Frequency",       "0.5k",        "500Hz" },
        { "Low Cut Frequency",    ".1k",         "100Hz" },
        { "Bass Gain",            "-6 dB",       "-6.0 dB" },
        { "Bass Gain",            "\xe2\x88\x92" "6dB", "-6.0 dB" },   // a typographic minus
        { "Bass Gain",            "+3.25",       "+3.3 dB" },
        { "Compressor Threshold", "-30",         "-30.0 dB" },
        { "Preamp Gain",          "12.5DB",      "12.5 dB" },
        { "Bass Q",               "1.5",         "1.50" },
        { "Drive",                "45%",         "45%" },
        { "Drive",                "45 %",        "45%" },
        { "Drive",                "45",          "45%" },
        { "Mix",                  "150%",        "100%" },
        { "Tone",                 "55/45",       "55/45" },
        { "Tone",                 "50 / 50",     "50/50" },
        { "Tone",                 "55%/45%",     "55/45" },
        { "Tone",                 "1/3",         "25/75" },     // a share of a whole
        { "Tone",                 "30%",         "70/30" },     // the second share alone
        { "Output Volume",        "-inf",        "-inf." },
        { "Output Volume",        "-INF dB",     "-inf." },
        { "Output Volume",        "-6",          "-6.0 dB" },
        { "Output Volume",        "20 dB",       "+12.0 dB" },
        { "Low Cut",              "On",          "On" },
        { "Low Cut",              "OFF",         "Off" },
        { "Hi Cut",               "yes",         "On" },
        { "Hi Cut",               "0",           "Off" },
        { "Processing Quality",   "very high",   "Very High" },
        { "Processing Quality",   "ULTRA",       "Ultra" },
        { "Processing Quality",   "VeryHigh",    "Very High" },
    };

    for (const auto& c : cases)
    {
        auto& p = named (c.parameter);
        // Starting mid-range lets a clamp to either end show.
        p.setNormalisedValue (0.5f, false);
        EXPECT_EQ (typeInto (p, juce::String::fromUTF8 (c.typed)), juce::String (c.shown)) << c.parameter << ": \"" << c.typed << "\"";
    }

    // Tone High-Pass still holds its last case, "9k", which clamps to the top of its range: 2622,
    // shown as "2.6kHz".
    EXPECT_FLOAT_EQ (named ("Tone High-Pass").getValue(), 2622.0f);
    EXPECT_EQ (typeInto (preset, " Crunch 7 "), " Crunch 7 ") << "a name is taken as it stands";
}

TEST_F (ShippedParameters, TextThatIsNoValueChangesNothing)
{
    struct Case { const char* parameter; const char* typed; };
    // Refused: units of another parameter, non-finite words, exponents, repeated signs or points,
    // trailing letters, a decimal comma, and a missing number. For Tone, a missing share, a
    // negative or zero total, or three shares is refused. Switches accept neither 2 nor 0.7, and
    // choices are not taken by number.
    const Case cases[] = {
        { "Drive", "abc" }, { "Drive", "" }, { "Drive", "   " }, { "Drive", "45 dB" }, { "Drive", "1.8kHz" },
        { "Drive", "nan" }, { "Drive", "inf" }, { "Drive", "-inf" }, { "Drive", "1e3" }, { "Drive", "--5" },
        { "Drive", "1.2.3" }, { "Drive", "12abc" }, { "Drive", "k" }, { "Drive", "." }, { "Drive", "-" },
        { "Drive", "5,5" }, { "Drive", "%" },
        { "Tone High-Pass", "1.8 kdB" }, { "Tone High-Pass", "1.8M" }, { "Tone High-Pass", "kHz" },
        { "Tone High-Pass", "1.8 k k" },
        { "Bass Gain", "6 %" },
        { "Tone", "55/" }, { "Tone", "/45" }, { "Tone", "-10/110" }, { "Tone", "0/0" }, { "Tone", "55/45/0" },
        { "Tone", "abc" },
        { "Output Volume", "inf" }, { "Output Volume", "-inf Hz" }, { "Output Volume", "-infx" },
        { "Low Cut", "maybe" }, { "Low Cut", "2" }, { "Low Cut", "" }, { "Low Cut", "0.7" },
        { "Processing Quality", "Extreme" }, { "Processing Quality", "2" }, { "Processing Quality", "0.5" },
        { "Processing Quality", "" },
    };

    for (const auto& c : cases)
    {
        auto& p = named (c.parameter);
        // The same starting value for every case, so the text before and after can be compared.
        p.setNormalisedValue (0.37f, false);
        const auto before = p.getText();
        EXPECT_EQ (typeInto (p, c.typed), "(refused)") << c.parameter << ": \"" << c.typed << "\"";
        EXPECT_EQ (p.getText(), before) << c.parameter << ": \"" << c.typed << "\"";
    }
}

// Stored files hold plain numbers and are read as they always were.
TEST_F (ShippedParameters, PresetsKeepTheirPlainReading)
{
    auto& drive = named ("Drive");
    // setValueFromString is the plain reader: "abc" gives 0 instead of a refusal.
    drive.setValueFromString ("abc", false);
    EXPECT_EQ (drive.getValue(), 0.0f);

    auto& highPass = named ("Tone High-Pass");
    // The number is kept as written, not rounded to what the display shows.
    highPass.setValueFromString ("1800.5", false);
    EXPECT_EQ (highPass.getValue(), 1800.5f);
}

// Digits beyond the range of a double: too small reads as zero, too large as the largest number,
// each with its sign, and then the parameter's own range decides.
TEST_F (ShippedParameters, NumbersBeyondADoubleAreClampedByTheParameter)
{
    // 400 zeros put tiny below the smallest double and huge above the largest.
    const auto zeros = juce::String::repeatedString ("0", 400);
    const auto tiny = "0." + zeros + "1";
    const auto huge = "1" + zeros;

    struct Case { const char* parameter; juce::String typed; const char* shown; };
    // Hi Cut runs from 1.5kHz to 8kHz and Bass Gain from -24 to +24 dB. Tiny values and negatives
    // of either size clamp into range with their sign, and a tiny share against a huge one gives
    // 0/100.
    const Case cases[] = {
        { "Hi Cut Frequency", tiny,               "1.5kHz" },
        { "Hi Cut Frequency", "-" + tiny,         "1.5kHz" },
        { "Hi Cut Frequency", tiny + " kHz",      "1.5kHz" },
        { "Hi Cut Frequency", huge,               "8kHz" },
        { "Hi Cut Frequency", "-" + huge,         "1.5kHz" },
        { "Mix",              tiny,               "0%" },
        { "Mix",              "-" + tiny,         "0%" },
        { "Mix",              tiny + "%",         "0%" },
        { "Mix",              huge + "%",         "100%" },
        { "Mix",              "-" + huge,         "0%" },
        { "Bass Gain",        tiny,               "0 dB" },
        { "Bass Gain",        "-" + tiny,         "0 dB" },
        { "Bass Gain",        huge,               "+24.0 dB" },
        { "Bass Gain",        "-" + huge,         "-24.0 dB" },
        { "Tone",             tiny + "/" + huge,  "0/100" },
        { "Tone",             huge + "/" + tiny,  "100/0" },
        { "Output Volume",    tiny,               "0 dB" },
        { "Compressor Threshold", "-" + tiny,     "0 dB" },
    };

    for (const auto& c : cases)
    {
        auto& p = named (c.parameter);
        p.setNormalisedValue (0.5f, false);
        EXPECT_EQ (typeInto (p, c.typed), juce::String (c.shown)) << c.parameter << ": \"" << c.typed.substring (0, 12) << "...\"";
        // -0.0 equals 0.0, so signbit is needed to catch a negative zero left by a tiny negative
        // number.
        EXPECT_FALSE (std::signbit (p.getValue()) && p.getValue() == 0.0f) << c.parameter << " keeps a negative zero";
    }
}
