// The green "TB" bracket laid over a meter column while talkback reaches that output. It takes no input and
// binds nothing; the meter section shows or hides it.
#pragma once

#include <QWidget>

class Ui_MeterTalkbackLabel;

class MeterTalkbackLabel : public QWidget
{
    Q_OBJECT

public:
    explicit MeterTalkbackLabel(QWidget* parent);
    ~MeterTalkbackLabel() override;
    MeterTalkbackLabel(const MeterTalkbackLabel&) = delete;
    MeterTalkbackLabel& operator=(const MeterTalkbackLabel&) = delete;

    const Ui_MeterTalkbackLabel* ui() const { return m_pUi; }

private:
    Ui_MeterTalkbackLabel* m_pUi;
};
