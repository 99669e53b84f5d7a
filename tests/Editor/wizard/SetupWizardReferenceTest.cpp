// The wizard's bookkeeping against the reference answers of an independent model (tools/
// gen_wizard_reference.py): every line of the reference is recomputed here and compared as text.
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include "GuiTest.h"
#include "SetupWizard.h"

namespace {

// Records the warnings instead of showing them.
class RecordingWizard : public SetupWizard
{
public:
    RecordingWizard()
        : SetupWizard(nullptr, nullptr)
    {
    }
    QStringList messages;

protected:
    // Each warning is appended here instead of being shown; message() reads this list and clears
    // it.
    void warn(const QString& text) override { messages << text; }
};

// Writes the answers in the six-part form "fs,format,order|sources|speakerSet|cues|cueDest|tbMic",
// with sources as format:id:label joined by ";" and cues as format:id; setAnswers parses the same
// form.
QString answersText(const SetupWizard& w)
{
    QStringList sources, cues;
    for (const WizardMonitorSource& s : w.m_monitorSource) {
        sources << QStringLiteral("%1:%2:%3").arg(s.format).arg(s.id).arg(s.label);
    }
    for (const WizardCueMix& c : w.m_cueMix) {
        cues << QStringLiteral("%1:%2").arg(c.format).arg(c.id);
    }
    auto list = [](const std::array<int, 4>& a) {
        return QStringLiteral("%1,%2,%3,%4").arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]);
    };
    // The four-string arg call fills %4 to %7 in one pass, so a label containing "%" is not read
    // again as a placeholder.
    return QStringLiteral("%1,%2,%3|%4|%5|%6|%7|%8")
        .arg(w.m_fs)
        .arg(w.m_format)
        .arg(w.m_order)
        .arg(sources.join(';'), list(w.m_speakerSet), cues.join(';'), list(w.m_cueDest))
        .arg(w.m_tbMic);
}

void setAnswers(SetupWizard& w, const QString& text)
{
    const QStringList parts = text.split('|');
    // An ASSERT in a void helper returns only from this function, so the caller goes on with the
    // wizard's previous answers.
    ASSERT_EQ(parts.size(), 6) << text.toStdString();
    const QStringList head = parts[0].split(',');
    w.m_fs = head[0].toInt();
    w.m_format = head[1].toInt();
    w.m_order = head[2].toInt();
    const QStringList sources = parts[1].split(';');
    // The text must carry at least kMonitorSources sources and four entries in each of the other
    // lists.
    for (int k = 0; k < SetupWizard::kMonitorSources; ++k) {
        const QStringList f = sources[k].split(':');
        w.m_monitorSource[k] = {f[0].toInt(), f[1].toInt(), f[2]};
    }
    const QStringList sets = parts[2].split(','), cues = parts[3].split(';'), dests = parts[4].split(',');
    for (int i = 0; i < 4; ++i) {
        w.m_speakerSet[i] = sets[i].toInt();
        const QStringList f = cues[i].split(':');
        w.m_cueMix[i] = {f[0].toInt(), f[1].toInt()};
        w.m_cueDest[i] = dests[i].toInt();
    }
    w.m_tbMic = parts[5].toInt();
}

// IDs 0..220 that carry a mark, as runs "a-b" joined by ","; "-" for none.
QString markedRuns(SetupWizard& w, bool input)
{
    QStringList runs;
    int start = -1;
    // The loop runs to 221, one past the last ID, and leaves text empty there, so a run still open
    // at 220 is closed. Example: marks on 3, 4, 5 and 9 give "3-5,9".
    for (int id = 0; id <= 221; ++id) {
        QString text;
        if (id <= 220) {
            input ? w.setEntryedInputMenuIDToMark(id, text) : w.setEntryedMenuIDToMark(id, text);
        }
        const bool marked = text == QLatin1String("*");
        if (marked && start < 0) {
            start = id;
        } else if (!marked && start >= 0) {
            runs << (start == id - 1 ? QString::number(start)
                                     : QStringLiteral("%1-%2").arg(start).arg(id - 1));
            start = -1;
        }
    }
    return runs.isEmpty() ? QStringLiteral("-") : runs.join(',');
}

