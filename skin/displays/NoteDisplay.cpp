/*
 * Shows a MIDI note in three cells: letter, accidental and octave, each a film-strip frame or text
 * on white. configure reads the binding, then the size, strips and position, and layOutCells sizes
 * the cells and the component from the strips. A vertical drag moves the note through setNote,
 * which writes the parameter and tells the listeners. mouseDown opens a change gesture, and
 * endDrag closes it on release, when the display leaves the screen, or in the destructor.
 * parameterValueChanged only repaints.
 */
#include "skin/displays/NoteDisplay.h"
#include "skin/panel/BaseGFXController.h"
#include "skin/panel/EditorPressFilter.h"
#include "skin/archive/SkinSource.h"
#include "core/parameters/NoteNames.h"

#include <cmath>
#include <utility>

namespace
{
constexpr int notesFrames = 9;
constexpr int tonesFrames = 3;
constexpr int octavesFrames = 13;
}

NoteDisplay::NoteDisplay()
{
    // Lays out before any skin is read, so the display starts as three 10x16 cells, 30x16 in all.
    layOutCells();
}

NoteDisplay::~NoteDisplay()
{
    // Clearing the pointer first makes the gesture end exactly once.
    if (auto* parameter = std::exchange (gestureParameter, nullptr))
        parameter->endChangeGesture();
}

void NoteDisplay::configure (const juce::XmlElement& element, SkinSource& source)
{
    // The binding is read for every tag; the cells only for "NoteDisplay".
    configureBinding (element, source.getParameterManager(), source.getEventsMap());

    if (! element.getTagName().equalsIgnoreCase ("NoteDisplay"))
        return;

    if (auto* size = BaseGFXController::findChild (element, "size"))
    {
        // The skin's width covers all three cells; integer division drops the rest, so 32 gives 10
        // each.
        cellWidth = size->getIntAttribute ("width") / 3;
        cellHeight = size->getIntAttribute ("height");
    }

    // Every cell is reset to the origin with the skin size; layOutCells then places them side by
    // side.
    notesCell = tonesCell = octavesCell = { 0, 0, cellWidth, cellHeight };

    if (auto* gfx = BaseGFXController::findChild (element, "gfx"))
    {
        const auto load = [&] (const char* tag) {
            auto* child = BaseGFXController::findChild (*gfx, tag);
            // With no such child the image is null, and the cell falls back to text.
            return child != nullptr ? source.loadImage (child->getStringAttribute ("resource")) : juce::Image();
        };

        notesImage = load ("notes");
        tonesImage = load ("tones");
        octavesImage = load ("octaves");
    }

    if (auto* pos = BaseGFXController::findChild (element, "pos"))
        setTopLeftPosition (pos->getIntAttribute ("left"), pos->getIntAttribute ("top"));

    layOutCells();
    repaint();
}

// A cell with a strip takes the strip's frame size; the cells stand side by side, and the
// display is as wide as the three and as high as the highest.
void NoteDisplay::layOutCells()
{
    if (notesImage.isValid())
        notesCell.setSize (notesImage.getWidth(), notesImage.getHeight() / notesFrames);

    tonesCell.setX (notesCell.getWidth());

    if (tonesImage.isValid())
        tonesCell.setSize (tonesImage.getWidth(), tonesImage.getHeight() / tonesFrames);

    octavesCell.setX (notesCell.getWidth() + tonesCell.getWidth());

    if (octavesImage.isValid())
        octavesCell.setSize (octavesImage.getWidth(), octavesImage.getHeight() / octavesFrames);

    setSize (notesCell.getWidth() + tonesCell.getWidth() + octavesCell.getWidth(),
             juce::jmax (notesCell.getHeight(), tonesCell.getHeight(), octavesCell.getHeight()));
}

void NoteDisplay::parameterValueChanged (Parameter* parameter)
{
    if (parameter == nullptr)
        return;

    // Only a change of note repaints.
    const int newNote = juce::jlimit (0, 127, parameter->getIntValue());

    if (newNote != note)
    {
        note = newNote;
        repaint();
    }
}

