#include "EditorView.h"

#include <QLabel>

#include "EditorWindow.h"

EditorView::EditorView(EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(window)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
{
    setGeometry(kX, kY, kWidth, kHeight);
    hide();
}

void EditorView::setPlaceholderCaption(const QString& caption)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("m_pPlaceholderCaption"));
    label->setGeometry(0, 0, kWidth, kHeight);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(140, 140, 140));
    label->setPalette(palette);
}
