/*
 * Offers a frameless popup of 16 named colour buttons. Clicking one writes that colour's red,
 * green and blue components to every x from first to last and then closes the popup. Each button's
 * palette is built once in the constructor from the table. The writes are bracketed by the
 * device's suspend and resume calls when the memory interface is a VeskMemAPI.
 */
#include "UserAssignableColorPopup.h"

#include <QMetaMethod>

#include "ColorPushButtonController.h"
#include "IMemAPI.h"
#include "UserKeyPalette.h"
#include "VeskMemAPI.h"
#include "ui_UserAssignableColorPopup.h"

const UserAssignableColor g_userAssignableColorTable[16] = {
    {0x001F3F, "Navy"},    {0x0074D9, "Blue"},   {0x7FDBFF, "Aqua"}, {0x39CCCC, "Teal"},
    {0x019875, "Emerald"}, {0x2ECC40, "Green"},  {0x01FF70, "Lime"}, {0xFFDC00, "Yellow"},
    {0xAA7A40, "Amber"},   {0xFF851B, "Orange"}, {0xFF4136, "Red"},  {0x85144B, "Maroon"},
    {0xF012BE, "Fuchsia"}, {0xB10DC9, "Purple"}, {0xAAAAAA, "Gray"}, {0xDDDDDD, "Silver"},
};

namespace {

constexpr int kColors = 16;
constexpr int kUserAssignColor = 173;

} // namespace

QColor UserAssignableColorPopup::textColor(const QColor& colour)
{
    return UserKeyPalette::coloured(colour, true).buttonText;
}

UserAssignableColorPopup::UserAssignableColorPopup(QWidget* parent, VeskMemAPI* memAPI, int first, int last)
    : UserAssignableColorPopup(parent, static_cast<IMemAPI*>(memAPI), first, last)
{
}

UserAssignableColorPopup::UserAssignableColorPopup(QWidget* parent, IMemAPI* memAPI, int first, int last)
    : QDialog(parent,
              Qt::Popup | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)
    , m_pUi(new Ui_UserAssignableColorPopup)
    , m_pMemAPI(memAPI)
    , m_pDevice(dynamic_cast<VeskMemAPI*>(memAPI))
    , m_first(first)
    , m_last(last)
{
    m_pUi->setupUi(this);
    for (int n = 1; n <= kColors; ++n) {
        auto* button = findChild<ColorPushButtonController*>(QStringLiteral("m_pColor%1Button").arg(n));
        m_buttonList << button;
        // Each button is connected to the slot whose signature is built from its number. The slot
        // is looked up by name through the meta-object rather than by member pointer.
        const QByteArray slot = "selectColor" + QByteArray::number(n) + "()";
        connect(button, QMetaMethod::fromSignal(&QPushButton::clicked), this,
                metaObject()->method(metaObject()->indexOfSlot(slot.constData())));
    }
    for (int i = 0; i < kColors; ++i) {
        const QColor colour = QColor::fromRgb(QRgb(g_userAssignableColorTable[i].rgb));
        const QColor text = textColor(colour);
        ColorPushButtonController* button = m_buttonList.at(i);
        QPalette p = button->palette();
        p.setBrush(QPalette::All, QPalette::Button, colour);
        p.setBrush(QPalette::All, QPalette::ButtonText, text);
        // The pressed look uses the same colour and text colour, each lightened to 140 percent.
        p.setBrush(QPalette::All, QPalette::Highlight, colour.lighter(140));
        p.setBrush(QPalette::All, QPalette::HighlightedText, text.lighter(140));
        button->setPalette(p);
        button->setText(QString::fromLatin1(g_userAssignableColorTable[i].name));
    }
}

UserAssignableColorPopup::~UserAssignableColorPopup()
{
    delete m_pUi;
}

void UserAssignableColorPopup::selectColor(int index)
{
    if (unsigned(index) >= unsigned(kColors)) {
        return;
    }
    const unsigned rgb = g_userAssignableColorTable[index].rgb;
    // Splits the packed value into bytes, highest first. For example, 0x123456 gives 0x12, 0x34
    // and 0x56, written to y 0, 1 and 2.
    const int channels[3] = {int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
    if (m_pDevice) {
        m_pDevice->updateDeviceSuspend();
    }
    if (m_pMemAPI) {
        // When first is greater than last, the loop writes nothing, but the popup still closes.
        for (int x = m_first; x <= m_last; ++x) {
            for (int y = 0; y < 3; ++y) {
                m_pMemAPI->setValue(kUserAssignColor, x, y, channels[y]);
            }
        }
    }
    if (m_pDevice) {
        m_pDevice->updateDeviceResume();
    }
    close();
}
