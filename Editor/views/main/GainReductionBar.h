// Gain-reduction meter of the selected channel: an orange bar hanging from the top edge, full height for
// meter values up to 85, shorter towards 125, nothing from 126 on.
#pragma once

#include <QWidget>

class GainReductionBar : public QWidget
{
    Q_OBJECT

public:
    explicit GainReductionBar(QWidget* parent);

    // GUI thread only; repaints when the value changes.
    void setGainReductionValue(int value);
    int gainReductionValue() const { return m_value; }

    // Pixels the bar fills in a widget h pixels high; 0 for values that show nothing.
    static int barHeight(int value, int h);
    // Fraction of the height that stays empty at a meter value 0..126.
    static double emptyFraction(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 126;
};
