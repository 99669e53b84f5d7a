// The frameless pop-up window in which the user edits the six-band EQ of one speaker matrix output with
// large knobs, type pull-downs and the interactive EQ graph, and switches outputs without leaving it. Its
// controls are bound to the memory; the window chooses the output they show, binds each Q knob to the Q of
// its band's type, keeps the output list current, drags itself by its title bar and closes when the sample
// rate changes. The speaker management view opens it, and deletes it once it is hidden.
#pragma once

#include <QDialog>
#include <QPoint>

#include "AbstractMenuModule.h"
#include "IMemAPIValueObserver.h"

class IMemAPI;
class ISpeakerManagementView;
class SpeakerManagementEqualizerGraphWidget;
class Ui_SpeakerManagementEqualizerPopup;

class SpeakerManagementEqualizerPopup : public QDialog, public IMemAPIValueObserver, public AbstractMenuModule
{
    Q_OBJECT

public:
    // parent: the view's dimming mask; view may be null (no output is then protected).
    SpeakerManagementEqualizerPopup(QWidget* parent, ISpeakerManagementView* view, IMemAPI* memAPI);
    ~SpeakerManagementEqualizerPopup() override;
    SpeakerManagementEqualizerPopup(const SpeakerManagementEqualizerPopup&) = delete;
    SpeakerManagementEqualizerPopup& operator=(const SpeakerManagementEqualizerPopup&) = delete;

    // Lists "n. label" for every output the user may edit (16 at the two highest sample rates, else 32);
    // the protected outputs, always the lowest ones, are left out and counted.
    void updateSpeakerMatrixOutputList();
    // Binds every control and the graph to output; the same output changes nothing.
    void selectNumber(int output);
    // Binds band 0..5's Q knob by its stored type and shows its gain knob unless it is a notch.
    void updateType(int band);

    int selectedOutput() const { return m_selected; }
    int hiddenCount() const { return m_hidden; }
    Ui_SpeakerManagementEqualizerPopup* form() const { return m_pUi; }
    SpeakerManagementEqualizerGraphWidget* graph() const { return m_pGraph; }

public slots:
    // Any thread: label changes rebuild the list, type changes rebind, a sample-rate change closes.
    void updateValue(int address, int x, int y) override;
    // The output pull-down changed: show the output it stands for and move the view's highlight there.
    void updateNumber();

signals:
    void _updateValue(int address, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observeTypes(int output, bool on);

    Ui_SpeakerManagementEqualizerPopup* m_pUi;
    ISpeakerManagementView* m_view;
    IMemAPI* m_memory;
    int m_hidden = 0;
    int m_selected = -1;
    QObject* m_dragObject = nullptr;
    QPoint m_pressPosition;
    QPoint m_windowPosition;
    SpeakerManagementEqualizerGraphWidget* m_pGraph;
    // Set while selectNumber rebinds: the pull-down's own signals then say nothing new.
    bool m_selecting = false;
};

// Sets addressX = number on widget when it is a bound control and on every widget below it, in child order.
void setNumber(QWidget* widget, int number);
