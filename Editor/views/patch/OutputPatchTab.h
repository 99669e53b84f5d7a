// The output patch tab of the patch view: an empty page of the input patch tab's size until it is built.
#pragma once

#include <QWidget>

class EditorWindow;
class VeskMemAPI;

class OutputPatchTab : public QWidget
{
    Q_OBJECT

public:
    OutputPatchTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
};
