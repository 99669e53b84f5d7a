// The text edit control's inline editor. Escape hands the focus back to the control and closes without
// writing.
#pragma once

#include <QLineEdit>

namespace TextEditControllerPrivate {

class LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit(QWidget* control);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_control;
};

} // namespace TextEditControllerPrivate
