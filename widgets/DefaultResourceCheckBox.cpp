/*
 * Keeps a check box and a path field in step: the path is enabled only while the box is ticked,
 * and unticking clears it. Box clicks and path edits both notify listeners, and setFile notifies
 * only on request.
 */
#include "widgets/DefaultResourceCheckBox.h"

using namespace juce;

DefaultResourceCheckBox::DefaultResourceCheckBox (const String& text)
    : box (text)
{
    addAndMakeVisible (box);
    addAndMakeVisible (path);
    box.addListener (this);
    path.addListener (this);
    update();
}

DefaultResourceCheckBox::~DefaultResourceCheckBox()
{
    box.removeListener (this);
    path.removeListener (this);
}

void DefaultResourceCheckBox::update()
{
    path.setEnabled (box.isChecked());

    if (! box.isChecked())
        path.setFile (File(), false);
}

void DefaultResourceCheckBox::setFile (const File& file, bool notify)
{
    // dontSendNotification keeps buttonClicked from firing here, so listeners hear at most once,
    // through notify.
    box.setChecked (file != File(), dontSendNotification);
    path.setFile (file, false);
    update();

    if (notify)
        notifyListeners();
}

void DefaultResourceCheckBox::notifyListeners()
{
    // The BailOutChecker stops the callbacks if a listener deletes this component.
    listeners.callChecked (BailOutChecker (this), [this] (Listener& l) { l.resourceCheckBoxChanged (this); });
}

void DefaultResourceCheckBox::addListener (Listener* l) { listeners.add (l); }
void DefaultResourceCheckBox::removeListener (Listener* l) { listeners.remove (l); }

void DefaultResourceCheckBox::buttonClicked (Button*)
{
    update();
    notifyListeners();
}

void DefaultResourceCheckBox::pathChanged (PathComponent*)
{
    notifyListeners();
}

// The box is as wide as its text in the font of the look it draws with.
void DefaultResourceCheckBox::lookAndFeelChanged()
{
    look.changed (*this);
    resized();
}

void DefaultResourceCheckBox::parentHierarchyChanged()
{
    if (look.changed (*this))
        resized();
}

void DefaultResourceCheckBox::resized()
{
    box.changeWidthToFitText (getHeight());
    box.setTopLeftPosition (0, 0);
    // The path gets the width left after the box and a 6-pixel gap, e.g. width 200 and box 60 give
    // w 134 at x 66.
    const int w = jmax (0, getWidth() - 6 - box.getWidth());
    path.setBounds (getWidth() - w, 0, w, getHeight());
}
