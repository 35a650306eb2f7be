#include "BeamEcho.h"

#include <algorithm>
#include <array>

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
// A background of 0 (a quiet synthetic row) is taken as one level of it.
const double kLeastBackground = 1.0;
} // namespace

double BeamEcho::Background(const qint16 *samples, int count)
{
    std::array<qint16, kBackgroundSamples> spread{};
    for (int k = 0; k < kBackgroundSamples; ++k)
        spread[static_cast<size_t>(k)] = samples[(static_cast<long long>(2 * k + 1) * count) / (2 * kBackgroundSamples)];
    const auto middle = spread.begin() + kBackgroundSamples / 2;
    std::nth_element(spread.begin(), middle, spread.end());
    return std::max(kLeastBackground, static_cast<double>(*middle));
}

bool BeamEcho::EchoBefore(const qint16 *samples, int searchStart, double needed)
{
    // The ring-down falls from the head on; an echo rises out of it over a
    // pulse's length, where a spike of interference takes one sample.
    const int from = searchStart / kRingDownShare;
    if (from + kPulseSamples >= searchStart)
        return false;
    const auto pulse = [samples](int k) {
        int sum = 0;
        for (int j = 0; j < kPulseSamples; ++j)
            sum += samples[k + j];
        return sum;
    };
    int least = pulse(from);
    for (int k = from + 1; k + kPulseSamples <= searchStart; ++k) {
        const int sum = pulse(k);
        least = std::min(least, sum);
        if (sum - least >= needed * kPulseSamples)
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
