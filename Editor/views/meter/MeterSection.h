// The meter bridge below the title bar, shown with the Main and Sub views. Empty until the meter section
// replaces it.
#pragma once

#include <QWidget>

class EditorWindow;
class VeskMemAPI;

class MeterSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 1360;
    static constexpr int kHeight = 200;

    MeterSection(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);

private:
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
};
