// The patch view: a tab bar with "Input Patch" and "Output Patch" over the two patch tabs. Both tabs are
// built with the view and only shown and hidden, so a hidden tab keeps following its parameters. The view
// itself observes nothing. GUI thread only.
#pragma once

#include "EditorView.h"

class InputPatchTab;
class OutputPatchTab;
class Ui_PatchView;

class PatchView : public EditorView
{
    Q_OBJECT

public:
    PatchView(EditorWindow* window, VeskMemAPI* memAPI);
    ~PatchView() override;
    PatchView(const PatchView&) = delete;
    PatchView& operator=(const PatchView&) = delete;

    Ui_PatchView* form() const { return m_pUi; }
    int currentTab() const { return m_currentTab; }
    InputPatchTab* inputPatchTab() const { return m_pInputPatchTab; }
    OutputPatchTab* outputPatchTab() const { return m_pOutputPatchTab; }

public slots:
    // Shows the tab the tab buttons choose: 0 input, 1 output.
    void updateTab();

private:
    Ui_PatchView* m_pUi;
    int m_currentTab = -1;
    InputPatchTab* m_pInputPatchTab = nullptr;
    OutputPatchTab* m_pOutputPatchTab = nullptr;
};
