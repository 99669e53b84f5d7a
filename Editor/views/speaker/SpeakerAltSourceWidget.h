// One direct row of the speaker management view: number, the source pull-down of a direct speaker output,
// the speaker-set letter and the trim. The view may protect it; it has no highlight.
#pragma once

#include "AbstractMatrixModule.h"
#include "AbstractMenuModule.h"

class ColorPushButtonController;
class QLabel;
class TextEditController;

class SpeakerAltSourceWidget : public AbstractMatrixModule, public AbstractMenuModule
{
    Q_OBJECT

public:
    SpeakerAltSourceWidget(IMemAPI* memory, int index, const QRect& geometry, QWidget* parent);
    ~SpeakerAltSourceWidget() override;

    void updateSpeakerSet(const QString& text);
    void protectSel(bool protect);
    void updateAltSource();

    int index() const { return m_index; }
    bool isProtected() const { return m_protected; }
    QLabel* numberLabel() const { return m_number; }
    ColorPushButtonController* sourceButton() const { return m_source; }
    QLabel* speakerSetLabel() const { return m_setLabel; }
    TextEditController* trimField() const { return m_trim; }

public slots:
    // Any thread: a new source of this output refreshes the caption on the GUI thread.
    void updateValue(int address, int x, int y) override;
    void selectSource();

signals:
    void _updateValue(int address, int x, int y);

private:
    int m_index;
    QLabel* m_number;
    ColorPushButtonController* m_source;
    QLabel* m_setLabel;
    TextEditController* m_trim;
    bool m_protected = false;
};
