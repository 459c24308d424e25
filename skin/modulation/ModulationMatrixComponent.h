#pragma once

#include "core/binding/GUIController.h"
#include "core/modulation/ModulationMatrix.h"
#include "skin/modulation/ModulationSlider.h"
#include "skin/displays/TextInput.h"
#include "widgets/ComboBoxEx.h"
#include "widgets/ComponentRow.h"
#include "widgets/PopupMenuEx.h"
#include "widgets/ToolbarDrawableButton.h"

class SkinSource;

/** A table of modulation routes (source, destination, amount) under a toolbar that adds, deletes
    and moves rows. It mirrors an attached ModulationMatrix; without one, rows change only the view.
    Skins place it with the tag "ModulationMatrix". Message thread only. */
class ModulationMatrixComponent : public GUIController,
                                  public juce::Component,
                                  public juce::Button::Listener,
                                  public juce::ChangeListener
{
public:
    class Row;
    class Table;

    ModulationMatrixComponent();
    ~ModulationMatrixComponent() override;

    using GUIController::configure;
    /** Reads "size" (400 x 200 without it) and "pos"; an element of another tag gets 400 x 200 only. */
    void configure (const juce::XmlElement& element, SkinSource& source);

    /** Attaches a model (not owned; null detaches) and shows its routes. */
    void setModel (ModulationMatrix* newModel);
    ModulationMatrix* getModel() const noexcept { return model; }

    /** The menu of destinations offered for a source (0..8); any other number gives the tenth menu,
        for routes without a valid source. All start empty. */
    PopupMenuEx& getDestinationMenu (int source);

    int getNumRows() const noexcept { return rows.size(); }
    Row* getRow (int index) const noexcept { return rows[index]; }
    int getSelectedRow() const noexcept { return selectedRow; }

    juce::Button& getAddButton() noexcept      { return addButton; }
    juce::Button& getDeleteButton() noexcept   { return deleteButton; }
    juce::Button& getMoveUpButton() noexcept   { return moveUpButton; }
    juce::Button& getMoveDownButton() noexcept { return moveDownButton; }
    Table& getTable() noexcept { return *table; }

    /** "+0.5000", "-0.2500", "0.0000". */
    static juce::String formatAmount (float amount);

    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

private:
    friend class Row;

    void addRow();
    void deleteSelectedRow();
    void moveSelectedRow (int step);
    void selectRow (int index);
    void rowChanged (Row&, bool amountChanged);
    void giveRowItsMenus (Row&);
    void rebuild();
    void refreshModulationDisplay();
    void refreshSelectionMarks();
    void layoutRows();
    void detachModel();

    ModulationMatrix* model = nullptr;
    int selectedRow = -1;
    ComponentRow toolbar;
    ToolbarDrawableButton addButton, deleteButton, moveUpButton, moveDownButton;
    juce::OwnedArray<Row> rows;
    std::unique_ptr<Table> table;
    PopupMenuEx sourceMenu { "controllerChoiceMenu" };
    std::array<PopupMenuEx, ModulationMatrix::numSources + 1> destinationMenus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationMatrixComponent)
};

/** One route: source and destination choosers, the amount slider and the amount as text. */
class ModulationMatrixComponent::Row : public juce::Component,
                                       public ComboBoxEx::Listener,
                                       public juce::Slider::Listener
{
public:
    static constexpr int height = 37;

    Row (ModulationMatrixComponent& owner, int index);
    ~Row() override;

    /** Shows the route without telling anyone. */
    void showRoute (const ModulationMatrix::Route&);
    ModulationMatrix::Route getShownRoute() const;

    void setRowIndex (int newIndex);
    int getRowIndex() const noexcept { return rowIndex; }
    /** Repaints only when the mark changes. */
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    void refreshAmountText();

    ComboBoxEx& getSourceBox() noexcept { return sourceBox; }
    ComboBoxEx& getDestinationBox() noexcept { return destinationBox; }
    ModulationSlider& getAmountSlider() noexcept { return amountSlider; }
    TextInput& getAmountText() noexcept { return amountText; }

    void comboBoxExChanged (ComboBoxEx*) override;
    void sliderValueChanged (juce::Slider*) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    ModulationMatrixComponent& owner;
    bool selected = false;
    int rowIndex;
    ComboBoxEx sourceBox, destinationBox;
    ModulationSlider amountSlider;
    TextInput amountText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
};

/** The scrolling area of the rows under a header, in a decorative frame. */
class ModulationMatrixComponent::Table : public juce::Component
{
public:
    static constexpr int headerHeight = 19;

    Table();
    ~Table() override;

    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getRowArea() noexcept { return rowArea; }

    void resized() override;

private:
    struct RowArea : public juce::Component
    {
        void paint (juce::Graphics&) override;
        void resized() override;
    };

    struct Shape : public juce::Component
    {
        Shape() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
    };

    struct Header : public juce::Component
    {
        void paint (juce::Graphics&) override;
    };

    juce::Viewport viewport;
    RowArea rowArea;
    Shape shape;
    Header header;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Table)
};
