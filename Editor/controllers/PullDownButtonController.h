// A button showing one entry of a list of texts; clicking it opens a menu of the entries, and choosing one
// writes minimum + its index.
#pragma once

#include <QStringList>

#include "ColorPushButtonController.h"

class PullDownButtonController : public ColorPushButtonController
{
    Q_OBJECT
    Q_PROPERTY(QStringList textList READ textList WRITE setTextList)

public:
    explicit PullDownButtonController(QWidget* parent = nullptr);
    ~PullDownButtonController() override;

    QStringList textList() const { return m_textList; }
    void setTextList(const QStringList& list);
    bool isHighlighted() const override;

public slots:
    void buttonPress() override;
    void buttonRelease() override;
    void buttonToggle(bool on) override;
    void updateValue() override;
    void pullDown();

private:
    QString entryForValue() const;

    QStringList m_textList;
};