void NoteDisplay::setNote (int newNote, bool notify)
{
    newNote = juce::jlimit (0, 127, newNote);

    if (newNote == note)
        return;

    note = newNote;
    // Writing the parameter or calling the listeners may delete this display; the pointer is
    // checked before repainting.
    const SafePointer<NoteDisplay> self (this);

    if (auto* parameter = getParameter(); notify && parameter != nullptr)
    {
        parameter->setIntValue (note, true);
        notifyListeners (&Listener::controllerValueChanged);
    }

    if (self != nullptr)
        repaint();
}

int NoteDisplay::getNotesFrame() const noexcept
{
    // Adds 1 to skip the blank frame 0.
    return isEnabled() ? getLetterIndex (note) + 1 : 0;
}

int NoteDisplay::getTonesFrame() const noexcept
{
    // Natural is frame 2 and sharp frame 1.
    return isEnabled() ? (isWhiteKey (note) ? 2 : 1) : 0;
}

int NoteDisplay::getOctavesFrame() const noexcept
{
    return isEnabled() ? getOctave (note) + 1 : 0;
}

void NoteDisplay::paint (juce::Graphics& g)
{
    paintCell (g, notesImage, notesCell, getNotesFrame(), getNoteLetter (note));
    paintCell (g, tonesImage, tonesCell, getTonesFrame(), isWhiteKey (note) ? "-" : "#");
    paintCell (g, octavesImage, octavesCell, getOctavesFrame(), juce::String (getOctave (note)));
}

void NoteDisplay::paintCell (juce::Graphics& g, const juce::Image& strip, juce::Rectangle<int> cell, int frame,
                             const juce::String& text) const
{
    if (strip.isValid())
    {
        // Frames are stacked vertically, so frame n starts at n times the cell height.
        g.drawImage (strip, cell.getX(), cell.getY(), cell.getWidth(), cell.getHeight(),
                     0, frame * cell.getHeight(), cell.getWidth(), cell.getHeight());
        return;
    }

    g.setColour (juce::Colours::white);
    g.fillRect (cell);

    // A disabled text cell stays plain white, like the blank frame.
    if (isEnabled())
    {
        g.setColour (juce::Colours::black);
        g.drawText (text, cell, juce::Justification::centred, false);
    }
}

void NoteDisplay::mouseDown (const juce::MouseEvent& e)
{
    // An editor press starts no drag at all.
    if (EditorPressFilter::isEditorPress (e))
        return;

    dragStartNote = note;
    dragScale = 1.0;
    pixelsPerStep = 20;

    // A gesture opens only when the display is bound and none is open yet; an unbound display
    // still drags.
    if (auto* parameter = getParameter(); parameter != nullptr && gestureParameter == nullptr)
    {
        gestureParameter = parameter;
        parameter->beginChangeGesture();
        isDragging = true;
        notifyListeners (&Listener::controllerDragStarted);
        return;
    }

    isDragging = true;
}

void NoteDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (! isDragging)
        return;

    // Whole steps of pixels only: the division truncates toward zero before the scale applies.
    const int steps = -e.getDistanceFromDragStartY() / pixelsPerStep;
    // Example: 45 pixels up gives 45/20 = 2 steps, two semitones; 15 pixels down gives 0.
    setNote ((int) ((double) steps * dragScale + dragStartNote), true);
}

void NoteDisplay::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

// Taken off screen in the middle of a drag (the editor closed), the display hears no release.
void NoteDisplay::parentHierarchyChanged()
{
    // isShowing turns false when the display or a parent is removed or hidden.
    if (! isShowing())
        endDrag();
}

void NoteDisplay::endDrag()
{
    // Does nothing unless a drag is open, so repeated calls are harmless.
    if (! std::exchange (isDragging, false))
        return;

    if (auto* parameter = std::exchange (gestureParameter, nullptr))
    {
        parameter->endChangeGesture();
        notifyListeners (&Listener::controllerDragEnded);
    }
}

void NoteDisplay::notifyListeners (void (Listener::*callback) (GUIController*))
{
    const SafePointer<NoteDisplay> self (this);

    // Walks backwards and skips indices that a callback has removed. It stops if a callback
    // deleted the display.
    for (int i = getListeners().size(); --i >= 0;)
    {
        if (i >= getListeners().size())
            continue;

        (getListeners().getUnchecked (i)->*callback) (this);

        if (self == nullptr)
            return;
    }
}
