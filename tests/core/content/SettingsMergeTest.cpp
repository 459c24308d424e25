#include <gtest/gtest.h>
#include "core/content/SettingsMerge.h"

namespace
{
std::unique_ptr<juce::XmlElement> xml (const char* text)
{
    auto e = juce::parseXML (juce::String (text));
    EXPECT_NE (e, nullptr) << text;
    return e;
}
}

TEST (SettingsMerge, KeepsWhatTheFileGainedAndCarriesOverOnlyThisInstancesChanges)
{
    struct Case { const char* what; const char* base; const char* ours; const char* onDisk; const char* expected; };
    const Case cases[] = {
        { "nothing changed here: the file stays as another instance wrote it",
          R"(<S><Editor warning="1"><Skin name="Small"/></Editor></S>)",
          R"(<S><Editor warning="1"><Skin name="Small"/></Editor></S>)",
          R"(<S><Editor warning="0"><Skin name="Big"/></Editor></S>)",
          R"(<S><Editor warning="0"><Skin name="Big"/></Editor></S>)" },
        { "one attribute changed here, a sibling element changed there",
          R"(<S><Editor warning="1"><Skin name="Small"/></Editor></S>)",
          R"(<S><Editor warning="0"><Skin name="Small"/></Editor></S>)",
          R"(<S><Editor warning="1"><Skin name="Big"/></Editor></S>)",
          R"(<S><Editor warning="0"><Skin name="Big"/></Editor></S>)" },
        { "entries of one list matched by position: each side keeps its own change",
          R"(<S><Q><p name="a" value="1"/><p name="b" value="1"/></Q></S>)",
          R"(<S><Q><p name="a" value="2"/><p name="b" value="1"/></Q></S>)",
          R"(<S><Q><p name="a" value="1"/><p name="b" value="3"/></Q></S>)",
          R"(<S><Q><p name="a" value="2"/><p name="b" value="3"/></Q></S>)" },
        { "an attribute removed here goes, one added there stays",
          R"(<S><Map default="yes" file="/a"/></S>)",
          R"(<S><Map default="yes"/></S>)",
          R"(<S><Map default="yes" file="/a" extra="x"/></S>)",
          R"(<S><Map default="yes" extra="x"/></S>)" },
        { "an element this instance never knew stays; one it added arrives",
          R"(<S><A/></S>)",
          R"(<S><A/><B v="1"/></S>)",
          R"(<S><A/><Newer/></S>)",
          R"(<S><A/><B v="1"/><Newer/></S>)" },
        { "the same change on both sides is written once",
          R"(<S><Skin name="Small"/></S>)",
          R"(<S><Skin name="Big"/></S>)",
          R"(<S><Skin name="Big"/></S>)",
          R"(<S><Skin name="Big"/></S>)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto merged = mergeSettingsChanges (*xml (c.base), *xml (c.ours), *xml (c.onDisk));
        ASSERT_NE (merged, nullptr);
        EXPECT_TRUE (merged->isEquivalentTo (xml (c.expected).get(), false))
            << merged->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }
}
