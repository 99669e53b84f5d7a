// The tab switch shared by the settings view and its two tab sets.
#pragma once

#include <QVector>

class QWidget;

// Makes the selection mark and the page of tab `index` visible and hides every other one; an index that
// matches no tab hides them all. Marks first, then pages, each in tab order.
void showSettingsTab(int index, const QVector<QWidget*>& marks, const QVector<QWidget*>& pages);
