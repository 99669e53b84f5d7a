// Used ports and page checks. Nothing here keeps a table of its own: every answer is computed from the rows.
// A row occupies its first ID and the following ones, as many as its width (at least one), but never past the
// end of its first ID's block at the wizard's rate.
#include <QStringList>
#include <algorithm>
#include <iterator>

#include "SetupWizard.h"

namespace {

// Indexed by speaker set, these letters name a clashing set in the warning from
// isEntryedOutputMenuID.
const char* const kSetLetters = "ABCD";

} // namespace

// Gives the last ID a row covers. The span starts at first, is width wide (at least one) and is
// cut at the end of first's block at rate m_fs. For example, first 5 and width 8 in a block ending
// at 10 give min(12, 10) = 10. An unset row (first 0) gives -1, so it spans nothing.
int SetupWizard::spanEnd(int first, int width) const
{
    if (first == 0) {
        return first - 1;
    }
    return std::min(first + std::max(width, 1) - 1, getEndMenuID(first, m_fs));
}

// An unset row holds no ID, whatever its width.
bool SetupWizard::inSpan(int id, int first, int width) const
{
    return first != 0 && id >= first && id <= spanEnd(first, width);
}

// Set 0 is getOutputChNum() wide and every other set is two wide.
int SetupWizard::speakerSetWidth(int set) const
{
    return set == 0 ? getOutputChNum() : 2;
}

// Appends '*' when any speaker set or cue destination span already covers the ID. ID 0 is never
// marked.
void SetupWizard::setEntryedMenuIDToMark(int id, QString& text)
{
    if (id == 0) {
        return;
    }
    bool taken = false;
    for (int s = 0; s < kSpeakerSets; ++s) {
        taken = taken || inSpan(id, m_speakerSet[s], speakerSetWidth(s));
    }
    for (int c = 0; c < kCueMixes; ++c) {
        taken = taken || inSpan(id, m_cueDest[c], m_cueMix[c].format);
    }
    if (taken) {
        text += QLatin1Char('*');
    }
}

// Marks an input that is the talkback mic or falls inside any monitor source span or cue source
// span.
void SetupWizard::setEntryedInputMenuIDToMark(int id, QString& text)
{
    if (id == 0) {
        return;
    }
    bool taken = id == m_tbMic;
    for (const WizardMonitorSource& s : m_monitorSource) {
        taken = taken || inSpan(id, s.id, getFormatChNum(s.format));
    }
    for (const WizardCueMix& c : m_cueMix) {
        taken = taken || inSpan(id, c.id, c.format);
    }
    if (taken) {
        text += QLatin1Char('*');
    }
}

// Returns true when the span starting at first overlaps any other assigned output row. That row is
// a speaker set when cue is false and a cue destination when cue is true. Unless quiet, it also
// warns once and names every clashing row, joined with '/'. The row itself is skipped only among
// rows of its own kind.
bool SetupWizard::isEntryedOutputMenuID(bool cue, int row, int first, bool quiet)
{
    if (first == 0) {
        return false;
    }
    const int last = spanEnd(first, cue ? m_cueMix[row].format : speakerSetWidth(row));
    // Two spans meet when the later start is not past the earlier end. For example, 3..4 and 4..5
    // give max(3, 4) = 4 ≤ min(4, 5) = 4.
    auto overlaps = [&](int otherFirst, int otherWidth) {
        return otherFirst != 0 &&
               std::max(first, otherFirst) <= std::min(last, spanEnd(otherFirst, otherWidth));
    };
    QStringList names;
    for (int s = 0; s < kSpeakerSets; ++s) {
        if ((cue || s != row) && overlaps(m_speakerSet[s], speakerSetWidth(s))) {
            names << QStringLiteral("Speaker Set ") + QLatin1Char(kSetLetters[s]);
        }
    }
    for (int c = 0; c < kCueMixes; ++c) {
        if ((!cue || c != row) && overlaps(m_cueDest[c], m_cueMix[c].format)) {
            names << QStringLiteral("Cue Mix Output ") + QString::number(c + 1);
        }
    }
    if (names.isEmpty()) {
        return false;
    }
    if (!quiet) {
        warn(tr("The selected destination is already used in ") + names.join(QLatin1Char('/')) +
             QLatin1Char('.'));
    }
    return true;
}

