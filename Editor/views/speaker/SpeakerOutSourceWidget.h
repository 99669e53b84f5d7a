// One output row of the speaker management view: number, display label, speaker-set letter, trim, delay and
// the EQ button with the output's EQ curve in miniature, which asks the view to open the EQ pop-up window.
// The view decides the highlighted and protected looks.
#pragma once

#include <QWidget>

#include "IMemAPIValueObserver.h"

class ColorPushButtonController;
class IMemAPI;
class QLabel;
class SpeakerManagementEqualizerGraphWidget;
class TextEditController;
class TextLabelController;

class SpeakerOutSourceWidget : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    SpeakerOutSourceWidget(IMemAPI* memory, int output, const QRect& geometry, QWidget* parent);
    ~SpeakerOutSourceWidget() override;

    void updateSpeakerSet(const QString& text);
    void updateSpMatrixOutLabel();
    void highlightSel(bool highlighted);
    void protectSel(bool protect);

    int output() const { return m_output; }
    bool isHighlighted() const { return m_highlighted; }
    bool isProtected() const { return m_protected; }
    QLabel* numberLabel() const { return m_number; }
    TextLabelController* outLabel() const { return m_outLabel; }
    TextLabelController* speakerSetLabel() const { return m_setLabel; }
    TextEditController* trimField() const { return m_trim; }
    TextEditController* delayField() const { return m_delay; }
    ColorPushButtonController* eqButton() const { return m_eqButton; }
    SpeakerManagementEqualizerGraphWidget* miniGraph() const { return m_graph; }

    // WindowText and Window of widget in all groups: white on orange when highlighted, else text on window.
    static void setPallet(QWidget* widget, const QString& text, const QString& window, bool highlighted);
    static void setLabelPallet(QWidget* widget, const QString& text, const QString& window, bool highlighted);
    static void setFontSize(QWidget* widget);

public slots:
    // Any thread: a change of the stored label refreshes the display label on the GUI thread.
    void updateValue(int address, int x, int y) override;
    void popupEqualizer();

signals:
    void popupEqualizerRequest(int output);
    void _updateValue(int address, int x, int y);

private:
    void applyLook();

    IMemAPI* m_memory;
    int m_output;
    QLabel* m_number;
    TextLabelController* m_outLabel;
    TextLabelController* m_setLabel;
    TextEditController* m_trim;
    TextEditController* m_delay;
    SpeakerManagementEqualizerGraphWidget* m_graph;
    ColorPushButtonController* m_eqButton;
    bool m_highlighted = false;
    bool m_protected = false;
};
