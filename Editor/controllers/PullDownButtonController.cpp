/*
 * Turns the inherited button into a selector over m_textList. The shown entry sits at value minus
 * minimum, the maximum becomes minimum plus the list size minus one, and a click opens a menu
 * whose choice writes minimum plus its index. The press, release and toggle slots do nothing, so
 * pressing the button writes no value itself.
 */
#include "PullDownButtonController.h"

#include <QMenu>
#include <QThread>

PullDownButtonController::PullDownButtonController(QWidget* parent)
    : ColorPushButtonController(parent)
{
    setTextSingleLine(true);
    connect(this, &QPushButton::clicked, this, &PullDownButtonController::pullDown);
}

PullDownButtonController::~PullDownButtonController()
{
    detachFromMemory();
}

QString PullDownButtonController::entryForValue() const
{
    const int index = value() - minimumValue();
    // An index outside the list shows no text: minimum 2 and value 5 with three entries give index
    // 3, past the end.
    return index >= 0 && index < m_textList.size() ? m_textList.at(index) : QString();
}

void PullDownButtonController::setTextList(const QStringList& list)
{
    m_textList = list;
    const int m = minimumValue();
    if (list.isEmpty()) {
        // An empty list pins the maximum to the minimum.
        setMaximumValue(m);
        setText(QString());
        return;
    }
    setMaximumValue(m + list.size() - 1);
    setText(entryForValue());
}

bool PullDownButtonController::isHighlighted() const
{
    return isDown();
}

void PullDownButtonController::buttonPress() { }

void PullDownButtonController::buttonRelease() { }

void PullDownButtonController::buttonToggle(bool) { }

void PullDownButtonController::updateValue()
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue();
        return;
    }
    setText(entryForValue());
    update();
    emit valueUpdated();
}

void PullDownButtonController::pullDown()
{
    if (m_textList.isEmpty()) {
        return;
    }
    QMenu* menu = new QMenu(this);
    menu->setFont(font());
    const int current = value() - minimumValue();
    for (int i = 0; i < m_textList.size(); ++i) {
        QAction* action = menu->addAction(m_textList.at(i));
        action->setData(i);
        if (i == current) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    // exec blocks until an entry is chosen or the menu is dismissed; the menu opens at the
    // button's bottom-left corner.
    QAction* chosen = menu->exec(mapToGlobal(QPoint(0, height())));
    if (chosen) {
        // With minimum 1, choosing the third entry (index 2) writes 3.
        setValue(minimumValue() + chosen->data().toInt());
    }
    delete menu;
}
