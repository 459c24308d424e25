/*
 * Builds one column of a tag browser: a header of label and small buttons, and a vertically
 * scrolling list of tag buttons. CategoryButton is the header, ItemButton is one tag, and
 * CategoryComponent owns both and forwards every click to its Listener list. A tag click advances
 * the button's state before listeners are told, and the listeners get the tag's index within the
 * current order. The colours of a tag come from colour ids looked up in whichever look-and-feel
 * the button finds among its ancestors.
 */
#include "browser/CategoryComponent.h"
#include "browser/BrowserIcons.h"

using namespace juce;

namespace
{
// Header strip height in pixels; the list viewport starts 1 px below it.
constexpr int headerHeight = 22;
constexpr int itemHeight = 20;
// One pixel more than itemHeight, leaving a 1 px gap between consecutive tag buttons.
constexpr int itemPitch = 21;

// Colour ids for the look-and-feel, paired as button and text colour for each tag state.
enum TagColourIds
{
    offButton = 0x0f007009, offText = 0x0f007006,
    onButton = 0x0f00700a, onText = 0x0f007007,
    mixedButton = 0x0f00700b, mixedText = 0x0f007008
};
}

//==============================================================================
Font CategoryComponent::CategoryButton::LF::getLabelFont (Label&)
{
    // Only the header label uses this look-and-feel, so only its text turns bold.
    return getDefaultBoldFont();
}

CategoryComponent::CategoryButton::AnyAllButtonLF::AnyAllButtonLF()
{
    // Button and text colours are set identically for on and off, so the toggle shows its state
    // only through its text.
    const auto button = Colour (0xff828282).brighter (0.1f);
    const auto text = Colour::greyLevel (0.1f);
    setColour (TextButton::buttonColourId, button);
    setColour (TextButton::buttonOnColourId, button);
    setColour (TextButton::textColourOffId, text);
    setColour (TextButton::textColourOnId, text);
}

Font CategoryComponent::CategoryButton::AnyAllButtonLF::getTextButtonFont (TextButton&, int)
{
    // A small, slightly spread font that fits the 14 px high toggle.
    return getDefaultFont().withHeight (11.0f).withExtraKerningFactor (0.05f);
}

CategoryComponent::CategoryButton::CategoryButton (const String& name, int id)
    : categoryName (name), categoryId (id)
{
    // Shows the name in capitals while getCategoryName keeps the original spelling for lookups.
    label.setText (name.toUpperCase(), dontSendNotification);
    label.setJustificationType (Justification::centredLeft);
    label.setLookAndFeel (&lf.get());
    // Clicks pass through the label to the header, which sits under the label across its whole
    // area.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    // The header buttons get the default grey hover colour.
    BrowserIcons::setButtonImages (moveLeftButton, BrowserIcons::moveLeft);
    BrowserIcons::setButtonImages (moveRightButton, BrowserIcons::moveRight);
    BrowserIcons::setButtonImages (addTagButton, BrowserIcons::plus);
    // Both move buttons start hidden; setHeaderButtonsVisible in the owning column decides whether
    // they show.
    for (auto* b : { &moveLeftButton, &moveRightButton })
    {
        b->setSize (16, 16);
        b->setWantsKeyboardFocus (false);
        addChildComponent (b);
    }
    // The add-tag button also starts hidden and shows only through setAddTagButtonVisible.
    addTagButton.setWantsKeyboardFocus (false);
    addChildComponent (addTagButton);

    // Made, styled and listened to but kept off the header, so every column filters in ANY mode.
    anyAllButton.setSize (40, 14);
    // The look-and-feel is shared among all headers through the shared resource pointer.
    anyAllButton.setLookAndFeel (&anyAllLf.get());
}

CategoryComponent::CategoryButton::~CategoryButton()
{
    // Both components are detached from the shared look-and-feels before they are destroyed.
    label.setLookAndFeel (nullptr);
    anyAllButton.setLookAndFeel (nullptr);
}

void CategoryComponent::CategoryButton::enablementChanged()
{
    // Overrides whatever visibility setHeaderButtonsVisible gave the left-move button, so a
    // disabled header has no move-left button at all.
    moveLeftButton.setVisible (isEnabled());
    resized();
}

// Places buttons from the right edge leftward, each relative to its neighbour, so the order of
// these steps matters.
void CategoryComponent::CategoryButton::resized()
{
    const int w = getWidth();
    // Hidden buttons keep their old position; moveLeft still uses moveRight's x even when
    // moveRight is hidden.
    if (moveRightButton.isVisible())
        moveRightButton.setTopRightPosition (w - 1, 3);
    if (moveLeftButton.isVisible())
        moveLeftButton.setTopRightPosition (moveRightButton.getX(), 3);
    // Kept 4 px left of the move-left button, one pixel lower to centre its 14 px height.
    if (anyAllButton.isVisible())
        anyAllButton.setTopRightPosition (moveLeftButton.getX() - 4, 4);
    // Takes the same top-right corner as the move-right button; the two are meant to show in
    // different uses of the column.
    if (addTagButton.isVisible())
        addTagButton.setBounds (w - 19, 1, 18, 18);
    // The label spans the whole header, with the buttons drawn above it because they were added
    // later.
    label.setBounds (getLocalBounds());
}

