// The "GPI" tab of the global settings: an empty 1360 x 663 page until its own form and behaviour replace it.
#pragma once

#include <QWidget>

class EditorWindow;
class VeskMemAPI;

class GPISettingsTab : public QWidget
{
    Q_OBJECT

public:
    GPISettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
};
