#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Python's re.fullmatch as the reference for what a label pattern accepts. Returns one row per text, one
// answer per pattern; an empty result when python3 could not give every answer.
std::vector<std::vector<bool>> pythonFullMatch(const QStringList& patterns, const QStringList& texts);

// Texts at the edges of the label patterns: lengths 0, 17 and 18, line ends, tab, DEL and a Latin-1 letter.
QStringList labelPatternEdgeTexts();