// The one message an operation showed, or empty; line breaks written as in the reference.
QString message(RecordingWizard& w)
{
    // At most one warning is expected per operation; the list is cleared so the next operation
    // starts empty.
    EXPECT_LE(w.messages.size(), 1);
    // Newlines become a backslash and "n", so the message fits in one tab-separated field.
    const QString text = w.messages.value(0).replace('\n', QLatin1String("\\n"));
    w.messages.clear();
    return text;
}

// Recomputes one reference line from the case's answers.
QString recompute(RecordingWizard& w, const QString& answers, const QStringList& f)
{
    // The answers are reset before every line, so each line starts from the case's answers and not
    // from the state the previous operation left.
    setAnswers(w, answers);
    const QString& kind = f[0];
    QStringList out{kind};
    if (kind == QLatin1String("nums")) {
        out << QString::number(w.getSourceNums()) << QString::number(w.getOutputChNum());
    } else if (kind == QLatin1String("marksIn") || kind == QLatin1String("marksOut")) {
        out << markedRuns(w, kind == QLatin1String("marksIn"));
    } else if (kind == QLatin1String("entry")) {
        const bool result = w.isEntryedOutputMenuID(f[1] == "1", f[2].toInt(), f[3].toInt(), false);
        out << f[1] << f[2] << f[3] << QString::number(result) << message(w);
    } else if (kind == QLatin1String("size")) {
        const bool result = w.checkFormatSize(f[1].toInt(), f[2].toInt(), false);
        out << f[1] << f[2] << QString::number(result) << message(w);
    } else if (kind == QLatin1String("monitorFormat") || kind == QLatin1String("cueFormat")) {
        const int row = f[1].toInt();
        bool ok = false;
        const bool cue = kind == QLatin1String("cueFormat");
        const QString text =
            cue ? w.setCueInFormat(row, f[2].toInt(), &ok) : w.setMonitorFormat(row, f[2].toInt(), &ok);
        // The row's format after the call is appended as well, so the reference also fixes what
        // the row holds once the call has accepted or rejected the format.
        out << f[1] << f[2] << QString::number(ok) << text << message(w)
            << QString::number(cue ? w.m_cueMix[row].format : w.m_monitorSource[row].format);
    } else if (kind == QLatin1String("remain")) {
        // used starts at -1, so a call that never sets it shows up as -1.
        int used = -1;
        const QString text = w.getRemainOutputNums(used);
        out << QString::number(used) << text;
    } else if (kind == QLatin1String("validate")) {
        const bool result = w.validatePage(f[1] == "1");
        out << f[1] << QString::number(result) << message(w);
    } else if (kind == QLatin1String("setFs")) {
        w.setFs(f[1].toInt());
        out << f[1] << answersText(w);
    } else if (kind == QLatin1String("review")) {
        w.reviewChFormat();
        out << answersText(w);
    } else {
        // An unknown kind produces a placeholder line, which surfaces as a mismatch.
        out << QStringLiteral("unknown line");
    }
    // Kinds that never call message() must raise no warning; any warning left unread fails here.
    EXPECT_TRUE(w.messages.isEmpty());
    w.messages.clear();
    return out.join('\t');
}

using SetupWizardReferenceTest = GuiTest;

TEST_F(SetupWizardReferenceTest, EveryAnswerAndMessageMatchesTheIndependentModel)
{
    QFile file(QStringLiteral(VESK_TEST_DATA_DIR "/Editor/wizard/wizard_reference.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    RecordingWizard wizard;
    QString caseName, answers;
    int compared = 0, mismatches = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QStringList fields = line.split('\t');
        if (fields[0] == QLatin1String("case")) {
            caseName = fields.value(1);
            continue;
        }
        if (fields[0] == QLatin1String("answers")) {
            answers = fields.value(1);
            // An answers line sets up the wizard and becomes the base that each later line of the
            // case is recomputed from.
            setAnswers(wizard, answers);
            EXPECT_EQ(answersText(wizard), answers); // the two text forms agree
            continue;
        }
        const QString got = recompute(wizard, answers, fields);
        ++compared;
        // Because of short-circuiting, mismatches is counted only on a difference; only the first
        // 20 are printed in detail, but the final check covers all of them.
        if (got != line && ++mismatches <= 20) {
            ADD_FAILURE() << "case " << caseName.toStdString() << "\n  expected: " << line.toStdString()
                          << "\n  computed: " << got.toStdString();
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The lower bound keeps an empty or truncated reference file from passing with nothing
    // compared.
    EXPECT_GT(compared, 10000);
}

} // namespace
