/*
 * Implements the shared tab switch: one pass shows the chosen tab's selection mark and page and
 * hides all the others.
 */
#include "SettingsTabSwitch.h"

#include <QWidget>

void showSettingsTab(int index, const QVector<QWidget*>& marks, const QVector<QWidget*>& pages)
{
    for (int k = 0; k < marks.size(); ++k) {
        marks[k]->setVisible(k == index);
    }
    for (int k = 0; k < pages.size(); ++k) {
        pages[k]->setVisible(k == index);
    }
}