//==============================================================================
CategoryComponent::ItemButton::ItemButton (const String& tagText, int id, int initial, int count, bool marker)
    : TextButton (tagText), tagId (id), state (initial), stateCount (count), initialState (initial), showChangeMarker (marker),
      changeMarker (BrowserIcons::recoloured (BrowserIcons::changeMarker, Colour (0xffe85100).brighter (0.5f)))
{
    // Tag buttons never take focus, so keys stay with the component that had them.
    setWantsKeyboardFocus (false);
    // Clicks on the marker go through to the button underneath.
    changeMarker->setInterceptsMouseClicks (false, false);
    // Starts hidden; updateColours shows it only once the state differs from the initial one.
    addChildComponent (*changeMarker);
    // Sets the colours at once; they are read again when the button gets a look-and-feel from a
    // parent.
    updateColours();
}

CategoryComponent::ItemButton::~ItemButton() = default;

void CategoryComponent::ItemButton::setState (int newState)
{
    // No range check: a value outside 0 to stateCount - 1 falls through to the off colours.
    state = newState;
    updateColours();
}

// The colours come from the look-and-feel of the column's browser, which the button only reaches
// once it sits inside it; a host never makes the product's look the default of its process.
void CategoryComponent::ItemButton::lookAndFeelChanged()
{
    TextButton::lookAndFeelChanged();
    updateColours();
}

void CategoryComponent::ItemButton::parentHierarchyChanged()
{
    // Being added to a new parent can change which look-and-feel the button inherits, so the
    // colours are looked up again.
    TextButton::parentHierarchyChanged();
    updateColours();
}

void CategoryComponent::ItemButton::updateColours()
{
    // Off is the default, and covers fixed (one-state) tags too.
    int buttonColour = offButton, textColour = offText;
    // Two-state tags use 1 for on; three-state tags use 1 for mixed and 2 for on. For example,
    // stateCount 3 with state 1 gives the mixed pair.
    if (stateCount == 2)
    {
        if (state == 1)
            buttonColour = onButton, textColour = onText;
    }
    else if (state == 2)
        buttonColour = onButton, textColour = onText;
    else if (state == 1)
        buttonColour = mixedButton, textColour = mixedText;

    // Copied into the button's own colours so that later look-and-feel changes do not apply until
    // this runs again.
    setColour (TextButton::buttonColourId, getLookAndFeel().findColour (buttonColour));
    setColour (TextButton::textColourOffId, getLookAndFeel().findColour (textColour));
    // Example: a tag created with state 0 and clicked once to 1 shows the marker; clicking it back
    // to 0 hides it again.
    changeMarker->setVisible (showChangeMarker && state != initialState);
}

void CategoryComponent::ItemButton::resized()
{
    // Square marker inset 2 px at the left; for the 20 px item height it is 16 x 16 at (2, 2).
    const int side = getHeight() - 4;
    changeMarker->setTransformToFit (Rectangle<int> (2, 2, side, side).toFloat(), RectanglePlacement::centred);
}

//==============================================================================
CategoryComponent::CategoryComponent (const String& categoryName, int categoryId, bool markers)
    : header (categoryName, categoryId), showChangeMarkers (markers)
{
    addAndMakeVisible (header);
    // Vertical scroll bar only; the tag buttons are sized to the column width in layoutItems.
    viewport.setScrollBarsShown (true, false);
    // false: content is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&content, false);
    // A click on a tag would otherwise leave the keys with the column's scroller, away from the
    // results' arrow keys and from the name being typed in Save As.
    viewport.setWantsKeyboardFocus (false);
    addAndMakeVisible (viewport);

    // The column listens to its own header buttons and turns their clicks into Listener calls in
    // buttonClicked.
    header.getMoveLeftButton().addListener (this);
    header.getMoveRightButton().addListener (this);
    header.getAddTagButton().addListener (this);
    header.getAnyAllButton().addListener (this);
    // Move and ALL/ANY buttons are shown from the start; the add-tag button stays hidden.
    setHeaderButtonsVisible (true);
}

CategoryComponent::~CategoryComponent()
{
    // Deletes the tag buttons first, each leaving content while content still exists.
    items.clear();
}

