#include "browser/ContentTagEditor.h"
#include "browser/ContentBrowser.h"

ContentTagEditor::ContentTagEditor (ContentBrowser& owner, bool adding)
    : browser (owner), addingAllowed (adding)
{
    tickedTags = browser.getFilters().getSelectedTags();
}

ContentTagEditor::~ContentTagEditor() = default;

void ContentTagEditor::rebuild()
{
}
