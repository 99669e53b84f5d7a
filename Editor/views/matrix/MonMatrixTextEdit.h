// The one-line editor the crosspoint grid lays over a cell to type a send level. Escape abandons the edit,
// losing the focus to anything but a pop-up commits it, and Return reaches the grid through
// editingFinished(); the editor's own context menu leaves it open.
#pragma once

#include <QLineEdit>

class IMemAPI;

class MonMatrixTextEdit : public QLineEdit
{
public:
    MonMatrixTextEdit(QWidget* parent, IMemAPI* memory);

    // Binds the editor to a cell and loads the cell's display text.
    void setAddress(int address, int x, int y);
    // Writes the typed text through the parameter's formatter and repaints the edited widget.
    void updateValue();

    int address() const { return m_address; }
    int addressX() const { return m_x; }
    int addressY() const { return m_y; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* const m_owner;
    IMemAPI* const m_memory;
    int m_address = 0;
    int m_x = 0;
    int m_y = 0;
};
