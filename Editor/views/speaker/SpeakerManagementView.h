// The speaker management view: per speaker matrix output a row (trim, delay, EQ button) and an EQ list with
// six band rows in a horizontally scrolling block, and per direct speaker output a row with its source and
// trim. It lays the outputs out by speaker set, protects the rows of the sets from users other than the
// Administrator, highlights one output line, opens the EQ pop-up window over a dimming mask, and lets the
// user copy one line's trim, delay or EQ and paste it over a right-dragged range of lines.
#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <array>

#include "AbstractMenuModule.h"
#include "EditorView.h"
#include "IMemAPIValueObserver.h"
#include "ISpeakerManagementView.h"

class QMouseEvent;
class SpeakerAltSourceWidget;
class SpeakerManagementEQList;
class SpeakerManagementEqualizerPopup;
class SpeakerOutSourceWidget;
class Ui_SpeakerManagementView;

class SpeakerManagementView : public EditorView,
                              public IMemAPIValueObserver,
                              public AbstractMenuModule,
                              public ISpeakerManagementView
{
    Q_OBJECT

public:
    // The one copied set of values.
    struct Clipboard
    {
        bool valid = false;
        int copyType = 5; // 0 Trim, 1 Delay, 2 one EQ band, 3 all EQ bands, 4 All, 5 nothing
        int trim = 0;
        int delay = 0;
        int copiedBand = 0;
        std::array<int, 6> frequency{}, gain{}, q{}, type{};
    };

    SpeakerManagementView(EditorWindow* window, VeskMemAPI* memAPI);
    ~SpeakerManagementView() override;

    void refreshView();
    // Assigns the outputs and direct outputs to the speaker sets and sets the protect looks for the user type
    // of the moment.
    void updateSpeakerMatrixOut();

    bool isProtect(int index, bool direct) const override;
    void pressedEQType(int line) override;
    void updateHighlight(int line) override;
    void highlightSel(bool on, int line);
    void updateProtect(bool on, int index, bool direct);
    int getLineNo(QObject* widget) const;
    int getAltLineNo(QObject* widget) const;
    static QWidget* createBarWidget(QWidget* parent, const QRect& rect);
    // Where a pop-up of size goes when centred at centred (global): moved inside screen where it sticks out.
    static QPoint placePopup(QPoint centred, QSize size, const QRect& screen);
    // The item under local x of a row: 1 label or source, 2 set letter, 3 trim, 4 delay, 5 EQ button, 6 + b
    // EQ band b; -1 elsewhere. widgetKind: 0 output row, 1 EQ list, 2 direct row.
    static int itemAt(int x, int widgetKind);

    int outputCount() const { return m_outputCount; }
    int highlightedLine() const { return m_highlighted; }
    const Clipboard& clipboard() const { return m_clipboard; }
    SpeakerOutSourceWidget* outputRow(int line) const { return m_outRows.value(line); }
    SpeakerManagementEQList* eqList(int line) const { return m_eqLists.value(line); }
    SpeakerAltSourceWidget* directRow(int line) const { return m_altRows.value(line); }
    SpeakerManagementEqualizerPopup* popup() const;
    Ui_SpeakerManagementView* form() const { return m_pUi; }
    // The frame bars: 0..3 on the view, 4..7 on the EQ block.
    QWidget* frameBar(int k) const { return m_bars.at(k); }

public slots:
    void spkCopy();
    void spkPaste();
    // Any thread: sample rate and speaker-set changes are applied on the GUI thread.
    void updateValue(int address, int x, int y) override;
    void cancelMultiSelect();
    void popupEqualizer(int line);

signals:
    void _updateValue(int address, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What a menu acts on, taken when it opens: a notice during the modal menu changes none of it.
    struct MenuTarget
    {
        int anchor = -1;
        int lo = -1;
        int hi = -1;
        bool direct = false;
        int item = 0;
    };

    int userType() const;
    bool isValidMoveArea(QMouseEvent* event) const;
    void moveSelectFrame(QMouseEvent* event);
    void hideBars();
    void hideSelectFrame(bool cancelled);
    QWidget* getSpeakerOutSourceWidget(QMouseEvent* event) const;
    int getItemNo(QMouseEvent* event, QObject* widget, bool direct);
    void showMenu(QMouseEvent* event, int line, bool direct);
    void spkCopyEQ(int line, int band);
    void spkPasteEQ(int line, int sourceBand, int targetBand);
    bool pressEvent(QObject* watched, QMouseEvent* event);
    void releaseEvent(QObject* watched, QMouseEvent* event);

    Ui_SpeakerManagementView* m_pUi;
    int m_fs = -1;
    int m_outputCount = 32;
    int m_highlighted = -1;

    // Selection state.
    int m_currentLine = -1;
    int m_pressedItem = 0;
    int m_columnLeft = 0;
    int m_columnWidth = 0;
    bool m_pressing = false;
    bool m_frameShown = false;
    int m_pressedDirectLine = -1;
    bool m_direct = false;
    bool m_cancelled = false;
    QObject* m_pressedWidget = nullptr;
    int m_directStart = -1;
    int m_directEnd = -1;
    MenuTarget m_menuTarget;

    std::array<QWidget*, 8> m_bars{};
    QRect m_outputArea;
    QRect m_directArea;
    QRect m_eqArea;
    QList<SpeakerOutSourceWidget*> m_outRows;
    QList<SpeakerManagementEQList*> m_eqLists;
    QList<SpeakerAltSourceWidget*> m_altRows;
    Clipboard m_clipboard;
    QPointer<SpeakerManagementEqualizerPopup> m_popup;
    // The pop-up as the event filter sees it, also while it is being destroyed.
    QObject* m_popupObject = nullptr;
};
