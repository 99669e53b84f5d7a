/*
 * Runs python3 once, with every pattern as a command-line argument and all texts on standard
 * input, and turns its output into a table of booleans, one row per text and one column per
 * pattern. Any failure gives an empty vector: python3 not starting or not finishing, or a wrong
 * count of lines or digits.
 */
#include "PythonFullMatch.h"

#include <QProcess>

std::vector<std::vector<bool>> pythonFullMatch(const QStringList& patterns, const QStringList& texts)
{
    // The texts go to Python as Latin-1 in hex; the answers come back as one line of 0/1 digits per text.
    QStringList hex;
    for (const QString& text : texts) {
        // Hex keeps commas and line ends inside a text from breaking the comma-separated input; an
        // empty text becomes an empty field, which Python decodes as the empty string.
        hex << QString::fromLatin1(text.toLatin1().toHex());
    }
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        QStringList{
            QStringLiteral("-c"),
            QStringLiteral("import re, sys\n"
                           "for h in sys.stdin.read().split(','):\n"
                           "    t = bytes.fromhex(h).decode('latin-1')\n"
                           "    print(''.join('%d' % bool(re.fullmatch(p, t)) for p in sys.argv[1:]))\n")} +
            patterns);
    // waitForStarted and waitForFinished use Qt's default bound of 30 seconds.
    if (!python.waitForStarted()) {
        return {};
    }
    python.write(hex.join(QLatin1Char(',')).toLatin1());
    python.closeWriteChannel();
    if (!python.waitForFinished()) {
        return {};
    }
    const QStringList lines =
        QString::fromLatin1(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (lines.size() != texts.size()) {
        return {};
    }
    std::vector<std::vector<bool>> answers;
    for (const QString& line : lines) {
        // Each line must hold exactly one digit per pattern, in the order the patterns were
        // passed.
        if (line.size() != patterns.size()) {
            return {};
        }
        std::vector<bool> row;
        for (const QChar digit : line) {
            row.push_back(digit == QLatin1Char('1'));
        }
        answers.push_back(row);
    }
    return answers;
}

QStringList labelPatternEdgeTexts()
{
    // Covers the empty text, a short label, 17 and 18 repeated characters, the 17-character run
    // from space to '0', tab, CR and LF placement, DEL and a Latin-1 letter.
    return {
        QString(),
        QStringLiteral("Main L"),
        QString(17, QLatin1Char('~')),
        QString(18, QLatin1Char('a')),
        QStringLiteral(" !\"#$%&'()*+,-./0"),
        QStringLiteral("tab\there"),
        QStringLiteral("carriage\rreturn"),
        QStringLiteral("line\nfeed"),
        QStringLiteral("two\nlines\nof key"),
        QStringLiteral("sixteen chars..\n"),
        QStringLiteral("seventeen chars..\n"),
        QStringLiteral("del") + QChar(0x7f),
        QStringLiteral("caf") + QChar(0xe9),
        QStringLiteral("\n"),
    };
}
