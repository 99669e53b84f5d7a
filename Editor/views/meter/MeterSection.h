// The meter bridge under the title bar, shown with the Main and Sub views: 32 columns for the monitor matrix
// outputs (label, solo/mute switch, level bar, oscillator switch, talkback bracket) and four fixed meters
// for the downmix and headphone outputs. It follows the output formats, the meter order, the sample rate,
// the solo/mute mode, the oscillator source and the talkback assignments; it feeds the bars from the monitor
// meter stream while it is shown and the editor is online; and the user reorders the main monitor columns by
// dragging them, which rewrites the meter order (address 50) in one batch.
//
// updateValue and updateMeter may be called on any thread; everything else runs on the GUI thread.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <atomic>
#include <vector>

#include "IMemAPIValueObserver.h"
#include "IVeskMeterObserver.h"

class ColorPushButtonController;
class EditorWindow;
class IMemAPI;
class MeterBar;
class MeterTalkbackLabel;
class PushButtonController;
class QDrag;
class QDropEvent;
class TextLabelController;
class Ui_MeterSection;
class VeskMemAPI;

class MeterSection : public QWidget, public IMemAPIValueObserver, public IVeskMeterObserver
{
    Q_OBJECT

public:
    static constexpr int kWidth = 1360;
    static constexpr int kHeight = 147;
    static constexpr int kColumns = 32;
    static constexpr int kMeters = 36;
    static constexpr int kMeterInterval = 8000;
    static constexpr int kMeterRate = 30;
    // Column position p has its left edge at kFirstX + kPitch * p, its top at kColumnY.
    static constexpr int kFirstX = 38;
    static constexpr int kPitch = 37;
    static constexpr int kColumnY = 12;
    static const char* const kMimeType;

    // A group header over count column positions from start.
    struct Header
    {
        QString text;
        int start;
        int count;
        bool line;
        bool operator==(const Header& o) const
        {
            return text == o.text && start == o.start && count == o.count && line == o.line;
        }
    };

    // The main window's section: parameters, meter stream and send batching all through memAPI.
    MeterSection(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    // Parameters through memAPI; the meter stream and the send batching through device, which may be null
    // (then there is neither).
    MeterSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI, VeskMemAPI* device);
    ~MeterSection() override;
    MeterSection(const MeterSection&) = delete;
    MeterSection& operator=(const MeterSection&) = delete;

    // A level bar inside background, 2 pixels in from every edge.
    static MeterBar* createMeterBar(QWidget* background);
    void updateSoloMute();
    void updateMeterElements();
    // The headers as painted now: main monitor, cues, studio speakers, the rest.
    QVector<Header> headers() const;

    const Ui_MeterSection* ui() const { return m_pUi; }
    const QList<QWidget*>& monitorOutputs() const { return m_monitorOutputs; }
    const QList<TextLabelController*>& outputLabels() const { return m_outputLabels; }
    const QList<ColorPushButtonController*>& soloMuteButtons() const { return m_soloMuteButtons; }
    const QList<PushButtonController*>& oscillatorButtons() const { return m_oscillatorButtons; }
    const QList<MeterTalkbackLabel*>& talkbackLabels() const { return m_talkbackLabels; }
    const QList<MeterBar*>& meterBars() const { return m_meterBars; }
    bool isPinkNoise() const { return m_isPinkNoise; }
    int dropIndex() const { return m_dropIndex; }
    const QTimer& meterTimer() const { return m_meterTimer; }

public slots:
    void updateValue(int address, int x, int y) override;
    void updateMeter() override;
    void meterTimeout();
    void updateOnline();

signals:
    void _updateValue(int address, int x, int y);
    void _updateMeter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The main window's online flag as last announced (false without a window); tests play the connection
    // through it. Cached so that hide events during the window's own destruction never call into it.
    virtual bool isOnline() const;
    // Runs the drag until it ends (QDrag::exec with the move action); tests deliver their own events here.
    virtual void runDrag(QDrag* drag);
    // The object that started the drag of an event (QDropEvent::source): a column of this section for its
    // own drags, anything or nothing for a drag offered by another widget or program.
    virtual QObject* dragSource(const QDropEvent* event) const;

private:
    struct Addresses
    {
        int fs, soloMode, talkback, meterOrder, oscSource, mainFormat, cueFormat, stuFormat;
    };
    // A drop place: the dragged position src and gap g, or g = -1 when the drop changes nothing.
    struct Gap
    {
        bool valid;
        int src;
        int gap;
    };

    void construct();
    int value(int address, int x = 0) const;
    void setOscillatorImages();
    void placeColumns();
    void applySampleRate();
    bool columnAllowed(int channel) const;
    void startStream();
    void stopStream();
    void clearBars();
    void setBarValues(const std::vector<int>& values);
    void beginDrag(int channel, QWidget* column);
    Gap findGap(const QDropEvent* event) const;
    void showDropIndex(int gap);
    void rewriteOrder(int src, int gap);
    void drawHeader(QPainter& painter, const Header& header) const;
    void registrations(bool on);

    Ui_MeterSection* m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    VeskMemAPI* m_pDevice;
    Addresses m_address{};
    QTimer m_meterTimer;
    QList<QWidget*> m_monitorOutputs;
    QList<TextLabelController*> m_outputLabels;
    QList<ColorPushButtonController*> m_soloMuteButtons;
    QList<PushButtonController*> m_oscillatorButtons;
    QList<MeterTalkbackLabel*> m_talkbackLabels;
    QList<MeterBar*> m_meterBars;
    bool m_isPinkNoise = false;
    QPoint m_dragStartPosition;
    int m_dropIndex = -1;
    bool m_windowOnline = false;
    // Set by the device task when it has queued an updateMeter; cleared by the GUI thread before it reads the
    // values, so that lines arriving faster than the GUI thread runs queue one call, not one each.
    std::atomic<bool> m_meterQueued{false};
};
