// The knob's inline editor. Escape hands the focus back to the knob and closes without writing.
#pragma once

#include <QLineEdit>

class QWidget;

namespace KnobControllerPrivate {

class LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit(QWidget* knob);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_knob;
};

} // namespace KnobControllerPrivate
