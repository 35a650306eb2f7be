#include "BeamEcho.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// The wall search's window about its index: two samples before, one after.
const int kWindowBefore = 2;
const int kWindowAfter = 1;
// What lies just before an echo: so many samples ahead of its window.
const int kLeadSamples = 6;
// The background is the median of this many samples spread over the beam:
// an echo and its tail take few of them.
const int kBackgroundSamples = 15;
// An echo's window stands this many times the background above it, and
// above the least of the samples just before it.
const double kEchoOverBackground = 4.0;
// Before the search start, echoes are looked for past this share of the
// way there: nearer, the ring-down hides them.
const int kRingDownShare = 4;
// Samples an echo spans at the least.
const int kPulseSamples = 3;
// Looking up, an echo's window stands this many times above the samples
// just before it.
const double kStandsOverLead = 3.0;
// A background of 0 (a quiet synthetic row) is taken as one level of it.
const double kLeastBackground = 1.0;
} // namespace

double BeamEcho::Background(const qint16 *samples, int count)
{
    // Sorted by insertion as they are read: a handful of samples, on every
    // beam of every measure.
    std::array<int, kBackgroundSamples> sorted{};
    for (int k = 0; k < kBackgroundSamples; ++k) {
        const int v = samples[(static_cast<long long>(2 * k + 1) * count) / (2 * kBackgroundSamples)];
        int at = k;
        for (; at > 0 && sorted[static_cast<size_t>(at - 1)] > v; --at)
            sorted[static_cast<size_t>(at)] = sorted[static_cast<size_t>(at - 1)];
        sorted[static_cast<size_t>(at)] = v;
    }
    return std::max(kLeastBackground, static_cast<double>(sorted[kBackgroundSamples / 2]));
}

bool BeamEcho::EchoBefore(const qint16 *samples, int searchStart, double needed)
{
    // The ring-down falls from the head on; an echo rises out of it over a
    // pulse's length, where a spike of interference takes one sample. The
    // sums of a pulse's length slide along.
    const int from = searchStart / kRingDownShare;
    if (from + kPulseSamples >= searchStart)
        return false;
    const int rise = static_cast<int>(std::ceil(needed * kPulseSamples));
    int sum = 0;
    for (int j = 0; j < kPulseSamples; ++j)
        sum += samples[from + j];
    int least = sum;
    for (int k = from + kPulseSamples; k < searchStart; ++k) {
        sum += samples[k] - samples[k - kPulseSamples];
        least = sum < least ? sum : least;
        if (sum - least >= rise)
            return true;
    }
    return false;
}

BeamEcho::BeamEcho(const qint16 *samples, int count, int index, int searchStart)
{
    if (!samples || count <= 0)
        return;
    const double needed = kEchoOverBackground * Background(samples, count);
    m_nearer = searchStart > 0 && EchoBefore(samples, std::min(searchStart, count), needed);
    if (m_nearer || index <= 0 || index >= count - 1)
        return;
    const int from = std::max(0, index - kWindowBefore);
    const int to = std::min(count - 1, index + kWindowAfter);
    int sum = 0;
    for (int k = from; k <= to; ++k)
        sum += samples[k];
    const double window = static_cast<double>(sum) / (to - from + 1);
    int lead = samples[from];
    for (int k = std::max(0, from - kLeadSamples); k < from; ++k)
        lead = std::min<int>(lead, samples[k]);
    m_heard = window >= needed && window - lead >= needed;
}

bool BeamEcho::StandsOut(const qint16 *samples, int count, int index)
{
    if (!samples || index <= kWindowBefore + kLeadSamples || index >= count - 1)
        return false;
    const int from = index - kWindowBefore;
    const int to = std::min(count - 1, index + kWindowAfter);
    int sum = 0;
    for (int k = from; k <= to; ++k)
        sum += samples[k];
    const double window = static_cast<double>(sum) / (to - from + 1);
    std::array<int, kLeadSamples> lead{};
    for (int k = 0; k < kLeadSamples; ++k)
        lead[static_cast<size_t>(k)] = samples[from - kLeadSamples + k];
    std::sort(lead.begin(), lead.end());
    const double background = std::max(kLeastBackground, static_cast<double>(lead[kLeadSamples / 2]));
    return window >= kStandsOverLead * background;
}
