// The "MISC" tab of the scene settings: an empty 1360 x 663 page until its own form and behaviour replace it.
// It answers the two scene-list requests the settings view passes on, and announces each, so that the
// requests can be followed until the scene list itself is built.
#pragma once

#include <QWidget>

class EditorWindow;
class VeskMemAPI;

class MISCSettingsTab : public QWidget
{
    Q_OBJECT

public:
    MISCSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);

    // Rebuilds the scene rows from the scene library.
    void setupSceneList();
    // Rebuilds the scene rows, then places the selection frame on the selected row.
    void setMISCNonSelect();

signals:
    void sceneListRebuilt();
    void selectionPlaced();
};
