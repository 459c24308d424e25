#pragma once

#include "core/binding/GUIController.h"
#include <juce_gui_basics/juce_gui_basics.h>

class SkinSource;

/** Shows a MIDI note (0..127) of an integer or note parameter as three picture cells side by
    side: the letter, the accidental and the octave, each from its own film strip. Dragging
    upwards raises the note by a semitone per 20 pixels; each drag is one change gesture.

    Strips: notes (9 frames: blank, then C D E F G A B), tones (3: blank, sharp, natural) and
    octaves (13: blank, then octaves 0 to 10); the blank frame shows while disabled. Without a
    strip a cell is white with the text in black.

    Skin element "NoteDisplay": "size" (three cells across), "gfx" with "notes", "tones",
    "octaves" (each "resource"), "pos", besides the binding of GUIController.
*/
class NoteDisplay : public GUIController,
                    public juce::Component
{
public:
    NoteDisplay();
    /** Ends a drag still going on, so the host's touch is released. */
    ~NoteDisplay() override;

    using GUIController::configure;
    virtual void configure (const juce::XmlElement& element, SkinSource& source);

    /** Shows the parameter's note without writing anything back. */
    void parameterValueChanged (Parameter* parameter) override;

    /** Shows a note (clamped to 0..127); with notify, a change also goes to the parameter and
        the listeners. */
    void setNote (int newNote, bool notify);
    int getNote() const noexcept { return note; }

    /** The frames drawn in the three cells for the current note (0 while disabled). */
    int getNotesFrame() const noexcept;
    int getTonesFrame() const noexcept;
    int getOctavesFrame() const noexcept;

    juce::Rectangle<int> getNotesCell() const noexcept { return notesCell; }
    juce::Rectangle<int> getTonesCell() const noexcept { return tonesCell; }
    juce::Rectangle<int> getOctavesCell() const noexcept { return octavesCell; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void enablementChanged() override { repaint(); }
    void parentHierarchyChanged() override;

private:
    void paintCell (juce::Graphics& g, const juce::Image& strip, juce::Rectangle<int> cell, int frame,
                    const juce::String& text) const;
    void layOutCells();
    void endDrag();
    void notifyListeners (void (Listener::*callback) (GUIController*));

    juce::Image notesImage, tonesImage, octavesImage;
    juce::Rectangle<int> notesCell { 0, 0, 10, 16 }, tonesCell { 0, 0, 10, 16 }, octavesCell { 0, 0, 10, 16 };
    int cellWidth = 10, cellHeight = 16;
    double dragStartNote = 0.0;
    double dragScale = 1.0;
    int pixelsPerStep = 20;
    bool isDragging = false;
    Parameter* gestureParameter = nullptr;
    int note = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteDisplay)
};