// Returns true, and warns unless quiet, when the block from first to its end at rate m_fs is too
// short. For example, first 9 in a block ending at 10 leaves room for 2 channels, so 6 channels
// fail. An unset ID or zero channels never fails.
bool SetupWizard::checkFormatSize(int first, int channels, bool quiet)
{
    if (first == 0 || channels == 0) {
        return false;
    }
    if (getEndMenuID(first, m_fs) - first + 1 >= channels) {
        return false;
    }
    if (!quiet) {
        warn(tr("Insurfficient number of channels for the selected speaker format."));
    }
    return true;
}

// The new input total swaps the row's old channels for the new ones. For example, 10 inputs with a
// stereo row moved to 5.1 give 10 - 2 + 6 = 14. On refusal the row is left untouched, *ok becomes
// false (ok may be null) and an empty string is returned. Otherwise the function returns the
// remaining budget as text.
QString SetupWizard::setMonitorFormat(int row, int format, bool* ok)
{
    if (ok) {
        *ok = true;
    }
    const int inputs = getSourceNums() - getFormatChNum(m_monitorSource[row].format) + getFormatChNum(format);
    if (inputs > budget() || outputsInUse() > budget()) {
        showFormatError();
        if (ok) {
            *ok = false;
        }
        return QString();
    }
    m_monitorSource[row].format = format;
    return QString::number(budget() - inputs);
}

QString SetupWizard::setCueInFormat(int row, int format, bool* ok)
{
    if (ok) {
        *ok = true;
    }
    // The same difference counts against both the input total and the outputs in use, so the new
    // format must fit on both sides.
    const int change = getFormatChNum(format) - m_cueMix[row].format;
    const int inputs = getSourceNums() + change;
    if (inputs > budget() || outputsInUse() + change > budget()) {
        showFormatError();
        if (ok) {
            *ok = false;
        }
        return QString();
    }
    m_cueMix[row].format = format;
    return QString::number(budget() - inputs);
}

// Passes the outputs in use back through used and returns the rest of budget() as text.
QString SetupWizard::getRemainOutputNums(int& used) const
{
    used = outputsInUse();
    return QString::number(budget() - used);
}

void SetupWizard::showFormatError()
{
    warn(tr("Maximum number of channels exceeded."));
}

// Returns false and warns once when any row is partly filled, with one line per kind of gap that
// lists its rows. For example, a cue row with format 0, a source and no destination gives bits 1|4
// = 5 and is listed under "Select format, destination in". A cue row missing all three parts
// matches no list and passes.
bool SetupWizard::validatePage(bool cue)
{
    // Which parts a row lacks, as bits; each combination that makes a row partly filled has one list.
    constexpr unsigned Format = 1, Source = 2, Destination = 4;
    struct List
    {
        unsigned missing;
        const char* heading;
    };
    static const List kLists[] = {
        {Format, "Select format in "},
        {Source, "Select source in "},
        {Destination, "Select destination in "},
        {Format | Source, "Select format, source in "},
        {Source | Destination, "Select source, destination in "},
        {Format | Destination, "Select format, destination in "},
    };
    QStringList rows[std::size(kLists)];
    const int count = cue ? kCueMixes : kMonitorSources;
    for (int r = 0; r < count; ++r) {
        unsigned missing = 0;
        if (cue) {
            missing = (m_cueMix[r].format == 0 ? Format : 0) | (m_cueMix[r].id == 0 ? Source : 0) |
                      (m_cueDest[r] == 0 ? Destination : 0);
        } else {
            missing =
                (m_monitorSource[r].format == 0 ? Format : 0) | (m_monitorSource[r].id == 0 ? Source : 0);
            if (missing == (Format | Source)) {
                missing = 0; // an empty monitor source is no partly filled one
            }
        }
        for (size_t l = 0; l < std::size(kLists); ++l) {
            if (kLists[l].missing == missing) {
                rows[l] << QStringLiteral("#%1").arg(r + 1);
            }
        }
    }
    QString text;
    for (size_t l = 0; l < std::size(kLists); ++l) {
        if (!rows[l].isEmpty()) {
            if (!text.isEmpty()) {
                text += QLatin1Char('\n');
            }
            text += tr(kLists[l].heading) + rows[l].join(QLatin1Char('/'));
        }
    }
    if (text.isEmpty()) {
        return true;
    }
    warn(text);
    return false;
}
