// The "IO Label" page of the global settings: one label editor per audio port of the processor (Dante,
// AES/EBU and Analog, in and out). The editors bind, show and write their labels themselves; the tab only
// gives all of them one input rule, 0 to 17 printable ASCII characters. It keeps no data of its own.
// GUI thread only.
#pragma once

#include <QWidget>

class EditorWindow;
class QRegExpValidator;
class TextEditController;
class Ui_IOLabelSettingsTab;
class VeskMemAPI;

class IOLabelSettingsTab : public QWidget
{
    Q_OBJECT

public:
    // window and memAPI are kept, not used: the main window's binding pass hands the editors their memory.
    IOLabelSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    ~IOLabelSettingsTab() override;
    IOLabelSettingsTab(const IOLabelSettingsTab&) = delete;
    IOLabelSettingsTab& operator=(const IOLabelSettingsTab&) = delete;

    const Ui_IOLabelSettingsTab* ui() const { return m_pUi; }
    // The 176 label editors in member order: Dante, AES/EBU, Analog inputs, then the same outputs.
    QList<TextEditController*> labelEditors() const;
    const QRegExpValidator* labelValidator() const { return m_pValidator; }

private:
    Ui_IOLabelSettingsTab* m_pUi;
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
    QRegExpValidator* m_pValidator = nullptr;
};