void CategoryComponent::addItem (const String& text, int tagId, int state, int stateCount)
{
    // The column owns the button; the same showChangeMarkers setting goes to every tag.
    auto* item = items.add (new ItemButton (text, tagId, state, stateCount, showChangeMarkers));
    item->addListener (this);
    // A button is effectively disabled if the column or one of its ancestors is disabled.
    item->setEnabled (true);
    content.addAndMakeVisible (item);
    // Runs a full layout per added item; before the first resized the viewport has no height, so
    // the buttons get the narrower width that leaves room for a scroll bar until resized runs.
    layoutItems();
}

void CategoryComponent::sortItems()
{
    // Reorders the owned array itself, so indices passed to tagClicked and taken by getTagId refer
    // to the sorted order from now on.
    std::sort (items.begin(), items.end(),
               [] (const ItemButton* a, const ItemButton* b) { return a->getButtonText().compare (b->getButtonText()) < 0; });
    layoutItems();
}

int CategoryComponent::getTagId (int index) const
{
    // OwnedArray indexing gives null for an out-of-range index, which the ternary turns into 0.
    auto* item = items[index];
    return item != nullptr ? item->getTagId() : 0;
}

int CategoryComponent::getTagState (int index) const
{
    auto* item = items[index];
    return item != nullptr ? item->getState() : 0;
}

void CategoryComponent::setAllMode (bool all)
{
    // Sent without notification, so a mode set from outside raises no modeChanged.
    header.getAnyAllButton().setToggleState (all, dontSendNotification);
}

void CategoryComponent::setHeaderButtonsVisible (bool shouldBeVisible)
{
    header.getMoveLeftButton().setVisible (shouldBeVisible);
    header.getMoveRightButton().setVisible (shouldBeVisible);
    header.getAnyAllButton().setVisible (shouldBeVisible);
    // Lays the header out again so the buttons still showing take their places.
    header.resized();
}

void CategoryComponent::setAddTagButtonVisible (bool shouldBeVisible)
{
    header.getAddTagButton().setVisible (shouldBeVisible);
    header.resized();
}

void CategoryComponent::buttonClicked (Button* b)
{
    // Header buttons are matched by address first; any other button is taken as a tag.
    if (b == &header.getMoveLeftButton())
        listeners.call ([this] (Listener& l) { l.moveLeftClicked (this); });
    else if (b == &header.getMoveRightButton())
        listeners.call ([this] (Listener& l) { l.moveRightClicked (this); });
    else if (b == &header.getAddTagButton())
        listeners.call ([this] (Listener& l) { l.addTagClicked (this); });
    else if (b == &header.getAnyAllButton())
    {
        // The toggle has already flipped when the click arrives, so its new state is what
        // listeners get.
        const bool all = b->getToggleState();
        listeners.call ([this, all] (Listener& l) { l.modeChanged (this, all); });
    }
    else if (auto* item = dynamic_cast<ItemButton*> (b))
    {
        // Fixed tags (one state) ignore clicks.
        if (item->getStateCount() < 2)
            return;

        // Cycles 0, 1, 2, 0 for three states and 0, 1, 0 for two.
        item->setState ((item->getState() + 1) % item->getStateCount());
        // Read before listeners run, because a listener may delete this column and its items.
        const int index = items.indexOf (item);
        // A listener may rebuild the columns and so delete this one.
        Component::BailOutChecker checker (this);
        listeners.callChecked (checker, [this, index] (Listener& l) { l.tagClicked (this, index); });
    }
}

void CategoryComponent::paint (Graphics& g)
{
    // Fills the whole column with a rounded rectangle of corner size 1.5.
    DefaultLookAndFeel::fillRoundedRectangle (g, getLocalBounds(), findColour (0x0f007003), 1.5f);
}

void CategoryComponent::resized()
{
    header.setBounds (0, 0, getWidth(), headerHeight);
    // Starts 1 px under the header and leaves 4 px at the bottom; jmax keeps the height from going
    // negative in a very short column.
    viewport.setBounds (0, headerHeight + 1, getWidth(), jmax (0, getHeight() - headerHeight - 5));
    // Runs after the viewport is sized, because layoutItems decides whether to make room for a
    // scroll bar by the viewport's height.
    layoutItems();
}

void CategoryComponent::layoutItems()
{
    // No gap after the last button; an empty column gives -1, clamped to 0.
    const int contentHeight = jmax (0, items.size() * itemPitch - 1);
    // Example: 10 tags need 209 px, so a 180 px viewport scrolls and the buttons narrow to leave
    // room for the scroll bar.
    const bool scrolls = contentHeight > viewport.getHeight();
    const int buttonWidth = scrolls ? getWidth() - 5 - viewport.getScrollBarThickness() : getWidth() - 8;
    // Content takes the full column width and exactly the buttons' height, which sets the scroll
    // range.
    content.setSize (getWidth(), contentHeight);

    // Buttons sit at a 4 px left inset, one itemPitch apart in the current item order.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setBounds (4, itemPitch * i, buttonWidth, itemHeight);
}
