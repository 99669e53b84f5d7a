/*
 * Builds the two derived text columns, each always exactly kRows strings. monitorTypes pre-fills
 * blank rows and writes the main monitor rows. Cue and studio outputs follow through placeOutputs,
 * which shares one row cursor, and AUX numbers fill whatever rows remain. speakerSets appends one
 * set letter per output of each processed set and pads the rest with blanks.
 */
#include "MatrixOutputColumns.h"

namespace MatrixOutputColumns {

namespace {

// These are printf-style formats for QString::asprintf; %02d zero-pads, giving "Main Monitor 03"
// or "AUX 01".
const char* const kMainMonitor = "Main Monitor %02d";
const char* const kCueMono = "Cue %d (Mono)";
const char* const kCueLeft = "Cue %d - L";
const char* const kCueRight = "Cue %d - R";
const char* const kStudioMono = "STU %d (Mono)";
const char* const kStudioLeft = "STU %d - L";
const char* const kStudioRight = "STU %d - R";
const char* const kAux = "AUX %02d";
const char* const kSetLetters[kSpeakerSets] = {"A", "B", "C", "D"};

// Rows of the cue or studio speaker outputs from row r on; r counts channels even past the last row.
template <size_t N>
void placeOutputs(QStringList& rows, int& r, const std::array<int, N>& formats, const char* mono,
                  const char* left, const char* right)
{
    for (int k = 1; k <= int(N); ++k) {
        const int format = formats[size_t(k - 1)];
        // Format 2 takes two rows (L, R), format 1 takes one, and any other value takes none. With
        // r 2 and formats {2, 1, 0, …}, rows 2 and 3 become "Cue 1 - L" and "Cue 1 - R", row 4
        // becomes "Cue 2 (Mono)", and r ends at 5.
        if (format == 2) {
            if (r < kRows) {
                rows[r] = QString::asprintf(left, k);
            }
            // Each half of a pair is checked separately, so a pair starting on the last row keeps
            // its L row.
            if (r + 1 < kRows) {
                rows[r + 1] = QString::asprintf(right, k);
            }
            r += 2;
        } else if (format == 1) {
            if (r < kRows) {
                rows[r] = QString::asprintf(mono, k);
            }
            r += 1;
        }
    }
}

} // namespace

QStringList monitorTypes(int mainChannels, const std::array<int, kCueOutputs>& cue,
                         const std::array<int, kStudioSpeakers>& studio)
{
    QStringList rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows.append(QString());
    }
    int r = 0;
    if (mainChannels > 0) {
        // The count is clamped to kRows; zero or a negative count leaves no main rows and r stays
        // at 0.
        r = qMin(mainChannels, kRows);
        for (int i = 0; i < r; ++i) {
            rows[i] = QString::asprintf(kMainMonitor, i + 1);
        }
    }
    placeOutputs(rows, r, cue, kCueMono, kCueLeft, kCueRight);
    placeOutputs(rows, r, studio, kStudioMono, kStudioLeft, kStudioRight);
    // AUX numbering starts at 1 on the first free row: 2 main channels and nothing else give AUX
    // 01 on row 2 through AUX 30 on row 31. If r has passed kRows, nothing runs.
    for (int i = r, aux = 1; i < kRows; ++i, ++aux) {
        rows[i] = QString::asprintf(kAux, aux);
    }
    return rows;
}

QStringList speakerSets(const std::array<int, kSpeakerSets>& format,
                        const std::array<int, kSpeakerSets>& process)
{
    QStringList rows;
    rows.reserve(kRows);
    for (int s = 0; s < kSpeakerSets; ++s) {
        if (process[size_t(s)] == 0) {
            continue;
        }
        // Format {2, 0, 3, 1} with process {1, 1, 0, 1} gives A, A, D followed by 29 blanks. A
        // negative format adds no rows.
        for (int n = 0; n < format[size_t(s)] && rows.size() < kRows; ++n) {
            rows.append(QString::fromLatin1(kSetLetters[s]));
        }
    }
    while (rows.size() < kRows) {
        rows.append(QString());
    }
    return rows;
}

} // namespace MatrixOutputColumns
