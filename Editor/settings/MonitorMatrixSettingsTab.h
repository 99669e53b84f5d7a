// The "Monitor Matrix" tab of the scene settings: an empty 1360 x 663 page until its own form and behaviour
// replace it.
#pragma once

#include <QWidget>

class EditorWindow;
class VeskMemAPI;

class MonitorMatrixSettingsTab : public QWidget
{
    Q_OBJECT

public:
    MonitorMatrixSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
};
