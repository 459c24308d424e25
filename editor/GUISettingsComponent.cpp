/*
 * Lists every skin file the editor reports, with its preview picture and that picture's size,
 * sorted narrowest first, and offers them in a combo. chooseDefaultSkin picks the starting skin
 * from the sorted list and the main display's user area. selectSkin and combo changes show a skin
 * and tell the listeners. At construction the stored skin name is shown without notifying anyone.
 */
#include "editor/GUISettingsComponent.h"

#include "editor/BasePluginEditor.h"
#include "core/platform/FileNameBytes.h"

namespace
{
std::optional<juce::Rectangle<int>> mainDisplayUserArea()
{
    // Without a display (a headless machine) there is no user area and no skin fits.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;
    return std::nullopt;
}
}

GUISettingsComponent::GUISettingsComponent (BasePluginEditor& owner)
    : editor (owner)
{
    for (const auto& file : editor.getSkinFiles())
    {
        SkinRecord record;
        record.name = fileNameWithoutExtension (file);
        record.picture = editor.loadSkinPicture (record.name);
        // The size comes from the preview picture, so a picture that failed to load gives empty
        // bounds.
        record.bounds = record.picture.getBounds();
        skins.add (record);

        // Sorting after each add keeps the list ordered by width at every step, and the stable
        // sort keeps skins of equal width in file order.
        std::stable_sort (skins.begin(), skins.end(), [] (const SkinRecord& a, const SkinRecord& b)
        {
            return a.bounds.getWidth() < b.bounds.getWidth();
        });
    }

    workOutDefaultSkinName();

    PopupMenuEx menu;
    // Menu item ids are the record indices, so a combo index maps straight to an entry in skins.
    for (int i = 0; i < skins.size(); ++i)
        menu.addItem (i, skins.getReference (i).name, false, true);
    skinCombo.setMenu (menu, false);
    skinCombo.addListener (this);
    skinCombo.setSize (150, 20);

    sizeLabel.setBorderSize ({ 0, 0, 0, 0 });
    sizeLabel.setJustificationType (juce::Justification::centredRight);
    sizeLabel.changeWidthToFitText (20);

    row.setOrientation (ComponentRow::horizontal);
    row.setSpacing (6);
    row.addAndMakeVisible (sizeLabel);
    row.addAndMakeVisible (skinCombo);
    row.layout();
    addAndMakeVisible (row);

    selectSkin (editor.getStoredSkinName(), false);
    setSize (0, 20);
}

GUISettingsComponent::~GUISettingsComponent()
{
    skinCombo.removeListener (this);
}

juce::String GUISettingsComponent::chooseDefaultSkin (const juce::Array<SkinRecord>& records,
                                                      std::optional<juce::Rectangle<int>> userArea)
{
    if (records.isEmpty())
        return {};

    // A skin whose picture could not be read (a damaged archive, a FIFO) sorts first with no size:
    // it is nobody's default while a readable one is installed.
    int smallest = 0;
    while (smallest < records.size() - 1 && records.getReference (smallest).bounds.isEmpty())
        ++smallest;

    // The search runs from the widest skin down and stops before smallest. With widths 400, 600
    // and 900 and a user area of 1000 by 700, 900 is taken if its picture is at most 700 high,
    // else 600 is tried. If neither fits, the 400 skin is returned whether or not it fits.
    if (userArea.has_value())
        for (int i = records.size(); --i > smallest;)
            if (userArea->contains (records.getReference (i).bounds))
                return records.getReference (i).name;

    // When every picture is empty, smallest stops at the last record, and that record is returned.
    return records.getReference (smallest).name;
}

const juce::String& GUISettingsComponent::workOutDefaultSkinName()
{
    defaultSkinName = chooseDefaultSkin (skins, mainDisplayUserArea());
    return defaultSkinName;
}

void GUISettingsComponent::selectSkin (const juce::String& name, bool notify)
{
    for (int i = 0; i < skins.size(); ++i)
    {
        // The first case-insensitive match wins, so of two names differing only in case, the
        // earlier and narrower one is shown.
        if (skins.getReference (i).name.equalsIgnoreCase (name))
        {
            skinCombo.setSelectedIndex (i, false);

            if (notify)
                listeners.call ([this] (Listener& l) { l.skinSelected (this); });
            return;
        }
    }
}

const GUISettingsComponent::SkinRecord* GUISettingsComponent::getSelectedRecord() const
{
    const int index = skinCombo.getSelectedIndex();
    // An index outside the list, such as when nothing is selected, gives null.
    return juce::isPositiveAndBelow (index, skins.size()) ? &skins.getReference (index) : nullptr;
}

void GUISettingsComponent::addListener (Listener* l)    { listeners.add (l); }
void GUISettingsComponent::removeListener (Listener* l) { listeners.remove (l); }

void GUISettingsComponent::comboBoxButtonChanged (ComboBoxButton* combo)
{
    const int index = combo->getSelectedIndex();
    // A user's pick goes through selectSkin with notify, so listeners hear of it; indices outside
    // the list are ignored.
    if (juce::isPositiveAndBelow (index, skins.size()))
        selectSkin (skins.getReference (index).name, true);
}

// The label is as wide as its text in the font of the look it draws with.
void GUISettingsComponent::lookAndFeelChanged()
{
    look.changed (*this);
    resized();
}

void GUISettingsComponent::parentHierarchyChanged()
{
    if (look.changed (*this))
        resized();
}

void GUISettingsComponent::resized()
{
    sizeLabel.changeWidthToFitText (20);
    row.layout();
    row.setCentrePosition (getLocalBounds().getCentre());
}
