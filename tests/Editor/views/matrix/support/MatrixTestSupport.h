// Shared pieces of the matrix suites: the real memory and main window with a recording processor, grids
// in the places the views put them, and a pop-up menu picker that answers as soon as the menu runs.
#pragma once

#include <QPoint>
#include <QStringList>
#include <memory>
#include <string>

#include "GuiTest.h"
#include "QtPrint.h"

class EditorWindow;
class MatrixController;
class QScrollArea;
class QWidget;
class RecordingDeviceModel;
class VeskMemAPI;

class MatrixTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    int addr(const char* name) const;
    int get(const char* name, int x, int y = 0) const;
    void set(const char* name, int x, int y, int value);

    // A speaker grid on a plain shown host, and a monitor grid inside a vertically scrolling area as the
    // monitor view builds it (grid, scroll content, viewport, scroll area).
    MatrixController* speakerGrid(int rows, int columns);
    MatrixController* monitorGrid(int rows, int columns, int viewportHeight = 0);
    static QPoint centre(int row, int column);
    // The setMatrix calls the processor received, as {type, set, a, b, d, e}.
    std::vector<std::vector<int>> matrixCalls() const;

    std::unique_ptr<VeskMemAPI> m_memory;
    std::unique_ptr<RecordingDeviceModel> m_model;
    std::unique_ptr<EditorWindow> m_window;
    std::unique_ptr<QWidget> m_host;
    QScrollArea* m_area = nullptr;
};

// Answers the next pop-up menu the moment it runs: records its entries and the checked one, then chooses
// the entry with the given text (an empty text closes it without a choice).
class MenuPick
{
public:
    explicit MenuPick(const QString& choice);
    ~MenuPick();
    bool seen() const;
    QStringList entries() const; // separators as "-"
    QString checked() const;
    QPoint position() const; // where the menu opened, global

private:
    struct State;
    std::shared_ptr<State> m_state;
};
