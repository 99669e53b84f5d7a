// Base of the eight views: a child of the main window covering the view area below the title bar, hidden
// until the window shows it.
#pragma once

#include <QWidget>

class EditorWindow;
class VeskMemAPI;

class EditorView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kX = 0;
    static constexpr int kY = 34;
    static constexpr int kWidth = 1360;
    static constexpr int kHeight = 726;

    EditorView(EditorWindow* window, VeskMemAPI* memAPI);

    EditorWindow* window() const { return m_pWindow; }
    VeskMemAPI* memAPI() const { return m_pMemAPI; }

private:
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
};
