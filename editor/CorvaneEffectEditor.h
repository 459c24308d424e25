#pragma once

#include "editor/BasePluginEditor.h"
#include "engine/CorvaneEffectCoreSource.h"

/** The editor of the Corvane effect family: skins to choose from, the skin's two level meters
    following the audio, and the preset browser docked under the skin, growing the editor (and
    the host's window) while it is open.

    Message thread only; the meter levels come from the engine through atomics.
*/
class CorvaneEffectEditor : public BasePluginEditor
{
public:
    /** Below this a falling meter drops straight to 0. */
    static constexpr float meterFloor = 0.01f;
    /** Each tick of a stopped host keeps this much of a meter's level. */
    static constexpr float meterFall = 0.675f;

    CorvaneEffectEditor (BasePlugin& effect, const CorvaneEffectCoreSource& engine);
    ~CorvaneEffectEditor() override;

    /** The height of the skin's area, without the docked browser. */
    int getSkinHeight() const noexcept { return skinHeight; }
    float getLeftLevel() const noexcept { return leftLevel; }
    float getRightLevel() const noexcept { return rightLevel; }
    /** The skin's "LeftVUMeter" and "RightVUMeter", or null. */
    GFXAnimation* getLeftMeter() const noexcept { return leftMeter.getComponent(); }
    GFXAnimation* getRightMeter() const noexcept { return rightMeter.getComponent(); }

    /** The docked browser's height under a skin of that height: whole rows of 20 plus its
        toolbar. */
    static int dockedBrowserHeight (int skinHeight) noexcept { return skinHeight / 20 * 20 + 39; }

    void editorInitialised() override;
    void periodicUpdate (bool visible) override;
    void skinApplied() override;
    void browserOpened (ContentBrowser* browser) override;
    void browserClosed (ContentBrowser* browser, int previousMode, bool accepted) override;
    /** At least 780 x 250, else the editor less a margin of 60. */
    void getFloatingComponentMaxSize (int& width, int& height) const override;

private:
    void dockBrowser();

    const CorvaneEffectCoreSource& engine;
    int skinHeight = 0;
    juce::Component::SafePointer<GFXAnimation> leftMeter, rightMeter;
    float leftLevel = 0.0f, rightLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEffectEditor)
};
