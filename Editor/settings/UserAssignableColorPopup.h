// The pop-up of 16 key colours opened from the User Assignable tab for one key or a run of keys. Choosing a
// colour writes it to every key of the run as one batch towards the processor and closes (hides) the pop-up;
// Escape or a click outside closes it without a write. It never deletes itself: its creator does, once it is
// hidden. GUI thread only.
#pragma once

#include <QColor>
#include <QDialog>
#include <QList>

class ColorPushButtonController;
class IMemAPI;
class Ui_UserAssignableColorPopup;
class VeskMemAPI;

// The key colour palette: the only colours the editor itself writes to a key.
struct UserAssignableColor
{
    unsigned rgb; // 0xRRGGBB
    const char* name;
};
extern const UserAssignableColor g_userAssignableColorTable[16];

class UserAssignableColorPopup : public QDialog
{
    Q_OBJECT

public:
    // Keys first to last (both 0 to 34, first <= last). memAPI must outlive the pop-up.
    UserAssignableColorPopup(QWidget* parent, VeskMemAPI* memAPI, int first, int last);
    // The same on any memory interface; the writes are bracketed only on a VeskMemAPI (tests).
    UserAssignableColorPopup(QWidget* parent, IMemAPI* memAPI, int first, int last);
    ~UserAssignableColorPopup() override;
    UserAssignableColorPopup(const UserAssignableColorPopup&) = delete;
    UserAssignableColorPopup& operator=(const UserAssignableColorPopup&) = delete;

    int first() const { return m_first; }
    int last() const { return m_last; }
    const Ui_UserAssignableColorPopup* ui() const { return m_pUi; }

    // Writes palette entry index (0 to 15) to keys first..last between one suspend and one resume of the
    // sending, then closes. Another index does nothing.
    void selectColor(int index);

    // White on colours whose HSL lightness is below 128, black on the others.
    static QColor textColor(const QColor& colour);

private slots:
    // clang-format off
    void selectColor1() { selectColor(0); }
    void selectColor2() { selectColor(1); }
    void selectColor3() { selectColor(2); }
    void selectColor4() { selectColor(3); }
    void selectColor5() { selectColor(4); }
    void selectColor6() { selectColor(5); }
    void selectColor7() { selectColor(6); }
    void selectColor8() { selectColor(7); }
    void selectColor9() { selectColor(8); }
    void selectColor10() { selectColor(9); }
    void selectColor11() { selectColor(10); }
    void selectColor12() { selectColor(11); }
    void selectColor13() { selectColor(12); }
    void selectColor14() { selectColor(13); }
    void selectColor15() { selectColor(14); }
    void selectColor16() { selectColor(15); }
    // clang-format on

private:
    Ui_UserAssignableColorPopup* m_pUi;
    IMemAPI* m_pMemAPI;
    VeskMemAPI* m_pDevice; // the same interface when it can bracket the sending, else null
    int m_first;
    int m_last;
    QList<ColorPushButtonController*> m_buttonList;
};
