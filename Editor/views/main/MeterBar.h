// Vertical level bar: a column growing from the bottom, green up to the -20 dB mark (value 105), yellow above
// it, and a red over-range mark in the top four rows for 127 and more. Heights follow a fixed table so the
// column meets the printed dB scale. The owner feeds raw meter values; only changes repaint.
#pragma once

#include <QWidget>

class MeterBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTableSize = 127;

    explicit MeterBar(QWidget* parent);

    // Any int is accepted: 0 and below, and 1..39, draw nothing; 127 and above draw the over-range picture.
    void setMeterValue(int value);
    int meterValue() const { return m_meterValue; }

    // Fraction of the scale height for a value 0..126.
    static double levelFraction(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_meterValue = 0;
};
