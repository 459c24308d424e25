#pragma once

#include "core/parameters/ParameterManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Valtrune.h"
#include "editor/BasePluginEditor.h"
#include "editor/StatusBar.h"
#include "tests/core/ScopedResourceFolder.h"
#include "tests/engine/ScopedHome.h"
#include "tests/widgets/WidgetTestHelpers.h"

namespace editortest
{
/** An editor whose skins are plain components of fixed sizes, so skin choice, sizing and
    failure handling are tested without skin archives: "Big" is 900 x 500, "Small" 600 x 350,
    any other installed name fails to build. */
class FakeSkinEditor : public BasePluginEditor
{
public:
    using BasePluginEditor::BasePluginEditor;

    std::unique_ptr<juce::Component> createSkinPanel (const juce::String& name) override
    {
        ++builds;
        lastBuilt = name;
        const auto size = sizeOf (name);
        if (size.isEmpty() && name != "Empty")
            return nullptr;

        auto panel = std::make_unique<juce::Component> ("MainEditorPanel");
        panel->setSize (size.getWidth(), size.getHeight());
        auto* lamp = new juce::Component ("MIDIActivity");
        lamp->setBounds (10, 10, 20, 20);
        panel->addAndMakeVisible (lamp);
        owned.add (lamp);
        return panel;
    }

    juce::Image loadSkinPicture (const juce::String& name) override
    {
        if (name != "Big" && name != "Small")
            return {};
        const auto size = sizeOf (name);
        return juce::Image (juce::Image::RGB, size.getWidth(), size.getHeight(), true);
    }

    static juce::Rectangle<int> sizeOf (const juce::String& name)
    {
        if (name == "Big")   return { 900, 500 };
        if (name == "Small") return { 600, 350 };
        if (name == "Huge")  return { 100000, 100000 };
        if (name == "Empty") return { 0, 0 };
        return {};
    }

    /** On a peer that draws nowhere, so the editor counts as on screen and takes real mouse input. */
    juce::ComponentPeer* createNewPeer (int style, void*) override { return new valtrune::test::NullPeer (*this, style); }

    int builds = 0;
    juce::String lastBuilt;
    juce::OwnedArray<juce::Component> owned;
};

/** Drives the real mouse path of an on-screen component: a press and release at a point of the
    peer's component. Each click is a second after the last, so none counts as a double click. */
inline void click (juce::Component& top, juce::Point<int> position,
                   juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
{
    static juce::int64 time = 1000000;
    auto* peer = top.getPeer();
    ASSERT_NE (peer, nullptr);
    time += 1000;
    const auto p = position.toFloat();
    const auto type = juce::MouseInputSource::InputSourceType::mouse;
    peer->handleMouseEvent (type, p, button, juce::MouseInputSource::defaultPressure, 0.0f, time);
    peer->handleMouseEvent (type, p, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, 0.0f, time + 50);
}

/** The centre of a component in the coordinates of another (its top-level). */
inline juce::Point<int> centreIn (juce::Component& top, juce::Component& c)
{
    return top.getLocalPoint (&c, c.getLocalBounds().getCentre());
}

/** The product with its real parameters, in temporary user and application folders, with
    optional skin files in the "Skins" folder. */
struct EditorFixture : public ::testing::Test
{
    EditorFixture()
    {
        appData().createDirectory();
    }

    juce::File appData() const { return juce::File (juce::SystemStats::getEnvironmentVariable ("VALTRUNE_APPDATA_DIR", {})); }
    juce::File skinsFolder() const { return appData().getChildFile ("Skins"); }

    /** Empty files are enough: the fake editor builds skins by name. */
    void installSkins (std::initializer_list<const char*> names)
    {
        skinsFolder().createDirectory();
        for (auto* name : names)
            skinsFolder().getChildFile (juce::String (name) + ".zorskin").replaceWithText ("x");
    }

    PluginAudioProcessor& makeProcessor()
    {
        processor = std::make_unique<PluginAudioProcessor>();
        return *processor;
    }

    BasePlugin& plugin() { return processor->getPlugin(); }

    /** A second editor on the product's plug-in object, built as the plug-in object builds its own. */
    FakeSkinEditor& makeEditor (bool skinsSelectable = true)
    {
        if (processor == nullptr)
            makeProcessor();
        editor = std::make_unique<FakeSkinEditor> (plugin(), skinsSelectable);
        editor->initialise();
        editor->sendLookAndFeelChange();
        return *editor;
    }

    Parameter& param (const juce::String& name) { return *plugin().getParameterManager().findParameterByName (name); }

    valtrune::test::ScopedHome home;
    ScopedResourceFolder resources { VALTRUNE_SOURCE_RESOURCES };
    valtrune::test::ScopedDefaultLookAndFeel laf;
    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<FakeSkinEditor> editor;

    ~EditorFixture() override
    {
        editor.reset();
        processor.reset();
    }
};
}
