// The "System" tab of the scene settings: an empty 1360 x 663 page until its own form and behaviour replace
// it.
#pragma once

#include <QWidget>

class EditorWindow;
class VeskMemAPI;

class SystemSettingsTab : public QWidget
{
    Q_OBJECT

public:
    SystemSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
};
