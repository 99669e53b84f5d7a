// The row header of one speaker matrix input: number, source pull-down, input type, trim, and the filter
// method and setting the input runs. For users other than the Administrator the source and trim of a
// Monitor or LFE input are locked.
#pragma once

#include "AbstractMatrixModule.h"
#include "AbstractMenuModule.h"

class ColorPushButtonController;
class EditorWindow;
class QLabel;
class TextEditController;
class TextLabelController;

class SpeakerMatrixInWidget : public AbstractMatrixModule, public AbstractMenuModule
{
    Q_OBJECT

public:
    SpeakerMatrixInWidget(int index, const QRect& rect, QWidget* parent, EditorWindow* window,
                          IMemAPI* memory);
    ~SpeakerMatrixInWidget() override;

    int index() const { return m_index; }
    QAbstractButton* sourceButton() const;
    QLabel* numberLabel() const { return m_number; }
    TextLabelController* typeLabel() const { return m_type; }
    TextEditController* trimField() const { return m_trim; }
    TextLabelController* methodLabel() const { return m_method; }
    QLabel* filterLabel() const { return m_filter; }

    void updateSpSource();
    void updateProcessType();
    void refreshFilterSetting();
    bool isFilterChange() const;
    QString getFilterSettingOfMonitor() const;
    QString getFilterSettingOfLFE() const;

public slots:
    void selectSource();
    void updateValue(int address, int x, int y) override;
    // The lock look of source and trim, from the user type and the input's type.
    void setBackGroundColor();

signals:
    void _updateValue(int address, int x, int y);

private:
    int value(int address, int x) const;
    QString text(int address, int x) const;
    bool filterActive() const;
    // The (address, x) pairs the row observes.
    QVector<QPair<int, int>> observed() const;

    const int m_index;
    EditorWindow* const m_window;
    QLabel* m_number = nullptr;
    ColorPushButtonController* m_source = nullptr;
    TextLabelController* m_type = nullptr;
    TextEditController* m_trim = nullptr;
    TextLabelController* m_method = nullptr;
    QLabel* m_filter = nullptr;
};
