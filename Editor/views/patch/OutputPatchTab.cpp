#include "OutputPatchTab.h"

OutputPatchTab::OutputPatchTab(QWidget* parent, EditorWindow*, VeskMemAPI*)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OutputPatchTab"));
    resize(1360, 663);
}
