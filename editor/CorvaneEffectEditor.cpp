#include "editor/CorvaneEffectEditor.h"

#include "browser/ContentBrowser.h"
#include "core/pluginbase/BasePlugin.h"
#include "engine/CorvaneEffectCore.h"

CorvaneEffectEditor::CorvaneEffectEditor (BasePlugin& effect, const CorvaneEffectCoreSource& engineSource)
    : BasePluginEditor (effect, true),
      engine (engineSource)
{
}

CorvaneEffectEditor::~CorvaneEffectEditor() = default;

//==============================================================================
void CorvaneEffectEditor::editorInitialised()
{
    // Docked: a plain strip under the skin, one line above it to part it from the skin.
    if (auto* browser = getContentBrowser())
    {
        browser->setWindowed (false);
        browser->setContentBorder ({ 1, 0, 0, 0 });
        browser->setBorder ({ 2, 0, 0, 0 });
    }

    // Until a skin comes (or when none ever does) the browser docks under the empty area.
    skinHeight = getContentHeight();
    dockBrowser();
}

void CorvaneEffectEditor::skinApplied()
{
    skinHeight = getContentHeight();
    leftMeter = findAnimation ("LeftVUMeter");
    rightMeter = findAnimation ("RightVUMeter");
    dockBrowser();

    // A browser kept open across the switch (Save As) needs the window grown under the new skin
    // too, and the name typed so far takes the keys again.
    if (auto* browser = getContentBrowser(); browser != nullptr && browser->isVisible())
    {
        setEditorSize (getWidth(), skinHeight + browser->getHeight());
        if (browser->getMode() == ContentBrowser::saveAsMode && browser->getNameField().isShowing())
            browser->getNameField().grabKeyboardFocus();
    }
}

void CorvaneEffectEditor::dockBrowser()
{
    if (auto* browser = getContentBrowser())
        browser->setBounds (0, skinHeight, getWidth(), dockedBrowserHeight (skinHeight));
}

//==============================================================================
void CorvaneEffectEditor::browserOpened (ContentBrowser* browser)
{
    if (browser != nullptr && browser == getContentBrowser())
        setEditorSize (getWidth(), skinHeight + browser->getHeight());

    BasePluginEditor::browserOpened (browser);
}

void CorvaneEffectEditor::browserClosed (ContentBrowser* browser, int previousMode, bool accepted)
{
    BasePluginEditor::browserClosed (browser, previousMode, accepted);

    // Leaving Save As may have opened the browser again (it was open before), so look first.
    if (browser != nullptr && browser == getContentBrowser() && ! browser->isVisible())
    {
        setEditorSize (getWidth(), skinHeight);
        juce::Component::unfocusAllComponents();
    }
}

void CorvaneEffectEditor::getFloatingComponentMaxSize (int& width, int& height) const
{
    width = juce::jmax (getWidth() - 60, 780);
    height = juce::jmax (skinHeight - 60, 250);
}

//==============================================================================
void CorvaneEffectEditor::periodicUpdate (bool visible)
{
    BasePluginEditor::periodicUpdate (visible);

    const bool prepared = getProcessor().getPreparedFlag().load() == 1;
    if (prepared)
        if (auto* core = engine.getCore())
        {
            leftLevel = core->getMeterLeft();
            rightLevel = core->getMeterRight();
        }

    if (leftMeter != nullptr)
        leftMeter->setValue (leftLevel);
    if (rightMeter != nullptr)
        rightMeter->setValue (rightLevel);

    // A stopped host sends no more audio: the meters fall instead of freezing at the last block.
    if (! prepared)
        for (auto* level : { &leftLevel, &rightLevel })
            *level = *level > meterFloor ? *level * meterFall : 0.0f;
}
