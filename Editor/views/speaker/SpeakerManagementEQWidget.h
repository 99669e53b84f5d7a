// One EQ band of one speaker matrix output as a row of four small controls: frequency, gain, Q and the type
// pull-down. The Q field follows the Q parameter of the band's current type; on the four middle bands the
// gain field is blank and disabled while the band is a notch. The view drives the highlighted and protected
// looks.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "IMemAPIValueObserver.h"

class IMemAPI;
class ISpeakerManagementView;
class PullDownButtonController;
class TextEditController;

class SpeakerManagementEQWidget : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    // view may be null: a press on the type button then moves no highlight.
    SpeakerManagementEQWidget(IMemAPI* memory, int output, int band, const QRect& geometry,
                              ISpeakerManagementView* view, QWidget* parent);
    ~SpeakerManagementEQWidget() override;

    void highlightSel(bool highlighted);
    void protectSel(bool protect);
    // Binds the Q field (and, on bands 1..4, the gain field) by the band's stored type.
    void changeQAddress();

    bool isHighlighted() const { return m_highlighted; }
    bool isProtected() const { return m_protected; }
    TextEditController* frequencyField() const { return m_frequency; }
    TextEditController* gainField() const { return m_gain; }
    TextEditController* qField() const { return m_q; }
    PullDownButtonController* typeButton() const { return m_type; }

    static void setPallet(QWidget* widget, const QColor& text, const QColor& window, bool highlighted);
    void setButtonPallet(QWidget* widget, bool highlighted) const;
    static void setFontSize(QWidget* widget);

public slots:
    // Any thread: a change of this band's type rebinds on the GUI thread.
    void updateValue(int address, int x, int y) override;

signals:
    void _updateValue(int address, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextEditController* makeField(int x, const QString& suffix);
    void applyLook();

    IMemAPI* m_memory;
    int m_output;
    int m_band;
    ISpeakerManagementView* m_view;
    TextEditController* m_frequency;
    TextEditController* m_gain;
    TextEditController* m_q;
    PullDownButtonController* m_type;
    bool m_highlighted = false;
    bool m_protected = false;
};
